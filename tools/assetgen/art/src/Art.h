#pragma once

#include "Book.h"

#include "core/TmxWriter.h"

#include <string>

// Atlas names, as the start-up loads them.
inline const std::string kPlayer1 = "player/player_1.android.plist";
inline const std::string kPlayer2 = "player/player_2.android.plist";
inline const std::string kPlayer3 = "player/player_3.android.plist";
inline const std::string kEnemies1 = "enemies/enemies_1.android.plist";
inline const std::string kEnemies2 = "enemies/enemies_2.android.plist";
inline const std::string kEnemies3 = "enemies/enemies_3.android.plist";
inline const std::string kMisc = "misc/misc_1.android.plist";
// The room's dusk overlay alone: as big as the rest of misc_1 together, and the hub never shows it.
inline const std::string kMisc2 = "misc/misc_2.android.plist";
inline const std::string kUi1 = "UI/UI_1.android.plist";
inline const std::string kUi2 = "UI/UI_2.android.plist";
inline const std::string kUiBg = "UI/BG.android.plist";
inline const std::string kTitle = "UI/title.plist";
inline const std::string kIntro = "cutscene/intro.plist";
inline const std::string kCutscene1 = "cutscene/cutscene1.plist";
// The languages of the text tables; each has its own text-picture atlases.
inline const char* const kLanguages[] = {"en", "de", "es", "fr", "it", "pt"};
// A language atlas's plist for a pattern with one %s ("UI_texts/ui_texts.%s.plist").
std::string languageAtlas(const char* pattern, const std::string& lang);
inline const char* const kUiTexts = "UI_texts/ui_texts.%s.plist";
inline const char* const kIntroTexts = "cutscene_texts/intro_texts.%s.plist";
inline const char* const kCutscene1Texts = "cutscene_texts/cutscene1_texts.%s.plist";

// Each part draws its pictures into the book and adds its armatures.
void makeHero(Book& book);     // default look, the 27 costume sets, "playable_character"
void makeMonsters(Book& book); // ghosts, tombstones, present, wisps, pumpkins, skull-copter
void makeBosses(Book& book);   // "Boss1", "Boss2"
void makeProps(Book& book);    // chest, portal, health pickup, smokes, camp fire, circles
void makeEffects(Book& book);  // slash, projectiles, sweets, digits, indicators, overlays, tutorials
void makeInterface(
    Book& book);            // "UI/UI_1" (controls, heads-up display), "UI/UI_2" (screens, hub, splash marks)
void makeTexts(Book& book); // the words drawn as pictures, in every language
void makeHub(Book& book);   // "UI/BG" backdrop, "UI/title" and the armature "title"
void makeCutscenes(Book& book); // "intro_cutscene" and "cutscene_1" with their pictures

// Tiles and rooms are written straight to the output folder.
bool writeTiles(const std::string& outRoot, std::string& error);
bool writeTestRoom(const std::string& outRoot, std::string& error);
assetgen::Image drawDungeonTile(uint32_t id, const std::string& palette);
// The test room as written to room/test_room.tmx.
assetgen::TmxMap testRoom();

// A screen of the test room with every kind of thing standing in it (for judging).
bool writeRoomPreview(Book& book, const std::string& path, std::string& error);
// Contact sheets of the atlases and sampled strips of the armatures.
bool writeSheets(Book& book, const std::string& outRoot, const std::string& sheetDir, std::string& error);
// Every picture of a language atlas in all languages side by side, one row a frame.
bool writeLanguageSheet(Book& book, const char* pattern, const std::string& path, std::string& error);
