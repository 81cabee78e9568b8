/*
 * Fills a room with monsters and runs them frame by frame. SpawnMonsters turns the room's enemy
 * objects into agents taken from the pool; Update ticks them and hands those of dead monsters
 * back. While Update runs, isUpdating sends new agents to agentsToAdd, and dead ones collect in
 * agentsToRemove; both lists are applied after the loop. The scene must be set before
 * SpawnMonsters for the new monsters to be shown.
 */
#include "game/ai/AIDirector.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIBehavior.h"
#include "game/ai/UpdateContext.h"
#include "game/entities/PlayContext.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Reserved up front so a tick does not allocate.
constexpr size_t kAgentCapacity = 128;
// No room entry spawns more monsters than this.
constexpr int kMaxSpawnPerEntry = 100;

int ZOrderOf(const engine::Node* node)
{
    // Negated so that a node lower on the screen is drawn in front: y 120 gives -120, y 40 gives
    // -40, and the higher value is drawn later.
    return static_cast<int>(-node->getPosition().y);
}

// The room maps the scene handed over, or the live ones.
TileMapManager* CurrentRooms()
{
    TileMapManager* rooms = PlayContext::Get()->GetTileMapManager();
    return rooms ? rooms : TileMapManager::mSingleton;
}
} // namespace

AIDirector::AIDirector() = default;
AIDirector::~AIDirector() = default;

AIDirector* AIDirector::create()
{
    return engine::createAutoreleased<AIDirector>();
}

bool AIDirector::init()
{
    updateContext = UpdateContext::create();
    agents.reserve(kAgentCapacity);
    agentsToAdd.reserve(kAgentCapacity);
    agentsToRemove.reserve(kAgentCapacity);
    setMonsterSpawner(MonsterSpawner::create());
    return true;
}

MonsterSpawner* AIDirector::getMonsterSpawner() const
{
    return monsterSpawner.get();
}

void AIDirector::setMonsterSpawner(MonsterSpawner* spawner)
{
    monsterSpawner = spawner; // the same spawner again changes nothing
}

UpdateContext* AIDirector::GetUpdateContext() const
{
    return updateContext.get();
}

void AIDirector::AddAgent(AIAgent* agent)
{
    if (!agent) return;
    (isUpdating ? agentsToAdd : agents).emplace_back(agent);
}

void AIDirector::RemoveAgent(AIAgent*) {}

void AIDirector::RemoveAllAgents()
{
    for (const auto& agent : agents)
        if (Monster* monster = agent->GetMonster())
        {
            // Detached before it goes to the pool, so that its next user can add it to a scene
            // afresh.
            monster->removeFromParent();
            monsterPool.Give(agent.get());
        }
    // When this happens during a tick, it also ends the loop in Update, which reads the size again
    // on each pass.
    agents.clear();
}

void AIDirector::Update(float dt)
{
    setIsUpdating(true);
    updateContext->SetDeltaTime(dt);
    // By index: a tick may add agents (deferred) or, through a room reset, clear them.
    for (size_t i = 0; i < agents.size(); ++i)
    {
        engine::RefPtr<AIAgent> agent = agents[i]; // alive to the end of its tick
        Monster* monster = agent->GetMonster();
        if (!monster) continue;
        const bool dead = monster->GetIsDead();
        // Death is checked along with activity so that a monster which is both inactive and dead
        // is still collected below.
        if (!monster->GetIsActive() && !dead) continue; // still being summoned in
        if (dead)
        {
            monster->removeFromParent();
            // Only noted here: erasing now would move the next agent into this index, and the loop
            // would step over it.
            agentsToRemove.push_back(agent);
            monsterPool.Give(agent.get());
            continue;
        }
        updateContext->SetAgent(agent.get());
        agent->Update(updateContext.get());
    }
    setIsUpdating(false);

    if (!agentsToRemove.empty())
    {
        // remove_if keeps the survivors in their order, so the tick order stays the same.
        agents.erase(std::remove_if(agents.begin(), agents.end(),
                                    [this](const engine::RefPtr<AIAgent>& a) {
                                        return std::find(agentsToRemove.begin(), agentsToRemove.end(), a) !=
                                               agentsToRemove.end();
                                    }),
                     agents.end());
    }
    // Must follow the removal: an agent given to the pool and taken again within one tick would be
    // on both lists, and the opposite order would erase it.
    for (auto& agent : agentsToAdd)
        agents.push_back(std::move(agent));
    // clear keeps the capacity, so the space reserved in init serves the following ticks.
    agentsToAdd.clear();
    agentsToRemove.clear();
}

int AIDirector::SpawnCount(float difficulty, int count)
{
    // Rounding to float first absorbs tiny excesses: 1.1f times 10 becomes exactly 11 and spawns
    // 11, where a double product would lie just above 11 and be raised to 12.
    const float product = difficulty * static_cast<float>(count);
    const double k = std::ceil(static_cast<double>(product));
    // A count of 0 ends here and still yields one monster; 1.5 times 3 is 4.5 and yields 5.
    if (!(k > 0)) return 1; // also a NaN product
    // A garbage count in a room must not freeze the game (nor overflow the int).
    return k > kMaxSpawnPerEntry ? kMaxSpawnPerEntry : static_cast<int>(k);
}

void AIDirector::SpawnMonsters()
{
    TileMapManager* rooms = CurrentRooms();
    if (!rooms) return;
    const engine::ValueVector& objects = rooms->GetEnemyObjects();
    if (objects.empty()) return;
    const engine::TMXTiledMap* room = rooms->getCurrentTileMap();
    const float difficulty = PlayContext::Get()->GetDiffultyLevel();
    char key[32];

    for (const engine::Value& entry : objects)
    {
        const engine::ValueMap& object = entry.asValueMap();
        // Numbering starts at 1: with "types" at 2, the loop reads type1 and count1, then type2
        // and count2; at 0 the object spawns nothing.
        const int types = engine::Value(Helper::GetMapObjectAttribute(object, "types")).asInt();
        for (int t = 1; t <= types; ++t)
        {
            std::snprintf(key, sizeof key, "type%d", t);
            const std::string name = Helper::GetMapObjectAttribute(object, key);
            std::snprintf(key, sizeof key, "count%d", t);
            const int count = engine::Value(Helper::GetMapObjectAttribute(object, key)).asInt();
            const int k = SpawnCount(difficulty, count);
            // A product of exactly 100 is spawned in full without a log line; 100.5 would round up
            // to 101, so it is cut to 100 and logged.
            if (difficulty * static_cast<float>(count) > static_cast<float>(kMaxSpawnPerEntry))
                engine::log("room: enemy entry \"%s\" asks for %d monsters; spawning %d", name.c_str(), count,
                            k);
            for (int n = 0; n < k; ++n)
            {
                engine::RefPtr<AIAgent> agent = monsterPool.Take(*monsterSpawner, name);
                Monster* monster = agent ? agent->GetMonster() : nullptr;
                // A name that yields no monster is passed over, and the rest of the entry goes on.
                if (!monster) continue;
                const int type = monster->getMonsterType();
                // Wisps and the skeleton boss stand exactly on their object; the rest spread inside it.
                const bool fixed = (type >= 6 && type <= 8) || type == 13;
                // The position must be set before addChild below, because ZOrderOf reads it from
                // the node.
                monster->SetGamePos(fixed ? Helper::GetIsoGridPos(object, room)
                                          : Helper::GetRandomPositionInMapObject(object, room));
                AddAgent(agent.get());
                if (scene) scene->addChild(monster, ZOrderOf(monster));
            }
        }
    }
}
