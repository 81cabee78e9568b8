#include "game/services/AdManager.h"

#include "game/core/EventStream.h"
#include "game/core/UIEvent.h"
#include "game/progression/Profile.h"
#include "game/services/ServiceHost.h"
#include "game/services/ShopManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bridge/Bridge.h"

#include <cstdio>

bool AdManager::hasAvailableRV = false;

AdManager* AdManager::create()
{
    return engine::createAutoreleased<AdManager>();
}

bool AdManager::init()
{
    engine::Bridge& bridge = engine::Bridge::get();
    bridge.addSelector(kSelectorGroup, "onRVInitSuccess",
                       [this](const engine::ValueMap& p) { onRVInitSuccess(p); });
    bridge.addSelector(kSelectorGroup, "onRVInitFailed",
                       [this](const engine::ValueMap& p) { onRVInitFailed(p); });
    bridge.addSelector(kSelectorGroup, "onRVAdAvailabilityChanged",
                       [this](const engine::ValueMap& p) { onRVAdAvailabilityChanged(p); });
    bridge.addSelector(kSelectorGroup, "onRVAdFailedWithError",
                       [this](const engine::ValueMap& p) { onRVAdFailedWithError(p); });
    bridge.addSelector(kSelectorGroup, "onRVAdRewarded",
                       [this](const engine::ValueMap& p) { onRVAdRewarded(p); });
    bridge.sendMessage("initAdManager");
    return true;
}

AdManager::~AdManager()
{
    engine::Bridge::get().removeSelectorGroup(kSelectorGroup);
}

void AdManager::CheckAdsAvailability()
{
    engine::Bridge::get().sendMessage("CheckAdsAvailability");
}

void AdManager::showRV(unsigned adType)
{
    engine::Bridge::get().sendMessage("showRV", {{"adType", static_cast<int>(adType)}});
}

// ---------------------------------------------------------------- requests

uint32_t AdManager::SweetsVideoElapsed(int32_t adSweetTime, long long now)
{
    // Modular on purpose: wraps like the platform's unsigned difference, and keeps
    // working past 2038 when the stamp is the low 32 bits of the clock.
    return static_cast<uint32_t>(now) - static_cast<uint32_t>(adSweetTime);
}

uint32_t AdManager::SweetsVideoSecondsLeft(int32_t adSweetTime, long long now)
{
    const uint32_t elapsed = SweetsVideoElapsed(adSweetTime, now);
    return elapsed > kSweetsVideoCooldown ? 0 : kSweetsVideoCooldown - elapsed;
}

std::string AdManager::FormatCountdown(uint32_t secondsLeft)
{
    // Longs for %ld, never the unsigned count itself. The precision pads with zeros
    // (a '0' flag beside it would be ignored).
    const long minutes = static_cast<long>(secondsLeft / 60);
    const long seconds = static_cast<long>(secondsLeft % 60);
    char text[32];
    std::snprintf(text, sizeof text, "%.3ld:%.2ld", minutes, seconds);
    return text;
}

bool AdManager::isSweetsVideoDue() const
{
    const ServiceHost* host = ServiceHost::Get();
    if (!host) return false;
    return SweetsVideoElapsed(host->GetProfile().Record().adSweetTime, engine::clock().seconds()) >
           kSweetsVideoCooldown;
}

bool AdManager::requestSweetsVideo()
{
    if (!hasRV() || !isSweetsVideoDue()) return false;
    ServiceHost::Get()->onAdOpened();
    showRV(AD_TYPE_SWEETS);
    return true;
}

bool AdManager::isReviveVideoOffered() const
{
    const ServiceHost* host = ServiceHost::Get();
    return hasRV() && host && !host->getUsedAdRetry();
}

// ---------------------------------------------------------------- selectors

void AdManager::onRVInitSuccess(const engine::ValueMap& /*params*/)
{
    mInitedRV = true;
}

void AdManager::onRVInitFailed(const engine::ValueMap& /*params*/)
{
    mInitedRV = false;
}

void AdManager::onRVAdAvailabilityChanged(const engine::ValueMap& params)
{
    hasAvailableRV = engine::valueAt(params, "hasAvailableAds").asInt() != 0;
}

void AdManager::onRVAdFailedWithError(const engine::ValueMap& params)
{
    // No reward; the platform's "onAdClosed" ends the pause.
    engine::log("ads: video failed (%s: %s)", engine::valueAt(params, "error_id").asString().c_str(),
                engine::valueAt(params, "error_description").asString().c_str());
}

void AdManager::onRVAdRewarded(const engine::ValueMap& params)
{
    ServiceHost* game = ServiceHost::Get();
    if (!game) return;
    if (engine::valueAt(params, "adType").asInt() == static_cast<int>(AD_TYPE_SWEETS))
    {
        // Credited here, in the same save as the stamp: the video may have been watched
        // from a screen with no prompt of its own, and the game may close before any
        // prompt is tapped. The prompt that answers "showSweetsEarned" only announces.
        game->GetProfile().AddSweets(ShopManager::kVideoSweets);
        game->GetProfile().StampAdSweetTime();
        game->getUIEventStream()->Publish(UIEvent::create("showSweetsEarned"));
        return;
    }
    // A revive counts only for a hero waiting on the second-chance screen: a stray
    // reward mid-run (or a second one for the same death) must not heal anyone.
    if (!game->IsAwaitingContinue())
    {
        engine::log("ads: a revive reward arrived while no continue was awaited; ignored");
        return;
    }
    game->GrantAdContinue();
}
