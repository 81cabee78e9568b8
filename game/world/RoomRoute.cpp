/*
 * Finds a walk between two points of a room. A clear straight line is used as it is; otherwise an
 * A* search over the grid cells, with eight directions and costs in map distance, finds a chain of
 * cell centres. That chain is then shortened by skipping points that can be bypassed in a straight
 * line. Both the first test and the shortening use isClear, which samples points along the line.
 * Where the search cannot help, the answer is the target alone.
 */
#include "game/world/RoomRoute.h"

#include "engine/tilemap/TMXTiledMap.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>

using engine::Vec2;

namespace
{
constexpr int kLargestRoom = 256 * 256; // cells; anything larger is walked straight
constexpr float kSpikeCost = 4;         // a spike cell, when the goal lies on spikes, costs this many
constexpr float kSamplesPerTile = 8;    // along a straight walk, per tile height

struct Step
{
    int dc, dr;
};
constexpr Step kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
} // namespace

bool RoomRoute::isClear(const Helper::RoomProbe& room, const Vec2& from, const Vec2& to, bool spikesAllowed)
{
    const engine::TMXTiledMap* map = room.map();
    if (!map) return true;
    const float tile = std::max(1.0f, map->getTileSize().height);
    // Eight samples per tile height: with a height of 128, a distance of 320 gives 20 samples, 16
    // apart. At least one is taken, so the end point is tested even when both points are equal.
    const int samples = std::max(1, static_cast<int>(std::ceil(from.distance(to) / tile * kSamplesPerTile)));
    // Starts at 1: the starting point itself is not tested, so a walker already on a spike or wall
    // cell can still leave it.
    for (int i = 1; i <= samples; ++i)
    {
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples));
        if (room.wallAt(p) || (!spikesAllowed && room.spikeAt(p))) return false;
    }
    return true;
}

std::vector<Vec2> RoomRoute::find(const Helper::RoomProbe& room, const Vec2& from, const Vec2& to)
{
    const std::vector<Vec2> straight{to};
    const engine::TMXTiledMap* map = room.map();
    if (!map) return straight;
    const bool goalOnSpikes = room.spikeAt(to);
    // A goal inside a wall can never be reached by the search, so it is not tried.
    if (isClear(room, from, to, goalOnSpikes) || room.wallAt(to)) return straight;
    const Vec2 start = room.cellOf(from), goal = room.cellOf(to);
    const int W = static_cast<int>(map->getMapSize().width), H = static_cast<int>(map->getMapSize().height);
    // cellOf gives a negative cell for points outside the map, which must not be used as an index
    // below.
    if (start.x < 0 || goal.x < 0 || W <= 0 || H <= 0 || W * H > kLargestRoom) return straight;

    const auto at = [W](int c, int r) { return r * W + c; };
    const auto centre = [map](int c, int r)
    { return Helper::GridIndexToPos(Vec2(static_cast<float>(c), static_cast<float>(r)), map); };
    const int startCell = at(static_cast<int>(start.x), static_cast<int>(start.y));
    const int goalCell = at(static_cast<int>(goal.x), static_cast<int>(goal.y));
    // What entering a cell costs on top of the way there: a wall cannot be entered, a
    // spike floor only on the way to a goal on spikes.
    const auto extra = [&](int c, int r)
    {
        if (c < 0 || r < 0 || c >= W || r >= H) return -1.0f;
        const Vec2 cell(static_cast<float>(c), static_cast<float>(r));
        // The start cell is open whatever lies on it, matching isClear, which skips its starting
        // point.
        if (at(c, r) == startCell) return 1.0f;
        if (Helper::IsCollisionTile(room.walls(), cell)) return -1.0f;
        if (room.spikes() && Helper::IsCollisionTile(room.spikes(), cell))
            return goalOnSpikes ? kSpikeCost : -1.0f;
        return 1.0f;
    };

    // Infinity makes the first way to a cell always the cheaper one. In cameFrom, -1 marks the
    // start and cells not reached.
    std::vector<float> cost(static_cast<size_t>(W * H), std::numeric_limits<float>::infinity());
    std::vector<int> cameFrom(static_cast<size_t>(W * H), -1);
    using Entry = std::pair<float, int>; // estimate, cell
    // The greater comparison puts the smallest estimate on top. A cell may be queued more than
    // once; its cost is read from the cost table, not from the entry.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const Vec2 goalAt = centre(static_cast<int>(goal.x), static_cast<int>(goal.y));
    cost[static_cast<size_t>(startCell)] = 0;
    open.push({0, startCell});
    while (!open.empty())
    {
        const int cell = open.top().second;
        open.pop();
        // The estimate adds the straight distance to the goal, and no step costs less than its
        // length, so the goal is at its cheapest when it first comes off the queue.
        if (cell == goalCell) break;
        const int c = cell % W, r = cell / W;
        const Vec2 here = centre(c, r);
        for (const Step& step : kSteps)
        {
            const int nc = c + step.dc, nr = r + step.dr;
            if (nc < 0 || nr < 0 || nc >= W || nr >= H) continue;
            const float enter = extra(nc, nr);
            if (enter < 0) continue;
            // No corner cut past a wall: both cells beside a diagonal step are open.
            if (step.dc != 0 && step.dr != 0 && (extra(c + step.dc, r) < 0 || extra(c, r + step.dr) < 0))
                continue;
            const Vec2 there = centre(nc, nr);
            // Distance is measured on the map because steps differ in length: with 256x128 tiles,
            // (1, 0) is about 143, (1, 1) is 128 and (1, -1) is 256. A spike cell multiplies its
            // step by 4.
            const float total = cost[static_cast<size_t>(cell)] + here.distance(there) * enter;
            const size_t next = static_cast<size_t>(at(nc, nr));
            if (total >= cost[next]) continue;
            cost[next] = total;
            cameFrom[next] = cell;
            open.push({total + there.distance(goalAt), at(nc, nr)});
        }
    }
    // Also taken when start and goal share a cell, since the start never gets a predecessor.
    if (cameFrom[static_cast<size_t>(goalCell)] < 0) return straight; // no way round

    std::vector<Vec2> cells;
    // Walks back from the cell before the goal, leaving out the start. The exact target replaces
    // the goal cell's centre, and the reversed copy puts the points in walking order.
    for (int cell = cameFrom[static_cast<size_t>(goalCell)]; cell >= 0 && cell != startCell;
         cell = cameFrom[static_cast<size_t>(cell)])
        cells.push_back(centre(cell % W, cell / W));
    std::vector<Vec2> path(cells.rbegin(), cells.rend());
    path.push_back(to);

    // Pulled tight: from each point on, straight to the farthest point in plain view.
    std::vector<Vec2> route;
    Vec2 here = from;
    for (size_t i = 0; i < path.size();)
    {
        // If no later point is in view, the next one is taken anyway, so the loop always advances.
        // With five points and i = 0, j tries 4, 3, 2 and 1.
        size_t far = i;
        for (size_t j = path.size(); j-- > i + 1;)
            if (isClear(room, here, path[j], goalOnSpikes && j + 1 == path.size()))
            {
                far = j;
                break;
            }
        route.push_back(path[far]);
        here = path[far];
        i = far + 1;
    }
    return route;
}
