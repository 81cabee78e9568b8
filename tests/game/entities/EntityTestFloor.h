#pragma once

#include "game/core/GameEvent.h"
#include "game/core/JsonData.h"
#include "game/entities/Player.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A floor as the scenes prepare it (clean-up, pools on a layer, a hero handed to the
// game manager), in a throw-away save directory, without pictures: sprites and
// armatures are empty, so sizes are 0 and the hero's object offset is (20, 20).
class EntityTestFloor : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        layer = engine::Layer::create();
        game()->CleanUp();
        game()->Init(layer.get());
        hero = Player::create("");
        layer->addChild(hero.get());
        game()->SetPlayer(hero.get());
    }
    void TearDown() override
    {
        game()->CleanUp();
        hero = nullptr;
        layer = nullptr;
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Director::get().getScheduler().setTimeScale(1);
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }

    static GameManager* game() { return GameManager::GetInstance(); }
    FloorPools& pools() { return game()->GetPools(); }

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

    LogCapture log; // pictures and rooms that tests do without
    TempDir dir;
    engine::ScriptedServices services;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<Player> hero;
};

// Counts the named events published on a stream while it lives.
class EventCounter
{
public:
    explicit EventCounter(EventStream* stream) : mStream(stream)
    {
        mSubscription = stream->Subscribe(this,
                                          [this](engine::Ref* event)
                                          {
                                              if (auto* e = dynamic_cast<GameEvent*>(event))
                                                  names.push_back(e->getEventName());
                                          });
    }
    ~EventCounter() { mStream->Unsubscribe(mSubscription.get()); }
    size_t count(const std::string& name) const
    {
        size_t n = 0;
        for (const auto& s : names)
            n += s == name;
        return n;
    }
    std::vector<std::string> names;

private:
    EventStream* mStream;
    engine::RefPtr<Subscription> mSubscription;
};
