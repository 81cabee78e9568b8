#pragma once

#include <string>

namespace engine
{
class Ref;
}

class AudioManager;
class EquipmentManager;
class EventStream;
class GameAPIManager;
class Profile;

// What the services (ads, shop, game services, equipment) need of the game they serve:
// the player's profile, a stream to publish on, their sibling services and the few
// answers only the run can give. The game manager, floors above, implements it and
// installs itself while it exists, so no service includes it; a test may install a
// stand-in.
class ServiceHost
{
public:
    // The installed host, or null before the game manager exists.
    static ServiceHost* Get() { return sCurrent; }
    static void Install(ServiceHost* host) { sCurrent = host; }

    virtual Profile& GetProfile() = 0;
    virtual const Profile& GetProfile() const = 0;
    virtual EventStream* getUIEventStream() const = 0;
    virtual AudioManager* GetAudioManager() const = 0;
    virtual EquipmentManager* GetEquipmentManager() const = 0;
    virtual GameAPIManager* GetGameAPIManager() const = 0;
    virtual std::string getText(const char* key) const = 0;

    // A video opens over the game (play pauses).
    virtual void onAdOpened(engine::Ref* node = nullptr) = 0;
    // The run's one rewarded continue: whether it was used, whether a dead hero waits
    // for one now, and granting it.
    virtual bool getUsedAdRetry() const = 0;
    virtual bool IsAwaitingContinue() const = 0;
    virtual void GrantAdContinue() = 0;
    // The hero's health moves with a worn item's (never below 1); nothing without a hero.
    virtual void ChangeHeroHealth(int delta) = 0;

protected:
    ~ServiceHost() = default;

private:
    static inline ServiceHost* sCurrent = nullptr;
};
