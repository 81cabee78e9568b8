#pragma once

#include "game/core/EventStream.h"
#include "game/core/Nights.h"
#include "game/core/SaveData.h"
#include "game/core/TextFormat.h"
#include "game/entities/PlayContext.h"
#include "game/progression/Profile.h"
#include "game/services/ServiceHost.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class DrawNode;
class Label;
class Layer;
class Node;
class Sprite;
} // namespace engine

class AdManager;
class AIDirector;
class AnimatedItem;
class AudioManager;
class EquipmentManager;
class Chest;
class FloorPools;
class Item;
class GameAPIManager;
class GameEvent;
class LocalisationManager;
class LoseScreen;
class Player;
class RunWorldHooks;
class ShopManager;
class TileMapManager;
class VFXNumber;
class VFXNumberMgr;
class VFXProjectile;
class VFXSlash;
class VFXSmoke;

// One entry of the back-button queue: the handler runs on its target with `node`.
struct sBackQueue
{
    engine::Ref* target = nullptr;
    std::function<void(engine::Ref*)> handler;
    engine::Ref* node = nullptr;
};

// The spine of the game: one process-wide object, created by the first GetInstance()
// and kept until the process ends. It owns the subsystem managers, the combat, UI and
// transition streams, the save record, the floor's pools and presentation nodes and
// the run counters. The scenes reach the rest through it; the actors, a floor below,
// through the PlayContext it installs.
class GameManager : public engine::Ref, public PlayContext, public ServiceHost
{
public:
    // One-time bits of the save record's flags word (the profile's).
    using eFlags = Profile::eFlags;
    static constexpr unsigned FLAG_FIRST_PLAY_REPORTED = Profile::FLAG_FIRST_PLAY_REPORTED;
    static constexpr unsigned FLAG_FLOOR1_CLEARED_REPORTED = Profile::FLAG_FLOOR1_CLEARED_REPORTED;
    static constexpr unsigned FLAG_LOGIN_BONUS_CLAIMED = Profile::FLAG_LOGIN_BONUS_CLAIMED;
    static constexpr unsigned FLAG_LOGIN_NOTICE_SHOWN = Profile::FLAG_LOGIN_NOTICE_SHOWN;
    static constexpr const char* kSelectorGroup = "HalloweenSelectors";

    static GameManager* GetInstance();
    // Tests and the hosts' shutdown: forgets the instance (the next GetInstance builds
    // a new one from the save file).
    static void DestroyInstance();
    ~GameManager() override;

    // --- per-frame and drawing steps ---
    // Called by the scene that hosts play, right after its camera update.
    virtual void update(float dt);
    // Called from the hosting scene's drawing step; draws the hero's planned slash path.
    void draw(engine::DrawNode* canvas);

    // --- accessor pairs ---
    bool getPause() const override { return mPause; }
    virtual void setPause(bool pause) { mPause = pause; }
    virtual bool getIsTransitioning() const { return mIsTransitioning; }
    virtual void setIsTransitioning(bool transitioning) { mIsTransitioning = transitioning; }
    EventStream* getCombatEventStream() const override { return mCombatEventStream.get(); }
    virtual void setCombatEventStream(EventStream* stream) { mCombatEventStream = stream; }
    EventStream* getUIEventStream() const override { return mUIEventStream.get(); }
    virtual void setUIEventStream(EventStream* stream) { mUIEventStream = stream; }
    EventStream* getTransitionEventStream() const override { return mTransitionEventStream.get(); }
    virtual void setTransitionEventStream(EventStream* stream) { mTransitionEventStream = stream; }
    virtual int getRetries() const { return mRetries; }
    virtual void setRetries(int retries) { mRetries = retries; }
    bool getUsedAdRetry() const override { return mUsedAdRetry; }
    virtual void setUsedAdRetry(bool used) { mUsedAdRetry = used; }
    virtual int getDeathCount() const { return mDeathCount; }
    virtual void setDeathCount(int deaths) { mDeathCount = deaths; }
    virtual engine::Layer* getInfinityRef() const { return mInfinityRef; }
    virtual void setInfinityRef(engine::Layer* layer) { mInfinityRef = layer; }
    virtual bool getFirstRun() const { return mFirstRun; }
    virtual void setFirstRun(bool firstRun) { mFirstRun = firstRun; }

    // --- what the scenes hand over ---
    Player* GetPlayer() const override { return mPlayer; }
    // Called as a hero is destroyed: the manager does not own it and must not keep it.
    void ForgetHero(const Player* hero) override;
    TileMapManager* GetTileMapManager() const override { return mTileMapManager; }
    // The player's progress and the save record (the hero's stats, currencies, flags).
    Profile& GetProfile() override { return *mProfile; }
    const Profile& GetProfile() const override { return *mProfile; }
    void SetTileMapManager(TileMapManager* manager) { mTileMapManager = manager; }
    AudioManager* GetAudioManager() const override { return mAudioManager.get(); }
    GameAPIManager* GetGameAPIManager() const override { return mGameAPIManager.get(); }
    AdManager* GetAdManager() const { return mAdManager.get(); }
    ShopManager* GetShopManager() const { return mShopManager.get(); }
    AIDirector* GetAIDirector() const override { return mAIDirector.get(); }
    LocalisationManager* GetLocalisationManager() const { return mLocalisationManager.get(); }
    EquipmentManager* GetEquipmentManager() const override { return mEquipmentManager.get(); }

    // 0 dungeon run, 1 endless run; written by the scene that hosts play.
    int GetGameMode() const { return mGameMode; }
    void SetGameMode(int mode) { mGameMode = mode; }
    int GetStageCounter() const { return mStageCounter; }
    int GetScore() const { return mScore; }
    const engine::Vec2& GetCameraOffset() const { return mCameraOffset; }
    const engine::Vec2& GetCameraTarget() const { return mCameraTarget; }

    // --- camera (GameManagerCamera.cpp) ---
    // The view travels to a new offset in ten equal steps (the inventory shifts it).
    void SetCameraOffset(const engine::Vec2& offset);
    // One camera step: the hero stays at the centre of the screen, moved by the offset
    // and the shake; `fixed` puts the layer at `point` instead (the home hub).
    void UpdateCamera(engine::Node* layer, float dt, bool fixed, const engine::Vec2& point);
    void ComputeCameraOffSet();
    // The boss arena replaces the running scene at once.
    void GoToBoss();

    // --- currencies (the profile's), retries and tutorial state ---
    long long AddSweetCounter(long long n) override { return mProfile->AddSweets(n); }
    void MinusSweetCounter(int n) { AddSweetCounter(-n); }
    uint32_t GetCollectedSweetCount() const { return mProfile->GetSweets(); }
    void AddGems(int n) { mProfile->AddGems(n); }
    int GetGemCount() const { return mProfile->GetGems(); }
    void StampAdSweetTime() { mProfile->StampAdSweetTime(); }
    // Adds continues and queues the second-chance screen's continue on the back button.
    void AddRetry(int n);
    bool HasRetry() const { return mRetries > 0; }
    // The lose sequence runs and no continue has been granted yet: the only time a
    // reward may grant one.
    bool IsAwaitingContinue() const override { return mLoseTriggered && !mGameOver && mRetries <= 0; }
    void GrantAdContinue() override;
    void ChangeHeroHealth(int delta) override;
    bool GetTutorialCompleted() const { return mProfile->GetTutorialCompleted(); }

    // --- floors ---
    void CleanUp();
    void Init(engine::Layer* layer);
    void SetPlayer(Player* hero);
    void ResetFloor();

    // --- the nights (the ending, and the harder nights after it) ---
    bool IsGameCompleted() const { return Nights::IsCompleted(mProfile->Record()); }
    int GetNight() const { return Nights::Current(mProfile->Record()); }
    bool OffersHarderNight() const { return Nights::OffersHarderNight(mProfile->Record()); }
    // The next night begins from stage 1; saves. False past the last night.
    bool StartHarderNight();
    Nights::Toughness GetMonsterToughness() const { return Nights::ToughnessOf(mNightsData, GetNight()); }

    // --- flags word (each change saves at once) ---
    bool IsFlagSet(unsigned bits) const { return mProfile->IsFlagSet(bits); }
    void SetFlag(unsigned bits) { mProfile->SetFlag(bits); }
    void UnsetFlag(unsigned bits) { mProfile->UnsetFlag(bits); }

    // --- back-button queue ---
    // Top of the queue = the last pushed; regBackQueueFront puts an entry underneath
    // everything (the in-game inventory opener).
    void regBackQueue(engine::Ref* target, std::function<void(engine::Ref*)> handler,
                      engine::Ref* node = nullptr);
    void regBackQueueFront(engine::Ref* target, std::function<void(engine::Ref*)> handler,
                           engine::Ref* node = nullptr);
    template <typename T>
    void regBackQueue(T* target, void (T::*handler)(engine::Ref*), engine::Ref* node = nullptr)
    {
        regBackQueue(target, bindHandler(target, handler), node);
    }
    template <typename T>
    void regBackQueueFront(T* target, void (T::*handler)(engine::Ref*), engine::Ref* node = nullptr)
    {
        regBackQueueFront(target, bindHandler(target, handler), node);
    }
    void popBackQueue();
    bool isBackQueueEmpty() const { return mBackQueue.empty(); }
    size_t getBackQueueSize() const { return mBackQueue.size(); }

    // --- texts ---
    std::string getText(const char* key) const override;
    std::vector<std::string> getTextArray(const char* key) const;
    // A text-table format filled with checked arguments (English if a translation
    // does not fit them).
    std::string getFormattedText(const char* key, TextFormat::Args args) const;

    float GetDiffultyLevel() const override { return 1.0f; }

    // --- settings ---
    void ToggleBGM();
    void ToggleSFX();
    void ToggleMovementMode();

    // --- save record ---
    // A copy of the record (the profile's Record() reads it in place).
    sSaveData GetSaveData() const { return mProfile->Record(); }
    // Writes the record; false (logged) when the file could not be written: then a
    // notice shows and the write is tried again every few seconds (Profile::Save).
    bool Save() { return mProfile->Save(); }
    void ReLoad() { mProfile->Load(); }
    bool IsSavePending() const { return mProfile->IsSavePending(); }
    static constexpr float kSaveRetrySeconds = Profile::kSaveRetrySeconds;

    // --- stream handlers and platform selectors ---
    void onTransitionEvent(GameEvent* event);
    void Retry(engine::Ref* node);
    void GameOver(engine::Ref* node);
    void onAdOpened(engine::Ref* node = nullptr) override;
    void onAdClosed(engine::Ref* node = nullptr);
    void onMemoryWarningReceived(engine::Ref* node = nullptr);
    void onBackPressed(engine::Ref* node = nullptr);

    // --- hero-dependent presentation (the per-frame step feeds them the hero's state) ---
    // Low health: alive and below a quarter of the maximum, or at most 5 HP.
    static bool IsLowHealth(int hp, int maxHp);
    void UpdateLowHealthOverlay(bool alive, int hp, int maxHp, const engine::Vec2& heroGamePos);
    bool isRedOverlayOn() const { return mRedOverlayOn; }
    engine::Sprite* getRedOverlay() const { return mRedOverlay.get(); }
    // The bold dashes of the drawn path along `path`, from `start` on (SlashPathPainter).
    static void DrawSlashPath(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t start);

    // The record's fields by name (the headless state dump).
    static engine::ValueMap SaveDataToValueMap(const sSaveData& record);

    // --- pools of the floor (GameManagerFloor.cpp): the first free member, or none ---
    VFXSlash* GetSlash() override;
    // 0, 1, 2 wisp fireballs (level 1 to 3), 3 skull-copter, 4 boss; anything else none.
    VFXProjectile* GetProjectile(int type) override;
    Item* GetSweet() override; // a free item made a sweet with a random picture
    Item* GetItem() override;
    AnimatedItem* GetHealth() override;
    Chest* GetChest();
    VFXSmoke* GetSmoke();
    VFXSmoke* GetDeadSmoke() override;
    VFXNumber* GetNumber() override; // the LAST free digit
    VFXNumberMgr* GetNumberMgr(unsigned value) override;
    FloorPools& GetPools() { return *mPools; }
    // Camera shake (the hero's hits): seconds, points; the direction is drawn now.
    void ShakeCamera(float seconds, unsigned magnitude) override;

    // --- the rest of run progress (GameManagerRun.cpp) ---
    void SetStageCounter(int stage) { mStageCounter = stage; }
    void IncrementStage() { ++mStageCounter; }
    void ResetStage() { mStageCounter = 0; }
    // Saturates: a run's score never wraps round to a negative one.
    void AddScore(int points) override
    {
        const long long sum = static_cast<long long>(mScore) + points;
        mScore = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    }
    unsigned GetHighscore() const { return mProfile->Record().highscore; }
    void SetHighscore(unsigned score) { mProfile->SetHighscore(score); }
    void IncreaseSlashCombo() override { ++mSlashCombo; }
    int GetSlashCombo() const { return mSlashCombo; }
    int GetCurrSlashCombo() const { return mCurrSlashCombo; }
    int GetSweetRequiredToSkillup() const;
    // Over "data/checkpoints.json": the last one reached (0 if none), the next after a
    // stage (0 if none), the first, and membership.
    int GetCurrentCheckpointStage() const;
    int GetNextCheckpointStage(int stage) const;
    int GetFirstCheckpointStage() const;
    bool IsCheckpointStage(int stage) const;
    // The room objective: tested when a monster dies; once met, the way on opens.
    void ProcessObjective() override;
    bool CheckGameObjectiveCleared() const;
    bool GetObjectiveCleared() const { return mObjectiveCleared; }
    void CompleteLevel();
    std::string GetObjectiveText() const;
    std::string GetObjectiveIcon() const;
    // The last room has been left.
    void Complete();
    // Starts the lose sequence (only the per-frame step calls it).
    void Lose();
    void SetSecondChanceLayer(engine::Layer* layer);
    engine::Layer* GetSecondChanceLayer() const { return mSecondChanceLayer; }
    void SetTutorialFlag(unsigned bit);
    bool TutorialFinish(unsigned bits) const override { return mProfile->TutorialFinish(bits); }
    bool GetGameOver() const { return mGameOver; }
    bool GetLoseTriggered() const { return mLoseTriggered; }
    bool GetScoreShown() const { return mScoreShown; }
    engine::Sprite* GetGameOverBackdrop() const { return mGameOverBackdrop.get(); }
    engine::Sprite* GetTombstone() const { return mTombstone.get(); }
    engine::Sprite* GetRing() const { return mRing.get(); }
    engine::Sprite* GetRingTip() const { return mRingTip.get(); }
    engine::Sprite* GetTouchMarker() const { return mTouchMarker.get(); }
    // The room's monsters as the objective check sees them. The AI director's agents
    // feed it (a roster that is not set means there is no director yet).
    struct RoomMonster
    {
        int type = -1;
        bool dead = false;
    };
    using MonsterRoster = std::function<void(std::vector<RoomMonster>&)>;
    void SetMonsterRoster(MonsterRoster roster) { mMonsterRoster = std::move(roster); }

protected:
    GameManager() = default;
    bool init();

private:
    template <typename T>
    static std::function<void(engine::Ref*)> bindHandler(T* target, void (T::*handler)(engine::Ref*))
    {
        return [target, handler](engine::Ref* node) { (target->*handler)(node); };
    }
    void registerSelectors();
    void createPresentationNodes(engine::Layer* layer);
    // The part of the per-frame step that follows the hero (GameManagerFloor.cpp).
    void updateHeroPresentation(float dt);
    // One frame of the game-over sequence (GameManagerRun.cpp).
    void updateGameOver(float dt);

    static GameManager* mSingleton;

    bool mPause = false;
    bool mIsTransitioning = false;
    int mGameMode = 0;
    bool mGameOver = false;
    bool mLoseTriggered = false;
    bool mScoreShown = false;
    int mStageCounter = 1;

    std::unique_ptr<Profile> mProfile = std::make_unique<Profile>();
    rapidjson::Document mObjectivesData;
    rapidjson::Document mStatsData;
    rapidjson::Document mCheckpointsData;
    rapidjson::Document mNightsData;

    engine::RefPtr<EventStream> mCombatEventStream;
    engine::RefPtr<EventStream> mUIEventStream;
    engine::RefPtr<EventStream> mTransitionEventStream;

    Player* mPlayer = nullptr;                 // not owned
    TileMapManager* mTileMapManager = nullptr; // not owned

    // The subsystem managers, created once in the constructor.
    engine::RefPtr<EquipmentManager> mEquipmentManager;
    engine::RefPtr<AudioManager> mAudioManager;
    engine::RefPtr<GameAPIManager> mGameAPIManager;
    engine::RefPtr<AdManager> mAdManager;
    engine::RefPtr<ShopManager> mShopManager;
    engine::RefPtr<AIDirector> mAIDirector;
    engine::RefPtr<LocalisationManager> mLocalisationManager;

    engine::Vec2 mCameraTarget;
    engine::Vec2 mCameraPrevious;
    engine::Vec2 mCameraOffset;
    float mShakeTime = 0;
    unsigned mShakeMagnitude = 0;
    bool mShakeUp = false;

    // Presentation nodes of the current floor (children of its layer).
    engine::RefPtr<engine::Sprite> mTombstone;
    engine::RefPtr<engine::Sprite> mGameOverBackdrop;
    engine::RefPtr<engine::Sprite> mGameOverTitle;
    engine::RefPtr<engine::Label> mTipsLabel;
    void showSaveNotice(bool shown);
    engine::RefPtr<engine::Node> mSaveNotice;
    float mDeathTimer = 0;
    engine::RefPtr<engine::Sprite> mRedOverlay;
    bool mRedOverlayOn = false;
    engine::RefPtr<engine::Sprite> mTouchMarker;
    engine::RefPtr<engine::Sprite> mRing;
    engine::RefPtr<engine::Sprite> mRingTip;

    int mSlashCombo = 0;
    int mCurrSlashCombo = 0;
    int mScore = 0;
    int mRetries = 0;
    bool mUsedAdRetry = false;
    int mDeathCount = 0;

    engine::Layer* mSecondChanceLayer = nullptr; // not owned
    LoseScreen* mLoseScreen = nullptr;           // the same screen's answers, if it has them
    engine::Layer* mInfinityRef = nullptr;       // not owned
    bool mFirstRun = true;

    std::deque<sBackQueue> mBackQueue; // back() is the top

    // The floor's pools and the 32 damage-number managers (made with the manager).
    std::unique_ptr<FloorPools> mPools;
    std::unique_ptr<RunWorldHooks> mWorldHooks;
    bool mObjectiveCleared = false;
    MonsterRoster mMonsterRoster;
    bool mLeavingAfterGameOver = false; // the game-over scene change was asked for
    bool mGameOverBegun = false;        // its first frame ran (the hero may already be locked by a portal)
};
