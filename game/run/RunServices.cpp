/*
 * Builds the managers and event streams, then ties sound to the streams and to the profile's
 * settings.
 */
#include "game/run/RunServices.h"

#include "game/ai/AIDirector.h"
#include "game/core/EventStream.h"
#include "game/progression/EquipmentManager.h"
#include "game/progression/Profile.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"
#include "game/services/ShopManager.h"

// Defined here, where the managers' headers are included, because the RefPtr members need complete
// types to release what they hold.
RunServices::RunServices() = default;
RunServices::~RunServices() = default;

void RunServices::Create(const Profile& profile)
{
    equipment = EquipmentManager::create();
    audio = AudioManager::create();
    gameAPI = GameAPIManager::create();
    ads = AdManager::create();
    shop = ShopManager::create();
    director = AIDirector::create();
    texts = LocalisationManager::create();

    combat = EventStream::create("combat");
    ui = EventStream::create("ui");
    transition = EventStream::create("transition");

    // Comes after the streams are made, or sound would be handed null ones.
    audio->setupSubscriptions(combat, ui, transition);
    // Holds a reference to the profile, which must outlive this callback.
    audio->setSettingsSource([&profile] { return profile.Record().soundSettings; });
    audio->updateAudio(static_cast<int>(profile.Record().soundSettings));
}
