/*
 * Gives entities one static way into the rest of the game: events go out on the play context's
 * streams, and equipment and achievement calls go to the managers it holds. Streams and managers
 * are fetched anew on each call, and a null one is skipped. The event caches and counters are
 * shared by the whole process without a lock, so all calls belong on one thread.
 */
#include "game/entities/EntityEvents.h"

#include "game/core/CombatEvent.h"
#include "game/core/EventStream.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/PlayContext.h"
#include "game/progression/EquipmentManager.h"
#include "game/services/GameAPIManager.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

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
            // Slots fill from the front and are never cleared, so the first empty one ends the
            // search.
            if (!entry.name) break;
            // The address test is the quick path for a repeated literal. The text compare catches
            // an equal literal stored at another address, which would otherwise take a second
            // slot.
            if (entry.name == name || std::strcmp(entry.name, name) == 0) return entry.event.get();
        }
        for (Entry& entry : mEntries)
        {
            if (entry.name) continue;
            // Only the pointer is kept, so text from a temporary string would dangle by the next
            // lookup.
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
    // Each event type has its own table, so combat names take no slots from UI names.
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
    // Listeners get the same object for every publish of a name, so it can't serve as a record of
    // one particular event.
    static EventCache<CombatEvent> cache;
    publish(PlayContext::Get()->getCombatEventStream(), cache.get(name));
}

void EntityEvents::PublishUI(const char* name)
{
    static EventCache<UIEvent> cache;
    publish(PlayContext::Get()->getUIEventStream(), cache.get(name));
}

void EntityEvents::PublishTransition(const char* name)
{
    static EventCache<TransitionEvent> cache;
    publish(PlayContext::Get()->getTransitionEventStream(), cache.get(name));
}

namespace
{
EquipmentManager* equipment()
{
    return PlayContext::Get()->GetEquipmentManager();
}
} // namespace

void EntityEvents::GrantEquipment(int equipmentID)
{
    // Pickups start with id -1, so one whose id was never set stops here and isn't counted.
    if (equipmentID < 0) return;
    // Counted before the manager is looked up, so the count rises even when there is no manager to
    // take the item.
    ++gGrantedEquipment;
    if (EquipmentManager* manager = equipment()) manager->AddEquipment(equipmentID, 1, false);
}

int EntityEvents::ConvertSetNameToID(const std::string& setName)
{
    return EquipmentManager::convertSetNameToID(setName);
}

int EntityEvents::ConvertPartToSlot(int playerPartID)
{
    return EquipmentManager::convertPartToSlot(playerPartID);
}

float EntityEvents::EquipmentHealthBonus()
{
    EquipmentManager* manager = equipment();
    // Without a manager the bonus is 0, so callers can add it without a check.
    return manager ? static_cast<float>(manager->GetEquipmentTotals().hp) : 0;
}

float EntityEvents::EquipmentDamageBonus()
{
    EquipmentManager* manager = equipment();
    return manager ? static_cast<float>(manager->GetEquipmentTotals().attack) : 0;
}

float EntityEvents::EquipmentSpeedBonus()
{
    EquipmentManager* manager = equipment();
    return manager ? manager->GetEquipmentTotals().speed : 0;
}

void EntityEvents::CompleteNaturalTalentAchievement()
{
    ++gNaturalTalentReports;
    if (GameAPIManager* services = PlayContext::Get()->GetGameAPIManager())
        services->completeNaturalTalentAchievement();
}

void EntityEvents::RunCostumeTutorial(engine::Node* parent)
{
    // The host interface is not a Node, so only a dynamic cast can get from one to the other. A
    // null parent or a layer that isn't a host gives null and nothing runs. Only the node passed
    // in is tried, not its ancestors.
    if (auto* host = dynamic_cast<CostumeTutorialHost*>(parent)) host->RunCostumeTutorial();
}

int EntityEvents::GetNaturalTalentReports()
{
    return gNaturalTalentReports;
}
int EntityEvents::GetGrantedEquipmentCount()
{
    return gGrantedEquipment;
}
