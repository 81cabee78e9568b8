#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>

// Rewarded videos, played by the platform side: whether one is ready, asking for
// one, and the reward when the platform reports it watched (a revive, or 1000 sweets
// saved together with the time stamp that holds back the next sweets video for two
// hours).
class AdManager : public engine::Ref
{
public:
    static constexpr const char* kSelectorGroup = "AdManager";
    // Ad types, sent as "adType" and echoed back by the platform.
    enum eAdType : unsigned
    {
        AD_TYPE_REVIVE = 0,
        AD_TYPE_SWEETS = 1,
    };
    // A sweets video is offered only once more than this has passed since the last payout.
    static constexpr uint32_t kSweetsVideoCooldown = 7200;

    static AdManager* create();
    bool init();
    ~AdManager() override;

    bool isInitedRV() const { return mInitedRV; }
    // Asks the platform to report availability again ("onRVAdAvailabilityChanged").
    void CheckAdsAvailability();
    bool hasRV() const { return hasAvailableRV; }
    void showRV(unsigned adType);
    void handleError(engine::Ref* /*object*/) {}

    // Seconds since the last sweets payout as an unsigned 32-bit difference, so a
    // stamp later than the clock (a clock set back) reads as long ago.
    static uint32_t SweetsVideoElapsed(int32_t adSweetTime, long long now);
    // Seconds until the next sweets video, 0 once it may be shown (the shop's countdown).
    static uint32_t SweetsVideoSecondsLeft(int32_t adSweetTime, long long now);
    // The countdown as the shop shows it: three digits of minutes, two of seconds
    // ("119:55").
    static std::string FormatCountdown(uint32_t secondsLeft);
    // Against the save record and the wall clock.
    bool isSweetsVideoDue() const;
    // The shop's video item: with a video ready and the cool-down over, pauses the game
    // (the host's onAdOpened) and asks for a sweets video; otherwise nothing.
    bool requestSweetsVideo();
    // The second-chance screen offers a video revive once per run, and only with a video ready.
    bool isReviveVideoOffered() const;

    // Selector handlers.
    void onRVInitSuccess(const engine::ValueMap& params);
    void onRVInitFailed(const engine::ValueMap& params);
    void onRVAdAvailabilityChanged(const engine::ValueMap& params);
    void onRVAdFailedWithError(const engine::ValueMap& params);
    void onRVAdRewarded(const engine::ValueMap& params);

    // Whether the platform has a video ready now; false at program start.
    static bool hasAvailableRV;

protected:
    AdManager() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    bool mInitedRV = false;
};
