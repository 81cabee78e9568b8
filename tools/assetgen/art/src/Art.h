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

// Each part draws its pictures into the book and adds its armatures.
void makeHero(Book& book);     // default look, the 27 costume sets, "playable_character"
void makeMonsters(Book& book); // ghosts, tombstones, present, wisps, pumpkins, skull-copter
void makeBosses(Book& book);   // "Boss1", "Boss2"
void makeProps(Book& book);    // chest, portal, health pickup, smokes, camp fire, circles
void makeEffects(Book& book);  // slash, projectiles, sweets, digits, indicators, overlays, tutorials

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
