/*
 * Messages from the game enter through onMessage, which picks the reply by name and sends it back
 * through the bridge, either at once with post or after a delay with postLater. Delayed replies
 * wait in mLater until update has counted them down, so update must keep being called for a video
 * or the publisher's window to end by itself. Closing either overlay by hand first drops its
 * queued replies, so they do not arrive a second time. Achievements and scores are read from disk
 * on first need, held in two maps and written back together whenever one of them improves.
 */
#include "DesktopServices.h"

#include "game/services/LocalisationManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>

using engine::Value;
using engine::valueAt;
using engine::ValueMap;

namespace
{
// The top-right corner of the video that closes it early.
constexpr engine::Size kCloseCorner{320, 160};

// The area is measured back from the top-right of the visible part. With an origin of (0, 0) and a
// visible size of 1920x1080 the corner is (1920, 1080), so a point counts from x 1600 and y 920
// upwards.
bool isInCloseCorner(const engine::Vec2& point)
{
    const engine::Vec2 corner = engine::Director::get().getVisibleOrigin() +
                                engine::Vec2(engine::Director::get().getVisibleSize().width,
                                             engine::Director::get().getVisibleSize().height);
    return point.x >= corner.x - kCloseCorner.width && point.y >= corner.y - kCloseCorner.height;
}

// Selector values arrive as text on a phone, so the answers carry text too.
std::string flagText(bool on)
{
    return on ? "1" : "0";
}

// The messages that are written down rather than answered. A new kind of report needs its name
// here, or onMessage passes it by and logs that it has no answer.
bool isAnalytics(const std::string& name)
{
    return name == "initMorvantaAnalytics" || name == "reportEvent" || name == "reportTutorialComplete" ||
           name == "reportPlayStart" || name == "reportPlayEnd";
}

// Reads {"id": integer, ...}; anything else in it is skipped.
void readCounts(const rapidjson::Value& object, ValueMap& out)
{
    // A value that is no object leaves `out` as it was, so one damaged half of the records does
    // not cost the other. Of {"a": 50, "b": "x", "c": 1.5} just "a" is taken.
    if (!object.IsObject()) return;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        if (it->value.IsInt64())
            out[it->name.GetString()] = Value(static_cast<long long>(it->value.GetInt64()));
}
} // namespace

// The ads, guest and language choices stay as given here, while the sign-in is a starting state
// that toggleGooglePlayService flips later.
DesktopServices::DesktopServices(const HostOptions& options)
    : mAds(options.ads), mSignedIn(options.games), mGuest(options.guest), mLangOption(options.lang),
      mMousePointer(options.mousePointer)
{
    mLater.reserve(8);
}

DesktopServices::~DesktopServices()
{
    // The overlays' touch callbacks hold `this`, so both listeners have to leave the dispatcher
    // before the object is gone.
    hideVideoOverlay();
    hidePublisherWindow();
}

namespace
{
bool isGameLanguage(const std::string& code)
{
    // Compares the first two characters of `code` alone, so "de_AT" and "de" both match a
    // supported "de". An empty code matches no language.
    for (const auto& [supported, name] : LocalisationManager::supportedLanguages())
        if (code.compare(0, 2, supported) == 0) return true;
    return false;
}
} // namespace

std::string DesktopServices::deviceLanguage(const std::string& langOption, const std::string& chosen)
{
    // The option is returned as given, without a check against the game's languages, whereas a
    // stored choice has to be one of them and is cut to its two letters.
    if (!langOption.empty()) return langOption;
    if (isGameLanguage(chosen)) return chosen.substr(0, 2);
    std::string locale;
    // The first variable with any text wins and an empty one counts as unset: LC_ALL="" with
    // LANG="fr_FR.UTF-8" gives "fr_FR.UTF-8". The full text is kept until `plain` is worked out,
    // because "C.UTF-8" cut short would look like "C".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v)
        {
            locale = v;
            break;
        }
    // LANGUAGE is the player's list of preferences ("de_AT:de:en"): the first the game
    // has. A plain C locale turns it off, as for every other program; C.UTF-8 does not.
    const bool plain = locale == "C" || locale == "POSIX";
    // "pt_BR.UTF-8@euro" -> "pt_BR"
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Each entry loses its encoding before the test but keeps its region. For "xx:de_AT.UTF-8:en",
    // "xx" is passed over and "de_AT" is returned if the game has German. When no entry fits, the
    // locale found above decides.
    if (const char* list = std::getenv("LANGUAGE"); list && *list && !plain)
    {
        std::stringstream entries(list);
        for (std::string entry; std::getline(entries, entry, ':');)
        {
            entry = entry.substr(0, entry.find_first_of(".@"));
            if (isGameLanguage(entry)) return entry;
        }
    }
    // Unlike LANGUAGE's entries, the locale is handed on even when the game does not have it.
    return locale.empty() || locale == "C" || locale == "POSIX" ? "en" : locale;
}

void DesktopServices::post(const std::string& selector, const ValueMap& params)
{
    engine::Bridge::get().postSelector(selector, params);
}

void DesktopServices::postLater(float seconds, const std::string& selector, const ValueMap& params)
{
    mLater.push_back(Later{seconds, selector, params});
}

void DesktopServices::update(float dt)
{
    // The video's clock runs before the queue. mVideoLeft and the video's queued replies both
    // start from kVideoSeconds, so the overlay is taken down and isPlayingVideo is false before
    // the reward and the closing are posted.
    if (mVideoPlaying)
    {
        mVideoLeft -= dt;
        if (mVideoLeft <= 0)
        {
            mVideoPlaying = false;
            hideVideoOverlay();
        }
        else
        {
            updateVideoOverlay();
        }
    }
    // Answers fall due in the order they were scheduled.
    for (Later& later : mLater)
    {
        later.seconds -= dt;
        if (later.seconds > 0) continue;
        // The overlay has to be gone before the game hears that the window closed. This is the
        // path for a window nobody answered; closePublisherWindow takes the same two steps in the
        // same order.
        if (later.selector == "onMorvantaWindowClosed") hidePublisherWindow();
        post(later.selector, later.params);
    }
    std::erase_if(mLater, [](const Later& later) { return later.seconds <= 0; });
}

void DesktopServices::onMessage(const std::string& name, const ValueMap& params)
{
    if (name == "initAdManager")
    {
        post(mAds == HostOptions::Ads::None ? "onRVInitFailed" : "onRVInitSuccess");
        postAvailability();
    }
    else if (name == "CheckAdsAvailability")
    {
        postAvailability();
    }
    else if (name == "showRV")
    {
        showVideo(params);
    }
    else if (name == "initGamePlatformManager")
    {
        postSignInState();
    }
    else if (name == "reportAchievement")
    {
        recordAchievement(params);
    }
    else if (name == "reportScore")
    {
        recordScore(params);
    }
    else if (isAnalytics(name))
    {
        appendAnalytics(name, params);
    }
    else if (name == "showMorvantaUI")
    {
        engine::log("services: the publisher's window opens (closes by itself as %s)",
                    mGuest ? "a guest" : "a signed-in player");
        post("onMorvantaWindowOpened");
        showPublisherWindow();
        // Queued even when showPublisherWindow found no running scene to draw on, so the game
        // still gets its closing message.
        postLater(kPublisherWindowSeconds, "onMorvantaWindowClosed",
                  {{"isGuest", mGuest ? "true" : "false"}});
    }
    else if (name == "showFacebookPage")
    {
        engine::log("services: the Facebook page would open here (no network on the desktop)");
    }
    else if (name == "showGamePlatformUI" || name == "showGooglePlayAchievementsUI" ||
             name == "showGooglePlayLeaderboardsUI")
    {
        engine::log("services: %s would open the game service's own screen (%s)", name.c_str(),
                    mSignedIn ? "signed in" : "signed out");
    }
    else if (name == "toggleGooglePlayService")
    {
        mSignedIn = !mSignedIn;
        engine::log("services: game service %s", mSignedIn ? "signed in" : "signed out");
        // The game's own sign-in flag follows the button.
        post(mSignedIn ? "onGameCenterAuthenticated" : "onGameCenterDisabled");
        post("UpdateGooglePlayBtn", {{"isConnected", flagText(mSignedIn)}});
    }
    else if (name == "CheckGooglePlayServiceStatus")
    {
        post("UpdateGooglePlayBtn", {{"isConnected", flagText(mSignedIn)}});
    }
    else if (name == "initLocalisationManager")
    {
        // Asked about a second after start, when the host's settings are read.
        const std::string language =
            deviceLanguage(mLangOption, engine::settings().get(LocalisationManager::kLanguageSetting));
        engine::ValueMap answer{{"langCode", language}, {"pointer", mMousePointer ? "mouse" : "touch"}};
        // The input used last, where a desktop host keeps it: its prompts show from the start.
        if (const std::string input = engine::settings().get("last_input"); !input.empty())
            answer["input"] = input;
        post("onInitLocalisationManager", answer);
    }
    else
    {
        engine::log("services: no answer for message '%s'", name.c_str());
    }
}

void DesktopServices::postAvailability()
{
    // Ads::Fail counts as available here, as it does in the reply to initAdManager. Its failure
    // comes from showVideo, once the video has run its time.
    post("onRVAdAvailabilityChanged", {{"hasAvailableAds", flagText(mAds != HostOptions::Ads::None)}});
}

void DesktopServices::showVideo(const ValueMap& params)
{
    const std::string adType = std::to_string(valueAt(params, "adType").asInt());
    // The game pauses itself when it asks for a video and only "onAdClosed" ends that,
    // so every path below closes.
    if (mVideoPlaying)
    {
        // Nothing is posted for the second request, because the running video still has its own
        // "onAdClosed" waiting in mLater.
        engine::log("services: a video is already playing; showRV ignored");
        return;
    }
    if (mAds == HostOptions::Ads::None)
    {
        engine::log("services: no video to show");
        post("onRVAdFailedWithError", {{"error_id", "509"}, {"error_description", "No ads to show"}});
        post("onAdClosed");
        return;
    }
    engine::log("services: rewarded video (adType %s) plays for %.0f s", adType.c_str(), kVideoSeconds);
    mVideoPlaying = true;
    mVideoLeft = kVideoSeconds;
    showVideoOverlay();
    post("onAdOpened");
    if (mAds == HostOptions::Ads::Fail)
    {
        // The failure waits the full length as a reward would, so a failing video looks like a
        // good one until its end.
        postLater(kVideoSeconds, "onRVAdFailedWithError",
                  {{"error_id", "520"}, {"error_description", "Video failed to play"}});
    }
    else
    {
        postLater(kVideoSeconds, "onRVAdRewarded", {{"adType", adType}});
    }
    // Queued last with the same delay. Since update goes through mLater in order, the game gets
    // the reward or the failure first and the closing after it.
    postLater(kVideoSeconds, "onAdClosed");
}

std::string DesktopServices::text(const char* id) const
{
    return mTexts ? mTexts(id) : std::string(id);
}

void DesktopServices::showVideoOverlay()
{
    engine::Scene* scene = engine::Director::get().getRunningScene();
    // Without a scene there is no overlay and mCountdown stays null, but the timer and the queued
    // replies do not depend on either, so the video still ends.
    if (!scene) return;
    auto* overlay = engine::LayerColor::create(engine::Color4B{8, 4, 16, 235});
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 centre =
        engine::Director::get().getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2);
    if (auto* title = engine::Label::createWithTTF(text("DESKTOP_VIDEO_TITLE"), "Arial", 72))
    {
        title->setPosition(centre + engine::Vec2(0, 60));
        overlay->addChild(title);
    }
    if (auto* close = engine::Label::createWithTTF(text("DESKTOP_VIDEO_CLOSE"), "Arial", 48))
    {
        const engine::Vec2 corner =
            engine::Director::get().getVisibleOrigin() + engine::Vec2(visible.width, visible.height);
        // The label sits in the middle of the corner that isInCloseCorner tests; both use
        // kCloseCorner, so the picture and the touch area move together.
        close->setPosition(corner - engine::Vec2(kCloseCorner.width / 2, kCloseCorner.height / 2));
        close->setOpacity(180);
        overlay->addChild(close);
    }
    mCountdown = engine::Label::createWithTTF("", "Arial", 56);
    if (mCountdown)
    {
        mCountdown->setColor(engine::Color3B{255, 140, 26});
        mCountdown->setPosition(centre - engine::Vec2(0, 60));
        overlay->addChild(mCountdown);
    }
    scene->addChild(overlay, 1 << 30);
    mOverlay = overlay;

    mOverlayTouches = engine::TouchListenerOneByOne::create();
    mOverlayTouches->onTouchBegan = [](engine::Touch*) { return true; };
    mOverlayTouches->onTouchEnded = [this](engine::Touch* touch)
    {
        // What counts is where the finger lifts, not where it went down: a touch that slides into
        // the corner closes the video, and one that slides out of it does not.
        if (isInCloseCorner(touch->getLocation())) closeVideoEarly();
    };
    mOverlayTouches->swallow = true;
    engine::Director::get().getTouchDispatcher().addListener(mOverlayTouches.get(), -(1 << 30), overlay);
    // No real countdown value is -1, so the update that follows is sure to write the first number.
    mShownSeconds = -1;
    updateVideoOverlay();
}

void DesktopServices::updateVideoOverlay()
{
    // The countdown is rounded up: 3.0 s left shows 3, 2.4 s still shows 3 and 0.2 s shows 1. A 0
    // is not shown, because update takes the overlay down once the time is used up.
    if (!mCountdown) return;
    // Re-rendered only when the whole second changes.
    const int seconds = static_cast<int>(std::ceil(mVideoLeft));
    if (seconds == mShownSeconds) return;
    mShownSeconds = seconds;
    mCountdown->setString(std::to_string(seconds));
}

void DesktopServices::hideVideoOverlay()
{
    // Every step copes with an overlay that was not shown or is already hidden, so the destructor
    // can call this at any time. mCountdown is a plain pointer to a child of the overlay and must
    // be cleared with it, as updateVideoOverlay tests it before use.
    if (mOverlayTouches) engine::Director::get().getTouchDispatcher().removeListener(mOverlayTouches.get());
    mOverlayTouches = nullptr;
    if (mOverlay) mOverlay->removeFromParent();
    mOverlay = nullptr;
    mCountdown = nullptr;
}

void DesktopServices::closeVideoEarly()
{
    // Once the video has ended its replies are out, and a late call must not post a second
    // "onAdClosed".
    if (!mVideoPlaying) return;
    engine::log("services: the player closed the video early; no reward");
    mVideoPlaying = false;
    // All three queued replies go, whichever of reward or failure was waiting. Left in mLater they
    // would still fall due, paying for a video that was cut short and closing it twice.
    dropLater("onRVAdRewarded");
    dropLater("onRVAdFailedWithError");
    dropLater("onAdClosed");
    hideVideoOverlay();
    post("onAdClosed");
}

void DesktopServices::dropLater(const std::string& selector)
{
    std::erase_if(mLater, [&](const Later& later) { return later.selector == selector; });
}

void DesktopServices::showPublisherWindow()
{
    engine::Scene* scene = engine::Director::get().getRunningScene();
    // A window that is already open is kept, so a second request does not stack another overlay
    // and listener on top of it.
    if (!scene || mPublisherWindow) return;
    auto* window = engine::LayerColor::create(engine::Color4B{10, 6, 24, 220});
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const engine::Vec2 centre = origin + engine::Vec2(visible.width / 2, visible.height / 2);
    if (auto* title = engine::Label::createWithTTF(text("DESKTOP_ACCOUNT_TITLE"), "Arial", 72))
    {
        title->setPosition(centre + engine::Vec2(0, 160));
        window->addChild(title);
    }
    // Left half signs in, right half plays as a guest.
    const char* choices[] = {"DESKTOP_ACCOUNT_SIGNIN", "DESKTOP_ACCOUNT_GUEST"};
    for (int i = 0; i < 2; ++i)
    {
        if (auto* label = engine::Label::createWithTTF(text(choices[i]), "Arial", 60))
        {
            label->setColor(i == 0 ? engine::Color3B{120, 230, 120} : engine::Color3B{255, 170, 60});
            label->setPosition(origin +
                               engine::Vec2(visible.width * (i == 0 ? 0.3f : 0.7f), visible.height * 0.4f));
            window->addChild(label);
        }
    }
    scene->addChild(window, (1 << 30) - 1);
    mPublisherWindow = window;
    mPublisherTouches = engine::TouchListenerOneByOne::create();
    mPublisherTouches->swallow = true;
    mPublisherTouches->onTouchBegan = [](engine::Touch*) { return true; };
    // The middle of the screen divides the answers, not the labels' outlines. On a visible width
    // of 1920 from origin 0 the labels stand at x 576 and 1344, and a touch lifted at 960 or
    // beyond means guest.
    mPublisherTouches->onTouchEnded = [this, centre](engine::Touch* touch)
    { closePublisherWindow(touch->getLocation().x >= centre.x); };
    // The z-order and the priority each differ by one from the video overlay's, so the two
    // overlays have a fixed rank instead of a tie.
    engine::Director::get().getTouchDispatcher().addListener(mPublisherTouches.get(), -(1 << 30) + 1, window);
}

void DesktopServices::hidePublisherWindow()
{
    if (mPublisherTouches)
        engine::Director::get().getTouchDispatcher().removeListener(mPublisherTouches.get());
    mPublisherTouches = nullptr;
    if (mPublisherWindow) mPublisherWindow->removeFromParent();
    mPublisherWindow = nullptr;
}

void DesktopServices::closePublisherWindow(bool asGuest)
{
    if (!mPublisherWindow) return;
    // The timed closing is still queued with the answer --guest gave. It has to go, or it would
    // follow the player's own choice and contradict it.
    dropLater("onMorvantaWindowClosed");
    hidePublisherWindow();
    engine::log("services: the publisher's window closed by the player (%s)",
                asGuest ? "guest" : "signed in");
    post("onMorvantaWindowClosed", {{"isGuest", asGuest ? "true" : "false"}});
}

void DesktopServices::postSignInState()
{
    if (!mSignedIn)
    {
        post("onGameCenterDisabled");
        return;
    }
    // The sign-in is announced before the list of achievements that belongs to it. A signed-out
    // player gets no list.
    post("onGameCenterAuthenticated");
    post("onInitAchievements", {{"achievements", achievementsAsText()}});
}

ValueMap DesktopServices::achievementsAsText()
{
    // The records may not have been read yet, as this can be the first call to need them.
    // Percentages become text, like the other values sent to a selector.
    loadRecords();
    ValueMap out;
    for (const auto& [id, percent] : mAchievements)
        out[id] = Value(percent.asString());
    return out;
}

void DesktopServices::recordAchievement(const ValueMap& params)
{
    const std::string id = valueAt(params, "achievementID").asString();
    const long long percent = valueAt(params, "percent").asLongLong();
    if (id.empty()) return;
    if (!mSignedIn)
    {
        engine::log("services: not signed in; achievement %s not recorded", id.c_str());
        return;
    }
    // Loading must come before the lookup. Against an empty map a report of 40 would look like the
    // first one and replace a 60 kept in the file.
    loadRecords();
    Value& kept = mAchievements[id];
    // Progress can only rise: with 60 kept, 40 or another 60 changes nothing and 100 is saved. A
    // new id starts as null, so even a first report of 0 is stored.
    if (!kept.isNull() && kept.asLongLong() >= percent) return;
    kept = Value(percent);
    saveRecords();
}

void DesktopServices::recordScore(const ValueMap& params)
{
    const std::string board = valueAt(params, "leaderboardID").asString();
    const long long score = valueAt(params, "score").asLongLong();
    if (board.empty()) return;
    if (!mSignedIn)
    {
        engine::log("services: not signed in; score for %s not recorded", board.c_str());
        return;
    }
    loadRecords();
    Value& best = mLeaderboards[board];
    // Keeps the highest score for each board. An equal or lower one returns here without touching
    // the disk.
    if (!best.isNull() && best.asLongLong() >= score) return;
    best = Value(score);
    saveRecords();
}

void DesktopServices::appendAnalytics(const std::string& name, const ValueMap& params)
{
    const std::string dir = engine::FileUtils::get().getWritablePath();
    const std::string path = dir + "analytics.jsonl";
    struct statvfs disk
    {
    };
    // With 4096-byte blocks, 63 free ones make 258048 bytes, below the reserve of 262144, and the
    // report is dropped; with 64 it is written. The test is made for each report, so writing
    // resumes when space returns, while the flag keeps the log to one line. If statvfs fails, the
    // report is written.
    if (::statvfs(dir.c_str(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kSaveReserve)
    {
        if (!mAnalyticsPaused)
            engine::log("services: less than %llu KiB free beside %s; analytics paused so the save has room",
                        kSaveReserve / 1024, path.c_str());
        mAnalyticsPaused = true;
        return;
    }
    ValueMap line{
        {"time", Value(engine::clock().seconds())}, {"name", Value(name)}, {"params", Value(params)}};
    std::string text = Value(line).toJson();
    text += '\n';
    struct stat current
    {
    };
    // The new line is counted before it is written: a file of 1048500 bytes and a line of 100
    // would pass the cap of 1048576, so the file is moved away first. Renaming replaces an earlier
    // ".1", which holds the two files together to about 2 MiB.
    if (::stat(path.c_str(), &current) == 0 &&
        current.st_size + static_cast<long long>(text.size()) > kAnalyticsCap)
        std::rename(path.c_str(), (path + ".1").c_str()); // the older half goes; the file starts again
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
    {
        engine::log("services: cannot append to %s", path.c_str());
        return;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is buffered, so a full disk may show only when fclose flushes it; both results have
    // to be checked.
    if (std::fclose(file) != 0 || !written) engine::log("services: cannot append to %s", path.c_str());
}

std::string DesktopServices::recordsPath() const
{
    return engine::FileUtils::get().getWritablePath() + "services.json";
}

void DesktopServices::loadRecords()
{
    if (mRecordsLoaded) return;
    // Set before reading, so a missing or unreadable file is tried once. Later calls must not read
    // again, or they would put the file's older values over newer ones in memory.
    mRecordsLoaded = true;
    const std::string path = recordsPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return; // first run
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject())
    {
        engine::log("services: %s is not a valid records file; starting with none (old file kept as .broken)",
                    path.c_str());
        // Only noted here; the file itself stays in place until saveRecords has something new to
        // write.
        mRecordsBroken = true;
        return;
    }
    if (doc.HasMember("achievements")) readCounts(doc["achievements"], mAchievements);
    if (doc.HasMember("leaderboards")) readCounts(doc["leaderboards"], mLeaderboards);
}

void DesktopServices::saveRecords()
{
    const std::string path = recordsPath();
    if (mRecordsBroken)
    {
        // Keep what could not be read rather than write over it.
        std::rename(path.c_str(), (path + ".broken").c_str());
        mRecordsBroken = false;
    }
    // Both maps are written each time, replacing the whole file. loadRecords must therefore have
    // run first, or saving a score would wipe the achievements.
    ValueMap records{{"achievements", Value(mAchievements)}, {"leaderboards", Value(mLeaderboards)}};
    if (!engine::FileUtils::writeStringToFile(path, Value(records).toJson() + "\n"))
        engine::log("services: cannot write %s", path.c_str());
}
