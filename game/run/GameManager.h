#pragma once

#include "game/core/EventStream.h"
#include "game/core/Nights.h"
#include "game/entities/PlayContext.h"
#include "game/progression/Profile.h"
#include "game/run/BackQueue.h"
#include "game/run/DeathSequence.h"
#include "game/run/FloorPools.h"
#include "game/run/HeroMarks.h"
#include "game/run/RoomObjective.h"
#include "game/run/RunCamera.h"
#include "game/run/RunCompletion.h"
#include "game/run/RunScore.h"
#include "game/run/RunStage.h"
#include "game/run/SaveNotice.h"
#include "game/services/AudioManager.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"
#include "game/services/ServiceHost.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class DrawNode;
class Layer;
class Node;
} // namespace engine

class AdManager;
class Chest;
class GameEvent;
class RunWorldHooks;
class ShopManager;

// The spine of the game: one process-wide object, created by the first GetInstance()
// and kept until the process ends. It holds the subsystem managers, the streams, the
// player's profile and the run (stage, score and combo, objective, the death sequence,
// back queue, camera, the floor's pools and marks), and answers the floors below it
// through the PlayContext, ServiceHost and world hooks it installs. Most operations
// forward to the part that owns the state; each part says what it does.
class GameManager : public engine::Ref, public PlayContext, public ServiceHost
{
public:
    static constexpr const char* kSelectorGroup = "HalloweenSelectors";

    static GameManager* GetInstance();
    // Tests and the hosts' shutdown: forgets the instance (the next GetInstance builds
    // a new one from the save file).
    static void DestroyInstance();
    ~GameManager() override;

    // Called by the scene that hosts play, right after its camera update.
    void update(float dt);
    void draw(engine::DrawNode* canvas) { HeroMarks::Draw(canvas, mPlayer); }

    bool getPause() const override { return mPause; }
    void setPause(bool pause) { mPause = pause; }
    bool getIsTransitioning() const { return mIsTransitioning; }
    void setIsTransitioning(bool transitioning) { mIsTransitioning = transitioning; }
    EventStream* getCombatEventStream() const override { return mCombatEventStream.get(); }
    void setCombatEventStream(EventStream* stream) { mCombatEventStream = stream; }
    EventStream* getUIEventStream() const override { return mUIEventStream.get(); }
    EventStream* getTransitionEventStream() const override { return mTransitionEventStream.get(); }
    engine::Layer* getInfinityRef() const { return mInfinityRef; }
    void setInfinityRef(engine::Layer* layer) { mInfinityRef = layer; }
    bool getFirstRun() const { return mFirstRun; }
    void setFirstRun(bool firstRun) { mFirstRun = firstRun; }

    // --- the parts ---
    Player* GetPlayer() const override { return mPlayer; }
    void ForgetHero(const Player* hero) override;
    TileMapManager* GetTileMapManager() const override { return mTileMapManager; }
    void SetTileMapManager(TileMapManager* manager) { mTileMapManager = manager; }
    Profile& GetProfile() override { return *mProfile; }
    const Profile& GetProfile() const override { return *mProfile; }
    AudioManager* GetAudioManager() const override { return mAudioManager.get(); }
    GameAPIManager* GetGameAPIManager() const override { return mGameAPIManager.get(); }
    AdManager* GetAdManager() const { return mAdManager.get(); }
    ShopManager* GetShopManager() const { return mShopManager.get(); }
    AIDirector* GetAIDirector() const override { return mAIDirector.get(); }
    LocalisationManager* GetLocalisationManager() const { return mLocalisationManager.get(); }
    EquipmentManager* GetEquipmentManager() const override { return mEquipmentManager.get(); }
    FloorPools& GetPools() { return *mPools; }
    BackQueue& GetBackQueue() { return mBackQueue; }
    RunCamera& GetCamera() { return mCamera; }
    RunStage& GetStage() { return mStage; }
    RunScore& GetRunScore() { return mScore; }
    RoomObjective& GetObjective() { return mObjective; }
    DeathSequence& GetDeath() { return mDeath; }
    HeroMarks& GetMarks() { return mMarks; }

    // 0 dungeon run, 1 endless run; written by the scene that hosts play.
    int GetGameMode() const { return mGameMode; }
    void SetGameMode(int mode) { mGameMode = mode; }

    // --- camera (RunCamera) ---
    void UpdateCamera(engine::Node* layer, float dt, bool fixed, const engine::Vec2& point);
    void ShakeCamera(float seconds, unsigned magnitude) override { mCamera.Shake(seconds, magnitude); }
    // The boss arena replaces the running scene at once.
    void GoToBoss();

    // --- the profile's currencies, flags, nights and record ---
    long long AddSweetCounter(long long n) override { return mProfile->AddSweets(n); }
    bool TutorialFinish(unsigned bits) const override { return mProfile->TutorialFinish(bits); }
    void SetTutorialFlag(unsigned bit)
    {
        if (mGameAPIManager) mGameAPIManager->reportTutorialStep(bit); // reports bits 1, 2, 4, 8, 32 only
        mProfile->SetTutorialBit(bit);
    }
    bool IsFlagSet(unsigned bits) const { return mProfile->IsFlagSet(bits); }
    void SetFlag(unsigned bits) { mProfile->SetFlag(bits); }
    void UnsetFlag(unsigned bits) { mProfile->UnsetFlag(bits); }
    bool StartHarderNight();
    Nights::Toughness GetMonsterToughness() const
    {
        return Nights::ToughnessOf(mNightsData, Nights::Current(mProfile->Record()));
    }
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
    std::string getText(const char* key) const override
    {
        return mLocalisationManager ? mLocalisationManager->getText(key) : std::string();
    }
    std::vector<std::string> getTextArray(const char* key) const
    {
        return mLocalisationManager ? mLocalisationManager->getTextArray(key) : std::vector<std::string>();
    }
    float GetDiffultyLevel() const override { return 1.0f; }

    // --- platform selectors ---
    void onAdOpened(engine::Ref* node = nullptr) override;
    void onAdClosed(engine::Ref* node = nullptr);
    void onMemoryWarningReceived(engine::Ref* node = nullptr);

    // --- the floor's pools: the first free member, or none ---
    VFXSlash* GetSlash() override { return mPools->GetSlash(); }
    VFXProjectile* GetProjectile(int type) override { return mPools->GetProjectile(type); }
    Item* GetSweet() override { return mPools->GetSweet(); }
    Item* GetItem() override { return mPools->GetItem(); }
    AnimatedItem* GetHealth() override { return mPools->GetHealth(); }
    Chest* GetChest() { return mPools->GetChest(); }
    VFXSmoke* GetSmoke() { return mPools->GetSmoke(); }
    VFXSmoke* GetDeadSmoke() override { return mPools->GetDeadSmoke(); }
    VFXNumber* GetNumber() override { return mPools->GetNumber(); }
    VFXNumberMgr* GetNumberMgr(unsigned value) override { return mPools->GetNumberMgr(value); }

    // --- stage, score and combo (RunStage, RunScore) ---
    void AddScore(int points) override { mScore.Add(points); }
    void IncreaseSlashCombo() override { mScore.IncreaseCombo(); }

    // --- the room objective (RoomObjective) ---
    void ProcessObjective() override;
    void CompleteLevel();
    std::string GetObjectiveText() const;
    // The last room has been left.
    void Complete()
    {
        RunCompletion::Complete(*mProfile, mGameAPIManager.get(), mDeath.mDeathCount, mStage.Get());
    }

    // --- dying, continuing and giving up (DeathSequence) ---
    void Lose() { mDeath.Lose(); }
    void Retry(engine::Ref* = nullptr) { mDeath.Retry(); }
    void GameOver(engine::Ref* = nullptr) { mDeath.GameOver(); }
    int getRetries() const { return mDeath.mRetries; }
    void setRetries(int retries) { mDeath.mRetries = retries; }
    bool getUsedAdRetry() const override { return mDeath.mUsedAdRetry; }
    void setUsedAdRetry(bool used) { mDeath.mUsedAdRetry = used; }
    int getDeathCount() const { return mDeath.mDeathCount; }
    void setDeathCount(int deaths) { mDeath.mDeathCount = deaths; }
    bool IsAwaitingContinue() const override { return mDeath.IsAwaitingContinue(); }
    void GrantAdContinue() override
    {
        setUsedAdRetry(true);
        mDeath.AddRetry(1);
    }
    void ChangeHeroHealth(int delta) override;

protected:
    GameManager() = default;
    bool init();

private:
    void registerSelectors();
    void toggleSound(uint32_t bit)
    {
        mProfile->ToggleSoundBit(bit);
        mAudioManager->updateAudio();
    }

    static GameManager* mSingleton;

    bool mPause = false;
    bool mIsTransitioning = false;
    int mGameMode = 0;
    bool mFirstRun = true;
    engine::Layer* mInfinityRef = nullptr; // not owned

    std::unique_ptr<Profile> mProfile = std::make_unique<Profile>();
    rapidjson::Document mNightsData;
    engine::RefPtr<EventStream> mCombatEventStream;
    engine::RefPtr<EventStream> mUIEventStream;
    engine::RefPtr<EventStream> mTransitionEventStream;

    Player* mPlayer = nullptr;                 // not owned
    TileMapManager* mTileMapManager = nullptr; // not owned

    // The subsystem managers, created once in init.
    engine::RefPtr<EquipmentManager> mEquipmentManager;
    engine::RefPtr<AudioManager> mAudioManager;
    engine::RefPtr<GameAPIManager> mGameAPIManager;
    engine::RefPtr<AdManager> mAdManager;
    engine::RefPtr<ShopManager> mShopManager;
    engine::RefPtr<AIDirector> mAIDirector;
    engine::RefPtr<LocalisationManager> mLocalisationManager;

    RunStage mStage;
    RunScore mScore;
    RoomObjective mObjective;
    DeathSequence mDeath{*this};
    BackQueue mBackQueue;
    RunCamera mCamera;
    HeroMarks mMarks;
    SaveNotice mSaveNotice;
    std::unique_ptr<FloorPools> mPools;
    std::unique_ptr<RunWorldHooks> mWorldHooks;
};
