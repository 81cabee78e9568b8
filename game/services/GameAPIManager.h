#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <optional>

// The game's side of the platform's game services: sign-in, achievements (with the
// rules of when one counts), the endless leaderboard, analytics reports with the
// properties every report carries, the publisher's window and its login bonus, and
// the Facebook page. Every operation is one message through the bridge.
class GameAPIManager : public engine::Ref
{
public:
    static constexpr const char* kSelectorGroup = "GameAPIManager";
    static constexpr const char* kLeaderboardID = "tarvolin_infinity_level_waves_cleared";

    static GameAPIManager* create();
    bool init();
    ~GameAPIManager() override;

    bool isGameCenterAuthenticated() const { return mSignedIn; }

    // --- screens of the platform ---
    // Signed in: the service's own screen; otherwise the UI event
    // "showSigninGameCenterPrompt" and nothing is sent.
    void showGameCenterUI();
    void showGooglePlayAchievementsUI();
    void showGooglePlayLeaderboardsUI();
    void toggleGooglePlayService();
    void CheckGooglePlayService();
    void showMorvantaUI();
    void showFacebookPage();

    // --- reports ---
    void reportScore(long long score);
    // Sent only when the integer part of `percent` is at least 100.
    void reportAchievement(const char* id, float percent);
    void reportEvent(const char* collection, const engine::ValueMap& event);
    void reportTutorialComplete(const char* type, const char* description, int step, bool isFinal);
    // The report that goes with a tutorial bit (1, 2, 4, 8 or 32); false, and nothing
    // sent, for any other value.
    bool reportTutorialStep(unsigned bit);
    // A play start replaces the previous play's keys; a play end adds its own to the
    // last start's, so the end report says which play it ends.
    void reportPlayStart(const char* mode, const char* entryPoint, int mission);
    void reportPlayEnd(int endMission, int endScore, const char* endType);
    // {"hard_currency_balance": gems, "soft_currency_balance": sweets, "tutorial_completed": 0|1}
    engine::ValueMap getCommonProperties() const;
    // Stores them under "common_properties".
    void mergeCommonProperties(engine::ValueMap& dictionary) const;

    // --- achievements ---
    // A run without deaths: tracking remembers whether v was non-zero (first call
    // wins); completing with the same value sends HERO_01.
    void trackImmortalAchievement(int v);
    void untrackImmortalAchievement();
    void completeImmortalAchievement(int v);
    bool isTrackingImmortal() const { return mImmortalTracking; }
    // Thresholds 10, 20, 30.
    void completeComboCountAchievement(int combo);
    // Thresholds 100, 200, 400, 800, 1600, 3200; for a new endless high score.
    void completeInfinityScoreAchievement(int score);
    // An equipped count of 1, 2 or 3.
    void completeCostumeWearAchievement(int count);
    void completeNaturalTalentAchievement();

    // The "achievements" dictionary of the last "onInitAchievements", if any came.
    const std::optional<engine::ValueMap>& getAchievements() const { return mAchievements; }
    const engine::ValueMap& getPlayDictionary() const { return mPlayDictionary; }

    // --- selector handlers ---
    void onGameCenterAuthenticated(const engine::ValueMap& params);
    void onGameCenterDisabled(const engine::ValueMap& params);
    void onInitAchievements(const engine::ValueMap& params);
    void onMorvantaWindowOpened(const engine::ValueMap& params);
    // The login bonus for a player who closed the window signed in (not as a guest).
    void onMorvantaWindowClosed(const engine::ValueMap& params);

protected:
    GameAPIManager() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void initAnalytics();
    // min(value / threshold * 100, 100) for each threshold, in single precision.
    void completeThresholdAchievements(int value, const int* thresholds, const char* const* ids,
                                       size_t count);

    bool mSignedIn = false;
    bool mImmortalTracking = false;
    bool mImmortalValue = false;
    std::optional<engine::ValueMap> mAchievements;
    engine::ValueMap mPlayDictionary;
};
