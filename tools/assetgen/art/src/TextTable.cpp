/*
 * Keeps the wording painted into the text pictures and hands it out by language and frame name.
 * word() asks table() for a nested map, built on the first call, then looks up the frame and,
 * inside it, the language. A gap at either level throws instead of falling back to another
 * language, so a forgotten translation stops the caller rather than ending up in a picture. The
 * captions of each cut-scene are numbered from 1 to 4, in step with kCaptions in the header, so a
 * change to one needs a change to the other.
 */
#include "TextTable.h"

#include <map>
#include <stdexcept>

namespace
{

using Table = std::map<std::string, std::map<std::string, std::string>>; // frame -> lang -> text

// Gives access to the one shared table. The outer key is the frame and the inner key the language,
// the reverse of word()'s parameters; as both are strings, the compiler will not notice a swap.
const Table& table()
{
    // Built once, on the first call, and const from then on; the language makes that first call
    // safe between threads too. Each frame lists the same six codes: en, de, es, fr, it and pt. A
    // new frame needs all six, since word() throws for one that is left out. If a key is entered
    // twice, the map keeps a single entry and reports nothing.
    static const Table t = {
        {"UI_tap.png",
         {{"en", "Tap!"},
          {"de", "Tippen!"},
          {"es", "¡Toca!"},
          {"fr", "Touche !"},
          {"it", "Tocca!"},
          {"pt", "Toque!"}}},
        // The same prompt where the player has a mouse.
        {"UI_click.png",
         {{"en", "Click!"},
          {"de", "Klicken!"},
          {"es", "¡Haz clic!"},
          {"fr", "Clique !"},
          {"it", "Clicca!"},
          {"pt", "Clique!"}}},
        {"UI_revive.png",
         {{"en", "Revive?"},
          {"de", "Wiederbeleben?"},
          {"es", "¿Revivir?"},
          {"fr", "Ressusciter ?"},
          {"it", "Risorgere?"},
          {"pt", "Reviver?"}}},
        {"UI_revived.png",
         {{"en", "Revived!"},
          {"de", "Wiederbelebt!"},
          {"es", "¡Has revivido!"},
          {"fr", "Ressuscité !"},
          {"it", "Risorto!"},
          {"pt", "De volta à vida!"}}},
        {"UI_score.png",
         {{"en", "Score"},
          {"de", "Punkte"},
          {"es", "Puntuación"},
          {"fr", "Score"},
          {"it", "Punteggio"},
          {"pt", "Pontuação"}}},
        {"UI_highscore.png",
         {{"en", "New best!"},
          {"de", "Neuer Rekord!"},
          {"es", "¡Nuevo récord!"},
          {"fr", "Nouveau record !"},
          {"it", "Nuovo record!"},
          {"pt", "Novo recorde!"}}},
        {"UI_levelup.png",
         {{"en", "Level up!"},
          {"de", "Aufgestiegen!"},
          {"es", "¡Subes de nivel!"},
          {"fr", "Niveau supérieur !"},
          {"it", "Sali di livello!"},
          {"pt", "Subiu de nível!"}}},
        {"c_combo.png",
         {{"en", "Combo"},
          {"de", "Kombo"},
          {"es", "Combo"},
          {"fr", "Combo"},
          {"it", "Combo"},
          {"pt", "Combo"}}},

        // The intro: why the hero goes down into the dungeon.
        {"intro_caption_1.png",
         {{"en", "Every Halloween, Tarvolin shares out its sweets."},
          {"de", "Jedes Jahr zu Halloween teilt Tarvolin seine Süßigkeiten."},
          {"es", "Cada Halloween, Tarvolin reparte sus caramelos."},
          {"fr", "Chaque Halloween, Tarvolin partage ses bonbons."},
          {"it", "Ogni Halloween, Tarvolin divide i suoi dolcetti."},
          {"pt", "Todo Halloween, Tarvolin divide seus doces."}}},
        {"intro_caption_2.png",
         {{"en", "This year the ghosts of the old crypt stole every last one!"},
          {"de", "Doch dieses Jahr haben die Geister der alten Gruft alle gestohlen!"},
          {"es", "¡Este año, los fantasmas de la vieja cripta se los llevaron todos!"},
          {"fr", "Cette année, les fantômes de la vieille crypte les ont tous volés !"},
          {"it", "Quest’anno i fantasmi della vecchia cripta li hanno rubati tutti!"},
          {"pt", "Este ano, os fantasmas da velha cripta roubaram todos!"}}},
        {"intro_caption_3.png",
         {{"en", "Deep below, the lords of the crypt hoard them in the dark."},
          {"de", "Tief unten horten die Fürsten der Gruft sie im Dunkeln."},
          {"es", "Allá abajo, los señores de la cripta los esconden en la oscuridad."},
          {"fr", "Tout en bas, les seigneurs de la crypte les gardent jalousement."},
          {"it", "Laggiù, i signori della cripta li custodiscono nel buio."},
          {"pt", "Lá embaixo, os senhores da cripta os guardam no escuro."}}},
        {"intro_caption_4.png",
         {{"en", "Someone has to go down there... and bring them back!"},
          {"de", "Jemand muss hinabsteigen ... und sie zurückholen!"},
          {"es", "Alguien tiene que bajar... ¡y recuperarlos!"},
          {"fr", "Quelqu’un doit descendre... et les rapporter !"},
          {"it", "Qualcuno deve scendere laggiù... e riportarli a casa!"},
          {"pt", "Alguém precisa descer até lá... e trazê-los de volta!"}}},

        // The closing scene: the reward for beating the dungeon.
        {"cutscene1_caption_1.png",
         {{"en", "The lords of the crypt are beaten!"},
          {"de", "Die Fürsten der Gruft sind besiegt!"},
          {"es", "¡Los señores de la cripta han caído!"},
          {"fr", "Les seigneurs de la crypte sont vaincus !"},
          {"it", "I signori della cripta sono sconfitti!"},
          {"pt", "Os senhores da cripta foram derrotados!"}}},
        {"cutscene1_caption_2.png",
         {{"en", "Every stolen sweet comes tumbling out of the dark."},
          {"de", "Jede gestohlene Süßigkeit purzelt aus der Dunkelheit."},
          {"es", "Todos los caramelos robados salen rodando de la oscuridad."},
          {"fr", "Tous les bonbons volés roulent hors des ténèbres."},
          {"it", "Tutti i dolcetti rubati rotolano fuori dal buio."},
          {"pt", "Todos os doces roubados saem rolando da escuridão."}}},
        {"cutscene1_caption_3.png",
         {{"en", "Tarvolin throws the biggest feast it has ever seen."},
          {"de", "Tarvolin feiert das größte Fest, das es je gab."},
          {"es", "Tarvolin celebra la mayor fiesta de su historia."},
          {"fr", "Tarvolin organise le plus grand festin de son histoire."},
          {"it", "Tarvolin festeggia con il banchetto più grande di sempre."},
          {"pt", "Tarvolin dá a maior festa de toda a sua história."}}},
        {"cutscene1_caption_4.png",
         {{"en", "Happy Halloween, hero!"},
          {"de", "Fröhliches Halloween, Held!"},
          {"es", "¡Feliz Halloween, héroe!"},
          {"fr", "Joyeux Halloween, héros !"},
          {"it", "Buon Halloween, eroe!"},
          {"pt", "Feliz Halloween, herói!"}}},
    };
    return t;
}

} // namespace

namespace texts
{
// Returns a reference into the static table, so callers need not copy the text and may hold on to
// it until the program shuts down. For example, "de" with "UI_tap.png" gives "Tippen!".
const std::string& word(const std::string& lang, const std::string& frame)
{
    // find is used because the table is const, and operator[] would need to insert an empty text
    // for an unknown key.
    auto f = table().find(frame);
    // This test must come before f->second is touched, because the end iterator points at no
    // entry.
    if (f == table().end()) throw std::runtime_error("no wording for " + frame);
    auto l = f->second.find(lang);
    // The second message names the language as well, which tells a missing translation apart from
    // a frame that is not in the table at all.
    if (l == f->second.end()) throw std::runtime_error("no " + lang + " wording for " + frame);
    return l->second;
}
} // namespace texts
