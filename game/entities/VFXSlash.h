#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <string>

// What a slash mark lands on: the monster it was played for takes the hit's damage
// when the mark has finished.
class SlashTarget
{
public:
    virtual void DealDmg() = 0;

protected:
    ~SlashTarget() = default;
};

// A pooled slash mark: flashes in over a hit monster while it widens and flattens,
// then settles the hit.
class VFXSlash : public engine::Sprite
{
public:
    static VFXSlash* createWithSpriteFrameName(const std::string& name);
    bool init(const std::string& frameName);

    // A monster is a node that is also a slash target.
    template <typename M> void PlaySlash(M* monster, float delay) { PlaySlashOn(monster, monster, delay); }
    void PlaySlashOn(engine::Node* monsterNode, SlashTarget* target, float delay);
    void ResetSlash();
    // Stepped by the game manager.
    void update(float dt) override;

    bool IsFree() const { return !isPlaying; }
    bool GetIsPlaying() const { return isPlaying; }
    float GetStartDelay() const { return startDelay; }
    float GetStretchRate() const { return stretchRate; }

protected:
    VFXSlash() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    bool isPlaying = false;
    float fadeLevel = 0;
    float fadeRate = 0;
    float stretchRate = 0;
    float stretch = 0;
    float startDelay = 0;
    // The monster stays alive until its mark lands, even if a room switch removes it.
    engine::RefPtr<engine::Node> targetNode;
    SlashTarget* targetMonster = nullptr;
};
