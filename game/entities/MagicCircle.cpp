/*
 * Plays a timed summon: the circle fades and grows in, fades in the monster it holds, switches
 * that monster active, then shrinks away and frees itself. The owner calls Place and
 * SetMonsterToSpawn, then Update every frame, which walks stage from 0 to 4 and ends in Reset. The
 * animations are kept between summons and reused when nothing else holds them.
 */
#include "game/entities/MagicCircle.h"

#include "game/world/GameObject.h"

#include "engine/actions/ActionInterval.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"

namespace
{
// The active flag is the object's own; the circle is the one outsider that switches it.
struct ActiveFlag : GameObject
{
    // Named through the derived struct, the member passes the protected-access check, yet the
    // pointer is typed on GameObject and so fits any object without a cast.
    static void set(GameObject* object, bool active) { object->*(&ActiveFlag::isActive) = active; }
};
} // namespace

MagicCircle* MagicCircle::createWithSpriteFrameName(const std::string& name)
{
    return engine::createAutoreleased<MagicCircle>(name);
}

bool MagicCircle::init(const std::string& frameName)
{
    initWithSpriteFrameName(frameName);
    setOpacity(0);
    setRotation(0);
    setScale(0);
    return true;
}

void MagicCircle::Place(const engine::Vec2& point)
{
    inUse = true;
    setPosition(point);
}

void MagicCircle::SetMonsterToSpawn(GameObject* monster)
{
    spawnMonster = monster;
    if (!monster) return;
    monster->setOpacity(0);
    ActiveFlag::set(monster, false);
}

void MagicCircle::Reset()
{
    // Stopped first, or a running fade or scale could overwrite the values set below.
    stopAllActions();
    setOpacity(0);
    setScale(0);
    setRotation(0);
    inUse = false;
    spawnMonster = nullptr;
    timer = 0;
    stage = 0;
}

template <typename Make> engine::Action* MagicCircle::reuse(engine::RefPtr<engine::Action>& slot, Make make)
{
    // Only this circle holding it means it is not running anywhere.
    if (!slot || slot->getReferenceCount() > 1) slot = make();
    return slot.get();
}

void MagicCircle::Update(float dt)
{
    if (!inUse) return;
    switch (stage)
    {
    case 0:
        stage = 1;
        runAction(reuse(fadeIn, [] { return engine::FadeIn::create(1.0f); }));
        runAction(reuse(growIn, [] { return engine::ScaleTo::create(1.0f, 1.0f); }));
        break;
    case 1:
        // The timer runs on across stages, so the limits 1, 2 and 2.5 count from the summon's
        // start. With frames of 0.4 s it reads 0.4, 0.8, 1.2, and the third brings the monster in.
        timer += dt;
        if (timer > 1.0f)
        {
            stage = 2;
            if (GameObject* monster = spawnMonster.get())
            {
                monster->SetGamePos(getPosition());
                monster->runAction(reuse(monsterFadeIn, [] { return engine::FadeIn::create(1.0f); }));
            }
            else
                engine::log("No Monster?!");
        }
        break;
    case 2:
        timer += dt;
        if (timer > 2.0f)
        {
            if (GameObject* monster = spawnMonster.get())
                ActiveFlag::set(monster, true);
            else
                engine::log("No Monster?!");
            stage = 3;
        }
        break;
    case 3:
        runAction(reuse(fadeOut, [] { return engine::FadeOut::create(0.5f); }));
        runAction(reuse(shrinkAway, [] { return engine::ScaleTo::create(0.5f, 0.0f); }));
        stage = 4;
        break;
    case 4:
        timer += dt;
        if (timer > 2.5f) Reset();
        break;
    default:
        break;
    }
}
