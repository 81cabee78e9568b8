/*
 * Turns game events and screen requests into named messages for the platform bridge, and takes the
 * platform's answers back through selectors registered in init. Those answers set the sign-in flag
 * that showGameCenterUI branches on, the achievements dictionary, and the audio pause around the
 * publisher's window. Achievement rules are evaluated here and meet in reportAchievement, which
 * lets nothing below 100 percent through. Play reports share one dictionary: reportPlayStart fills
 * it and reportPlayEnd extends it, so a start has to come before its end.
 */
#include "game/services/GameAPIManager.h"

#include "game/core/EventStream.h"
#include "game/core/UIEvent.h"
#include "game/progression/Profile.h"
#include "game/services/Achievement.h"
#include "game/services/AudioManager.h"
#include "game/services/ServiceHost.h"
#include "game/services/ShopManager.h"

#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <climits>
#include <iterator>

using engine::Value;
using engine::ValueMap;

namespace
{
constexpr const char* kAnalyticsTimerKey = "initMorvantaAnalytics";

// Each threshold pairs by index with the id array declared after it, so a combo of 20 belongs to
// COMBO_02. Reordering one array alone would report the wrong achievement.
constexpr int kComboThresholds[] = {10, 20, 30};
const char* const kComboIds[] = {Achievement::COMBO_01, Achievement::COMBO_02, Achievement::COMBO_03};
constexpr int kScoreThresholds[] = {100, 200, 400, 800, 1600, 3200};
const char* const kScoreIds[] = {Achievement::INFINITY_SCORE_01, Achievement::INFINITY_SCORE_02,
                                 Achievement::INFINITY_SCORE_03, Achievement::INFINITY_SCORE_04,
                                 Achievement::INFINITY_SCORE_05, Achievement::INFINITY_SCORE_06};
// Has no threshold array: the equipped count minus one is the index.
const char* const kCostumeIds[] = {Achievement::COSTUME_WEAR_01, Achievement::COSTUME_WEAR_02,
                                   Achievement::COSTUME_WEAR_03};
// completeThresholdAchievements receives only the number of ids, so a shorter threshold array
// would be read past its end. These checks turn such a mismatch into a build error.
static_assert(std::size(kComboThresholds) == std::size(kComboIds));
static_assert(std::size(kScoreThresholds) == std::size(kScoreIds));

struct TutorialStep
{
    // The key reportTutorialStep searches by. It is compared as a whole value, so a combination
    // such as 3 matches no row.
    unsigned bit;
    const char* type;
    const char* description;
    // Sent as step_number. It is set by hand and does not follow from the bit: bit 8 reports step
    // 5.
    int number;
    bool isFinal;
};
constexpr TutorialStep kTutorialSteps[] = {
    {1, "FTUE", "Move the hero.", 1, false},
    {2, "FTUE", "Slash enemies.", 3, false},
    {4, "Costume", "Introduced equipment system.", 1, true},
    {8, "FTUE", "Introduced NPCs for leveling and shopping.", 5, true},
    {32, "Endless Game Mode", "Introduced Endless game mode.", 1, true},
};

// Common way out for this file's messages; leaving out the parameters sends an empty map.
void send(const char* name, const ValueMap& params = {})
{
    engine::Bridge::get().sendMessage(name, params);
}

// Keeps a null C string from reaching a message value; it is reported as an empty string instead.
const char* text(const char* s)
{
    return s ? s : "";
}
} // namespace

GameAPIManager* GameAPIManager::create()
{
    return engine::createAutoreleased<GameAPIManager>();
}

bool GameAPIManager::init()
{
    // The handlers are registered before initGamePlatformManager is sent, so even an immediate
    // answer finds them. The lambdas capture this, which is why the destructor has to remove the
    // group.
    engine::Bridge& bridge = engine::Bridge::get();
    bridge.addSelector(kSelectorGroup, "onGameCenterDisabled",
                       [this](const ValueMap& p) { onGameCenterDisabled(p); });
    bridge.addSelector(kSelectorGroup, "onGameCenterAuthenticated",
                       [this](const ValueMap& p) { onGameCenterAuthenticated(p); });
    bridge.addSelector(kSelectorGroup, "onInitAchievements",
                       [this](const ValueMap& p) { onInitAchievements(p); });
    bridge.addSelector(kSelectorGroup, "onMorvantaWindowOpened",
                       [this](const ValueMap& p) { onMorvantaWindowOpened(p); });
    bridge.addSelector(kSelectorGroup, "onMorvantaWindowClosed",
                       [this](const ValueMap& p) { onMorvantaWindowClosed(p); });
    send("initGamePlatformManager");

    mPlayDictionary.clear();
    // A frame later, when the game manager that is creating us has its save record and
    // the currencies the common properties report.
    engine::Director::get().getScheduler().schedule([this](float) { initAnalytics(); }, this, 0, 0, 0, false,
                                                    kAnalyticsTimerKey);
    return true;
}

GameAPIManager::~GameAPIManager()
{
    // Both the selectors and the pending analytics timer hold a raw this. Dropping them here keeps
    // a late message or tick from calling into a destroyed object.
    engine::Bridge::get().removeSelectorGroup(kSelectorGroup);
    engine::Director::get().getScheduler().unscheduleAllForTarget(this);
}

void GameAPIManager::initAnalytics()
{
    // The properties are read when the timer fires, not when it is scheduled, so the balances are
    // those of that moment.
    send("initMorvantaAnalytics", {{"common_properties", Value(getCommonProperties())}});
}

// ---------------------------------------------------------------- screens

void GameAPIManager::showGameCenterUI()
{
    if (mSignedIn)
        send("showGamePlatformUI");
    else
        ServiceHost::Get()->getUIEventStream()->Publish(UIEvent::create("showSigninGameCenterPrompt"));
}

void GameAPIManager::showGooglePlayAchievementsUI()
{
    send("showGooglePlayAchievementsUI");
}

void GameAPIManager::showGooglePlayLeaderboardsUI()
{
    send("showGooglePlayLeaderboardsUI");
}

void GameAPIManager::toggleGooglePlayService()
{
    send("toggleGooglePlayService");
}

void GameAPIManager::CheckGooglePlayService()
{
    send("CheckGooglePlayServiceStatus");
}

void GameAPIManager::showMorvantaUI()
{
    send("showMorvantaUI");
}

void GameAPIManager::showFacebookPage()
{
    reportEvent("swrve.tarvolin_actions", {{"action", "opened facebook"}});
    send("showFacebookPage");
}

// ---------------------------------------------------------------- reports

void GameAPIManager::reportScore(long long score)
{
    send("reportScore", {{"score", score}, {"leaderboardID", kLeaderboardID}});
}

// Partial progress is dropped here: 99.9 sends nothing, while 100 and above goes out as a whole
// number. Callers can therefore pass a raw percentage without testing it first.
void GameAPIManager::reportAchievement(const char* id, float percent)
{
    // Written so that NaN sends nothing, and clamped so the conversion stays defined.
    if (!(percent >= 100.0f)) return;
    // INT_MAX as a float rounds up to 2147483648, so any float below it fits an int and the cast
    // is defined; that value and larger ones become INT_MAX.
    const int whole = percent >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(percent);
    send("reportAchievement", {{"percent", whole}, {"achievementID", text(id)}});
}

// The event stays a nested map under its own key, so its keys cannot collide with "collection".
// Common properties are not added here; a caller that wants them merges them into the event.
void GameAPIManager::reportEvent(const char* collection, const ValueMap& event)
{
    send("reportEvent", {{"collection", text(collection)}, {"event", Value(event)}});
}

void GameAPIManager::reportTutorialComplete(const char* type, const char* description, int step, bool isFinal)
{
    ValueMap report{
        {"tutorial_type", text(type)},
        {"description", text(description)},
        {"step_number", step},
        {"is_final", isFinal ? 1 : 0},
    };
    mergeCommonProperties(report);
    send("reportTutorialComplete", report);
}

// Looks the bit up in kTutorialSteps. For example, 4 reports type "Costume", step 1, final; 16 has
// no row, so it returns false.
bool GameAPIManager::reportTutorialStep(unsigned bit)
{
    for (const TutorialStep& step : kTutorialSteps)
        if (step.bit == bit)
        {
            reportTutorialComplete(step.type, step.description, step.number, step.isFinal);
            return true;
        }
    return false;
}

void GameAPIManager::reportPlayStart(const char* mode, const char* entryPoint, int mission)
{
    // The previous play's end keys would make this start look like an end.
    mPlayDictionary.clear();
    mPlayDictionary["mode"] = text(mode);
    mPlayDictionary["entry_point"] = text(entryPoint);
    mPlayDictionary["mission_number"] = mission;
    mergeCommonProperties(mPlayDictionary);
    send("reportPlayStart", mPlayDictionary);
}

// Works on the dictionary reportPlayStart left behind, so the message carries mode, entry point
// and starting mission next to the three end keys. The dictionary is kept afterwards and is
// cleared only by the next start.
void GameAPIManager::reportPlayEnd(int endMission, int endScore, const char* endType)
{
    mPlayDictionary["end_mission_number"] = endMission;
    mPlayDictionary["end_score"] = endScore;
    mPlayDictionary["end_type"] = text(endType);
    // Replaces the snapshot taken at the start, so the end report shows the balances as they are
    // now.
    mergeCommonProperties(mPlayDictionary);
    send("reportPlayEnd", mPlayDictionary);
}

ValueMap GameAPIManager::getCommonProperties() const
{
    const ServiceHost* host = ServiceHost::Get();
    // Without a host there is no profile to read; callers then store an empty map under their key.
    if (!host) return ValueMap{};
    const Profile& profile = host->GetProfile();
    return ValueMap{
        {"hard_currency_balance", profile.GetGems()},
        {"soft_currency_balance", profile.GetSweets()},
        {"tutorial_completed", profile.GetTutorialCompleted() ? 1 : 0},
    };
}

void GameAPIManager::mergeCommonProperties(ValueMap& dictionary) const
{
    dictionary["common_properties"] = Value(getCommonProperties());
}

// ---------------------------------------------------------------- achievements

void GameAPIManager::trackImmortalAchievement(int v)
{
    if (mImmortalTracking) return;
    mImmortalValue = v != 0;
    mImmortalTracking = true;
}

void GameAPIManager::untrackImmortalAchievement()
{
    mImmortalTracking = false;
}

void GameAPIManager::completeImmortalAchievement(int v)
{
    // Compares only zero against non-zero, not the numbers themselves. Tracking stays on after a
    // match, so ending it is left to untrackImmortalAchievement.
    if (mImmortalTracking && (v != 0) == mImmortalValue) reportAchievement(Achievement::HERO_01, 100);
}

// Hands each threshold's percentage to reportAchievement, which discards the unreached ones. A
// combo of 20 gives 100 (200 capped), 100 and about 66.7, so COMBO_01 and COMBO_02 are sent.
// Nothing records what was sent before, so a later call with 20 sends both again.
void GameAPIManager::completeThresholdAchievements(int value, const int* thresholds, const char* const* ids,
                                                   size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // The casts matter: integer division would turn 15 / 10 into 1 and anything below the
        // threshold into 0.
        const float percent =
            std::min(static_cast<float>(value) / static_cast<float>(thresholds[i]) * 100.0f, 100.0f);
        reportAchievement(ids[i], percent);
    }
}

void GameAPIManager::completeComboCountAchievement(int combo)
{
    completeThresholdAchievements(combo, kComboThresholds, kComboIds, std::size(kComboIds));
}

void GameAPIManager::completeInfinityScoreAchievement(int score)
{
    completeThresholdAchievements(score, kScoreThresholds, kScoreIds, std::size(kScoreIds));
}

void GameAPIManager::completeCostumeWearAchievement(int count)
{
    // Reports just the achievement for this exact count: 2 sends COSTUME_WEAR_02 and not the first
    // one. The range check keeps 0, negatives and counts above 3 from indexing outside the array.
    if (count >= 1 && count <= static_cast<int>(std::size(kCostumeIds)))
        reportAchievement(kCostumeIds[count - 1], 100);
}

void GameAPIManager::completeNaturalTalentAchievement()
{
    reportAchievement(Achievement::HERO_02, 100);
}

// ---------------------------------------------------------------- selectors

void GameAPIManager::onGameCenterAuthenticated(const ValueMap& /*params*/)
{
    mSignedIn = true;
}

void GameAPIManager::onGameCenterDisabled(const ValueMap& /*params*/)
{
    mSignedIn = false;
}

void GameAPIManager::onInitAchievements(const ValueMap& params)
{
    const Value& achievements = engine::valueAt(params, "achievements");
    // A value that is missing or not a map leaves the dictionary from an earlier message in place.
    if (achievements.getType() == Value::Type::Map) mAchievements = achievements.asValueMap();
}

void GameAPIManager::onMorvantaWindowOpened(const ValueMap& /*params*/)
{
    // Does nothing when the host or its audio manager does not exist.
    if (AudioManager* audio = ServiceHost::Get() ? ServiceHost::Get()->GetAudioManager() : nullptr)
        audio->pauseAudio();
}

void GameAPIManager::onMorvantaWindowClosed(const ValueMap& params)
{
    // Currency is granted only on a clear "not a guest"; a close without the key is not one.
    const Value& isGuest = engine::valueAt(params, "isGuest");
    if (!isGuest.isNull() && !isGuest.asBool()) ShopManager::GrantLoginBonus();
    // Runs for guests and members alike, so audio paused when the window opened resumes whether or
    // not a bonus was granted.
    if (AudioManager* audio = ServiceHost::Get() ? ServiceHost::Get()->GetAudioManager() : nullptr)
        audio->resumeAudio();
}
