// The room checker: every room the data names, read the way the game reads it, with
// what a designer would otherwise find only by playing reported per room.
#include "game/core/JsonData.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using engine::Vec2;

namespace
{

// Loads each room map and works out which floor cells the hero can walk to, then tests the map's
// objects against that result and against the data files. Rules holds what the data files allow,
// RoomCheck applies it to one map and returns its problems as text, and the tests compare or print
// that list. The flood fill has to come before the object checks, because they read the grid of
// reached cells it leaves behind. The tests first prove the checker on fixture rooms with known
// faults, then run it on the rooms listed in the data.
std::string assetsDir()
{
    return std::string(TARVOLIN_SOURCE_ASSETS) + "/";
}

// A data file, or null when it is not there (the checker then falls back).
bool readJson(const std::string& name, rapidjson::Document& doc)
{
    std::ifstream in(assetsDir() + name, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    doc.Parse(text.str().c_str());
    // A root that is not an object counts as a failed read, because callers go on to look up
    // members, and rapidjson asserts when MemberBegin is called on anything else.
    return !doc.HasParseError() && doc.IsObject();
}

// The monster names rooms may use: the keys of data/monsters.json once it exists,
// else the names of the monster type table.
std::set<std::string> knownMonsters()
{
    rapidjson::Document doc;
    std::set<std::string> names;
    if (readJson("data/monsters.json", doc))
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
            names.insert(it->name.GetString());
    // Also taken when the file parses but holds an empty object; an empty set would make each
    // monster name in a room unknown.
    if (names.empty())
        names = {"ghost1",    "ghost1.2",     "ghost1.3",   "ghost2",       "ghost2.2",   "ghost2.3",
                 "wisp1",     "wisp2",        "wisp3",      "pumpkin1",     "pumpkin1.2", "skullcopter1",
                 "ghostboss", "skeletonboss", "tombstone1", "tombstone1.2", "present1"};
    return names;
}

// The count is an upper bound for a chest's type: with 4 tiers the valid values are 0 to 3. The 4
// is used when the file cannot be read.
int chestTiers()
{
    rapidjson::Document doc;
    if (!readJson("data/chest.json", doc)) return 4;
    return static_cast<int>(JsonData::getArray(doc, "Chest").Size());
}

// Selects which rules apply. Dungeon demands a "Level info" and may need two spawn points, Hub
// adds the fixed places and its own start, Arena forbids enemy areas that name monsters, and
// AiTest asks for one spawn point whatever the objective.
enum class Use
{
    Dungeon,
    Hub,
    Arena,
    AiTest
};

// Members initialise in the order they are declared, and the initialiser of haveObjectives fills
// objectives, so objectives has to stay above it.
struct Rules
{
    std::set<std::string> monsters = knownMonsters();
    int tiers = chestTiers();
    rapidjson::Document objectives;
    bool haveObjectives = readJson("data/objectives.json", objectives);
};

// One room read as the game reads it.
class RoomCheck
{
public:
    // Keeps a reference to the rules, so they have to outlive this object.
    RoomCheck(const std::string& file, Use use, const Rules& rules) : mFile(file), mUse(use), mRules(rules) {}

    // Meant for one call per object, since mProblems is not cleared on entry. A map that does not
    // load gives a single problem and ends the run, because each later check reads the map.
    std::vector<std::string> run()
    {
        // Logging to stderr is muted just for the load and restored before the null check, so the
        // early return cannot leave it off.
        engine::setLogToStderr(false);
        mMap = engine::TMXTiledMap::create(mFile);
        engine::setLogToStderr(true);
        if (!mMap) return {"cannot be loaded"};
        // The width serves as the size of both axes from here on, which is why a map that is not
        // square is reported.
        mSize = static_cast<int>(mMap->getMapSize().width);
        if (!mMap->isIsometric()) problem("is not an isometric map");
        if (mMap->getMapSize().width != mMap->getMapSize().height)
            problem("is not square: map objects would not stand where they are drawn");
        if (!mMap->getLayer("collision")) problem("has no \"collision\" layer");
        mWalls = mMap->getLayer("collision");
        // Fills mReached, which the point and area checks below index; before this call it is
        // empty.
        floodFill();

        checkObjective();
        checkSpawnPoints();
        checkEnemies();
        checkItems();
        checkHub();
        checkBoss();
        return mProblems;
    }

private:
    void problem(const std::string& text) { mProblems.push_back(text); }

    const engine::ValueVector& objects(const char* group) const
    {
        // The function returns a reference, so the empty list has to outlive the call. A missing
        // group then reads as one without objects, and callers can loop without a null check.
        static const engine::ValueVector none;
        const engine::TMXObjectGroup* g = mMap->getObjectGroup(group);
        return g ? g->getObjects() : none;
    }
    static std::string attr(const engine::Value& object, const char* key)
    {
        return Helper::GetMapObjectAttribute(object.asValueMap(), key);
    }

    // Cells outside the map count as wall. That bounds the flood fill and keeps r * mSize + c
    // inside mReached for callers that ask this first. Without a collision layer, each cell inside
    // the map is open.
    bool wall(int c, int r) const
    {
        if (c < 0 || r < 0 || c >= mSize || r >= mSize) return true;
        return mWalls && mWalls->getTileGIDAt(c, r) != 0;
    }
    // The cell the game stands a point object on.
    Vec2 pointCell(const engine::Value& object) const
    {
        return Helper::GetGridIndex(Helper::GetIsoGridPos(object.asValueMap(), mMap.get()), mMap.get());
    }
    // Every cell an area object covers (objects arrive with y flipped to y-up).
    std::vector<Vec2> areaCells(const engine::Value& object) const
    {
        // Both axes are divided by the tile height, the unit of object coordinates on isometric
        // maps. With 10 cells of height 32, an object at x 40, y 64, 40 wide and 64 high has yDown
        // 320 - 64 - 64 = 192, so it covers rows 6 and 7 and columns 1 and 2. Partly covered cells
        // count, while an area of no width lying on a cell border covers none.
        const engine::ValueMap& o = object.asValueMap();
        const float th = mMap->getTileSize().height;
        const float x = engine::valueAt(o, "x").asFloat(), w = engine::valueAt(o, "width").asFloat();
        const float h = engine::valueAt(o, "height").asFloat();
        const float yDown = mSize * th - engine::valueAt(o, "y").asFloat() - h;
        std::vector<Vec2> cells;
        for (int r = static_cast<int>(std::floor(yDown / th));
             r < static_cast<int>(std::ceil((yDown + h) / th)); ++r)
            for (int c = static_cast<int>(std::floor(x / th)); c < static_cast<int>(std::ceil((x + w) / th));
                 ++c)
                cells.emplace_back(static_cast<float>(c), static_cast<float>(r));
        return cells;
    }

    // The hero walks from cell to cell the way the game moves him: his own diamond
    // (a plain object's, around his feet) slid along walls by the game's collision step.
    // A cell counts as reached when a walk from a reached neighbour's middle arrives at
    // its middle.
    bool walks(const Vec2& from, const Vec2& to) const
    {
        // toNode leads from the object's position to its feet: the middle of the diamond's
        // opposite corners, lowered by kFeetBelowDiamond. Subtracting it from a cell's middle
        // gives the position that puts the feet there, so both ends of the walk are converted the
        // same way.
        const Helper::Diamond& diamond = mHero->GetCollisionOffsets();
        const Vec2 toNode = (diamond[0] + diamond[2]) * 0.5f - Vec2(0, kFeetBelowDiamond);
        Vec2 at = from - toNode;
        const Vec2 goal = to - toNode;
        // The step limit ends a walk that keeps sliding along a wall without getting closer to the
        // goal.
        for (int i = 0; i < kWalkSteps && at.distance(goal) > kArrived; ++i)
        {
            uint8_t blocked = 0;
            const Vec2 d = goal - at;
            // Steps are capped at kWalkStep and the last one is shortened to land on the goal:
            // from 30 away the hero moves 12, 12 and then 6.
            const Vec2 step = d.length() > kWalkStep ? d / d.length() * kWalkStep : d;
            const Vec2 move = Helper::ResolveCollision(mMap.get(), at, at + step, diamond, blocked, 0, false);
            // The collision step returns the movement it allows. Less than 0.1 units of it means
            // the hero is stuck, and trying again from the same place would change nothing.
            if (move.lengthSquared() < 0.01f) return false;
            at += move;
        }
        return at.distance(goal) <= kArrived;
    }

    // Depth-first search with an explicit stack. Without a usable start it returns with all cells
    // unreached, so objects standing on open floor are then reported as unreachable.
    void floodFill()
    {
        mReached.assign(static_cast<size_t>(mSize) * mSize, false);
        // The hero starts at a spawn point: the first Teleporter, or the hub's fixed one.
        Vec2 start(-1, -1);
        if (!objects("Teleporter").empty()) start = pointCell(objects("Teleporter").front());
        // Comes after the Teleporter lookup so that in the hub the StartPoint wins when both
        // exist.
        if (mUse == Use::Hub && !objects("StartPoint").empty())
            start = pointCell(objects("StartPoint").front());
        if (start.x < 0 || wall(static_cast<int>(start.x), static_cast<int>(start.y))) return;
        mHero = GameObject::create("");
        std::vector<std::pair<int, int>> stack{{static_cast<int>(start.x), static_cast<int>(start.y)}};
        // Cells are marked when pushed rather than when popped, so none gets onto the stack twice.
        // The grid is stored row by row: in a room of size 10, cell (3, 2) is index 23.
        mReached[stack[0].second * mSize + stack[0].first] = true;
        while (!stack.empty())
        {
            auto [c, r] = stack.back();
            stack.pop_back();
            const Vec2 here =
                Helper::GridIndexToPos(Vec2(static_cast<float>(c), static_cast<float>(r)), mMap.get());
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps)
            {
                const int C = c + s[0], R = r + s[1];
                // The wall test has to come first, as it rejects coordinates outside the grid
                // before they are used as an index.
                if (wall(C, R) || mReached[R * mSize + C]) continue;
                const Vec2 there =
                    Helper::GridIndexToPos(Vec2(static_cast<float>(C), static_cast<float>(R)), mMap.get());
                // A cell that cannot be walked to from here stays unmarked, so another reached
                // neighbour may still get to it from its own side.
                if (!walks(here, there)) continue;
                mReached[R * mSize + C] = true;
                stack.push_back({C, R});
            }
        }
    }
    bool reached(const Vec2& cell) const
    {
        const int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
        return !wall(c, r) && mReached[r * mSize + c];
    }

    // A point the game stands something on: on the floor and reachable.
    void checkPoint(const char* group, const engine::Value& object, const char* unreachableAs = nullptr)
    {
        // Reports one problem at most: a wall cell is never reached, so naming it unreachable too
        // would say the same thing twice. unreachableAs replaces the word in front of the object's
        // name.
        const Vec2 cell = pointCell(object);
        const std::string what = std::string("\"") + group + "\"/\"" + attr(object, "name") + "\"";
        if (wall(static_cast<int>(cell.x), static_cast<int>(cell.y)))
            problem(what + " stands inside a wall or outside the room");
        else if (!reached(cell))
            problem(std::string(unreachableAs ? unreachableAs : "unreachable") + ": " + what);
    }
    // One bad cell is enough to report the area, but each kind of problem is reported once however
    // many cells have it. An area can be both in a wall and unreachable.
    void checkArea(const char* group, const engine::Value& object)
    {
        const std::string what = std::string("\"") + group + "\"/\"" + attr(object, "name") + "\"";
        bool inWall = false, unreachable = false;
        for (const Vec2& cell : areaCells(object))
        {
            if (wall(static_cast<int>(cell.x), static_cast<int>(cell.y)))
                inWall = true;
            else if (!reached(cell))
                unreachable = true;
        }
        if (inWall) problem(what + " reaches into a wall: things spawned there may stick in it");
        if (unreachable) problem("unreachable: " + what);
    }

    // A room without "Level info" reads as "fail", which is neither "clear" nor "escape", so a
    // dungeon room then needs two spawn points.
    std::string objective() const
    {
        const auto& info = objects("Level info");
        return info.empty() ? "fail" : attr(info.front(), "Objective");
    }

    void checkObjective()
    {
        const auto& info = objects("Level info");
        if (mUse == Use::Dungeon && info.empty()) problem("has no \"Level info\"");
        if (info.empty()) return;
        const std::string goal = attr(info.front(), "Objective"), type = attr(info.front(), "Type");
        // The text is looked up by objective and then by type, so a known objective with an
        // unlisted type is still reported. Skipped when the objectives were not read.
        if (mRules.haveObjectives &&
            JsonData::getString(JsonData::getObject(JsonData::getObject(mRules.objectives, goal), type),
                                "text")
                .empty())
            problem("objective \"" + goal + "\"/\"" + type + "\" has no text in data/objectives.json");
        // An empty type, "all" and "any" do not name one monster, and a name missing from the
        // monster table is left out, so this applies to known monsters alone.
        if (goal == "clear" && !type.empty() && type != "all" && type != "any" &&
            mRules.monsters.count(type) && !monsterInRoom(type))
            problem("\"clear\" names " + type + " but no enemy area holds one: the room clears at once");
        if (goal == "escape")
        {
            bool exit = false;
            for (const auto& o : objects("Exit"))
                if (attr(o, "name") == "portal") exit = true;
            if (!exit) problem("an \"escape\" room without \"Exit\"/\"portal\"");
        }
    }

    bool monsterInRoom(const std::string& name) const
    {
        // Areas list their monsters in numbered attributes: with "types" 2, type1 and type2 are
        // read and a type3 would be ignored.
        for (const auto& o : objects("Enemy"))
        {
            const int n = engine::valueAt(o.asValueMap(), "types").asInt();
            for (int t = 1; t <= n; ++t)
                if (attr(o, ("type" + std::to_string(t)).c_str()) == name) return true;
        }
        return false;
    }

    void checkSpawnPoints()
    {
        const auto& spawns = objects("Teleporter");
        const std::string goal = objective();
        // The hero takes one; a portal that is neither cleared open nor at an exit takes another.
        size_t needed = mUse == Use::Hub ? 1 : (goal == "clear" || goal == "escape") ? 1 : 2;
        // Overrides the count above, which would be 2 for an arena whose objective is "fail".
        if (mUse == Use::Arena || mUse == Use::AiTest) needed = 1;
        if (spawns.size() < needed)
            problem("too few \"Teleporter\" objects: " + std::to_string(spawns.size()) + ", needs " +
                    std::to_string(needed));
        if (spawns.size() > 255) problem("more than 255 \"Teleporter\" objects");
        for (const auto& o : spawns)
            checkPoint("Teleporter", o, "unreachable portal or spawn point");
        for (const auto& o : objects("Exit"))
            checkPoint("Exit", o, "unreachable portal");
    }

    void checkEnemies()
    {
        for (const auto& o : objects("Enemy"))
        {
            const int n = engine::valueAt(o.asValueMap(), "types").asInt();
            bool standsOnItsPoint = false;
            for (int t = 1; t <= n; ++t)
            {
                const std::string type = attr(o, ("type" + std::to_string(t)).c_str());
                const int count = engine::valueAt(o.asValueMap(), "count" + std::to_string(t)).asInt();
                if (!mRules.monsters.count(type))
                    problem("enemy area \"" + attr(o, "name") + "\" names an unknown monster \"" + type +
                            "\"");
                if (count <= 0) problem("enemy area \"" + attr(o, "name") + "\" has no count for " + type);
                // rfind with position 0 tests for a prefix, so "wisp2" matches and "ghost1" does
                // not. Once one type of the area sets the flag, it stays set for the rest.
                standsOnItsPoint = standsOnItsPoint || type.rfind("wisp", 0) == 0 || type == "skeletonboss";
            }
            if (mUse == Use::Arena && n > 0)
                problem("an endless arena's enemy area names monsters of its own");
            // Wisps and the skeleton boss stand on the object's own position.
            if (standsOnItsPoint) checkPoint("Enemy", o);
            // Runs in addition to the point check, so a walled-off area holding wisps is reported
            // twice, once for its point and once for its cells.
            checkArea("Enemy", o);
        }
    }

    void checkItems()
    {
        for (const auto& o : objects("Sweets"))
        {
            checkArea("Sweets", o);
            if (engine::valueAt(o.asValueMap(), "count").asInt() <= 0)
                problem("a \"Sweets\" area without a count");
        }
        for (const auto& o : objects("Health"))
            checkPoint("Health", o);
        for (const auto& o : objects("Chest"))
        {
            checkPoint("Chest", o);
            const int tier = engine::valueAt(o.asValueMap(), "type").asInt();
            if (tier < 0 || tier >= mRules.tiers)
                problem("a chest of tier " + std::to_string(tier) + ", but data/chest.json has " +
                        std::to_string(mRules.tiers) + " tiers");
        }
    }

    void checkHub()
    {
        if (mUse != Use::Hub) return;
        // A group can appear more than once: the three NPC rows each need an object of their own
        // name. If several objects match a row, each of them is checked.
        const std::pair<const char*, const char*> places[] = {{"StartPoint", "SpawnPt"},
                                                              {"Campfire", "fire"},
                                                              {"JumpPortal", "Portal"},
                                                              {"InfinityPortal", "Portal"},
                                                              {"NPC", "level up"},
                                                              {"NPC", "options"},
                                                              {"NPC", "shop"}};
        for (const auto& [group, name] : places)
        {
            bool found = false;
            for (const auto& o : objects(group))
                if (attr(o, "name") == name)
                {
                    found = true;
                    checkPoint(group, o);
                }
            if (!found) problem(std::string("the hub has no \"") + group + "\"/\"" + name + "\"");
        }
    }

    void checkBoss()
    {
        // The count is demanded just for rooms with the skeleton boss, while "Boss" areas and
        // "Ghosts" points are checked wherever they appear.
        if (monsterInRoom("skeletonboss") && objects("Boss").size() < 2)
            problem("the skeleton boss teleports to \"Boss\" objects 0 and 1, but the room has " +
                    std::to_string(objects("Boss").size()));
        for (const auto& o : objects("Boss"))
            checkArea("Boss", o);
        for (const auto& o : objects("Ghosts"))
            checkPoint("Ghosts", o);
    }

    std::string mFile;
    Use mUse;
    const Rules& mRules;
    engine::RefPtr<engine::TMXTiledMap> mMap;
    // Points into mMap, which has to stay alive as long as this is used. Null when the room has no
    // collision layer.
    const engine::TMXLayer* mWalls = nullptr;
    int mSize = 0;
    std::vector<bool> mReached;
    std::vector<std::string> mProblems;
    // Stays null when the flood fill finds no start. walks() uses it unchecked, which holds
    // because it is called after the hero is created.
    engine::RefPtr<GameObject> mHero;

    static constexpr float kFeetBelowDiamond = 10; // the hero's feet lie this far below his diamond's middle
    static constexpr float kWalkStep = 12;
    static constexpr float kArrived = 4;
    // Together with kWalkStep this limits one walk between neighbouring cells to 80 * 12 = 960
    // units.
    static constexpr int kWalkSteps = 80;
};

std::string report(const std::vector<std::string>& problems)
{
    std::string text;
    for (const auto& p : problems)
        text += "\n    - " + p;
    return text;
}

class Rooms : public ::testing::Test
{
protected:
    // Empties the pool after each test, so objects left in it by one test's rooms do not carry
    // over into the next.
    void TearDown() override { engine::AutoreleasePool::get().clear(); }
    // Built anew for each test, so a test can change it, as the first one does with
    // haveObjectives, without affecting the others.
    Rules rules;
};

} // namespace

TEST_F(Rooms, TheCheckerFindsWhatABrokenRoomGetsWrong)
{
    rules.haveObjectives = false; // the fixture's made-up objective is the point here
    const std::string file = std::string(TARVOLIN_TEST_FIXTURES) + "/world/broken_room.tmx";
    const std::vector<std::string> problems = RoomCheck(file, Use::Dungeon, rules).run();
    const char* expected[] = {
        "too few \"Teleporter\" objects: 1, needs 2", // objective "hunt" places the portal on a spawn point
        "\"Chest\"/\"chest\" stands inside a wall",
        "unknown monster \"ghost9\"",
        "a chest of tier 99",
        "unreachable: \"Health\"/\"health\"",
        "\"Enemy\"/\"pit\" reaches into a wall",
    };
    for (const char* text : expected)
    {
        bool found = false;
        for (const auto& p : problems)
            found = found || p.find(text) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << text << report(problems);
    }
    // The loop above proves that each expected problem is there; the equal count proves that the
    // checker reports nothing beyond them.
    EXPECT_EQ(problems.size(), std::size(expected)) << report(problems);

    const std::vector<std::string> escape =
        RoomCheck(std::string(TARVOLIN_TEST_FIXTURES) + "/world/escape_no_exit.tmx", Use::Dungeon, rules)
            .run();
    // The order is fixed by run(): the objective check reports the missing exit before the spawn
    // point check reports the portal.
    ASSERT_EQ(escape.size(), 2u) << report(escape);
    EXPECT_NE(escape[0].find("without \"Exit\"/\"portal\""), std::string::npos) << report(escape);
    EXPECT_NE(escape[1].find("unreachable portal"), std::string::npos) << report(escape);

    // Monsters spawned where the hero cannot walk would keep a "clear" room shut for good.
    const std::vector<std::string> sealed =
        RoomCheck(std::string(TARVOLIN_TEST_FIXTURES) + "/world/sealed_enemies.tmx", Use::Dungeon, rules)
            .run();
    // The wisp area appears twice because its own point and its cells are checked separately; the
    // other area has its cells checked alone.
    const std::vector<std::string> sealedExpected = {"unreachable: \"Enemy\"/\"sealed\"",
                                                     "unreachable: \"Enemy\"/\"sealed wisp\"",
                                                     "unreachable: \"Enemy\"/\"sealed wisp\""};
    EXPECT_EQ(sealed, sealedExpected) << report(sealed);
}

TEST_F(Rooms, EveryRoomTheDataNamesIsPlayable)
{
    rapidjson::Document levels;
    ASSERT_TRUE(readJson("data/level.json", levels)) << "data/level.json is missing or malformed";
    std::vector<std::pair<std::string, Use>> rooms;
    std::set<std::string> distinct;
    const rapidjson::Value& list = JsonData::getArray(levels, "Level");
    // Lower bounds like this one keep the test from passing on a list that has lost its stages.
    EXPECT_GE(list.Size(), 48u);
    for (const auto& entry : list.GetArray())
    {
        // Has to stop the test, since entry[0] below needs an array with at least one element.
        ASSERT_TRUE(entry.IsArray() && entry.Size() > 0) << "a stage entry names no room";
        for (const auto& file : entry.GetArray())
            rooms.push_back({JsonData::asString(file), Use::Dungeon});
        // Counts the first room of each stage alone, though each room in the entry is checked.
        distinct.insert(JsonData::asString(entry[0]));
    }
    EXPECT_GE(distinct.size(), 16u);

    rapidjson::Document infinite;
    // This file is optional: when it cannot be read, no arena rooms are added and the test goes
    // on.
    if (readJson("data/infinite.json", infinite))
        for (const auto& file : JsonData::getArray(infinite, "Level").GetArray())
            rooms.push_back({JsonData::asString(file), Use::Arena});
    rooms.push_back({"room/MainMenu.tmx", Use::Hub});
    rooms.push_back({"room/room008-2.tmx", Use::AiTest});

    for (const auto& [file, use] : rooms)
    {
        // Problems are reported with EXPECT, so one bad room does not keep the later ones from
        // being checked.
        const std::vector<std::string> problems = RoomCheck(file, use, rules).run();
        EXPECT_TRUE(problems.empty()) << file << ":" << report(problems);
    }
}

TEST_F(Rooms, BossRoomsAndTheNoPortalStagesClearThemselvesOpen)
{
    rapidjson::Document levels;
    ASSERT_TRUE(readJson("data/level.json", levels));
    const rapidjson::Value& list = JsonData::getArray(levels, "Level");
    // The highest index read below is 46, so the list needs at least 47 entries.
    ASSERT_GE(list.Size(), 47u);
    // Gives an empty string and leaves type as it was when the map does not load or has no "Level
    // info". The old type cannot satisfy the next check by chance, since the two bosses have
    // different names.
    auto objectiveOf = [&](int index, std::string& type)
    {
        // Held for the whole lambda, because info below refers to an object inside the map.
        engine::RefPtr<engine::TMXTiledMap> map =
            engine::TMXTiledMap::create(JsonData::asString(list[index][0]));
        if (!map || !map->getObjectGroup("Level info")) return std::string();
        const engine::Value& info = map->getObjectGroup("Level info")->getObjects().front();
        type = Helper::GetMapObjectAttribute(info.asValueMap(), "Type");
        return Helper::GetMapObjectAttribute(info.asValueMap(), "Objective");
    };
    std::string type;
    EXPECT_EQ(objectiveOf(22, type), "clear");
    EXPECT_EQ(type, "ghostboss");
    EXPECT_EQ(objectiveOf(46, type), "clear");
    EXPECT_EQ(type, "skeletonboss");
    // Stage counters 21 and 42 place no portal on arrival, whichever of the rooms
    // around them a run starts in or walks into.
    for (int index : {20, 21, 41, 42})
        EXPECT_EQ(objectiveOf(index, type), "clear") << "level index " << index;
}
