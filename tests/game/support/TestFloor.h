#pragma once

// One floor for the tests of the actors, the run and the interface, in a throw-away
// save directory with scripted platform services. Two kinds:
// - Bare (the default): a floor as the scenes prepare it (the game manager's floor on a
//   layer, a hero handed to it) without pictures: sprites and armatures are empty, so
//   sizes are 0 and the hero's object offset is (20, 20); the shipped data files are read.
// - Dungeon: nothing is built until start() runs the dungeon with its interface as the
//   game does, over stand-in pictures of the interface's real sizes so buttons can be
//   touched, with the tutorials already seen (a fixture of a new player clears
//   `tutorialsSeen` in its constructor) and the interface's events recorded by frame.
#include "game/app/GameScenes.h"
#include "game/core/GameEvent.h"
#include "game/core/SceneRegistry.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/monsters/MonsterData.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PlayScreens.h"
#include "game/support/EventCounter.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/support/UIFrames.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/ScreenMakers.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class TestFloor : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60;
    enum class Kind
    {
        Bare,
        Dungeon
    };

    explicit TestFloor(Kind kind = Kind::Bare) : mKind(kind) {}

    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        MonsterData::Forget();
        if (mKind == Kind::Bare)
        {
            layer = engine::Layer::create();
            game()->CleanUp();
            game()->Init(layer.get());
            hero = Player::create("");
            layer->addChild(hero.get());
            game()->SetPlayer(hero.get());
            return;
        }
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
        if (tutorialsSeen)
        {
            game()->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
            game()->GetProfile().SetTutorialBit(GameScene::kCostumeTutorialBit);
        }
        mSubscription =
            game()->getUIEventStream()->Subscribe(this,
                                                  [this](engine::Ref* event)
                                                  {
                                                      if (auto* e = dynamic_cast<GameEvent*>(event))
                                                          uiEvents.push_back({frame, e->getEventName()});
                                                  });
        registerGameScenes(SceneRegistry::get());
    }
    void TearDown() override
    {
        if (mSubscription)
        {
            game()->getUIEventStream()->Unsubscribe(mSubscription.get());
            mSubscription = nullptr;
        }
        if (mKind == Kind::Bare) game()->CleanUp();
        hero = nullptr;
        layer = nullptr;
        // The running scene's screens go before the game manager they were handed.
        engine::Director::get().reset();
        PlayScreens::Get() = nullptr;
        ScreenMakers::Shop() = nullptr;
        ScreenMakers::Score() = nullptr;
        SceneRegistry::get().clear();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        MonsterData::Forget();
        engine::Director::get().getScheduler().setTimeScale(1);
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }

    static GameManager* game() { return GameManager::GetInstance(); }
    FloorPools& pools() { return game()->GetPools(); }

    // --- the bare floor ---
    // Rooms from a map file; the hero is handed to them.
    void loadRoom(const std::string& file, bool withPortal = false)
    {
        TileMapManager* rooms = TileMapManager::GetInstance();
        rooms->InitSingle(layer.get(), file, withPortal);
        rooms->SetPlayer(hero.get());
        game()->SetTileMapManager(rooms);
        ASSERT_NE(TileMapManager::GetCurrentTileMapIfAny(), nullptr);
    }
    // Touches at room points (the layer stays at the origin).
    void touch(void (Player::*phase)(const std::vector<engine::Touch*>&, const engine::Vec2&), int id,
               const engine::Vec2& point)
    {
        engine::RefPtr<engine::Touch> t = engine::Touch::create(id, point);
        (hero.get()->*phase)({t.get()}, engine::Vec2());
    }
    void began(const engine::Vec2& p, int id = 1) { touch(&Player::TouchesBegan, id, p); }
    void moved(const engine::Vec2& p, int id = 1) { touch(&Player::TouchesMoved, id, p); }
    void ended(const engine::Vec2& p, int id = 1) { touch(&Player::TouchesEnded, id, p); }
    engine::Vec2 ringCentre() const { return hero->GetGamePos() + engine::Vec2(0, Player::kRingHeight); }
    void stepHero(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            hero->update(kFrame);
    }
    void stepPools(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            pools().Update(kFrame);
    }
    int activeNumbers()
    {
        int n = 0;
        for (const auto& number : pools().GetNumberManagers())
            n += number.IsActive();
        return n;
    }
    int itemsInUse()
    {
        int n = 0;
        for (const auto& item : pools().GetItems())
            n += item->GetInUse();
        return n;
    }

    // --- the dungeon with its interface ---
    // The dungeon at its first level; the interface above it.
    GameUILayer* start()
    {
        engine::Director& director = engine::Director::get();
        director.runWithScene(GameScene::scene(*game(), 0));
        step(1);
        return interface();
    }
    GameUILayer* interface() const
    {
        const engine::Scene* scene = engine::Director::get().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* ui = dynamic_cast<GameUILayer*>(child)) return ui;
        return nullptr;
    }
    HUDLayer* hud() const { return interface() ? interface()->getHUD() : nullptr; }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++frame;
            engine::Director::get().mainLoop(kFrame);
        }
    }
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    static engine::Vec2 middleOf(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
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
    int firstFrameOf(const std::string& name) const
    {
        for (const auto& e : uiEvents)
            if (e.second == name) return e.first;
        return -1;
    }

    bool tutorialsSeen = true;
    LogCapture log; // pictures, armatures and rooms the tests do without
    TempDir dir;
    engine::ScriptedServices services;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<Player> hero;
    std::vector<std::pair<int, std::string>> uiEvents;
    int frame = 0;

private:
    Kind mKind;
    engine::RefPtr<Subscription> mSubscription;
};

// The dungeon with its interface, for the interface's tests.
class PlayFixture : public TestFloor
{
protected:
    PlayFixture() : TestFloor(Kind::Dungeon) {}
};
