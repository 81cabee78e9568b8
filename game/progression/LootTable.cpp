/*
 * Parses the loot table on the first Get and shares it from then on; an earlier Reload counts as
 * that first read.
 */
#include "game/progression/LootTable.h"

#include "game/core/Helper.h"

namespace
{
rapidjson::Document& table()
{
    static rapidjson::Document document;
    return document;
}
bool& loaded()
{
    static bool read = false;
    return read;
}
} // namespace

const rapidjson::Document& LootTable::Get()
{
    if (!loaded()) Reload();
    return table();
}

void LootTable::Reload(const std::string& path)
{
    Helper::parseJSON(table(), path);
    loaded() = true;
}
