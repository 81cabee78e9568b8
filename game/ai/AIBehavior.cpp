/*
 * Builds the behaviour trees of the ordinary monsters and reads the definitions that supply their
 * numbers. createBehavior makes sure the JSON is loaded, matches the name and hands over to a
 * builder, which fetches a definition through GetDefinition and nests selectors, sequences and
 * parallels around leaf nodes. The parsed document, the set of reported faults and the cached
 * first monster name are shared state that lasts until UnloadData resets it. Inside each tree the
 * order of the AddNode calls sets the priority of the branches.
 */
#include "game/ai/AIBehavior.h"

#include "game/ai/BTParallelNode.h"
#include "game/ai/BTSelectorNode.h"
#include "game/ai/BTSequenceNode.h"
#include "game/ai/ChasePlayer.h"
#include "game/ai/GainBuff.h"
#include "game/ai/IfHitPlayer.h"
#include "game/ai/IntervalDecorator.h"
#include "game/ai/ResetDecorator.h"
#include "game/ai/RunAwayFromPlayer.h"
#include "game/ai/SensePlayerAround.h"
#include "game/ai/ShootAt.h"
#include "game/ai/ShootAtPlayer.h"
#include "game/ai/WanderAround.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"

#include "engine/base/Log.h"

#include <set>
#include <string_view>

namespace
{
constexpr const char* kAIFile = "data/ai.json";

// Faults already reported, so each behaviour and key is logged once.
std::set<std::string>& Reported()
{
    static std::set<std::string> reported;
    return reported;
}

// The first name of "data/monsters.json", read when first needed.
std::string& FirstNameCache()
{
    // Empty doubles as "not read yet", so clearing the string is enough to force a new read.
    static std::string first;
    return first;
}

bool StartsWith(const std::string& name, std::string_view prefix)
{
    // compare stops at the end of a short name, so "gh" against "ghost" is simply unequal, while
    // "ghost1" matches on its first five characters.
    return name.compare(0, prefix.size(), prefix) == 0;
}

float Number(const rapidjson::Value& definition, const char* path)
{
    return JsonData::getFloat(definition, path);
}

// Wanders `D.WanderAround.radius` around home, once per `D.WanderAround.interval`.
BTNode* Wander(const rapidjson::Value& d)
{
    return IntervalDecorator::create(WanderAround::create(Number(d, "WanderAround.radius")),
                                     Number(d, "WanderAround.interval"));
}

// After bumping into the hero, flee for `D.IfHitPlayer.interval` seconds.
BTNode* FleeAfterBump(const rapidjson::Value& d)
{
    // The bump check goes first because the sequence reaches the flight only through it.
    BTSequenceNode* flee = BTSequenceNode::create();
    flee->AddNode(ResetDecorator::create(IfHitPlayer::create(), Number(d, "IfHitPlayer.interval")));
    flee->AddNode(RunAwayFromPlayer::create());
    return flee;
}

// The buff of `D.GainBuff`, taken once per `D.GainBuff.interval`.
BTNode* BuffNow(const std::string& name, const rapidjson::Value& d)
{
    // No name, no buff: an empty name changes nothing on the monster.
    const std::string buff = AIBehavior::ReadText(name, d, "GainBuff.name", "");
    return ResetDecorator::create(
        GainBuff::create(buff, Number(d, "GainBuff.amount"), Number(d, "GainBuff.duration")),
        Number(d, "GainBuff.interval"));
}
} // namespace

rapidjson::Document AIBehavior::aiData;
bool AIBehavior::aiDataParsed = false;

void AIBehavior::LoadData()
{
    if (aiDataParsed) return;
    Helper::parseJSON(aiData, kAIFile);
    // HasMember in GetDefinition needs an object, so a root of any other kind is replaced by an
    // empty one and each lookup then counts as missing.
    if (!aiData.IsObject()) aiData.SetObject();
    // Set even when the parse gave nothing usable, so a bad file is not read again for every
    // monster; UnloadData allows another attempt.
    aiDataParsed = true;
}

void AIBehavior::UnloadData()
{
    // A definition obtained from GetDefinition refers to the old content, so do not use one after
    // this call.
    aiData.SetObject();
    aiDataParsed = false;
    Reported().clear();
    FirstNameCache().clear();
}

const rapidjson::Value& AIBehavior::GetDefinition(const std::string& name)
{
    LoadData();
    // insert reports true only for a new entry, which limits the log to one line per name; the set
    // is not touched when the definition exists.
    if (!aiData.HasMember(name.c_str()) && Reported().insert("def:" + name).second)
        engine::log("%s: no definition for behaviour \"%s\"; its numbers read as 0", kAIFile, name.c_str());
    return JsonData::getObject(aiData, name);
}

std::string AIBehavior::ReadText(const std::string& behaviour, const rapidjson::Value& definition,
                                 const char* path, const std::string& fallback)
{
    const rapidjson::Value& value = JsonData::get(definition, path);
    // An empty string in the data still counts as given: it is returned as it stands, and the
    // fallback serves only a missing or non-text member.
    if (value.IsString()) return value.GetString();
    // The behaviour is part of the entry, so the same key missing from two behaviours is logged
    // once for each.
    if (Reported().insert("key:" + behaviour + ":" + path).second)
        engine::log("%s: behaviour \"%s\" has no text \"%s\"; using \"%s\"", kAIFile, behaviour.c_str(), path,
                    fallback.c_str());
    return fallback;
}

std::string AIBehavior::FirstMonsterName()
{
    std::string& first = FirstNameCache();
    if (first.empty())
    {
        rapidjson::Document monsters;
        Helper::parseJSON(monsters, "data/monsters.json");
        // RapidJSON keeps members in file order, so this is the name written first. The substitute
        // is cached as well, which avoids parsing the file again on the next call.
        first = monsters.IsObject() && monsters.MemberCount() > 0 ? monsters.MemberBegin()->name.GetString()
                                                                  : "ghost1";
    }
    return first;
}

std::string AIBehavior::ReadMonsterName(const std::string& behaviour, const rapidjson::Value& definition,
                                        const char* path)
{
    // Tested here first because the arguments of ReadText are evaluated before it runs: without
    // this line, FirstMonsterName could parse a file even when the name is present.
    if (JsonData::get(definition, path).IsString()) return JsonData::getString(definition, path);
    return ReadText(behaviour, definition, path, FirstMonsterName());
}

BTNode* AIBehavior::createBehavior(std::string name)
{
    LoadData();
    // The full boss names must be tested before the prefixes, since "ghost_boss" also starts with
    // "ghost" and would get the common ghost tree.
    if (name == "ghost_boss") return createGhostBossBehavior();
    if (name == "skeleton_boss") return createSkeletonBossBehavior();
    if (StartsWith(name, "ghost")) return createGhostBehavior(name);
    if (StartsWith(name, "wisp")) return createWispBehavior(name);
    if (StartsWith(name, "skullcopter")) return createSkullcopterBehavior(name);
    if (StartsWith(name, "pumpkin")) return createPumpkinBehavior(name);
    // Tombstones and presents borrow the ghost's tree but pass their own name, so their numbers
    // come from their own definitions.
    if (StartsWith(name, "tombstone")) return createGhostBehavior(name);
    if (StartsWith(name, "present")) return createGhostBehavior(name);
    return createGhostBehavior("ghost_coward");
}

// Out of range it wanders; in range it chases, fleeing for a while after a bump.
BTNode* AIBehavior::createGhostBehavior(const std::string& name)
{
    const rapidjson::Value& d = GetDefinition(name);

    // Fleeing is added before chasing, so a bump interrupts a chase already under way.
    BTSelectorNode* fleeOrChase = BTSelectorNode::create();
    fleeOrChase->AddNode(FleeAfterBump(d));
    fleeOrChase->AddNode(ChasePlayer::create());

    BTSequenceNode* inRange = BTSequenceNode::create();
    inRange->AddNode(SensePlayerAround::create(Number(d, "SensePlayerAround.radius")));
    inRange->AddNode(fleeOrChase);

    // Wandering comes last and gets its turn only when the in-range branch fails, as it does when
    // the hero is not sensed.
    BTSelectorNode* root = BTSelectorNode::create();
    root->AddNode(inRange);
    root->AddNode(Wander(d));
    return root;
}

// Never moves; fires along its direction while the hero is in range.
BTNode* AIBehavior::createWispBehavior(const std::string& name)
{
    const rapidjson::Value& d = GetDefinition(name);
    BTSequenceNode* root = BTSequenceNode::create();
    root->AddNode(SensePlayerAround::create(Number(d, "SensePlayerAround.radius")));
    ShootAt* shoot = ShootAt::create(ReadText(name, d, "ShootAt.target", "random"));
    shoot->SetLandingGrace(Number(d, "ShootAt.landingGrace"));
    root->AddNode(shoot);
    return root;
}

// As the ghost, but while chasing it takes its buff once per buff interval.
BTNode* AIBehavior::createPumpkinBehavior(const std::string& name)
{
    const rapidjson::Value& d = GetDefinition(name);

    // The parallel drops its children's results, so a buff still waiting for its interval cannot
    // hold up the chase. It also reports Running every time, which keeps the root from going on to
    // wander.
    BTParallelNode* buffedChase = BTParallelNode::create();
    buffedChase->AddNode(BuffNow(name, d));
    buffedChase->AddNode(ChasePlayer::create());

    BTSelectorNode* fleeOrChase = BTSelectorNode::create();
    fleeOrChase->AddNode(FleeAfterBump(d));
    fleeOrChase->AddNode(buffedChase);

    BTSequenceNode* inRange = BTSequenceNode::create();
    inRange->AddNode(SensePlayerAround::create(Number(d, "SensePlayerAround.radius")));
    inRange->AddNode(fleeOrChase);

    BTSelectorNode* root = BTSelectorNode::create();
    root->AddNode(inRange);
    root->AddNode(Wander(d));
    return root;
}

// Always wanders; shoots at the hero within the far radius, and within the near
// radius also takes its buff once per buff interval. The two shooters keep separate
// timers.
BTNode* AIBehavior::createSkullcopterBehavior(const std::string& name)
{
    const rapidjson::Value& d = GetDefinition(name);

    BTParallelNode* buffAndShoot = BTParallelNode::create();
    buffAndShoot->AddNode(BuffNow(name, d));
    buffAndShoot->AddNode(ShootAtPlayer::create());

    BTSequenceNode* near = BTSequenceNode::create();
    near->AddNode(SensePlayerAround::create(Number(d, "SenseNear.radius")));
    near->AddNode(buffAndShoot);

    BTSequenceNode* far = BTSequenceNode::create();
    far->AddNode(SensePlayerAround::create(Number(d, "SenseFar.radius")));
    far->AddNode(ShootAtPlayer::create());

    // Near is tried before far, and its parallel reports Running, so far is not ticked in that
    // case. With radii of 100 and 300, a hero at 50 meets the buff and the near shooter, at 200
    // only the far shooter, and at 400 neither.
    BTSelectorNode* attack = BTSelectorNode::create();
    attack->AddNode(near);
    attack->AddNode(far);

    // A parallel root lets the monster wander whatever the attack branch returns, including a
    // failure when no hero is in range.
    BTParallelNode* root = BTParallelNode::create();
    root->AddNode(attack);
    root->AddNode(Wander(d));
    return root;
}
