#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <string>

class GameObject;

// A summoning circle of the endless mode: it grows in, the monster it was given fades
// in on it and is released, then the circle shrinks away and is free again.
// Whoever builds the monster (the endless mode, through the monster spawner) hands it
// over with SetMonsterToSpawn; the circle only brings it in.
class MagicCircle : public engine::Sprite
{
public:
    static MagicCircle* createWithSpriteFrameName(const std::string& name);
    bool init(const std::string& frameName);

    void Place(const engine::Vec2& point);
    // The monster stays invisible and frozen until the circle releases it.
    void SetMonsterToSpawn(GameObject* monster);
    void Reset();
    // Called by the owner every frame.
    void Update(float dt);

    bool GetInUse() const { return inUse; }
    bool IsFree() const { return !inUse; }
    int GetStage() const { return stage; }
    float GetTimer() const { return timer; }
    GameObject* GetMonsterToSpawn() const { return spawnMonster.get(); }

protected:
    MagicCircle() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    // The circle's five animations are built once and restarted each summon; one still
    // running (its old target has not finished it) is replaced by a fresh copy.
    template <typename Make> engine::Action* reuse(engine::RefPtr<engine::Action>& slot, Make make);

    bool inUse = false;
    engine::RefPtr<engine::Action> growIn, fadeIn, monsterFadeIn, fadeOut, shrinkAway;
    engine::RefPtr<GameObject> spawnMonster;
    float timer = 0;
    int stage = 0;
};
