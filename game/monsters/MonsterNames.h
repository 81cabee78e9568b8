#pragma once

#include <string>

namespace Helper
{
// Type number (0 to 16) of a monster type name ("ghost1", "wisp2", ...), or -1.
int ConvertMonsterNameToEnum(const char* name);
// Name of a type number, or "" for any other number.
std::string ConvertMonsterEnumToName(int type);
} // namespace Helper
