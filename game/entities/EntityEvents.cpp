#include "game/entities/EntityEvents.h"

#include "game/core/CombatEvent.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/services/GameAPIManager.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <cstring>

namespace
{
// One event object per name, created on first use and reused for every publish.
template <typename E> class EventCache
{
public:
    GameEvent* get(const char* name)
    {
        for (Entry& entry : mEntries)
        {
            if (!entry.name) break;
            if (entry.name == name || std::strcmp(entry.name, name) == 0) return entry.event.get();
        }
        for (Entry& entry : mEntries)
        {
            if (entry.name) continue;
            entry.name = name;
            entry.event = E::create(name);
            return entry.event.get();
        }
        return E::create(name); // table full: still deliver, only not cached
    }

private:
    struct Entry
    {
        const char* name = nullptr;
        engine::RefPtr<GameEvent> event;
    };
    std::array<Entry, 32> mEntries;
};

void publish(EventStream* stream, GameEvent* event)
{
    if (stream && event) stream->Publish(event);
}

int gNaturalTalentReports = 0;
int gGrantedEquipment = 0;
} // namespace

void EntityEvents::PublishCombat(const char* name)
{
    static EventCache<CombatEvent> cache;
    publish(GameManager::GetInstance()->getCombatEventStream(), cache.get(name));
}

void EntityEvents::PublishUI(const char* name)
{
    static EventCache<UIEvent> cache;
    publish(GameManager::GetInstance()->getUIEventStream(), cache.get(name));
}

void EntityEvents::PublishTransition(const char* name)
{
    static EventCache<TransitionEvent> cache;
    publish(GameManager::GetInstance()->getTransitionEventStream(), cache.get(name));
}

// --- calls into the equipment manager and the dungeon scene, which land with their
// --- modules; until then they grant and show nothing.

void EntityEvents::GrantEquipment(int equipmentID)
{
    if (equipmentID < 0) return;
    ++gGrantedEquipment; // EquipmentManager::AddEquipment(equipmentID, 1, false)
}

int EntityEvents::ConvertSetNameToID(const std::string&)
{
    return -1; // EquipmentManager::convertSetNameToID(setName)
}

int EntityEvents::ConvertPartToSlot(int playerPartID)
{
    // EquipmentManager::convertPartToSlot(playerPartID)
    switch (playerPartID)
    {
    case 2: return 1;
    case 4: return 2;
    default: return 0;
    }
}

float EntityEvents::EquipmentHealthBonus() { return 0; } // EquipmentManager::GetEquipmentStats
float EntityEvents::EquipmentDamageBonus() { return 0; } // EquipmentManager::GetEquipmentStats
float EntityEvents::EquipmentSpeedBonus() { return 0; }  // EquipmentManager::GetEquipmentStats

void EntityEvents::CompleteNaturalTalentAchievement()
{
    ++gNaturalTalentReports;
    if (GameAPIManager* services = GameManager::GetInstance()->GetGameAPIManager())
        services->completeNaturalTalentAchievement();
}

void EntityEvents::RunCostumeTutorial(engine::Node*) {} // GameScene::RunCostumeTutorial()

int EntityEvents::GetNaturalTalentReports() { return gNaturalTalentReports; }
int EntityEvents::GetGrantedEquipmentCount() { return gGrantedEquipment; }
