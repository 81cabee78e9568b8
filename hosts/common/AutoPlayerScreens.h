#pragma once

#include "game/ui/UIState.h"

#include "engine/base/Types.h"

#include <functional>
#include <vector>

namespace engine
{
class MenuItem;
class Node;
} // namespace engine

// The built-in player's answers to the interface's screens. Before every frame it
// reads the screens on display as the state dump's "ui" "layers" names them and lets
// the topmost one that has an answer below reply, one function per screen, after a
// short pause to "read" it. A new screen gets its answer by adding a function and
// one line to the table in AutoPlayerScreens.cpp.
class AutoPlayerScreens
{
public:
    // `tap` touches a point on screen; `pressBack` is the device's back button.
    AutoPlayerScreens(std::function<void(const engine::Vec2&)> tap, std::function<void()> pressBack);

    // True when a screen holds the game this frame, so the bot leaves the floor alone.
    bool answer(unsigned frame);
    // True when a touch beginning at `screenPoint` would land on an interface button
    // (the HUD's, or any screen's), which a finger meant for the floor must avoid.
    bool coversPoint(const engine::Vec2& screenPoint);
    // `screenPoint`, or the nearest point towards the middle of the screen that no
    // interface button covers.
    engine::Vec2 clearOfButtons(const engine::Vec2& screenPoint);

    // Where the bot should walk in the home hub (room coordinates): to the red
    // character while it can pay for a level-up, else into the checkpoint portal when
    // there is one, else into the new run's. False outside the hub's room.
    bool floorGoal(engine::Vec2& roomPoint) const;

    unsigned answered() const { return mAnswered; }

private:
    using Answer = bool (AutoPlayerScreens::*)(engine::Node* layer);
    struct Entry
    {
        const char* layer;
        Answer answer;
    };
    static const Entry kAnswers[];

    // --- one per screen ---
    bool answerConfirmation(engine::Node* layer);
    bool answerPrompt(engine::Node* layer);
    bool answerInventory(engine::Node* layer);
    bool answerSecondChance(engine::Node* layer);
    bool answerScore(engine::Node* layer);
    // The home hub: the title, its tutorials, the red character's level-up panel and
    // the other characters' screens (left at once with their back buttons).
    bool answerHome(engine::Node* layer);
    // The intro and closing cut-scenes: watched for a while, then tapped away.
    bool answerCutScene(engine::Node* layer);
    bool answerShop(engine::Node* layer);

    // --- tools for the answers ---
    // The screen has been up long enough to have been read.
    bool hasRead(engine::Node* layer);
    // Taps the middle of `button`; the back button when it cannot be hit.
    void press(const engine::MenuItem* button);
    // press, or the button's own action when it has no picture to tap.
    void pressOnScreen(engine::MenuItem* button);

    std::function<void(const engine::Vec2&)> mTap;
    std::function<void()> mPressBack;
    std::vector<UIState::Entry> mLayers;
    unsigned mFrame = 0;
    // Screens are remembered by serial, not address: a new screen often gets a closed
    // one's address, and which one depends on the heap, not on the game.
    uint64_t mReading = 0; // the screen being read, and since when
    unsigned mReadingSince = 0;
    unsigned mLastPress = 0;
    unsigned mAnswered = 0;
    uint64_t mTalkHub = 0; // the hub whose red bubble was tapped, and how often in vain
    int mTalkPresses = 0;
    bool mControlsSeen = false; // this visit to the options has been to the page of controls
    // The death (screen and count) whose offer a video has been tried for: one that
    // paid nothing is not tried again, so a failing video cannot hold the bot.
    uint64_t mVideoScreen = 0;
    int mVideoDeath = -1;
    uint64_t mShopVideoAskedIn = 0; // one sweets video per shop visit
    unsigned mShopVideoAskedAt = 0;
};
