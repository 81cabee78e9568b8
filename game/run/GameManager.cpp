#include "game/run/GameManager.h"
#include "game/core/SlashPathPainter.h"
#include "game/run/LoseScreen.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/core/FileOperation.h"
#include "game/core/Helper.h"
#include "game/core/UIEvent.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/FloorPools.h"
#include "game/run/RunWorldHooks.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"
#include "game/services/ShopManager.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"

namespace
{
constexpr float kLineWidth = 10;
} // namespace

GameManager* GameManager::mSingleton = nullptr;

GameManager* GameManager::GetInstance()
{
    if (!mSingleton)
    {
        auto* manager = new GameManager();
        // Stored before init so that managers created during construction can reach it.
        mSingleton = manager;
        PlayContext::Install(manager);
        ServiceHost::Install(manager);
        manager->mWorldHooks = std::make_unique<RunWorldHooks>(*manager);
        WorldHooks::Install(manager->mWorldHooks.get());
        manager->init();
    }
    return mSingleton;
}

void GameManager::DestroyInstance()
{
    if (!mSingleton) return;
    GameManager* manager = mSingleton;
    mSingleton = nullptr;
    PlayContext::Install(nullptr);
    ServiceHost::Install(nullptr);
    WorldHooks::Install(nullptr);
    manager->release();
}

GameManager::~GameManager()
{
    engine::Bridge::get().removeSelectorGroup(kSelectorGroup);
}

bool GameManager::init()
{
    // The save record.
    mProfile->Load();
    mProfile->SetSaveNotice([this](bool shown) { showSaveNotice(shown); });
    // A save keeps the deepest stage the run has reached.
    mProfile->SetBeforeSave([this](sSaveData&) { mProfile->RaiseDeepestStage(mStageCounter); });
    mProfile->SetOnNaturalTalent([this] { EntityEvents::CompleteNaturalTalentAchievement(); });

    // Data documents.
    Helper::parseJSON(mObjectivesData, "data/objectives.json");
    Helper::parseJSON(mStatsData, "data/stats.json");

    // The subsystem managers, in this order:
    mEquipmentManager = EquipmentManager::create();
    mAudioManager = AudioManager::create();
    mGameAPIManager = GameAPIManager::create();
    mAdManager = AdManager::create();
    mShopManager = ShopManager::create();
    mAIDirector = AIDirector::create();
    // The objective check counts the director's monsters (the dead stay listed until
    // the tick after their death).
    SetMonsterRoster(
        [this](std::vector<RoomMonster>& out)
        {
            for (const auto& agent : mAIDirector->GetAgents())
                if (const Monster* monster = agent->GetMonster())
                    out.push_back({monster->getMonsterType(), monster->GetIsDead()});
        });
    mLocalisationManager = LocalisationManager::create();

    // The streams, named for the traces.
    setCombatEventStream(EventStream::create("combat"));
    setUIEventStream(EventStream::create("ui"));
    setTransitionEventStream(EventStream::create("transition"));

    // Sound follows the streams and the save record's switches.
    mAudioManager->setupSubscriptions(mCombatEventStream, mUIEventStream, mTransitionEventStream);
    mAudioManager->setSettingsSource([this] { return mProfile->Record().soundSettings; });
    mAudioManager->updateAudio(static_cast<int>(mProfile->Record().soundSettings));

    // The 32 damage-number managers (with the floor's pools, empty until Init).
    mPools = std::make_unique<FloorPools>();

    // The platform's selectors.
    registerSelectors();

    mTransitionEventStream->Subscribe(this, &GameManager::onTransitionEvent);

    Helper::parseJSON(mCheckpointsData, "data/checkpoints.json");
    Helper::parseJSON(mNightsData, Nights::kDataFile);

    // The owned items are known from the start (SetPlayer restores them again), so a
    // save made before the first hero arrives does not write an empty inventory.
    mProfile->SetEquipment(mEquipmentManager.get());
    return true;
}

void GameManager::registerSelectors()
{
    engine::Bridge& bridge = engine::Bridge::get();
    // None of them reads its parameters.
    bridge.addSelector(kSelectorGroup, "Retry", [this](const engine::ValueMap&) { Retry(nullptr); });
    bridge.addSelector(kSelectorGroup, "GameOver", [this](const engine::ValueMap&) { GameOver(nullptr); });
    bridge.addSelector(kSelectorGroup, "onAdOpened", [this](const engine::ValueMap&) { onAdOpened(); });
    bridge.addSelector(kSelectorGroup, "onAdClosed", [this](const engine::ValueMap&) { onAdClosed(); });
    bridge.addSelector(kSelectorGroup, "onMemoryWarningReceived",
                       [this](const engine::ValueMap&) { onMemoryWarningReceived(); });
    bridge.addSelector(kSelectorGroup, "onBackPressed", [this](const engine::ValueMap&) { onBackPressed(); });
}

// ---------------------------------------------------------------- floors

void GameManager::CleanUp()
{
    mScore = 0;
    mSecondChanceLayer = nullptr;
    mLoseScreen = nullptr;
    mPlayer = nullptr;

    if (mTileMapManager) TileMapManager::Destroy();
    mTileMapManager = nullptr;

    mCameraTarget = mCameraPrevious = mCameraOffset = engine::Vec2::ZERO;

    // The damage numbers give their digits back, then the pools empty.
    mPools->Clear();

    mShakeTime = 0;
    mShakeMagnitude = 0;
    mSlashCombo = 0;
    mCurrSlashCombo = 0;
    mRetries = 0;
    mDeathCount = 0;
    mUsedAdRetry = false;

    mAIDirector->RemoveAllAgents();
    mAIDirector->GetMonsterPool().Clear();

    mBackQueue.clear();
}

void GameManager::Init(engine::Layer* layer)
{
    engine::Director::get().getScheduler().setTimeScale(1);
    mGameOver = false;
    mLoseTriggered = false;
    mScoreShown = false;

    mPools->Fill(layer);
    mObjectiveCleared = false;
    // Every monster of this floor is built by the director's spawner (the endless
    // arena hands its own the same factors).
    const Nights::Toughness toughness = GetMonsterToughness();
    mAIDirector->getMonsterSpawner()->SetToughness(toughness.health, toughness.damage);

    if (layer) createPresentationNodes(layer);

    mScore = 0;
    mRetries = 0;
    mUsedAdRetry = false;
    mDeathCount = 0;

    mAdManager->CheckAdsAvailability();
}

void GameManager::createPresentationNodes(engine::Layer* layer)
{
    using engine::Sprite;

    mTombstone = Sprite::createWithSpriteFrameName("tombstone.png");
    mTombstone->setAnchorPoint({0.5f, 0});
    mTombstone->setVisible(false);
    layer->addChild(mTombstone, 0);

    mGameOverBackdrop = Sprite::createWithSpriteFrameName("UI_gameover_bg.png");
    mGameOverBackdrop->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mGameOverBackdrop->setScale(150);
    mGameOverBackdrop->setVisible(false);
    mGameOverBackdrop->setBlendFunc(engine::BlendFunc::DARKEN); // darkens what lies below
    layer->addChild(mGameOverBackdrop, 2);

    mGameOverTitle = Sprite::createWithSpriteFrameName("UI_gameover.png");
    mGameOverTitle->setScale(1.5f);
    mGameOverTitle->setVisible(false);
    layer->addChild(mGameOverTitle, 2);

    mTipsLabel = engine::Label::createWithTTF("", "ChelaOne-Regular.ttf", 48);
    mTipsLabel->setVisible(false);
    layer->addChild(mTipsLabel, 2);

    mRedOverlay = Sprite::createWithSpriteFrameName("red_overlay.png");
    mRedOverlay->setVisible(false);
    mRedOverlayOn = false;
    const float height = mRedOverlay->getContentSize().height;
    const float visibleHeight = engine::Director::get().getVisibleSize().height;
    // A missing picture has no height to scale by; it keeps the plain scale.
    mRedOverlay->setScale(height > 0 && height != visibleHeight ? visibleHeight / height * 1.15f : 4.0f);
    mRedOverlay->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseOut::create(engine::FadeOut::create(0.5f), 0.4f),
        engine::EaseIn::create(engine::FadeIn::create(0.5f), 0.4f),
    })));
    layer->addChild(mRedOverlay, 2);

    mTouchMarker = Sprite::createWithSpriteFrameName("UI_touch.png");
    mTouchMarker->setVisible(false);
    layer->addChild(mTouchMarker, 2);

    mRing = Sprite::createWithSpriteFrameName("ring.png");
    mRing->setScale(1.75f);
    mRing->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10.0f)));
    layer->addChild(mRing, 2);

    mRingTip = Sprite::createWithSpriteFrameName("ring_tip.png");
    mRingTip->setScale(2);
    layer->addChild(mRingTip, 2);
}

void GameManager::ForgetHero(const Player* hero)
{
    if (mPlayer == hero) mPlayer = nullptr;
}

void GameManager::SetPlayer(Player* hero)
{
    // The owned items and all three worn slots from the record.
    mProfile->RestoreEquipment();
    mPlayer = hero;
    // Worn items show on the hero.
    for (int slot = 0; hero && slot < EquipmentManager::kSlotCount; ++slot)
        if (const Equipment* item = mEquipmentManager->GetEquipped(slot))
            hero->SetCostume(item->getCostumeSet(), item->getCostumePart());
    if (hero) hero->SetCurrHp(hero->GetMaxHP());
}

void GameManager::ResetFloor()
{
    mPools->ResetFloor();
    mObjectiveCleared = false;
    mAIDirector->RemoveAllAgents();
    mAIDirector->SpawnMonsters();
}

// ---------------------------------------------------------------- the frame

void GameManager::update(float dt)
{
    mProfile->Update(dt);
    // The room maps step even while paused.
    if (mTileMapManager) mTileMapManager->update(dt);
    if (mPause) return;
    mPools->Update(dt);
    mAIDirector->Update(dt);
    mAudioManager->update(dt);
    if (!mPlayer) return;
    updateHeroPresentation(dt);
}

void GameManager::draw(engine::DrawNode* canvas)
{
    if (!canvas) return;
    canvas->clear(); // the canvas shows this frame's path only
    if (!mPlayer || mPlayer->GetDeathFinished()) return;
    engine::Director::get().setLineWidth(kLineWidth);
    const std::vector<engine::Vec2>* path = mPlayer->GetAttackWayPoints();
    if (!path) return;
    const bool drawing = !mPlayer->GetIsAttacking();
    const size_t start = drawing ? 0 : static_cast<size_t>(std::max(0, mPlayer->GetPopIndex()));
    SlashPathPainter::DrawPath(canvas, *path, start, mPlayer->GetPathCapacity());
    if (drawing && mPlayer->IsDrawingPath())
        SlashPathPainter::DrawLimit(canvas, *path, mPlayer->GetPathCapacity(), mPlayer->GetMinLineLength(),
                                    mPlayer->GetSlashFinger());
}

bool GameManager::IsLowHealth(int hp, int maxHp)
{
    return (maxHp > 0 && static_cast<float>(hp) / static_cast<float>(maxHp) < 0.25f) || hp <= 5;
}

void GameManager::UpdateLowHealthOverlay(bool alive, int hp, int maxHp, const engine::Vec2& heroGamePos)
{
    if (!mRedOverlay) return;
    if (alive && IsLowHealth(hp, maxHp))
    {
        if (!mRedOverlayOn)
        {
            mRedOverlayOn = true;
            mRedOverlay->setVisible(true);
        }
        mRedOverlay->setPosition(heroGamePos - mCameraOffset);
    }
    else if (mRedOverlayOn)
    {
        mRedOverlayOn = false;
        mRedOverlay->setVisible(false);
    }
}

void GameManager::DrawSlashPath(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t start)
{
    SlashPathPainter::DrawPath(canvas, path, start, 0);
}

// ---------------------------------------------------------------- back queue

void GameManager::regBackQueue(engine::Ref* target, std::function<void(engine::Ref*)> handler,
                               engine::Ref* node)
{
    mBackQueue.push_back(sBackQueue{target, std::move(handler), node});
}

void GameManager::regBackQueueFront(engine::Ref* target, std::function<void(engine::Ref*)> handler,
                                    engine::Ref* node)
{
    mBackQueue.push_front(sBackQueue{target, std::move(handler), node});
}

void GameManager::popBackQueue()
{
    if (!mBackQueue.empty()) mBackQueue.pop_back();
}

void GameManager::onBackPressed(engine::Ref* /*node*/)
{
    if (mBackQueue.empty()) return;
    // A copy: the handler normally closes its screen and pops this very entry.
    const sBackQueue top = mBackQueue.back();
    if (top.handler) top.handler(top.node);
}

// ---------------------------------------------------------------- texts

std::string GameManager::getText(const char* key) const
{
    return mLocalisationManager ? mLocalisationManager->getText(key) : std::string();
}

std::vector<std::string> GameManager::getTextArray(const char* key) const
{
    return mLocalisationManager ? mLocalisationManager->getTextArray(key) : std::vector<std::string>();
}

std::string GameManager::getFormattedText(const char* key, TextFormat::Args args) const
{
    return mLocalisationManager ? mLocalisationManager->getFormattedText(key, args) : std::string();
}

// ---------------------------------------------------------------- settings

void GameManager::ToggleBGM()
{
    mProfile->ToggleSoundBit(1u);
    mAudioManager->updateAudio();
}

void GameManager::ToggleSFX()
{
    mProfile->ToggleSoundBit(2u);
    mAudioManager->updateAudio();
}

void GameManager::ToggleMovementMode()
{
    mProfile->ToggleMovementMode();
    if (mPlayer) mPlayer->SetMovementMode(mProfile->Record().movementMode);
}

// ---------------------------------------------------------------- save record

// A dark strip across the upper middle of whatever scene is running, above everything
// in it (clear of the HUD's corners).
void GameManager::showSaveNotice(bool shown)
{
    if (!shown)
    {
        if (mSaveNotice) mSaveNotice->removeFromParent();
        mSaveNotice = nullptr;
        return;
    }
    engine::Scene* scene = engine::Director::get().getRunningScene();
    if (!scene || (mSaveNotice && mSaveNotice->getParent() == static_cast<engine::Node*>(scene))) return;
    if (mSaveNotice) mSaveNotice->removeFromParent();
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const float width = visible.width * 0.6f;
    engine::Label* text =
        engine::Label::createWithTTF(getText("SAVE_FAILED"), "ChelaOne-Regular.ttf", 40,
                                     engine::Size(width - 40, 0), engine::TextHAlignment::CENTER);
    text->setTextColor(engine::Color4B(255, 220, 120, 255));
    const float height = text->getContentSize().height + 24;
    mSaveNotice = engine::LayerColor::create(engine::Color4B(0, 0, 0, 190), width, height);
    text->setPosition(engine::Vec2(width * 0.5f, height * 0.5f));
    mSaveNotice->addChild(text);
    mSaveNotice->setPosition(
        engine::Director::get().getVisibleOrigin() +
        engine::Vec2((visible.width - width) * 0.5f, visible.height * 0.78f - height * 0.5f));
    scene->addChild(mSaveNotice.get(), 100000);
}

// ---------------------------------------------------------------- retries and services

void GameManager::AddRetry(int n)
{
    mRetries += n;
    if (mLoseScreen)
    {
        LoseScreen* screen = mLoseScreen;
        regBackQueue(mSecondChanceLayer, [screen](engine::Ref* node) { screen->onContinue(node); });
    }
}

void GameManager::GrantAdContinue()
{
    setUsedAdRetry(true);
    AddRetry(1);
}

void GameManager::ChangeHeroHealth(int delta)
{
    if (mPlayer) mPlayer->SetCurrHp(std::max(mPlayer->GetCurrHP() + delta, 1));
}

// ---------------------------------------------------------------- handlers

void GameManager::onTransitionEvent(GameEvent* event)
{
    if (event && event->getEventName() == "onEnterHome")
    {
        mAIDirector->RemoveAllAgents();
    }
}

// Retry and GameOver: GameManagerRun.cpp.

void GameManager::onAdOpened(engine::Ref* /*node*/)
{
    setPause(true);
    mUIEventStream->Publish(UIEvent::create("onAdOpened"));
}

void GameManager::onAdClosed(engine::Ref* /*node*/)
{
    // A revive video that ends before a continue is taken leaves the dead hero
    // waiting on the second-chance screen: play stays paused until the continue
    // (which revives first) or the giving up.
    setPause(mLoseTriggered && !mGameOver);
    mUIEventStream->Publish(UIEvent::create("onAdClosed"));
}

void GameManager::onMemoryWarningReceived(engine::Ref* /*node*/)
{
    // Textures still in use survive; the rest load again when next asked for.
    engine::Director::get().getTextureCache().removeUnusedTextures();
}

// ---------------------------------------------------------------- state dump

engine::ValueMap GameManager::SaveDataToValueMap(const sSaveData& r)
{
    auto list = [](const auto& values)
    {
        engine::ValueVector out;
        out.reserve(values.size());
        for (int32_t v : values)
            out.emplace_back(v);
        return engine::Value(std::move(out));
    };
    return engine::ValueMap{
        {"version", r.version},
        {"level", r.level},
        {"sweets", r.sweets},
        {"staminaStat", r.staminaStat},
        {"hpStat", r.hpStat},
        {"speedStat", r.speedStat},
        {"attackStat", r.attackStat},
        {"equippedSlots", list(r.equippedSlots)},
        {"equippedCount", r.equippedCount},
        {"itemIds", list(r.itemIds)},
        {"itemLevels", list(r.itemLevels)},
        {"inventoryCount", r.inventoryCount},
        {"deaths", r.deaths},
        {"tutorialFlags", r.tutorialFlags},
        {"deepestStage", r.deepestStage},
        {"soundSettings", r.soundSettings},
        {"movementMode", r.movementMode},
        {"highscore", r.highscore},
        {"gems", r.gems},
        {"flags", r.flags},
        {"adSweetTime", r.adSweetTime},
    };
}
