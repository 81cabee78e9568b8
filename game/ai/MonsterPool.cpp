/*
 * Recycles monsters together with their agents and trees. Take searches the list of the type for a
 * free agent with the wanted behaviour and otherwise builds one through the spawner; Give returns
 * agents and Reserve fills a list ahead of time. An agent leaves its list when handed out, so it
 * must be given back to be reused. It may come back while others still refer to it: it is then
 * kept, but passed over until they let go.
 */
#include "game/ai/MonsterPool.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIBehavior.h"
#include "game/ai/BTNode.h"
#include "game/core/JsonData.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"

#include <algorithm>

namespace
{
bool Keepable(int type)
{
    // Doubles as the bounds check for `kept`: a type that passes is a valid index.
    return type >= 0 && type < MonsterPool::kKinds && type != Monster::kGhostBoss &&
           type != Monster::kSkeletonBoss;
}

// Nothing but the pool holds it: no slash mark still to land on it, no circle still
// bringing it in, not waiting in the autorelease pool from leaving its parent.
bool Free(const engine::RefPtr<AIAgent>& agent)
{
    const Monster* monster = agent->GetMonster();
    return agent->getReferenceCount() == 1 && monster && monster->getReferenceCount() == 1 &&
           !monster->getParent();
}
} // namespace

MonsterPool::MonsterPool()
{
    // Room for the most of every kind up front: taking back never allocates.
    for (auto& list : kept)
        list.reserve(kPerKind);
}

MonsterPool::~MonsterPool() = default;

engine::RefPtr<AIAgent> MonsterPool::wrap(Monster* monster)
{
    if (!monster) return nullptr;
    engine::RefPtr<AIAgent> agent =
        AIAgent::create(monster, AIBehavior::createBehavior(monster->getBehavior()));
    // Give tests this mark, so a boss is wrapped and handed out but not kept.
    agent->SetPooled(Keepable(monster->getMonsterType()));
    return agent;
}

engine::RefPtr<AIAgent> MonsterPool::take(MonsterSpawner& spawner, int type, const char* behavior)
{
    if (!Keepable(type)) return nullptr;
    auto& list = kept[static_cast<size_t>(type)];
    // The most recently kept first: the longest gone stay at the front.
    for (size_t i = list.size(); i-- > 0;)
    {
        // Entries still in use or with a different behaviour are passed over and stay in the list.
        if (!Free(list[i]) || list[i]->GetMonster()->getBehavior() != behavior) continue;
        // Moved out before the erase, so the agent stays alive when its slot goes.
        engine::RefPtr<AIAgent> agent = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        Monster* monster = agent->GetMonster();
        monster->Revive();
        spawner.Prepare(monster, type);
        // Set after Prepare, so the requested behaviour stands whatever Prepare assigns.
        monster->setBehavior(behavior);
        // The behaviour matched above, so the tree is the right one and only its node state needs
        // resetting.
        agent->GetTree()->Rewind();
        return agent;
    }
    return nullptr;
}

engine::RefPtr<AIAgent> MonsterPool::Take(MonsterSpawner& spawner, int type)
{
    // Checked once here, so the lookup and the fallback build use the same type.
    type = spawner.CheckedType(type);
    if (engine::RefPtr<AIAgent> agent = take(spawner, type, spawner.BehaviorOf(type))) return agent;
    return wrap(spawner.CreateMonster(type));
}

engine::RefPtr<AIAgent> MonsterPool::Take(MonsterSpawner& spawner, const std::string& name)
{
    const rapidjson::Value& entry = spawner.EntryOf(name);
    const int named = MonsterSpawner::TypeOfName(JsonData::getString(entry, "type"));
    // An unknown name is the spawner's to report (it builds the plain ghost).
    if (named >= 0)
        if (engine::RefPtr<AIAgent> agent =
                take(spawner, spawner.CheckedType(named), MonsterSpawner::BehaviorIn(entry)))
            return agent;
    // Also reached for a kind that is not kept, or when no kept agent fits.
    return wrap(spawner.CreateMonster(name));
}

void MonsterPool::Give(AIAgent* agent)
{
    Monster* monster = agent ? agent->GetMonster() : nullptr;
    // An agent without a tree is refused because take rewinds the tree without testing for null.
    if (!monster || !agent->IsPooled() || !agent->GetTree() || monster->getParent()) return;
    const int type = monster->getMonsterType();
    if (!Keepable(type)) return;
    auto& list = kept[static_cast<size_t>(type)];
    if (list.size() >= kPerKind) return;
    // A second entry for the same agent would raise its reference count to 2, and Free would then
    // reject both.
    for (const auto& held : list)
        if (held.get() == agent) return;
    list.emplace_back(agent);
}

void MonsterPool::Reserve(MonsterSpawner& spawner, int type, size_t count)
{
    type = spawner.CheckedType(type);
    if (!Keepable(type)) return;
    // Keeps within the room reserved by the constructor: a request for 100 becomes 64, and with 60
    // already kept only 4 are built.
    count = std::min(count, kPerKind);
    auto& list = kept[static_cast<size_t>(type)];
    while (list.size() < count)
    {
        engine::RefPtr<AIAgent> agent = wrap(spawner.CreateMonster(type));
        // Without this exit a spawner that cannot build the type would keep the loop going for
        // ever.
        if (!agent) return;
        list.push_back(std::move(agent));
    }
}

void MonsterPool::Clear()
{
    // Agents held elsewhere outlive this. The lists keep their capacity, so Give still has room.
    for (auto& list : kept)
        list.clear();
}

size_t MonsterPool::CountKept(int type) const
{
    return Keepable(type) ? kept[static_cast<size_t>(type)].size() : 0;
}

size_t MonsterPool::CountKept() const
{
    size_t n = 0;
    for (const auto& list : kept)
        n += list.size();
    return n;
}
