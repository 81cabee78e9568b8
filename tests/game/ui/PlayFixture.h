/*
 * Gives each test a fresh game and takes it apart again afterwards. SetUp installs the writable
 * folder, services, frames and scenes and subscribes to the UI event stream; start() then runs the
 * first level and step() drives the director's main loop at a fixed frame time. Game events heard
 * on the stream are stored with the current frame number, which count() and firstFrameOf() read
 * back. Singletons carry over from test to test within the process, so TearDown clears them in a
 * set order.
 */
#pragma once

// A dungeon run with its interface, as the game builds it, for the interface's tests:
// stand-in pictures of the interface's real sizes so buttons can be touched, the
// tutorials already seen, and helpers to step frames and touch points.
#include "game/app/GameScenes.h"
#include "game/core/GameEvent.h"
#include "game/core/SceneRegistry.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PlayScreens.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/support/UIFrames.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/ScreenMakers.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class PlayFixture : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        addDialogFrames();
        addUIFrames({{"UI_Invbutton.png", {220, 150}},
                     {"UI_exit.png", {220, 150}},
                     {"UI_inventory.png", {1000, 1170}},
                     {"UI_costumecounter.png", {180, 152}},
                     {"UI_block1.png", {192, 192}},
                     {"UI_block2.png", {192, 192}},
                     {"UI_block3.png", {192, 192}},
                     {"UI_pageon.png", {24, 24}},
                     {"UI_pageoff.png", {24, 24}},
                     {"UI_emptybar.png", {60, 44}},
                     {"UI_healthbar.png", {60, 44}},
                     {"UI_staminabar.png", {60, 44}},
                     {"UI_cap.png", {30, 50}},
                     {"c_0.png", {92, 128}},
                     {"c_1.png", {92, 128}},
                     {"c_2.png", {92, 128}},
                     {"c_3.png", {92, 128}}});
        GameManager* game = GameManager::GetInstance();
        // GoogleTest runs constructors before SetUp, so a value set there counts here; setting it
        // in a test body is too late.
        if (tutorialsSeen)
        {
            game->SetTutorialFlag(GameScene::kSlashTutorialBit);
            game->SetTutorialFlag(GameScene::kCostumeTutorialBit);
        }
        // The callback holds a raw pointer to this fixture, so TearDown has to end the
        // subscription before the fixture is gone.
        mSubscription =
            game->getUIEventStream()->Subscribe(this,
                                                [this](engine::Ref* event)
                                                {
                                                    if (auto* e = dynamic_cast<GameEvent*>(event))
                                                        uiEvents.push_back({frame, e->getEventName()});
                                                });
        registerGameScenes(SceneRegistry::get());
    }
    void TearDown() override
    {
        // Done while the GameManager, which gives access to the stream, still exists;
        // DestroyInstance() follows below.
        GameManager::GetInstance()->getUIEventStream()->Unsubscribe(mSubscription.get());
        mSubscription = nullptr;
        engine::Director::get().reset();
        PlayScreens::Get() = nullptr;
        ScreenMakers::Shop() = nullptr;
        ScreenMakers::Score() = nullptr;
        SceneRegistry::get().clear();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Director::get().getScheduler().setTimeScale(1);
        // The bridge was given the address of a member that dies after TearDown, so it is reset
        // while that member is still alive.
        engine::Bridge::get().reset();
        // Comes last so that objects put in the pool during the steps above are released too.
        engine::AutoreleasePool::get().clear();
    }

    // The dungeon at its first level; the interface above it.
    GameUILayer* start()
    {
        engine::Director& director = engine::Director::get();
        director.runWithScene(GameScene::scene(*GameManager::GetInstance(), 0));
        step(1);
        return interface();
    }
    // Looks only at the scene's direct children and gives null before a scene runs or when none of
    // them matches.
    GameUILayer* interface() const
    {
        const engine::Scene* scene = engine::Director::get().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* ui = dynamic_cast<GameUILayer*>(child)) return ui;
        return nullptr;
    }
    HUDLayer* hud() const { return interface() ? interface()->getHUD() : nullptr; }
    // The counter goes up before the loop runs, so an event sent during a frame bears that frame's
    // number, and one sent between steps bears the last frame's.
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++frame;
            engine::Director::get().mainLoop(kFrame);
        }
    }
    // The added half rounds to the nearest frame: 0.4 s gives 24.5, cut to 24 frames.
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    static engine::Vec2 middleOf(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // Both phases carry the same touch id, which makes them one touch. No frame runs between them,
    // so tests can check a button's effect straight after the call.
    static void tap(const engine::Vec2& at)
    {
        engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
        touches.handleTouch(engine::TouchPhase::Began, 4, at);
        touches.handleTouch(engine::TouchPhase::Ended, 4, at);
    }
    static void tap(const engine::Node* node) { tap(middleOf(node)); }
    int count(const std::string& name) const
    {
        return static_cast<int>(
            std::count_if(uiEvents.begin(), uiEvents.end(), [&](const auto& e) { return e.second == name; }));
    }
    // Events are stored in order of arrival, so the first match is the earliest; -1 means the name
    // was not heard.
    int firstFrameOf(const std::string& name) const
    {
        for (const auto& e : uiEvents)
            if (e.second == name) return e.first;
        return -1;
    }

    bool tutorialsSeen = true; // a fixture of a new player clears it in its constructor
    LogCapture log;            // the floor's own pictures are not loaded here
    TempDir dir;
    engine::ScriptedServices services;
    std::vector<std::pair<int, std::string>> uiEvents;
    int frame = 0;

private:
    engine::RefPtr<Subscription> mSubscription;
};
