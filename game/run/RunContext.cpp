/*
 * Joins the run to the code below it. The constructor installs this object as both faces and its
 * member as the world hooks, then hands the profile callbacks that reach back into the run; the
 * destructor takes the installed faces and selectors out again. Between the two, calls from actors
 * and services are forwarded to the game manager or to the part it hands out, such as the pools,
 * score, camera or death sequence. Little is kept here beyond the save notice, so answers follow
 * the manager's state at the moment of the call.
 */
#include "game/run/RunContext.h"

#include "game/entities/EntityEvents.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"

#include "engine/bridge/Bridge.h"

#include <algorithm>

RunContext::RunContext(GameManager& game) : mGame(game), mWorldHooks(game)
{
    // The same object goes in twice, once under each interface it derives from; the world hooks
    // are a separate member.
    PlayContext::Install(this);
    ServiceHost::Install(this);
    WorldHooks::Install(&mWorldHooks);

    Profile& profile = game.GetProfile();
    // The text is looked up when the notice goes up, not here. When it comes down an empty string
    // is passed, which SaveNotice::Show returns without reading.
    profile.SetSaveNotice([this](bool shown)
                          { mSaveNotice.Show(shown, shown ? mGame.getText("SAVE_FAILED") : ""); });
    // A save keeps the deepest stage the run has reached.
    profile.SetBeforeSave([&game](sSaveData&)
                          { game.GetProfile().RaiseDeepestStage(game.GetStage().Get()); });
    // Needs nothing from the run, so it captures nothing, unlike the hooks around it.
    profile.SetOnNaturalTalent([] { EntityEvents::CompleteNaturalTalentAchievement(); });
    // The game services report bits 1, 2, 4, 8 and 32 only.
    profile.SetOnTutorialStep(
        [&game](unsigned bit)
        {
            // Asked for at each step rather than captured once; with no services the step goes
            // unreported.
            if (GameAPIManager* services = game.GetGameAPIManager()) services->reportTutorialStep(bit);
        });
}

RunContext::~RunContext()
{
    // The installed pointers lead to this object and to mWorldHooks, so they are cleared here, in
    // the body, before the members are destroyed.
    PlayContext::Install(nullptr);
    ServiceHost::Install(nullptr);
    WorldHooks::Install(nullptr);
    // The handlers hold a reference to the game manager; the shared group name takes the whole set
    // out in one call.
    engine::Bridge::get().removeSelectorGroup(kSelectorGroup);
}

// Kept apart from the constructor: the faces answer from construction on, while the platform's
// calls reach the game from here on.
void RunContext::RegisterSelectors()
{
    engine::Bridge& bridge = engine::Bridge::get();
    // A local reference lets the handlers capture the manager itself and not this context.
    GameManager& game = mGame;
    bridge.addSelector(kSelectorGroup, "Retry", [&game](const engine::ValueMap&) { game.Retry(); });
    bridge.addSelector(kSelectorGroup, "GameOver", [&game](const engine::ValueMap&) { game.GameOver(); });
    bridge.addSelector(kSelectorGroup, "onAdOpened", [&game](const engine::ValueMap&) { game.onAdOpened(); });
    bridge.addSelector(kSelectorGroup, "onAdClosed", [&game](const engine::ValueMap&) { game.onAdClosed(); });
    bridge.addSelector(kSelectorGroup, "onMemoryWarningReceived",
                       [&game](const engine::ValueMap&) { game.onMemoryWarningReceived(); });
    bridge.addSelector(kSelectorGroup, "onBackPressed",
                       [&game](const engine::ValueMap&) { game.onBackPressed(); });
}

Profile& RunContext::GetProfile()
{
    return mGame.GetProfile();
}

const Profile& RunContext::GetProfile() const
{
    return mGame.GetProfile();
}

EquipmentManager* RunContext::GetEquipmentManager() const
{
    return mGame.GetEquipmentManager();
}

GameAPIManager* RunContext::GetGameAPIManager() const
{
    return mGame.GetGameAPIManager();
}

EventStream* RunContext::getUIEventStream() const
{
    return mGame.getUIEventStream();
}

// ---------------------------------------------------------------- the actors' face

Player* RunContext::GetPlayer() const
{
    return mGame.GetPlayer();
}

TileMapManager* RunContext::GetTileMapManager() const
{
    return mGame.GetTileMapManager();
}

AIDirector* RunContext::GetAIDirector() const
{
    return mGame.GetAIDirector();
}

EventStream* RunContext::getCombatEventStream() const
{
    return mGame.getCombatEventStream();
}

EventStream* RunContext::getTransitionEventStream() const
{
    return mGame.getTransitionEventStream();
}

bool RunContext::getPause() const
{
    return mGame.getPause();
}

float RunContext::GetDiffultyLevel() const
{
    return mGame.GetDiffultyLevel();
}

// The effects and items below come from the manager's pools. Whatever a pool returns is passed on
// unchecked, so a caller has to deal with a null if the pool can give one.
VFXSlash* RunContext::GetSlash()
{
    return mGame.GetPools().GetSlash();
}

VFXProjectile* RunContext::GetProjectile(int type)
{
    return mGame.GetPools().GetProjectile(type);
}

Item* RunContext::GetSweet()
{
    return mGame.GetPools().GetSweet();
}

Item* RunContext::GetItem()
{
    return mGame.GetPools().GetItem();
}

AnimatedItem* RunContext::GetHealth()
{
    return mGame.GetPools().GetHealth();
}

VFXSmoke* RunContext::GetDeadSmoke()
{
    return mGame.GetPools().GetDeadSmoke();
}

VFXNumber* RunContext::GetNumber()
{
    return mGame.GetPools().GetNumber();
}

VFXNumberMgr* RunContext::GetNumberMgr(unsigned value)
{
    return mGame.GetPools().GetNumberMgr(value);
}

// The result is whatever the profile's AddSweets returns, passed on as it is.
long long RunContext::AddSweetCounter(long long n)
{
    return mGame.GetProfile().AddSweets(n);
}

bool RunContext::TutorialFinish(unsigned bits) const
{
    return mGame.GetProfile().TutorialFinish(bits);
}

void RunContext::IncreaseSlashCombo()
{
    mGame.GetRunScore().IncreaseCombo();
}

void RunContext::AddScore(int points)
{
    mGame.GetRunScore().Add(points);
}

void RunContext::ProcessObjective()
{
    // Hero and rooms are fetched at each call, so a hero replaced since the last one is picked up;
    // either may be passed on as null.
    mGame.GetObjective().Process(mGame.GetPlayer(), mGame.GetTileMapManager());
}

void RunContext::ShakeCamera(float seconds, unsigned magnitude)
{
    mGame.GetCamera().Shake(seconds, magnitude);
}

void RunContext::ForgetHero(const Player* hero)
{
    mGame.ForgetHero(hero);
}

// ---------------------------------------------------------------- the services' face

AudioManager* RunContext::GetAudioManager() const
{
    return mGame.GetAudioManager();
}

std::string RunContext::getText(const char* key) const
{
    return mGame.getText(key);
}

void RunContext::onAdOpened(engine::Ref* node)
{
    mGame.onAdOpened(node);
}

bool RunContext::getUsedAdRetry() const
{
    return mGame.getUsedAdRetry();
}

bool RunContext::IsAwaitingContinue() const
{
    // Asks the death sequence, the same object that GrantAdContinue changes.
    return mGame.GetDeath().IsAwaitingContinue();
}

void RunContext::GrantAdContinue()
{
    DeathSequence& death = mGame.GetDeath();
    // Marked before the retry is added, so anything AddRetry sets off already finds the ad
    // continue used.
    death.mUsedAdRetry = true;
    death.AddRetry(1);
}

void RunContext::ChangeHeroHealth(int delta)
{
    // The floor of 1 keeps a penalty from killing the hero: health 3 with delta -5 gives max(-2,
    // 1) = 1. There is no upper limit here, and without a hero the change is dropped.
    if (Player* hero = mGame.GetPlayer()) hero->SetCurrHp(std::max(hero->GetCurrHP() + delta, 1));
}
