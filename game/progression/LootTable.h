#pragma once

#include <rapidjson/document.h>

#include <string>

// The chests' loot tiers ("data/chest.json"), read once: the rooms' chests and the
// shop's presents draw from the same table.
class LootTable
{
public:
    LootTable() = delete;
    static const rapidjson::Document& Get();
    // Reads the table again (tests point it at a fixture).
    static void Reload(const std::string& path = "data/chest.json");
};
