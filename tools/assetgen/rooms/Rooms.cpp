/*
 * Holds the room plans and the stage list, and combines them into the full set of room designs.
 * Each plan is text in the notation of Layout; a stage picks a plan by address and adds palette,
 * objective and monsters. makeRoomSet walks the stages in order, names each room after its
 * layout's number and a running variant, and scales rewards with the stage index. The AI test
 * room, the hub and the arenas follow, and are rooms without being levels. No map is built here:
 * the designs are input for buildRoom.
 */
#include "Rooms.h"

#include <cstdio>
#include <map>

namespace rooms
{

namespace
{

// ---------------------------------------------------------------- the plans

// Entrance hall: four pillars, an open floor.
const Layout k_hall{"hall",
                    {
                        "############",
                        "#T...b....T#",
                        "#..........#",
                        "#..P....P..#",
                        "#..........#",
                        "#...1111...#",
                        "#...1111...#",
                        "#.x........#",
                        "#..P....P..#",
                        "#SS.....22.#",
                        "#SS..H..22E#",
                        "############",
                    }};

// Spike run: a wall split by spike gates, one safe door.
const Layout k_spikerun{"spikerun",
                        {
                            "##############",
                            "#T....#......#",
                            "#.....#..22..#",
                            "#..11.^..22..#",
                            "#..11.^......#",
                            "#.....^^^^^..#",
                            "#.....#...^..#",
                            "#.###.#.SS^..#",
                            "#.^^^...SS...#",
                            "#.....#....###",
                            "#H....#^^^...#",
                            "#..C..#....E.#",
                            "#T....#......#",
                            "##############",
                        }};

// Flooded crypt: pools of slow water round the fighting spots.
const Layout k_flooded{"flooded",
                       {
                           "##############",
                           "#T..........T#",
                           "#..~~~..~~~..#",
                           "#.~~~~~.~~~~.#",
                           "#.~~11~.~22~.#",
                           "#.~~11~.~22~.#",
                           "#..~~~...~~..#",
                           "#......H.....#",
                           "#..~~~...~~..#",
                           "#.~~33~.~SS~.#",
                           "#.~~33~.~SS~.#",
                           "#..~~~..~~~..#",
                           "#T....C.....E#",
                           "##############",
                       }};

// Twin halls: four chambers joined by narrow doors.
const Layout k_twinhalls{"twinhalls",
                         {
                             "################",
                             "#T.....##......#",
                             "#......##..22..#",
                             "#..11..##..22..#",
                             "#..11..........#",
                             "#......##......#",
                             "#..P...##...P..#",
                             "#......##......#",
                             "###.######.#####",
                             "#......##......#",
                             "#..P...##...P..#",
                             "#..SS..##..33..#",
                             "#..SS......33..#",
                             "#......##......#",
                             "#H....T##C....E#",
                             "################",
                         }};

// Pillar forest: a grid of pillars to dodge around.
const Layout k_pillars{"pillars",
                       {
                           "##############",
                           "#T...........#",
                           "#.P.P.P.P.P..#",
                           "#............#",
                           "#.P.P11P.P.P.#",
                           "#...P11P.....#",
                           "#.P.......P..#",
                           "#...P.SS.P...#",
                           "#.P...SS...P.#",
                           "#...P.P.P.22.#",
                           "#.P.......22.#",
                           "#..H.P.P.P...#",
                           "#T....C.....E#",
                           "##############",
                       }};

// Ring: a corridor round a candle-lit shrine.
const Layout k_ring{"ring",
                    {
                        "################",
                        "#T............T#",
                        "#..............#",
                        "#..11......22..#",
                        "#..11......22..#",
                        "#....######....#",
                        "#....#cccc#....#",
                        "#....#cccc#..S.#",
                        "#....#cccc#..S.#",
                        "#....#cccc#....#",
                        "#....######....#",
                        "#..33......44..#",
                        "#..33......44..#",
                        "#.H....C.......#",
                        "#T............E#",
                        "################",
                    }};

// Cross: four arms round an open centre.
const Layout k_cross{"cross",
                     {
                         "###############",
                         "#####.....#####",
                         "#####T.11.#####",
                         "#####..11.#####",
                         "#####.....#####",
                         "#......H......#",
                         "#T22.......33.#",
                         "#.22...SS..33.#",
                         "#......SS.....#",
                         "#.............#",
                         "#####.....#####",
                         "#####..44.#####",
                         "#####..44.#####",
                         "#####..C.E#####",
                         "###############",
                     }};

// Graveyard: graves and pumpkins scattered over the floor.
const Layout k_graveyard{"graveyard",
                         {
                             "##############",
                             "#T..g...g...T#",
                             "#............#",
                             "#.g..11..g...#",
                             "#....11....p.#",
                             "#..p....g....#",
                             "#g....SS....g#",
                             "#.....SS..22.#",
                             "#..g......22.#",
                             "#.33..p......#",
                             "#.33....g..p.#",
                             "#...g.H....C.#",
                             "#T.......g..E#",
                             "##############",
                         }};

// Spike garden: beds of spikes with paths between them.
const Layout k_spikegarden{"spikegarden",
                           {
                               "##############",
                               "#T.^...^...^T#",
                               "#..^.1.^.2.^.#",
                               "#..^.1.^.2.^.#",
                               "#..^...^...^.#",
                               "#..^^.^^^.^^.#",
                               "#............#",
                               "#.^^^.SS.^^^.#",
                               "#.^.^.SS.^.^.#",
                               "#.^^^....^^^.#",
                               "#....33......#",
                               "#.H..33...C..#",
                               "#T.........E.#",
                               "##############",
                           }};

// Chapel: a rug before the altar, candles in the corners.
const Layout k_chapel{"chapel",
                      {
                          "##############",
                          "#c....T.....c#",
                          "#............#",
                          "#..c.rrrr.c..#",
                          "#....r11r....#",
                          "#....r11r....#",
                          "#..c.rrrr.c..#",
                          "#............#",
                          "#.22......33.#",
                          "#.22..SS..33.#",
                          "#.....SS.....#",
                          "#c.H......C.c#",
                          "#T....E.....T#",
                          "##############",
                      }};

// L-hall: a long hall turning a corner.
const Layout k_lhall{"lhall",
                     {
                         "################",
                         "#T.......#######",
                         "#........#######",
                         "#..11....#######",
                         "#..11....#######",
                         "#........#######",
                         "#...SS...#######",
                         "#...SS...#######",
                         "#........#######",
                         "#.............T#",
                         "#..H...........#",
                         "#......22..33..#",
                         "#......22..33..#",
                         "#.C............#",
                         "#.............E#",
                         "################",
                     }};

// Diamond: a room wide in the middle, narrow at the ends.
const Layout k_diamond{"diamond",
                       {
                           "###############",
                           "#######T#######",
                           "######...######",
                           "#####..1..#####",
                           "####...1...####",
                           "###..22.33..###",
                           "##.....H.....##",
                           "#T....SSS....T#",
                           "##.....C.....##",
                           "###..44.55..###",
                           "####...6...####",
                           "#####..6..#####",
                           "######...######",
                           "#######E#######",
                           "###############",
                       }};

// Chambers: six cells linked by doors, one flooded.
const Layout k_chambers{"chambers",
                        {
                            "################",
                            "#T....#...#....#",
                            "#..11.#.2.#....#",
                            "#..11...2....33#",
                            "#.....#...#..33#",
                            "###.#####.###.##",
                            "#.....#...#....#",
                            "#.SS..#.H.#..C.#",
                            "#.SS......#....#",
                            "#.....#...#....#",
                            "##.######.#.####",
                            "#.....#........#",
                            "#........~~55..#",
                            "#..44.#..~~55..#",
                            "#T.44.#.......E#",
                            "################",
                        }};

// Zigzag: three bands joined by doors at alternate ends.
const Layout k_zigzag{"zigzag",
                      {
                          "################",
                          "#T....#........#",
                          "#.11..#..22....#",
                          "#.11..#..22....#",
                          "#.....#....##..#",
                          "#..........##..#",
                          "#######..#######",
                          "#........#.....#",
                          "#.SS.....#..H..#",
                          "#.SS.........^.#",
                          "#########..#####",
                          "#.....#........#",
                          "#..33.#..44..C.#",
                          "#..33....44....#",
                          "#T....#.......E#",
                          "################",
                      }};

// Courtyard: a pond, graves and a spike pit.
const Layout k_courtyard{"courtyard",
                         {
                             "################",
                             "#T.....##.....T#",
                             "#..............#",
                             "#..11..~~..22..#",
                             "#..11.~~~~.22..#",
                             "#.....~~~~.....#",
                             "##....g..g....##",
                             "##.....SS.....##",
                             "#......SS......#",
                             "#....g....g....#",
                             "#..33......44..#",
                             "#..33..^^..44..#",
                             "#......^^......#",
                             "#H...........C.#",
                             "#T.....##.....E#",
                             "################",
                         }};

// Library: rows of low shelves.
const Layout k_library{"library",
                       {
                           "##############",
                           "#T...........#",
                           "#.####.####..#",
                           "#............#",
                           "#.11.####.22.#",
                           "#.11......22.#",
                           "#.####.####..#",
                           "#......SS....#",
                           "#.####.SS###.#",
                           "#............#",
                           "#.33.####.44.#",
                           "#.33......44.#",
                           "#T..H....C..E#",
                           "##############",
                       }};

// Ghost boss arena: open floor, pillars, four haunting corners.
const Layout k_ghostboss{"ghostboss",
                         {
                             "################",
                             "#T............T#",
                             "#..BB......BB..#",
                             "#..BB......BB..#",
                             "#....P....P....#",
                             "#..............#",
                             "#......11......#",
                             "#...P..11..P...#",
                             "#..............#",
                             "#.G..........G.#",
                             "#....P....P....#",
                             "#..............#",
                             "#..BB..SS..BB..#",
                             "#..BB..SS..BB..#",
                             "#T.H........C.T#",
                             "################",
                         }};

// Skeleton boss arena: two platforms to teleport between.
const Layout k_skelboss{"skelboss",
                        {
                            "################",
                            "#T....c..c....T#",
                            "#..............#",
                            "#.BBB......BBB.#",
                            "#.BBB.^..^.BBB.#",
                            "#.BBB......BBB.#",
                            "#...~~....~~...#",
                            "#...~~.1..~~...#",
                            "#..............#",
                            "#.G....SS....G.#",
                            "#......SS......#",
                            "#..^........^..#",
                            "#..............#",
                            "#.H..........C.#",
                            "#T....c..c....T#",
                            "################",
                        }};

// Home hub: three characters along the back walls, the camp fire beside the spot
// the hero comes in on (not behind it, where the flames would rise from his head) and
// three portal spots at the front; small enough to stand on one screen.
const Layout k_hub{"hub",
                   {
                       "########",
                       "#K..L..#",
                       "#.....J#",
                       "#....F.#",
                       "#O..@..#",
                       "#......#",
                       "#.I...T#",
                       "########",
                   }};

// Endless arena: four spawning corners round pillars.
const Layout k_arena_crypt{"arena_crypt",
                           {
                               "##############",
                               "#111......222#",
                               "#111......222#",
                               "#111..T...222#",
                               "#....P..P....#",
                               "#............#",
                               "#..P......P..#",
                               "#....T..T....#",
                               "#..P......P..#",
                               "#............#",
                               "#333.P..P.444#",
                               "#333......444#",
                               "#333......444#",
                               "##############",
                           }};

// Endless arena: pools and spikes, five spawning spots.
const Layout k_arena_moss{"arena_moss",
                          {
                              "##############",
                              "#T....11.....#",
                              "#.....11.....#",
                              "#.~~.......~.#",
                              "#.~~..^^...~.#",
                              "#22...^^..33.#",
                              "#22.......33.#",
                              "#....T..T....#",
                              "#.~..........#",
                              "#.~...^^..~~.#",
                              "#.....^^..~~.#",
                              "#.44......55.#",
                              "#.44...T..55.#",
                              "##############",
                          }};

// Endless arena: spike beds round a central start.
const Layout k_arena_ember{"arena_ember",
                           {
                               "################",
                               "#11..........22#",
                               "#11..........22#",
                               "#....p....p....#",
                               "#..............#",
                               "#...^^....^^...#",
                               "#...^^.TT.^^...#",
                               "#..............#",
                               "#..p...TT...p..#",
                               "#...^^....^^...#",
                               "#...^^....^^...#",
                               "#..............#",
                               "#....p....p....#",
                               "#33..........44#",
                               "#33..........44#",
                               "################",
                           }};
// Layout numbers name the files: room001 is the entrance hall, room017 and room018
// the boss arenas.
const Layout* const kDungeonLayouts[] = {&k_hall,    &k_spikerun,  &k_flooded,   &k_twinhalls,   &k_pillars,
                                         &k_ring,    &k_cross,     &k_graveyard, &k_spikegarden, &k_chapel,
                                         &k_lhall,   &k_diamond,   &k_chambers,  &k_zigzag,      &k_courtyard,
                                         &k_library, &k_ghostboss, &k_skelboss};

// Finds the layout by address, not by name or content, so a copy of a plan would not be
// recognised. The number is the position in kDungeonLayouts plus one: k_hall gives 1, k_graveyard
// 8, k_skelboss 18. Reordering that table or inserting into it therefore renames room files, and
// can move the graveyard away from the 8 that makeRoomSet spells out. New plans belong at the end.
int layoutNumber(const Layout* layout)
{
    for (size_t i = 0; i < std::size(kDungeonLayouts); ++i)
        if (kDungeonLayouts[i] == layout) return static_cast<int>(i) + 1;
    // Layouts outside the table, the hub and the arenas, end here. makeRoomSet gives those rooms
    // fixed names and does not ask for their number. A stage using such a plan would get a file
    // name starting with room000, so a plan has to enter the table before a stage uses it.
    return 0;
}

// ---------------------------------------------------------------- the run

struct Stage
{
    // Points at one of the plans above, which live as long as the program, so designs may carry
    // the pointer out of makeRoomSet. Several stages share a plan: k_hall serves indices 0, 12 and
    // 33.
    const Layout* layout;
    // Changes every twelve stages in the list below: crypt, moss, bone, ember. makeRoomSet raises
    // the chest tier at the same indices, though nothing ties the two together, so keeping them in
    // step after moving a boundary is handwork.
    const char* palette;
    // Holds clear or escape in the list. buildRoom acts on escape alone: it then demands exactly
    // one E in the plan and writes the exit portal. Under clear the E cell of a plan becomes
    // ordinary floor, which is why one plan can serve both kinds of stage.
    const char* objective;
    // Goes with the objective: portal for each escape stage, and for clear either all or the name
    // of a monster. buildRoom copies it unchecked, so nothing would catch a name that the stage's
    // own rosters lack. At index 2 the name is ghost1.2, which the second roster there supplies.
    const char* type;
    // Matched to the plan by position: the first roster fills area 1, the second area 2. An area
    // without a roster gets no enemy object, and a roster without an area is ignored as long as
    // there are at most nine, so the number should follow the digits in the plan. At index 38,
    // k_pillars has areas 1 and 2 and the stage lists two rosters.
    std::vector<Roster> rosters;
};

using R = Roster;

// One entry per stage (level index = position). Ghosts come first, then wisps,
// pumpkins, skull-copters, tombstones and presents, each new kind joining the ones
// before; rooms get fuller as the run goes on. Level indices 20, 21, 41 and 42 are
// "clear" rooms: on stages that are multiples of 21 the room places no portal of its
// own, and clearing it is what opens the way on. 22 and 46 are the bosses.
const std::vector<Stage>& stages()
{
    // Built on the first call and kept, so callers share one list and the returned reference stays
    // valid. Position is meaning here: inserting or moving an entry shifts the sweets, health and
    // chest values of its neighbours, may renumber the variants of its layout, and breaks the
    // level indices named above. Giving an entry another layout in place can still renumber later
    // rooms of the two layouts involved.
    static const std::vector<Stage> list = {
        // 0-5: ghosts
        {&k_hall, "crypt", "clear", "all", {R{{"ghost1", 2}}, R{{"ghost1", 1}}}},
        {&k_spikerun, "crypt", "escape", "portal", {R{{"ghost1", 2}}, R{{"ghost1", 2}}}},
        {&k_flooded, "crypt", "clear", "ghost1.2", {R{{"ghost1", 2}}, R{{"ghost1.2", 2}}, R{{"ghost1", 1}}}},
        {&k_pillars, "crypt", "clear", "all", {R{{"ghost1", 2}, {"ghost1.2", 1}}, R{{"ghost1.3", 2}}}},
        {&k_chapel, "crypt", "escape", "portal", {R{{"ghost1.2", 2}}, R{{"ghost1", 2}}, R{{"ghost1.3", 1}}}},
        {&k_twinhalls, "crypt", "clear", "all", {R{{"ghost1", 3}}, R{{"ghost1.2", 2}}, R{{"ghost1.3", 2}}}},
        // 6-11: wisps and the second ghosts
        {&k_graveyard, "crypt", "clear", "wisp1", {R{{"ghost1", 2}}, R{{"wisp1", 2}}, R{{"ghost1.2", 2}}}},
        {&k_ring,
         "crypt",
         "escape",
         "portal",
         {R{{"ghost1", 2}}, R{{"wisp1", 1}}, R{{"ghost1.3", 2}}, R{{"wisp1", 1}}}},
        {&k_lhall, "crypt", "clear", "all", {R{{"ghost2", 2}}, R{{"wisp1", 2}}, R{{"ghost1.2", 3}}}},
        {&k_spikegarden, "crypt", "clear", "wisp1", {R{{"wisp1", 2}}, R{{"wisp1", 2}}, R{{"ghost1.3", 3}}}},
        {&k_cross,
         "crypt",
         "escape",
         "portal",
         {R{{"ghost2", 2}}, R{{"wisp1", 2}}, R{{"ghost1", 3}}, R{{"ghost1.2", 2}}}},
        {&k_courtyard,
         "crypt",
         "clear",
         "all",
         {R{{"ghost2", 3}}, R{{"wisp1", 2}}, R{{"ghost2.2", 2}}, R{{"wisp2", 1}}}},
        // 12-17: pumpkins
        {&k_hall, "moss", "clear", "pumpkin1", {R{{"pumpkin1", 2}}, R{{"ghost2", 2}}}},
        {&k_zigzag,
         "moss",
         "escape",
         "portal",
         {R{{"pumpkin1", 2}}, R{{"ghost2", 2}}, R{{"wisp1", 2}}, R{{"pumpkin1", 1}}}},
        {&k_chambers,
         "moss",
         "clear",
         "all",
         {R{{"ghost2", 2}}, R{{"pumpkin1", 2}}, R{{"wisp2", 1}}, R{{"ghost2.2", 2}}, R{{"pumpkin1", 2}}}},
        {&k_library,
         "moss",
         "clear",
         "pumpkin1",
         {R{{"pumpkin1", 2}}, R{{"ghost2.2", 2}}, R{{"pumpkin1", 2}}, R{{"wisp2", 2}}}},
        {&k_flooded, "moss", "escape", "portal", {R{{"wisp2", 2}}, R{{"pumpkin1", 3}}, R{{"ghost2.3", 2}}}},
        {&k_diamond,
         "moss",
         "clear",
         "all",
         {R{{"ghost2", 1}}, R{{"pumpkin1", 1}}, R{{"wisp2", 1}}, R{{"ghost2.2", 2}}, R{{"pumpkin1", 2}},
          R{{"wisp1", 1}}}},
        // 18-23: skull-copters and the ghost boss
        {&k_pillars, "moss", "clear", "skullcopter1", {R{{"skullcopter1", 2}}, R{{"ghost2.2", 2}}}},
        {&k_graveyard,
         "moss",
         "escape",
         "portal",
         {R{{"pumpkin1", 2}}, R{{"skullcopter1", 2}}, R{{"ghost2.3", 2}}}},
        {&k_ring,
         "moss",
         "clear",
         "all",
         {R{{"skullcopter1", 1}}, R{{"pumpkin1", 2}}, R{{"wisp2", 2}}, R{{"ghost2.3", 2}}}},
        {&k_cross,
         "moss",
         "clear",
         "skullcopter1",
         {R{{"skullcopter1", 2}}, R{{"ghost2", 2}}, R{{"skullcopter1", 1}}, R{{"pumpkin1", 2}}}},
        {&k_ghostboss, "moss", "clear", "ghostboss", {R{{"ghostboss", 1}}}},
        {&k_courtyard,
         "moss",
         "escape",
         "portal",
         {R{{"skullcopter1", 2}}, R{{"wisp2", 2}}, R{{"pumpkin1.2", 2}}, R{{"ghost2.3", 2}}}},
        // 24-29: tombstones
        {&k_spikerun, "bone", "clear", "tombstone1", {R{{"tombstone1", 2}}, R{{"ghost2", 2}}}},
        {&k_chapel,
         "bone",
         "escape",
         "portal",
         {R{{"tombstone1", 2}}, R{{"skullcopter1", 2}}, R{{"ghost2.2", 2}}}},
        {&k_twinhalls, "bone", "clear", "all", {R{{"tombstone1", 3}}, R{{"pumpkin1.2", 2}}, R{{"wisp2", 2}}}},
        {&k_zigzag,
         "bone",
         "clear",
         "tombstone1",
         {R{{"tombstone1", 2}}, R{{"skullcopter1", 2}}, R{{"tombstone1", 2}}, R{{"ghost2.3", 2}}}},
        {&k_lhall,
         "bone",
         "escape",
         "portal",
         {R{{"tombstone1.2", 2}}, R{{"wisp3", 1}}, R{{"pumpkin1.2", 2}}}},
        {&k_chambers,
         "bone",
         "clear",
         "all",
         {R{{"tombstone1", 2}}, R{{"tombstone1.2", 2}}, R{{"skullcopter1", 2}}, R{{"wisp2", 2}},
          R{{"ghost2.3", 2}}}},
        // 30-35: presents
        {&k_library,
         "bone",
         "clear",
         "present1",
         {R{{"present1", 2}}, R{{"tombstone1", 2}}, R{{"present1", 2}}, R{{"ghost2.2", 2}}}},
        {&k_spikegarden,
         "bone",
         "escape",
         "portal",
         {R{{"present1", 2}}, R{{"skullcopter1", 2}}, R{{"tombstone1.2", 2}}}},
        {&k_diamond,
         "bone",
         "clear",
         "all",
         {R{{"present1", 1}}, R{{"tombstone1", 2}}, R{{"wisp3", 1}}, R{{"pumpkin1.2", 2}},
          R{{"skullcopter1", 1}}, R{{"present1", 2}}}},
        {&k_hall, "bone", "clear", "present1", {R{{"present1", 3}}, R{{"tombstone1.2", 3}}}},
        {&k_ring,
         "bone",
         "escape",
         "portal",
         {R{{"present1", 2}}, R{{"wisp3", 1}}, R{{"tombstone1", 2}}, R{{"skullcopter1", 2}}}},
        {&k_courtyard,
         "bone",
         "clear",
         "all",
         {R{{"present1", 2}}, R{{"tombstone1.2", 2}}, R{{"pumpkin1.2", 2}}, R{{"skullcopter1", 2}}}},
        // 36-41: everything together
        {&k_graveyard, "ember", "clear", "all", {R{{"ghost2.3", 3}}, R{{"present1", 2}}, R{{"wisp3", 2}}}},
        {&k_flooded,
         "ember",
         "escape",
         "portal",
         {R{{"skullcopter1", 2}}, R{{"tombstone1.2", 3}}, R{{"pumpkin1.2", 3}}}},
        {&k_pillars, "ember", "clear", "wisp3", {R{{"wisp3", 2}}, R{{"present1", 3}}}},
        {&k_cross,
         "ember",
         "clear",
         "all",
         {R{{"ghost2.3", 2}, {"tombstone1", 1}}, R{{"wisp3", 2}}, R{{"present1", 2}},
          R{{"skullcopter1", 2}}}},
        {&k_zigzag,
         "ember",
         "escape",
         "portal",
         {R{{"tombstone1.2", 2}}, R{{"skullcopter1", 2}}, R{{"present1", 2}}, R{{"wisp3", 2}}}},
        {&k_chambers,
         "ember",
         "clear",
         "all",
         {R{{"ghost2.3", 2}}, R{{"tombstone1.2", 2}}, R{{"present1", 2}}, R{{"wisp3", 1}},
          R{{"skullcopter1", 2}}}},
        // 42-47: the last rooms and the skeleton boss
        {&k_twinhalls,
         "ember",
         "clear",
         "all",
         {R{{"present1", 3}}, R{{"skullcopter1", 3}}, R{{"tombstone1.2", 3}}}},
        {&k_library,
         "ember",
         "escape",
         "portal",
         {R{{"ghost2.3", 3}}, R{{"pumpkin1.2", 3}}, R{{"wisp3", 2}}, R{{"skullcopter1", 2}}}},
        {&k_spikerun,
         "ember",
         "clear",
         "all",
         {R{{"tombstone1.2", 3}, {"present1", 1}}, R{{"skullcopter1", 3}}}},
        {&k_diamond,
         "ember",
         "clear",
         "all",
         {R{{"present1", 2}}, R{{"tombstone1.2", 2}}, R{{"wisp3", 2}}, R{{"pumpkin1.2", 2}},
          R{{"skullcopter1", 2}}, R{{"ghost2.3", 3}}}},
        {&k_skelboss, "ember", "clear", "skeletonboss", {R{{"skeletonboss", 1}}}},
        {&k_lhall,
         "ember",
         "escape",
         "portal",
         {R{{"present1", 3}}, R{{"skullcopter1", 3}}, R{{"ghost2.3", 3}, {"wisp3", 1}}}},
    };
    return list;
}

// Builds the resource name, which also seeds the floor pattern in buildRoom; renaming a room
// changes its tiles as well as its path.
std::string roomFile(int layout, int variant)
{
    char name[64];
    // %03d pads to three digits, so layout 8 with variant 2 gives room/room008-2.tmx. A longer
    // number widens the name rather than being cut, and even two full-length 32-bit numbers need
    // fewer than 40 characters, well inside the 64 of the buffer.
    std::snprintf(name, sizeof name, "room/room%03d-%d.tmx", layout, variant);
    return name;
}

} // namespace

// Returns the rooms in a fixed order: the 48 stages, the AI test room, the hub and three arenas,
// 53 in all. levels holds only the 48 stage files, so levels[i] and rooms[i] describe the same
// stage. That holds only while the extra rooms are appended after the stages.
RoomSet makeRoomSet()
{
    RoomSet set;
    // Last variant handed out per layout number. operator[] creates a missing entry as 0, so a
    // layout seen for the first time starts at variant 1.
    std::map<int, int> variants;
    // room008-2 is the AI test room; the run's graveyards take the other numbers.
    variants[8] = 0;
    auto nextVariant = [&](int layout)
    {
        // Raises the counter before reading it, so the result is also the stored last variant.
        // k_hall at indices 0, 12 and 33 gets 1, 2 and 3, that is room001-1 to room001-3.
        int v = ++variants[layout];
        // Skips the reserved number by counting once more. The graveyards stand at indices 6, 19
        // and 36: the first takes 1, the second reaches 2 and moves on to 3, the third takes 4.
        // Without the skip, index 19 and the AI test room would share one file name, and only one
        // of them could exist on disk.
        if (layout == 8 && v == 2) v = ++variants[layout];
        return v;
    };

    const auto& list = stages();
    // Runs in ascending order because the variants are handed out as it goes; visiting the stages
    // in another order would give some of them other file names.
    for (size_t index = 0; index < list.size(); ++index)
    {
        const Stage& stage = list[index];
        // At least 1 here, since each plan used in the list stands in kDungeonLayouts.
        const int layout = layoutNumber(stage.layout);
        RoomDesign design;
        // Calls nextVariant exactly once per stage. A second call would use up a number and leave
        // a gap in the file names of this layout.
        design.file = roomFile(layout, nextVariant(layout));
        // The pointer is passed on, not the plan, and buildRoom makes its own copy of the lines.
        design.layout = stage.layout;
        design.palette = stage.palette;
        design.objective = stage.objective;
        design.type = stage.type;
        // Copied, because the list is const and shared; buildRoom points into the design's own
        // rosters while it works.
        design.rosters = stage.rosters;
        const int i = static_cast<int>(index);
        // Integer division adds one sweet per area every four stages: indices 0 to 3 give 5, index
        // 22 gives 5 + 5 = 10, the last index 47 gives 5 + 11 = 16. buildRoom writes the count on
        // each S area, so a plan with two such areas would offer double.
        design.sweetsPerArea = 5 + i / 4;
        // Steps up once, at the middle of the 48 stages: indices 0 to 23 get 50, 24 to 47 get 65.
        // buildRoom writes the value on each H spot, so it has no effect in a plan without one.
        design.healthRate = i < 24 ? 50 : 65;
        // Same value as the default in RoomDesign, so stages and the AI test room agree; a change
        // to one alone would set them apart.
        design.chestRate = 60;
        // Tested from the lowest bound up, so each step needs only an upper limit: 11 gives 0, 12
        // gives 1, 35 gives 2 and anything from 36 gives 3.
        design.chestTier = i < 12 ? 0 : i < 24 ? 1 : i < 36 ? 2 : 3;
        // Has to come before the next line, which moves the design away and leaves its file name
        // unspecified.
        set.levels.push_back(design.file);
        set.rooms.push_back(std::move(design));
    }

    // The AI test room: one of each ordinary kind, in the graveyard.
    RoomDesign ai;
    // Takes the number nextVariant leaves free, written out by hand instead of drawn from the
    // counter, so the room keeps its name however many graveyard stages the run has. The 8 and the
    // 2 must match the test in nextVariant, and the 8 also the place of k_graveyard in
    // kDungeonLayouts.
    ai.file = roomFile(8, 2);
    ai.layout = &k_graveyard;
    ai.palette = "moss";
    // With clear as the objective, the E of the graveyard plan stays plain floor and no exit is
    // written.
    ai.objective = "clear";
    ai.type = "all";
    // In area 2 buildRoom treats the two monsters differently: wisp1 stands on its point and gets
    // a cell object at column 10, row 7, position 1280, 896, while skullcopter1 gets an object
    // over the whole 2 by 2 area. Both objects are called area2, since the name follows the area
    // and not the monster.
    ai.rosters = {R{{"ghost1", 1}, {"ghost2", 1}, {"pumpkin1", 1}}, R{{"wisp1", 1}, {"skullcopter1", 1}},
                  R{{"tombstone1", 1}, {"present1", 1}}};
    // Added to rooms but not to levels, so it is handed out without becoming a stage of the run.
    // Sweets, health and chest values stay at the defaults of RoomDesign.
    set.rooms.push_back(ai);

    // Objective and type stay empty, so buildRoom writes no level info group. The hub plan has no
    // digits, S, H or C either, so the objects in this room are the spawn point for T and the
    // fixed places @, F, J, I, L, O and K.
    RoomDesign hub;
    hub.file = "room/MainMenu.tmx";
    hub.layout = &k_hub;
    hub.palette = "ember";
    set.rooms.push_back(hub);

    // Endless arenas: their enemy areas only say where summoning circles open.
    const std::pair<const Layout*, const char*> arenas[] = {
        {&k_arena_crypt, "crypt"}, {&k_arena_moss, "moss"}, {&k_arena_ember, "ember"}};
    for (const auto& [layout, palette] : arenas)
    {
        RoomDesign arena;
        // The palette name serves for the file as well as the tiles, giving infinity_crypt,
        // infinity_moss and infinity_ember; two arenas with one palette would get the same file.
        // The explicit std::string starts the chain, because two char pointers cannot be added.
        arena.file = std::string("room/infinity_") + palette + ".tmx";
        arena.layout = layout;
        arena.palette = palette;
        // Without this flag the missing rosters would make buildRoom skip each digit. With it an
        // area object is written with types 0, so the crypt and ember arenas get four of them and
        // the moss arena five.
        arena.spawnAreasOnly = true;
        set.rooms.push_back(arena);
    }
    return set;
}

} // namespace rooms
