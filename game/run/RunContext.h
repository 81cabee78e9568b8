#pragma once

#include "game/entities/PlayContext.h"
#include "game/run/RunWorldHooks.h"
#include "game/run/SaveNotice.h"
#include "game/services/ServiceHost.h"

#include <string>

class GameManager;

// What the floors below the run see of it: the actors' PlayContext, the services'
// ServiceHost and the rooms' world hooks, installed from construction to destruction;
// the profile's hooks into the run (the notice of a pending save, the run's depth in
// each save, the reports of tutorial steps and achievements); and the platform's
// selectors from their registration on. Each answer comes from the part of the run
// that owns it, so the game manager itself keeps none of them.
class RunContext final : public PlayContext, public ServiceHost
{
public:
    static constexpr const char* kSelectorGroup = "HalloweenSelectors";

    explicit RunContext(GameManager& game);
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // None of them reads its parameters.
    void RegisterSelectors();

    // Both faces.
    Profile& GetProfile() override;
    const Profile& GetProfile() const override;
    EquipmentManager* GetEquipmentManager() const override;
    GameAPIManager* GetGameAPIManager() const override;
    EventStream* getUIEventStream() const override;

    // The actors' face.
    Player* GetPlayer() const override;
    TileMapManager* GetTileMapManager() const override;
    AIDirector* GetAIDirector() const override;
    EventStream* getCombatEventStream() const override;
    EventStream* getTransitionEventStream() const override;
    bool getPause() const override;
    float GetDiffultyLevel() const override;
    VFXSlash* GetSlash() override;
    VFXProjectile* GetProjectile(int type) override;
    Item* GetSweet() override;
    Item* GetItem() override;
    AnimatedItem* GetHealth() override;
    VFXSmoke* GetDeadSmoke() override;
    VFXNumber* GetNumber() override;
    VFXNumberMgr* GetNumberMgr(unsigned value) override;
    long long AddSweetCounter(long long n) override;
    bool TutorialFinish(unsigned bits) const override;
    void IncreaseSlashCombo() override;
    void AddScore(int points) override;
    void ProcessObjective() override;
    void ShakeCamera(float seconds, unsigned magnitude) override;
    void ForgetHero(const Player* hero) override;

    // The services' face.
    AudioManager* GetAudioManager() const override;
    std::string getText(const char* key) const override;
    void onAdOpened(engine::Ref* node = nullptr) override;
    bool getUsedAdRetry() const override;
    bool IsAwaitingContinue() const override;
    void GrantAdContinue() override;
    void ChangeHeroHealth(int delta) override;

private:
    GameManager& mGame;
    RunWorldHooks mWorldHooks;
    SaveNotice mSaveNotice;
};
