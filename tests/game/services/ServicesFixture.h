#pragma once

// The platform-services tests run against the real game manager (which creates the
// managers in order), scripted platform answers, a manual wall clock and a throwaway
// writable directory.
#include "game/core/EventStream.h"
#include "game/core/FileOperation.h"
#include "game/core/GameEvent.h"
#include "game/run/GameManager.h"
#include "game/services/AdManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/silent/SilentAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ServicesTest : public ::testing::Test
{
protected:
    static constexpr long long kNow = 1'800'000'000; // a plain 2027 date on the manual clock

    void SetUp() override
    {
        auto silent = std::make_unique<engine::SilentAudioEngine>();
        audio = silent.get();
        engine::setAudioEngine(std::move(silent));
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        engine::Director::get().setBetweenFramesHook([] { engine::Bridge::get().deliverQueued(); });
        clock.set(kNow);
        engine::setClock(&clock);
        AdManager::hasAvailableRV = false;
        game = GameManager::GetInstance();
        game->getUIEventStream()->Subscribe(this,
                                            [this](engine::Ref* event)
                                            {
                                                if (auto* named = dynamic_cast<GameEvent*>(event))
                                                    uiEvents.push_back(named->getEventName());
                                            });
    }
    void TearDown() override
    {
        GameManager::DestroyInstance();
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::setClock(nullptr);
        engine::AutoreleasePool::get().clear();
        AdManager::hasAvailableRV = false;
        engine::setAudioEngine(std::make_unique<engine::SilentAudioEngine>());
    }

    // A platform call, delivered the way the bridge does it: between frames.
    void deliver(const std::string& selector, const engine::ValueMap& params = {})
    {
        engine::Bridge::get().postSelector(selector, params);
        engine::Bridge::get().deliverQueued();
    }
    void frame() { engine::Director::get().mainLoop(1.0f / 60); }
    sSaveData savedOnDisk() const
    {
        sSaveData record;
        FileOperation::Load(record);
        return record;
    }
    // Replaces the record on disk and has the game read it again.
    void useSaveData(const sSaveData& record)
    {
        FileOperation::Save(record);
        game->ReLoad();
    }
    std::vector<std::string> sentNames() const
    {
        std::vector<std::string> names;
        for (const auto& m : services.sent())
            names.push_back(m.name);
        return names;
    }

    TempDir dir;
    LogCapture log; // the floor's pictures are not part of these tests
    engine::ScriptedServices services;
    engine::ManualClock clock;
    engine::SilentAudioEngine* audio = nullptr;
    GameManager* game = nullptr;
    std::vector<std::string> uiEvents;
};
