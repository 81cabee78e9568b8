#pragma once

class AIDirector;
class AnimatedItem;
class EquipmentManager;
class EventStream;
class GameAPIManager;
class Item;
class Player;
class Profile;
class TileMapManager;
class VFXNumber;
class VFXNumberMgr;
class VFXProjectile;
class VFXSlash;
class VFXSmoke;

// What the hero, the monsters, their AI and the pickups need of the run that hosts
// them: the hero and room of this floor, its pools, its counters and streams. The run
// lives a floor above and installs itself here while it exists, so the actors never
// include it; a test may install a stand-in.
class PlayContext
{
public:
    // The installed context, or null before the run exists.
    static PlayContext* Get() { return sCurrent; }
    static void Install(PlayContext* context) { sCurrent = context; }

    virtual Player* GetPlayer() const = 0;
    virtual TileMapManager* GetTileMapManager() const = 0;
    virtual AIDirector* GetAIDirector() const = 0;
    virtual EquipmentManager* GetEquipmentManager() const = 0;
    virtual GameAPIManager* GetGameAPIManager() const = 0;
    virtual EventStream* getCombatEventStream() const = 0;
    virtual EventStream* getUIEventStream() const = 0;
    virtual EventStream* getTransitionEventStream() const = 0;
    virtual bool getPause() const = 0;
    virtual float GetDiffultyLevel() const = 0;

    // The floor's pools: the first free member, or none.
    virtual VFXSlash* GetSlash() = 0;
    virtual VFXProjectile* GetProjectile(int type) = 0;
    virtual Item* GetSweet() = 0;
    virtual Item* GetItem() = 0;
    virtual AnimatedItem* GetHealth() = 0;
    virtual VFXSmoke* GetDeadSmoke() = 0;
    virtual VFXNumber* GetNumber() = 0;
    virtual VFXNumberMgr* GetNumberMgr(unsigned value) = 0;

    // The player's progress: the hero's stats, the currencies, the tutorial bits.
    virtual Profile& GetProfile() = 0;
    virtual long long AddSweetCounter(long long n) = 0;
    virtual bool TutorialFinish(unsigned bits) const = 0;

    // The run's counters and view.
    virtual void IncreaseSlashCombo() = 0;
    virtual void AddScore(int points) = 0;
    virtual void ProcessObjective() = 0;
    virtual void ShakeCamera(float seconds, unsigned magnitude) = 0;
    // A hero being destroyed is no longer the run's hero.
    virtual void ForgetHero(const Player* hero) = 0;

protected:
    ~PlayContext() = default;

private:
    static inline PlayContext* sCurrent = nullptr;
};
