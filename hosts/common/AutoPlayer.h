#pragma once

#include "AutoPlayerScreens.h"

#include "game/world/IsoHelper.h"

#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

class BossScene;
class GameObject;
class Monster;
class GameScene;
class InfinityScene;
class Player;
namespace engine
{
class Node;
class TMXTiledMap;
enum class TouchPhase;
} // namespace engine

// The built-in player of --autoplay. Between two frames it looks at the game through
// its public interface (the game manager, the hero, the rooms, the floor's nodes) and
// plays with touches only, sent through the director's touch dispatcher like a
// finger's: it walks where it wants to go, draws slash paths from the ring through
// monsters, walks up to what lies on the floor and to open portals, closes the
// tutorials with their back button and, once the hero has died, answers the lose
// sequence. It keeps its own random source so the game's stays as a replay has it.
class AutoPlayer
{
public:
    // Touch ids the bot uses, well above the mouse (0) and the first fingers.
    static constexpr int kWalkTouch = 71;
    static constexpr int kSlashTouch = 72;

    struct Counters
    {
        unsigned slashes = 0;        // dashes started
        unsigned slashesThatHit = 0; // dashes that hit at least one monster
        unsigned dodges = 0;         // dashes out of a fireball's way
        unsigned walks = 0;          // walks started (to a monster, a pickup, a portal, anywhere)
        unsigned tutorialsClosed = 0;
        unsigned backPresses = 0; // lose sequences declined, tutorials without a button
    };

    // `pressBack` is the device's back button (the host's), for screens whose own
    // button cannot be found.
    // A newcomer (`novice`) reacts slower, misses some slashes and never dodges. A
    // beginner plays as a human new to the game: slower still, with wobbly lines, no
    // use of the path the game previews, a wrong guess about spikes now and then, and
    // the time to read each tutorial.
    struct Profile
    {
        bool novice = false;
        unsigned thinkFrames = 0; // frames between two looks at the room
        unsigned afterDash = 4;   // frames after a dash before the next decision
        float missShare = 0;      // of the slashes, aimed a little off
        bool dodges = true;
        unsigned thinkJitter = 0; // up to this many frames more per look
        bool previews = true;     // checks a planned slash against the game's own path
        float wobble = 0;         // points a drawn line strays sideways
        float spikeMisjudge = 0;  // of the looks at the room, those that overlook spikes
        unsigned readFrames = 0;  // frames a tutorial is read before it is closed (0: a glance)
        unsigned readJitter = 0;
        static Profile Skilled() { return {}; }
        static Profile Novice() { return {true, 14, 24, 0.3f, false}; }
        // 300-500 ms to react; tutorials read in 3-5 s.
        static Profile Beginner() { return {true, 18, 30, 0.15f, false, 12, false, 45, 0.1f, 180, 120}; }
    };

    AutoPlayer(uint64_t seed, std::function<void()> pressBack, Profile profile = Profile::Skilled());

    // Once before every frame.
    void step();
    // Lifts every finger the bot holds (scene changes, shutting down).
    void releaseAll();

    const Counters& counters() const { return mCounters; }

private:
    enum class Gesture
    {
        None,
        Walk,
        Slash
    };
    enum class Goal
    {
        None,
        Monster,
        Pickup,
        Portal,
        Wander,
        OffSpikes,
        Vantage // a place a dash at a monster goes through it from
    };

    struct Cell
    {
        int c = -1, r = -1;
        bool operator==(const Cell& o) const { return c == o.c && r == o.r; }
    };

    static float reachedRadius(Goal goal);

    // --- what the game shows ---
    bool lookAtGame();
    bool handleTutorial();
    bool handleLoseSequence();
    void collectFloor();
    Monster* nearestMonster() const;
    bool nearestPickup(engine::Vec2& out) const;
    bool openPortal(engine::Vec2& out) const;

    // --- decisions ---
    void decide();
    bool trySlash(GameObject* monster);
    bool planSlash(const engine::Vec2& from, const GameObject* monster, bool chooseEnd);
    bool pathHits(const engine::Vec2& from, const engine::Vec2& end, const engine::Rect& box,
                  engine::Vec2& last);
    bool lineHits(const engine::Vec2& from, const engine::Vec2& end, const engine::Rect& box,
                  engine::Vec2& last) const;
    bool findVantage(const GameObject* monster, bool throughSpikes, engine::Vec2& out);
    // A monster no dash reaches (or that keeps dodging them) is left alone for a while.
    void ignoreMonster(uint64_t monster, unsigned frames);
    bool isIgnored(const GameObject* monster) const;
    // How far `point` lies from the nearest monster other than `except`.
    float roomAround(const engine::Vec2& point, const GameObject* except) const;
    // A flying fireball aimed at the hero and about to arrive; its velocity.
    bool incomingFireball(engine::Vec2& velocity) const;
    // A short dash across its line.
    bool tryDodge(const engine::Vec2& fireballVelocity);
    void walkTo(const engine::Vec2& roomPoint, Goal goal);
    void wander();

    // --- gestures ---
    void continueWalk();
    void continueSlash();
    engine::Vec2 wobble(float share);
    void send(engine::TouchPhase phase, int id, const engine::Vec2& roomPoint);
    void tapScreen(const engine::Vec2& screenPoint);
    engine::Vec2 toScreen(const engine::Vec2& roomPoint) const;

    // --- the room grid ---
    bool walkable(const Cell& cell) const;
    bool lineIsClear(const engine::Vec2& from, const engine::Vec2& to, bool walls) const;
    // The centre of the nearest cell without spikes, reached through spikes only.
    bool nearestSafeCell(engine::Vec2& out);
    // The next point to walk to on the way to `goal`; false when there is no way.
    bool nextWaypoint(const engine::Vec2& goal, engine::Vec2& out);
    Cell cellOf(const engine::Vec2& p) const;
    engine::Vec2 centreOf(const Cell& cell) const;

    float random01();

    std::function<void()> mPressBack;
    Profile mProfile;
    AutoPlayerScreens mScreens; // the interface's screens, answered before the floor
    uint64_t mRandom;
    Counters mCounters;
    unsigned mFrame = 0;

    // This frame's view of the game (not owned).
    Player* mHero = nullptr;
    engine::Node* mFloor = nullptr;
    GameScene* mDungeon = nullptr;
    InfinityScene* mEndless = nullptr;
    const BossScene* mArena = nullptr;
    const engine::TMXTiledMap* mMap = nullptr;
    // What the running scene and the floor are, cast once for each (three casts a
    // frame were the bot's largest cost in the browser build); keyed by serial too,
    // as a new node may take a freed one's address.
    struct Seen
    {
        const engine::Node* node = nullptr;
        uint64_t serial = 0;
    };
    Seen mSeenScene, mSeenFloor;
    static bool seenBefore(Seen& seen, const engine::Node* node);
    bool mSceneIsFade = false;
    struct FloorKinds
    {
        GameScene* dungeon = nullptr;
        InfinityScene* endless = nullptr;
        const BossScene* arena = nullptr;
    } mFloorKinds;
    // The room's walls and spikes, looked up once a frame (the plans probe thousands
    // of cells).
    Helper::RoomProbe mRoom{nullptr};
    std::vector<Monster*> mMonsters;

    // The gesture in progress.
    Gesture mGesture = Gesture::None;
    Goal mGoal = Goal::None;
    bool mWalkHeld = false;
    engine::Vec2 mWalkScreen, mSlashScreen; // where each finger was last
    engine::Vec2 mWalkTarget;               // room: where the walk leads in the end
    engine::Vec2 mWalkPoint;                // room: the waypoint being walked to
    unsigned mWalkStarted = 0;
    unsigned mLastRetap = 0;
    unsigned mLastRoute = 0;
    engine::Vec2 mProgressAt; // room: the hero where progress was last checked
    unsigned mProgressFrame = 0;
    unsigned mDetourUntil = 0;

    int mSlashStage = 0;
    engine::Vec2 mSlashFrom, mSlashTo; // room: the path's first and last points
    engine::Vec2 mSlashOffset;         // ring touch minus the hero's position
    uint64_t mSlashTarget = 0;
    bool mSlashHit = false;
    bool mWatchingDash = false;
    unsigned mNextDecision = 0;

    // Monsters are remembered by serial, not address: a dead one's address is soon a
    // new monster's, and which one hangs on the heap's layout.
    uint64_t mStubborn = 0; // the monster the last slashes missed
    int mMisses = 0;

    struct Ignored
    {
        uint64_t monster = 0;
        unsigned until = 0;
    };
    Ignored mIgnored[8];
    uint64_t mVantageFor = 0;
    unsigned mVantageUntil = 0;
    unsigned mVantageArrivals = 0; // frames spent at such places without a dash
    unsigned mLastLook = 0;        // frame of the last decision
    engine::Vec2 mVantage;
    bool mHasVantage = false;
    std::vector<engine::Vec2> mPreview;

    unsigned mIgnorePickupsUntil = 0;
    unsigned mPickupWaiting = 0;
    unsigned mPickupSince = 0; // frame the walks after pickups began
    unsigned mTutorialSeen = 0;
    unsigned mReadingFor = 0;     // frames this tutorial is being read
    bool mOverlookSpikes = false; // this look at the room misjudges the spikes
    uint64_t mPlanningFor = 0;    // the monster a slash is being planned at
    uint64_t mPreviewFor = 0;     // one a beginner aims at with the preview
    uint64_t mEdgeFor = 0;        // one only the edge of whose box a path reaches
    uint64_t mStrictFor = 0;      // one missed by three planned hits: only the points the game tests count
    unsigned mLastBackPress = 0;
    unsigned mLoseSeen = 0;

    // Route search over the room's cells, kept between frames.
    std::vector<int> mCameFrom;
    std::vector<int> mQueue;
    std::vector<Cell> mRoute;
};
