#pragma once

#include "game/core/EventStream.h"
#include "game/progression/Profile.h"
#include "game/run/BackQueue.h"
#include "game/run/DeathSequence.h"
#include "game/run/FloorPools.h"
#include "game/run/HeroMarks.h"
#include "game/run/RoomObjective.h"
#include "game/run/RunCamera.h"
#include "game/run/RunNights.h"
#include "game/run/RunScore.h"
#include "game/run/RunServices.h"
#include "game/run/RunStage.h"
#include "game/services/AudioManager.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"

#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class DrawNode;
class Layer;
} // namespace engine

class Chest;
class Player;
class RunContext;
class TileMapManager;

// The spine of the game: one process-wide object, created by the first GetInstance()
// and kept until the process ends. It holds the subsystem managers and streams, the
// player's profile and the run (stage, score and combo, objective, the death sequence,
// nights, back queue, camera, the floor's pools and marks); the floors below it see
// it through its RunContext. Most operations forward to the part that owns the
// state; each part says what it does.
class GameManager : public engine::Ref
{
public:
    static GameManager* GetInstance();
    // Tests and the hosts' shutdown: forgets the instance (the next GetInstance builds
    // a new one from the save file).
    static void DestroyInstance();
    ~GameManager() override;

    // Called by the scene that hosts play, right after its camera update.
    void update(float dt);
    void draw(engine::DrawNode* canvas) { HeroMarks::Draw(canvas, mPlayer); }

    bool getPause() const { return mPause; }
    void setPause(bool pause) { mPause = pause; }
    bool getIsTransitioning() const { return mIsTransitioning; }
    void setIsTransitioning(bool transitioning) { mIsTransitioning = transitioning; }
    EventStream* getCombatEventStream() const { return mServices.combat.get(); }
    void setCombatEventStream(EventStream* stream) { mServices.combat = stream; }
    EventStream* getUIEventStream() const { return mServices.ui.get(); }
    EventStream* getTransitionEventStream() const { return mServices.transition.get(); }
    engine::Layer* getInfinityRef() const { return mInfinityRef; }
    void setInfinityRef(engine::Layer* layer) { mInfinityRef = layer; }
    bool getFirstRun() const { return mFirstRun; }
    void setFirstRun(bool firstRun) { mFirstRun = firstRun; }

    // --- the parts ---
    Player* GetPlayer() const { return mPlayer; }
    // A hero being destroyed is no longer the run's hero.
    void ForgetHero(const Player* hero)
    {
        if (mPlayer == hero) mPlayer = nullptr;
    }
    TileMapManager* GetTileMapManager() const { return mTileMapManager; }
    void SetTileMapManager(TileMapManager* manager) { mTileMapManager = manager; }
    Profile& GetProfile() { return *mProfile; }
    const Profile& GetProfile() const { return *mProfile; }
    AudioManager* GetAudioManager() const { return mServices.audio.get(); }
    GameAPIManager* GetGameAPIManager() const { return mServices.gameAPI.get(); }
    AdManager* GetAdManager() const { return mServices.ads.get(); }
    ShopManager* GetShopManager() const { return mServices.shop.get(); }
    AIDirector* GetAIDirector() const { return mServices.director.get(); }
    LocalisationManager* GetLocalisationManager() const { return mServices.texts.get(); }
    EquipmentManager* GetEquipmentManager() const { return mServices.equipment.get(); }
    FloorPools& GetPools() { return *mPools; }
    BackQueue& GetBackQueue() { return mBackQueue; }
    RunCamera& GetCamera() { return mCamera; }
    RunStage& GetStage() { return mStage; }
    RunScore& GetRunScore() { return mScore; }
    RoomObjective& GetObjective() { return mObjective; }
    DeathSequence& GetDeath() { return mDeath; }
    HeroMarks& GetMarks() { return mMarks; }
    RunNights& GetNights() { return mNights; }

    // 0 dungeon run, 1 endless run; written by the scene that hosts play.
    int GetGameMode() const { return mGameMode; }
    void SetGameMode(int mode) { mGameMode = mode; }

    // --- the profile's flags and record ---
    bool IsFlagSet(unsigned bits) const { return mProfile->IsFlagSet(bits); }
    void SetFlag(unsigned bits) { mProfile->SetFlag(bits); }
    void UnsetFlag(unsigned bits) { mProfile->UnsetFlag(bits); }
    sSaveData GetSaveData() const { return mProfile->Record(); }
    bool Save() { return mProfile->Save(); }
    void ReLoad() { mProfile->Load(); }
    void ToggleBGM() { toggleSound(1u); }
    void ToggleSFX() { toggleSound(2u); }
    void ToggleMovementMode();

    // --- floors ---
    void CleanUp();
    void Init(engine::Layer* layer);
    void SetPlayer(Player* hero);
    void ResetFloor();

    // --- back-button queue (BackQueue) ---
    void regBackQueue(engine::Ref* target, BackQueue::Handler handler, engine::Ref* node = nullptr)
    {
        mBackQueue.Push(target, std::move(handler), node);
    }
    void regBackQueueFront(engine::Ref* target, BackQueue::Handler handler, engine::Ref* node = nullptr)
    {
        mBackQueue.PushFront(target, std::move(handler), node);
    }
    void popBackQueue() { mBackQueue.Pop(); }
    bool isBackQueueEmpty() const { return mBackQueue.Empty(); }
    void onBackPressed(engine::Ref* = nullptr) { mBackQueue.Press(); }

    // --- texts ---
    std::string getText(const char* key) const
    {
        return mServices.texts ? mServices.texts->getText(key) : std::string();
    }
    std::vector<std::string> getTextArray(const char* key) const
    {
        return mServices.texts ? mServices.texts->getTextArray(key) : std::vector<std::string>();
    }
    float GetDiffultyLevel() const { return 1.0f; }

    // --- platform selectors ---
    void onAdOpened(engine::Ref* node = nullptr);
    void onAdClosed(engine::Ref* node = nullptr);
    void onMemoryWarningReceived(engine::Ref* node = nullptr);

    // --- the floor's pools: the first free member, or none ---
    VFXSlash* GetSlash() { return mPools->GetSlash(); }
    VFXProjectile* GetProjectile(int type) { return mPools->GetProjectile(type); }
    Item* GetSweet() { return mPools->GetSweet(); }
    Item* GetItem() { return mPools->GetItem(); }
    AnimatedItem* GetHealth() { return mPools->GetHealth(); }
    Chest* GetChest() { return mPools->GetChest(); }
    VFXSmoke* GetSmoke() { return mPools->GetSmoke(); }
    VFXSmoke* GetDeadSmoke() { return mPools->GetDeadSmoke(); }
    VFXNumber* GetNumber() { return mPools->GetNumber(); }
    VFXNumberMgr* GetNumberMgr(unsigned value) { return mPools->GetNumberMgr(value); }

    // --- dying, continuing and giving up (DeathSequence) ---
    void Lose() { mDeath.Lose(); }
    void Retry(engine::Ref* = nullptr) { mDeath.Retry(); }
    void GameOver(engine::Ref* = nullptr) { mDeath.GameOver(); }
    int getRetries() const { return mDeath.mRetries; }
    void setRetries(int retries) { mDeath.mRetries = retries; }
    bool getUsedAdRetry() const { return mDeath.mUsedAdRetry; }
    void setUsedAdRetry(bool used) { mDeath.mUsedAdRetry = used; }
    int getDeathCount() const { return mDeath.mDeathCount; }
    void setDeathCount(int deaths) { mDeath.mDeathCount = deaths; }

protected:
    GameManager() = default;
    bool init();

private:
    void toggleSound(uint32_t bit)
    {
        mProfile->ToggleSoundBit(bit);
        mServices.audio->updateAudio();
    }

    static GameManager* mSingleton;

    bool mPause = false;
    bool mIsTransitioning = false;
    int mGameMode = 0;
    bool mFirstRun = true;
    engine::Layer* mInfinityRef = nullptr; // not owned

    std::unique_ptr<Profile> mProfile = std::make_unique<Profile>();
    Player* mPlayer = nullptr;                 // not owned
    TileMapManager* mTileMapManager = nullptr; // not owned
    RunServices mServices;

    RunStage mStage;
    RunScore mScore;
    RoomObjective mObjective;
    DeathSequence mDeath{*this};
    BackQueue mBackQueue;
    RunCamera mCamera;
    HeroMarks mMarks;
    RunNights mNights{*mProfile, mStage};
    std::unique_ptr<FloorPools> mPools;
    // Last, so that the floors below lose sight of the run before any part of it goes.
    std::unique_ptr<RunContext> mContext;
};
