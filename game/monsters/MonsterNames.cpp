/*
 * Converts between type numbers and names through one table in which the position is the number,
 * so reordering it would renumber the monsters.
 */
#include "game/monsters/MonsterNames.h"

#include <array>
#include <cstring>

namespace
{
// Indexed by type number; the same numbers everywhere (data, AI, bosses, rooms).
constexpr std::array<const char*, 17> kMonsterNames{
    "ghost1",    "ghost1.2",     "ghost1.3",   "ghost2",       "ghost2.2",   "ghost2.3",
    "wisp1",     "wisp2",        "wisp3",      "pumpkin1",     "pumpkin1.2", "skullcopter1",
    "ghostboss", "skeletonboss", "tombstone1", "tombstone1.2", "present1"};
} // namespace

int Helper::ConvertMonsterNameToEnum(const char* name)
{
    if (!name) return -1;
    // The match is exact, so "ghost1" does not also catch "ghost1.2".
    for (size_t i = 0; i < kMonsterNames.size(); ++i)
        if (std::strcmp(name, kMonsterNames[i]) == 0) return static_cast<int>(i);
    return -1;
}

std::string Helper::ConvertMonsterEnumToName(int type)
{
    // Checked while still signed; a negative number cast to size_t would index far outside the
    // table.
    if (type < 0 || type >= static_cast<int>(kMonsterNames.size())) return {};
    return kMonsterNames[static_cast<size_t>(type)];
}
