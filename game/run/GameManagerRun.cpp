// Run progress on the game manager: checkpoints, room objectives, tutorial bits,
// finishing a level, and what happens when the hero dies (the lose sequence,
// continuing, giving up and the game-over sequence).
#include "game/core/JsonData.h"
#include "game/core/SceneRegistry.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/entities/VFXSmoke.h"
#include "game/monsters/MonsterNames.h"
#include "game/run/GameManager.h"
#include "game/run/LoseScreen.h"
#include "game/services/GameAPIManager.h"
#include "game/world/IsoHelper.h"
#include "game/world/Portal.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionInterval.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
void replaceWithFade(engine::Scene* scene)
{
    if (scene) engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, scene));
}

uint8_t toByte(double v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}
} // namespace

// ---------------------------------------------------------------- counters

int GameManager::GetSweetRequiredToSkillup() const
{
    const int base = JsonData::getInt(mStatsData, "baseSweetRequiredToSkillup");
    const int stack = JsonData::getInt(mStatsData, "stackSweetRequiredToSkillup");
    // The stamina stat does not count towards the price.
    const sSaveData& record = mProfile->Record();
    const int levels = record.attackStat + record.hpStat + record.speedStat;
    return base + levels * stack;
}

void GameManager::SetTutorialFlag(unsigned bit)
{
    if (mGameAPIManager) mGameAPIManager->reportTutorialStep(bit); // reports bits 1, 2, 4, 8, 32 only
    mProfile->SetTutorialBit(bit);
}

// ---------------------------------------------------------------- checkpoints

int GameManager::GetCurrentCheckpointStage() const
{
    int current = 0;
    for (const rapidjson::Value& entry : JsonData::getArray(mCheckpointsData, "checkpoints").GetArray())
    {
        const int stage = JsonData::asInt(entry);
        if (stage >= 0 && static_cast<uint32_t>(stage) <= mProfile->Record().deepestStage) current = stage;
    }
    return current;
}

int GameManager::GetNextCheckpointStage(int stage) const
{
    for (const rapidjson::Value& entry : JsonData::getArray(mCheckpointsData, "checkpoints").GetArray())
        if (JsonData::asInt(entry) > stage) return JsonData::asInt(entry);
    return 0;
}

int GameManager::GetFirstCheckpointStage() const
{
    const rapidjson::Value& list = JsonData::getArray(mCheckpointsData, "checkpoints");
    return list.Empty() ? 0 : JsonData::asInt(list[0]);
}

bool GameManager::IsCheckpointStage(int stage) const
{
    for (const rapidjson::Value& entry : JsonData::getArray(mCheckpointsData, "checkpoints").GetArray())
        if (JsonData::asInt(entry) == stage) return true;
    return false;
}

// ---------------------------------------------------------------- room objective

void GameManager::ProcessObjective()
{
    if (!mPlayer || !mTileMapManager || mTileMapManager->CheckIfTransition()) return;
    Portal* portal = mTileMapManager->GetPortal(0);
    if (!portal || portal->isVisible()) return;
    if (CheckGameObjectiveCleared()) CompleteLevel();
}

bool GameManager::CheckGameObjectiveCleared() const
{
    if (!mTileMapManager || mTileMapManager->GetLevelType() != "clear" || !mMonsterRoster) return false;
    const int type = Helper::ConvertMonsterNameToEnum(mTileMapManager->GetLevelClearType().c_str());
    std::vector<RoomMonster> monsters;
    mMonsterRoster(monsters);
    for (const RoomMonster& monster : monsters)
    {
        // A type that names a monster waits only for that kind; anything else for all.
        if (type >= 0 && monster.type != type) continue;
        if (!monster.dead) return false;
    }
    return true;
}

void GameManager::CompleteLevel()
{
    if (!mPlayer || !mTileMapManager) return;
    const engine::TMXTiledMap* map = mTileMapManager->getCurrentTileMap();
    const engine::TMXLayer* walls = mTileMapManager->getCurrentCollisionLayer();
    const engine::TMXLayer* spikes = map ? map->getLayer("spike") : nullptr;
    const engine::Vec2 g = Helper::GetGridIndex(mPlayer->GetGamePos(), map);
    engine::Vec2 cell = g + engine::Vec2(-1, 0); // taken untested when the three below are closed
    for (const engine::Vec2& step : {engine::Vec2(0, 1), engine::Vec2(0, -1), engine::Vec2(1, 0)})
    {
        const engine::Vec2 candidate = g + step;
        if (!Helper::IsCollisionTile(walls, candidate) &&
            !(spikes && Helper::IsCollisionTile(spikes, candidate)))
        {
            cell = candidate;
            break;
        }
    }
    mTileMapManager->PlacePortal(0, Helper::GridIndexToPos(cell, map));
    mObjectiveCleared = true;
}

std::string GameManager::GetObjectiveText() const
{
    if (!mTileMapManager) return {};
    const rapidjson::Value& entry =
        JsonData::getObject(JsonData::getObject(mObjectivesData, mTileMapManager->GetLevelType()),
                            mTileMapManager->GetLevelClearType());
    const std::string key = JsonData::getString(entry, "text");
    return key.empty() ? std::string() : getText(key.c_str());
}

std::string GameManager::GetObjectiveIcon() const
{
    if (!mTileMapManager) return {};
    const rapidjson::Value& entry =
        JsonData::getObject(JsonData::getObject(mObjectivesData, mTileMapManager->GetLevelType()),
                            mTileMapManager->GetLevelClearType());
    return JsonData::getString(entry, "icon");
}

// ---------------------------------------------------------------- the end of a level

void GameManager::Complete()
{
    if (mGameAPIManager) mGameAPIManager->completeImmortalAchievement(mDeathCount);
    // The closing cut-scene is for the first end of a night; the last room left again
    // (from its checkpoint) leads straight home.
    const bool firstThisNight = mProfile->RecordCompletion();
    if (mGameAPIManager) mGameAPIManager->reportPlayEnd(mStageCounter, -1, "end");
    replaceWithFade(SceneRegistry::get().createOrStart(firstThisNight ? "cutscene" : "home"));
}

bool GameManager::StartHarderNight()
{
    // The counter of the night left behind must not raise the new night's depth.
    ResetStage();
    return mProfile->BeginHarderNight();
}

// ---------------------------------------------------------------- dying

void GameManager::SetSecondChanceLayer(engine::Layer* layer)
{
    mSecondChanceLayer = layer;
    mLoseScreen = dynamic_cast<LoseScreen*>(layer);
    if (layer) layer->setVisible(false);
}

void GameManager::Lose()
{
    ++mDeathCount;
    // Saved before any screen opens: quitting now keeps the death and the depth.
    mProfile->RecordDeath(mStageCounter);
    mLoseTriggered = true;

    if (mGameOverBackdrop)
    {
        mGameOverBackdrop->setVisible(true);
        mGameOverBackdrop->setOpacity(0);
        mGameOverBackdrop->runAction(engine::FadeIn::create(0.5f));
        if (mPlayer) mGameOverBackdrop->setPosition(mPlayer->GetGamePos());
    }
    mUIEventStream->Publish(UIEvent::create("hideGameUI"));
    mUIEventStream->Publish(UIEvent::create("onSecondChanceOpened"));

    if (!mSecondChanceLayer)
    {
        // No second-chance screen in this scene: nobody can continue, so give up now.
        GameOver(nullptr);
        return;
    }
    mSecondChanceLayer->setVisible(true);
    mPause = true;
    // The back button declines to continue. A bare layer (a test's stand-in) has no
    // answers of its own: giving up is all it can do.
    if (LoseScreen* screen = mLoseScreen)
        regBackQueue(mSecondChanceLayer, [screen](engine::Ref* node) { screen->onNoButton(node); });
    else
        regBackQueue(mSecondChanceLayer,
                     [this](engine::Ref*)
                     {
                         popBackQueue();
                         GameOver(nullptr);
                     });
}

void GameManager::Retry(engine::Ref* /*node*/)
{
    mUIEventStream->Publish(UIEvent::create("showGameUI"));
    if (mGameOverBackdrop) mGameOverBackdrop->setVisible(false);
    if (!mPlayer) return;
    mLoseTriggered = false;
    --mRetries;
    mPlayer->Revive();
}

void GameManager::GameOver(engine::Ref* /*node*/)
{
    mPause = false;
    if (!mPlayer || !mPlayer->GetDeathFinished()) return;
    if (mGameMode == 0 && mGameAPIManager) mGameAPIManager->reportPlayEnd(mStageCounter, -1, "end");
    mPlayer->SetActive(false);
    mPlayer->setVisible(false);
    mGameOver = true;
    mGameOverBegun = false;
    mStageCounter = 1;
    mTransitionEventStream->Publish(TransitionEvent::create("onGameOver"));
}

void GameManager::updateGameOver(float dt)
{
    Player* hero = mPlayer;
    if (!mGameOverBegun)
    {
        // The first frame: the hero stops, smoke and a tombstone take his place.
        mGameOverBegun = true;
        hero->SetInputLocked(true);
        mLeavingAfterGameOver = false;
        hero->MoveTo(hero->GetGamePos(), true);
        VFXSmoke* smoke = GetDeadSmoke();
        if (smoke) smoke->Play(hero->GetGamePos() + engine::Vec2(75, -70), 0);
        if (mTombstone)
        {
            mTombstone->setAnchorPoint(engine::Vec2(0, 0));
            mTombstone->setPosition(hero->getPosition() + engine::Vec2(15, -50));
            mTombstone->setVisible(true);
            if (smoke && mTombstone->getParent())
                mTombstone->getParent()->reorderChild(mTombstone.get(),
                                                      static_cast<int>(-smoke->getPositionY()) - 1);
        }
        const engine::Vec2 centre = mGameOverBackdrop ? mGameOverBackdrop->getPosition() : hero->GetGamePos();
        // The tip keeps its distance under the middle of the screen, or comes up to
        // stay on a flat window, and the title keeps above it.
        const float halfHeight = engine::Director::get().getVisibleSize().height * 0.5f;
        float tipDrop = 400;
        if (mTipsLabel)
        {
            const std::vector<std::string> tips = getTextArray("DEATH_TIPS");
            mTipsLabel->setOpacity(0);
            if (!tips.empty()) mTipsLabel->setString(tips[static_cast<size_t>(lrand48()) % tips.size()]);
            tipDrop = std::min(tipDrop, halfHeight - mTipsLabel->getContentSize().height * 0.5f - 20);
            mTipsLabel->setPosition(centre + engine::Vec2(0, -tipDrop));
            mTipsLabel->setVisible(true);
        }
        if (mGameOverTitle)
        {
            mGameOverTitle->setOpacity(0);
            mGameOverTitle->setPosition(centre + engine::Vec2(0, -std::clamp(tipDrop - 200, 0.0f, 200.0f)));
            mGameOverTitle->setVisible(true);
        }
        mDeathTimer = 5;
        return;
    }

    mDeathTimer -= dt;
    if (!mScoreShown)
    {
        const float v = static_cast<float>(255.0 - std::ceil(static_cast<double>(mDeathTimer) / 5.0 * 255.0));
        if (mGameOverBackdrop) mGameOverBackdrop->setOpacity(toByte(v * 0.5));
        if (mGameOverTitle) mGameOverTitle->setOpacity(toByte(v));
        if (mTipsLabel) mTipsLabel->setOpacity(toByte(v));
    }
    if (mDeathTimer > 0) return;
    if (mGameMode == 0)
    {
        // Asked for once; the fade takes a while and this step keeps running meanwhile.
        if (!mLeavingAfterGameOver)
        {
            mLeavingAfterGameOver = true;
            replaceWithFade(SceneRegistry::get().createOrStart("home"));
        }
    }
    else if (!mScoreShown)
    {
        if (mGameOverTitle) mGameOverTitle->setOpacity(0);
        if (mTipsLabel) mTipsLabel->setOpacity(0);
        mUIEventStream->Publish(UIEvent::create("onShowScore"));
        mScoreShown = true;
    }
}
