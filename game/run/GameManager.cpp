#include "game/run/GameManager.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/core/GameEvent.h"
#include "game/core/Helper.h"
#include "game/core/SceneRegistry.h"
#include "game/core/UIEvent.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/RunWorldHooks.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"
#include "game/services/ShopManager.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/TextureCache.h"
#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"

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
    mProfile->Load();
    mProfile->SetSaveNotice([this](bool shown)
                            { mSaveNotice.Show(shown, shown ? getText("SAVE_FAILED") : ""); });
    // A save keeps the deepest stage the run has reached.
    mProfile->SetBeforeSave([this](sSaveData&) { mProfile->RaiseDeepestStage(mStage.Get()); });
    mProfile->SetOnNaturalTalent([] { EntityEvents::CompleteNaturalTalentAchievement(); });
    mObjective.LoadObjectives();
    mProfile->LoadPrices();

    mEquipmentManager = EquipmentManager::create();
    mAudioManager = AudioManager::create();
    mGameAPIManager = GameAPIManager::create();
    mAdManager = AdManager::create();
    mShopManager = ShopManager::create();
    mAIDirector = AIDirector::create();
    // The objective check counts the director's monsters (the dead stay listed until
    // the tick after their death).
    mObjective.SetMonsterRoster(
        [this](std::vector<RoomObjective::RoomMonster>& out)
        {
            for (const auto& agent : mAIDirector->GetAgents())
                if (const Monster* monster = agent->GetMonster())
                    out.push_back({monster->getMonsterType(), monster->GetIsDead()});
        });
    mLocalisationManager = LocalisationManager::create();

    // The streams, named for the traces.
    mCombatEventStream = EventStream::create("combat");
    mUIEventStream = EventStream::create("ui");
    mTransitionEventStream = EventStream::create("transition");

    // Sound follows the streams and the record's switches.
    mAudioManager->setupSubscriptions(mCombatEventStream, mUIEventStream, mTransitionEventStream);
    mAudioManager->setSettingsSource([this] { return mProfile->Record().soundSettings; });
    mAudioManager->updateAudio(static_cast<int>(mProfile->Record().soundSettings));

    // The 32 damage-number managers (with the floor's pools, empty until Init).
    mPools = std::make_unique<FloorPools>();
    registerSelectors();
    mTransitionEventStream->Subscribe(static_cast<void*>(this),
                                      [this](engine::Ref* event)
                                      {
                                          auto* named = dynamic_cast<GameEvent*>(event);
                                          if (named && named->getEventName() == "onEnterHome")
                                              mAIDirector->RemoveAllAgents();
                                      });

    mStage.LoadCheckpoints();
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
    bridge.addSelector(kSelectorGroup, "Retry", [this](const engine::ValueMap&) { Retry(); });
    bridge.addSelector(kSelectorGroup, "GameOver", [this](const engine::ValueMap&) { GameOver(); });
    bridge.addSelector(kSelectorGroup, "onAdOpened", [this](const engine::ValueMap&) { onAdOpened(); });
    bridge.addSelector(kSelectorGroup, "onAdClosed", [this](const engine::ValueMap&) { onAdClosed(); });
    bridge.addSelector(kSelectorGroup, "onMemoryWarningReceived",
                       [this](const engine::ValueMap&) { onMemoryWarningReceived(); });
    bridge.addSelector(kSelectorGroup, "onBackPressed", [this](const engine::ValueMap&) { onBackPressed(); });
}

// ---------------------------------------------------------------- floors

void GameManager::CleanUp()
{
    mScore.ResetScore();
    mDeath.CleanUp();
    mPlayer = nullptr;
    if (mTileMapManager) TileMapManager::Destroy();
    mTileMapManager = nullptr;
    mCamera.Reset();
    // The damage numbers give their digits back, then the pools empty.
    mPools->Clear();
    mScore.ResetCombo();
    mAIDirector->RemoveAllAgents();
    mAIDirector->GetMonsterPool().Clear();
    mBackQueue.Clear();
}

void GameManager::Init(engine::Layer* layer)
{
    engine::Director::get().getScheduler().setTimeScale(1);
    mDeath.Begin();
    mPools->Fill(layer);
    mObjective.Reset();
    // Every monster of this floor is built by the director's spawner (the endless
    // arena hands its own the same factors).
    const Nights::Toughness toughness = GetMonsterToughness();
    mAIDirector->getMonsterSpawner()->SetToughness(toughness.health, toughness.damage);
    if (layer)
    {
        mDeath.CreateNodes(layer);
        mMarks.CreateNodes(layer);
    }
    mScore.ResetScore();
    mDeath.ResetCounters();
    mAdManager->CheckAdsAvailability();
}

void GameManager::ForgetHero(const Player* hero)
{
    if (mPlayer == hero) mPlayer = nullptr;
}

void GameManager::SetPlayer(Player* hero)
{
    // The owned items and all three worn slots from the record; worn items show on the hero.
    mProfile->RestoreEquipment();
    mPlayer = hero;
    for (int slot = 0; hero && slot < EquipmentManager::kSlotCount; ++slot)
        if (const Equipment* item = mEquipmentManager->GetEquipped(slot))
            hero->SetCostume(item->getCostumeSet(), item->getCostumePart());
    if (hero) hero->SetCurrHp(hero->GetMaxHP());
}

void GameManager::ResetFloor()
{
    mPools->ResetFloor();
    mObjective.Reset();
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
    Player& hero = *mPlayer;
    const int hp = hero.GetCurrHP();
    const bool dead = hero.GetDeathFinished();
    // A hero whose death has played out starts the lose sequence.
    if (!mDeath.mLoseTriggered && dead && !mDeath.mGameOver) Lose();
    mMarks.UpdateLowHealth(hp > 0 && !dead, hp, hero.GetMaxHP(), hero.GetGamePos(), mCamera.GetOffset());
    if (mDeath.mGameOver)
        mDeath.UpdateGameOver(dt);
    else if (hero.GetIsAttacking())
        HeroMarks::DashSmoke(hero, *mPools);
    else
        mScore.EndCombo();
    mMarks.Follow(hero);
}

void GameManager::UpdateCamera(engine::Node* layer, float dt, bool fixed, const engine::Vec2& point)
{
    const engine::Vec2 hero = mPlayer ? mPlayer->GetGamePos() : engine::Vec2::ZERO;
    mCamera.Update(layer, dt, mPause, fixed, point, mPlayer ? &hero : nullptr);
}

void GameManager::GoToBoss()
{
    SceneRegistry& scenes = SceneRegistry::get();
    if (scenes.has("boss")) engine::Director::get().replaceScene(scenes.create("boss"));
}

// ---------------------------------------------------------------- progress

bool GameManager::StartHarderNight()
{
    // The counter of the night left behind must not raise the new night's depth.
    mStage.Set(0);
    return mProfile->BeginHarderNight();
}

void GameManager::ProcessObjective()
{
    const engine::Vec2 hero = mPlayer ? mPlayer->GetGamePos() : engine::Vec2::ZERO;
    mObjective.Process(mPlayer ? &hero : nullptr, mTileMapManager);
}

void GameManager::CompleteLevel()
{
    if (mPlayer && mTileMapManager) mObjective.Complete(mPlayer->GetGamePos(), mTileMapManager);
}

std::string GameManager::GetObjectiveText() const
{
    const std::string key = mObjective.TextKey(mTileMapManager);
    return key.empty() ? key : getText(key.c_str());
}

void GameManager::ToggleMovementMode()
{
    mProfile->ToggleMovementMode();
    if (mPlayer) mPlayer->SetMovementMode(mProfile->Record().movementMode);
}

// ---------------------------------------------------------------- services and selectors

void GameManager::ChangeHeroHealth(int delta)
{
    if (mPlayer) mPlayer->SetCurrHp(std::max(mPlayer->GetCurrHP() + delta, 1));
}

void GameManager::onAdOpened(engine::Ref*)
{
    setPause(true);
    mUIEventStream->Publish(UIEvent::create("onAdOpened"));
}

void GameManager::onAdClosed(engine::Ref*)
{
    // A revive video that ends before a continue is taken leaves the dead hero
    // waiting on the second-chance screen: play stays paused until the continue
    // (which revives first) or the giving up.
    setPause(mDeath.mLoseTriggered && !mDeath.mGameOver);
    mUIEventStream->Publish(UIEvent::create("onAdClosed"));
}

void GameManager::onMemoryWarningReceived(engine::Ref*)
{
    // Textures still in use survive; the rest load again when next asked for.
    engine::Director::get().getTextureCache().removeUnusedTextures();
}
