#pragma once

#include "RoomPlan.h"

#include <string>
#include <vector>

namespace rooms
{

struct RoomSet
{
    std::vector<RoomDesign> rooms;   // every room file to write
    std::vector<std::string> levels; // data/level.json, one room per stage
};

// The dungeon's stages in order, the home hub, the endless arenas and the AI test room.
RoomSet makeRoomSet();

} // namespace rooms
