#pragma once

#include "game/world/IsoHelper.h"

#include "engine/base/Types.h"

#include <vector>

// A short walk across a room's grid, for the hero sent to a tapped point: round walls
// and round spike floors, which it crosses only to reach a goal that is on them.
class RoomRoute
{
public:
    RoomRoute() = delete;

    // The points to walk through in turn (map space), the last one `to` itself, with
    // every corner that a straight walk may cut left out. Just `to` when the way is
    // straight, there is no map or no way round: the hero then walks as he always did.
    static std::vector<engine::Vec2> find(const Helper::RoomProbe& room, const engine::Vec2& from,
                                          const engine::Vec2& to);
    // Nothing in the way of a straight walk from `from` to `to`: no wall, and no spike
    // floor unless `spikesAllowed`.
    static bool isClear(const Helper::RoomProbe& room, const engine::Vec2& from, const engine::Vec2& to,
                        bool spikesAllowed);
};
