#pragma once

#include "core/TmxWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace rooms
{

// A room drawn as text, one character a cell; line r is map row r and character c
// map column c, so the first line runs along the upper-right wall on screen and the
// first column along the upper-left one.
//
//   #  wall (tall where nothing walkable lies behind it, low otherwise)
//   P  pillar (tall in the same way, else a low wall)
//   =  low wall          (space) solid rock: collision only, nothing drawn
//   .  floor     r rug   b bones   x cracks   o cobweb
//   ^  spikes    ~ slow water ("time")
//   c  candles   p pumpkins   g grave          (standing: they block)
//   T  "Teleporter" spawn point      E  "Exit"/"portal" of escape rooms
//   H  "Health" spot                 C  "Chest" spot
//   S  "Sweets" area (each rectangle of S is one area)
//   1..9  "Enemy" areas (one rectangle per digit), filled from the stage's roster
//   B  "Boss" areas (teleport targets, in reading order)   G  "Ghosts" points
//   @  "StartPoint"/"SpawnPt"   F  "Campfire"/"fire"   J  "JumpPortal"/"Portal"
//   I  "InfinityPortal"/"Portal"   L O K  "NPC": "level up", "options", "shop"
struct Layout
{
    const char* name;
    std::vector<std::string> plan;
};

// Monsters of one enemy area: (monster name, count) pairs.
using Roster = std::vector<std::pair<std::string, int>>;

struct RoomDesign
{
    std::string file; // resource name, e.g. "room/room003-2.tmx"
    const Layout* layout = nullptr;
    std::string palette = "crypt";
    std::string objective, type; // "Level info"; empty writes no group
    std::vector<Roster> rosters; // area 1, 2, ... of the plan
    bool spawnAreasOnly = false; // endless arenas: every area, with no monsters of its own
    int sweetsPerArea = 5;
    int healthRate = 50;
    int chestRate = 60;
    int chestTier = 0;
};

// Builds the map, or returns false with `error` naming the room and the problem.
bool buildRoom(const RoomDesign& design, assetgen::TmxMap& map, std::string& error);

} // namespace rooms
