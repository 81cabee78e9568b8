#include "game/run/GameManager.h"

#include "game/ai/AIDirector.h"
#include "game/core/GameEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/RunContext.h"
#include "game/services/AdManager.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"

GameManager* GameManager::mSingleton = nullptr;

GameManager* GameManager::GetInstance()
{
    if (!mSingleton)
    {
        auto* manager = new GameManager();
        // Stored and seen by the floors below before init, so that managers created
        // during construction can reach it.
        mSingleton = manager;
        manager->mContext = std::make_unique<RunContext>(*manager);
        manager->init();
    }
    return mSingleton;
}

void GameManager::DestroyInstance()
{
    if (!mSingleton) return;
    GameManager* manager = mSingleton;
    mSingleton = nullptr;
    manager->mContext.reset(); // out of the floors' sight even if someone still holds it
    manager->release();
}

GameManager::~GameManager() = default;

bool GameManager::init()
{
    mProfile->Load();
    mObjective.LoadObjectives();
    mProfile->LoadPrices();

    mServices.Create(*mProfile);
    // The objective check counts the director's monsters.
    mObjective.SetMonsterRoster(RoomObjective::RosterOf(*mServices.director));

    // The 32 damage-number managers (with the floor's pools, empty until Init).
    mPools = std::make_unique<FloorPools>();
    mContext->RegisterSelectors();
    getTransitionEventStream()->Subscribe(static_cast<void*>(this),
                                          [this](engine::Ref* event)
                                          {
                                              auto* named = dynamic_cast<GameEvent*>(event);
                                              if (named && named->getEventName() == "onEnterHome")
                                                  GetAIDirector()->RemoveAllAgents();
                                          });

    mStage.LoadCheckpoints();
    mNights.LoadNights();
    // The owned items are known from the start (SetPlayer restores them again), so a
    // save made before the first hero arrives does not write an empty inventory.
    mProfile->SetEquipment(GetEquipmentManager());
    return true;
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
    GetAIDirector()->RemoveAllAgents();
    GetAIDirector()->GetMonsterPool().Clear();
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
    const Nights::Toughness toughness = mNights.GetMonsterToughness();
    GetAIDirector()->getMonsterSpawner()->SetToughness(toughness.health, toughness.damage);
    if (layer)
    {
        mDeath.CreateNodes(layer);
        mMarks.CreateNodes(layer);
    }
    mScore.ResetScore();
    mDeath.ResetCounters();
    GetAdManager()->CheckAdsAvailability();
}

void GameManager::SetPlayer(Player* hero)
{
    // The owned items and all three worn slots from the record; worn items show on the hero.
    mProfile->RestoreEquipment();
    mPlayer = hero;
    for (int slot = 0; hero && slot < EquipmentManager::kSlotCount; ++slot)
        if (const Equipment* item = GetEquipmentManager()->GetEquipped(slot))
            hero->SetCostume(item->getCostumeSet(), item->getCostumePart());
    if (hero) hero->SetCurrHp(hero->GetMaxHP());
}

void GameManager::ResetFloor()
{
    mPools->ResetFloor();
    mObjective.Reset();
    GetAIDirector()->RemoveAllAgents();
    GetAIDirector()->SpawnMonsters();
}

// ---------------------------------------------------------------- the frame

void GameManager::update(float dt)
{
    mProfile->Update(dt);
    // The room maps step even while paused.
    if (mTileMapManager) mTileMapManager->update(dt);
    if (mPause) return;
    mPools->Update(dt);
    GetAIDirector()->Update(dt);
    GetAudioManager()->update(dt);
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

// ---------------------------------------------------------------- the record and the platform

void GameManager::ToggleMovementMode()
{
    mProfile->ToggleMovementMode();
    if (mPlayer) mPlayer->SetMovementMode(mProfile->Record().movementMode);
}

void GameManager::onAdOpened(engine::Ref*)
{
    setPause(true);
    getUIEventStream()->Publish(UIEvent::create("onAdOpened"));
}

void GameManager::onAdClosed(engine::Ref*)
{
    // A revive video that ends before a continue is taken leaves the dead hero
    // waiting on the second-chance screen: play stays paused until the continue
    // (which revives first) or the giving up.
    setPause(mDeath.mLoseTriggered && !mDeath.mGameOver);
    getUIEventStream()->Publish(UIEvent::create("onAdClosed"));
}

void GameManager::onMemoryWarningReceived(engine::Ref*)
{
    // Textures still in use survive; the rest load again when next asked for.
    engine::Director::get().getTextureCache().removeUnusedTextures();
}
