#pragma once

#include "game/ai/AIAgent.h"
#include "game/ai/BTSequenceNode.h"
#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <functional>

// A leaf that answers what the test tells it to and counts its ticks; `onUpdate`
// lets a test act from inside a tick.
class ScriptedLeaf : public BTNode
{
public:
    static ScriptedLeaf* create(eStatus answer = Running)
    {
        return engine::createAutoreleased<ScriptedLeaf>(answer);
    }
    bool init(eStatus a)
    {
        answer = a;
        return true;
    }
    void OnInitialize(UpdateContext*) override
    {
        ++inits;
        status = Running;
    }
    void OnTerminate(UpdateContext*) override {}
    eStatus Update(UpdateContext* ctx) override
    {
        ++ticks;
        if (onUpdate) onUpdate(ctx);
        status = answer;
        return status;
    }
    std::string ToString() override { return "ScriptedLeaf"; }

    eStatus answer = Running;
    int inits = 0;
    int ticks = 0;
    std::function<void(UpdateContext*)> onUpdate;
};

// A game manager on a throw-away save directory, a manual wall clock, a hero and one
// monster bound to a context as the director would bind them.
class AIWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        engine::setClock(&clock);
        // The run the actors report to, installed before any of them is made.
        GameManager::GetInstance();
        ctx = UpdateContext::create();
        ctx->SetDeltaTime(1.0f / 60);
        hero = Player::create("");
        monster = Monster::create("no_such_armature");
        agent = AIAgent::create(monster.get(), BTSequenceNode::create());
        ctx->SetAgent(agent.get());
        ctx->SetPlayer(hero.get());
        place(engine::Vec2(1000, 1000), engine::Vec2(1000, 1000));
    }
    void TearDown() override
    {
        engine::setClock(nullptr);
        agent = nullptr;
        monster = nullptr;
        hero = nullptr;
        ctx = nullptr;
        TileMapManager::Destroy();
        GameManager::DestroyInstance();
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }
    void place(const engine::Vec2& monsterAt, const engine::Vec2& heroAt)
    {
        monster->SetGamePos(monsterAt);
        hero->SetGamePos(heroAt);
    }
    // The tick rule a parent applies.
    BTNode::eStatus tick(BTNode* node) { return BTNode::Tick(node, ctx.get()); }

    TempDir dir;
    LogCapture log; // test armatures and pictures do not exist
    engine::ScriptedServices services;
    engine::ManualClock clock;
    engine::RefPtr<UpdateContext> ctx;
    engine::RefPtr<Player> hero;
    engine::RefPtr<Monster> monster;
    engine::RefPtr<AIAgent> agent;
};
