#pragma once

#include "HostOptions.h"

#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Label;
class Node;
class TouchListenerOneByOne;
} // namespace engine

// What stands in for the phone's platform side on a desktop: every message the game
// sends gets a plausible answer through the bridge, with no network.
// - ads: a simulated rewarded video (--ads available|none|fail) that can be watched
//   to the end or closed early from its corner (no reward then);
// - game service: a sign-in that is on or off (--games), achievements and the
//   leaderboard best kept in <writable>/services.json;
// - analytics: one JSON line per report in <writable>/analytics.jsonl;
// - the publisher's window: an overlay with "sign in" and "play as guest"; left
//   alone it closes by itself as --guest says;
// - the device language from --lang or the environment.
class DesktopServices : public engine::Services
{
public:
    static constexpr float kVideoSeconds = 3.0f;
    static constexpr float kPublisherWindowSeconds = 6.0f;

    explicit DesktopServices(const HostOptions& options);
    ~DesktopServices() override;

    void onMessage(const std::string& name, const engine::ValueMap& params) override;
    void update(float dt) override;

    // "en", "pt_BR", ...: --lang, else the player's choice kept in the settings (one
    // of the game's languages), else the first of LANGUAGE's list ("de:fr") that the
    // game has, else LC_ALL / LC_MESSAGES / LANG without the encoding, else "en". A
    // locale of "C" or "POSIX" means English and makes LANGUAGE count for nothing;
    // "C.UTF-8" means English but leaves LANGUAGE on.
    static std::string deviceLanguage(const std::string& langOption, const std::string& chosen = {});

    // Where the overlays get their words (the game's texts by id); none shows the ids.
    using TextSource = std::function<std::string(const char* id)>;
    void setTextSource(TextSource source) { mTexts = std::move(source); }

    bool isSignedIn() const { return mSignedIn; }
    bool isPlayingVideo() const { return mVideoPlaying; }
    bool isPublisherWindowOpen() const { return mPublisherWindow != nullptr; }
    // The player closes the video before its end: no reward, only "onAdClosed".
    void closeVideoEarly();
    // The player answers the publisher's window.
    void closePublisherWindow(bool asGuest);

    // analytics.jsonl is capped at kAnalyticsCap and rotated once (analytics.jsonl.1),
    // and paused while the disk has less than kSaveReserve free: the save comes first.
    static constexpr long long kAnalyticsCap = 1 << 20;
    static constexpr unsigned long long kSaveReserve = 256 * 1024;

private:
    struct Later
    {
        float seconds;
        std::string selector;
        engine::ValueMap params;
    };
    void post(const std::string& selector, const engine::ValueMap& params = {});
    void postLater(float seconds, const std::string& selector, const engine::ValueMap& params = {});
    void postAvailability();
    void showVideo(const engine::ValueMap& params);
    void postSignInState();
    void recordAchievement(const engine::ValueMap& params);
    void recordScore(const engine::ValueMap& params);
    void appendAnalytics(const std::string& name, const engine::ValueMap& params);
    engine::ValueMap achievementsAsText();
    // The "video": a dark screen with a countdown over the running scene, taking
    // every touch, as a phone's full-screen ad would.
    void showVideoOverlay();
    void updateVideoOverlay();
    void hideVideoOverlay();
    void showPublisherWindow();
    void hidePublisherWindow();
    void dropLater(const std::string& selector);

    // services.json: {"achievements": {id: percent}, "leaderboards": {id: best}}
    void loadRecords();
    void saveRecords();
    std::string recordsPath() const;

    HostOptions::Ads mAds;
    bool mSignedIn;
    bool mGuest;
    std::string text(const char* id) const;

    std::string mLangOption;
    bool mMousePointer = false;
    TextSource mTexts;
    bool mVideoPlaying = false;
    bool mAnalyticsPaused = false; // said once a session
    float mVideoLeft = 0;
    std::vector<Later> mLater;
    engine::RefPtr<engine::Node> mOverlay;
    engine::Label* mCountdown = nullptr; // a child of the overlay
    engine::RefPtr<engine::TouchListenerOneByOne> mOverlayTouches;
    int mShownSeconds = -1;
    engine::RefPtr<engine::Node> mPublisherWindow;
    engine::RefPtr<engine::TouchListenerOneByOne> mPublisherTouches;

    bool mRecordsLoaded = false;
    bool mRecordsBroken = false;
    engine::ValueMap mAchievements;
    engine::ValueMap mLeaderboards;
};
