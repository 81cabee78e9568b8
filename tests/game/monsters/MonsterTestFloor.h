/*
 * Gives monster tests a running floor and a way to count published events. SetUp points the
 * engine's shared objects at temporary ones, then builds the pools on a fresh layer and hands over
 * the hero; a test steps the pools and reads their state. TearDown takes this apart again so that
 * the next test starts afresh. StreamRecorder listens from its construction to its destruction, so
 * its stream has to outlive it.
 */
#pragma once

#include "game/core/GameEvent.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/monsters/MonsterData.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A floor as a scene prepares it (pools on a layer, a hero handed to the game
// manager) in a throw-away save directory. No pictures or armatures are loaded, so
// monsters have no size; the shipped data files are read.
class MonsterTestFloor : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        // Redirected before the game manager is first used, so that what it writes lands in the
        // temporary directory.
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        // The bridge is handed the address of a member, so TearDown resets it before the fixture
        // is gone.
        engine::Bridge::get().setServices(&services);
        MonsterData::Forget();
        layer = engine::Layer::create();
        game()->CleanUp();
        game()->Init(layer.get());
        hero = Player::create("");
        layer->addChild(hero.get());
        game()->SetPlayer(hero.get());
    }
    void TearDown() override
    {
        // The manager cleans up while the layer and hero still exist; only then are the references
        // dropped and the manager destroyed.
        game()->CleanUp();
        hero = nullptr;
        layer = nullptr;
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        MonsterData::Forget();
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        // Last, since the steps above may still leave autoreleased objects behind.
        engine::AutoreleasePool::get().clear();
    }

    static GameManager* game() { return GameManager::GetInstance(); }
    FloorPools& pools() { return game()->GetPools(); }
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

    LogCapture log; // pictures and armatures the tests do without
    TempDir dir;
    engine::ScriptedServices services;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<Player> hero;
};

// Counts the named events published on a stream while it lives.
class StreamRecorder
{
public:
    explicit StreamRecorder(EventStream* stream) : mStream(stream)
    {
        mSubscription = stream->Subscribe(this,
                                          [this](engine::Ref* event)
                                          {
                                              // Events of other types fail the cast and are not
                                              // counted.
                                              if (auto* e = dynamic_cast<GameEvent*>(event))
                                                  names.push_back(e->getEventName());
                                          });
    }
    // The callback captures this, so the subscription must end with the object.
    ~StreamRecorder() { mStream->Unsubscribe(mSubscription.get()); }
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
