/*
 * Runs a portal through three states: armed, entering and used. While armed with a visible portal,
 * a player and a target, it watches for the player's diamond to overlap its own, then sends him to
 * the centre. Once he stands still it marks itself used and calls the target; PlacePortal arms it
 * again.
 */
#include "game/world/Portal.h"
#include "game/world/IsoHelper.h"

#include "game/world/GameObject.h"
#include "game/world/WorldHooks.h"

#include "engine/armature/Bone.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

using engine::Vec2;

Portal* Portal::create(int type)
{
    return engine::createAutoreleased<Portal>(type);
}

bool Portal::init(int)
{
    if (!engine::Armature::init("portal")) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    getAnimation()->playWithIndex(0);
    return true;
}

void Portal::PlacePortal(const Vec2& gamePoint)
{
    // The node sits kGameOffset away from the floor point: game point (500, 300) puts it at (355,
    // 225), and GetGamePos adds the offset back.
    setPosition(gamePoint - kGameOffset);
    isUsed = false;
    isEntering = false;
}

void Portal::SetTarget(TargetCallback callback, void* data)
{
    targetCallback = callback;
    targetData = data;
}

void Portal::SwitchPortalColor(int type)
{
    const char* frame = type == 4 ? "portal_yellow" : type == 5 ? "portal_green" : "portal_blue";
    for (const char* boneName : {"portal", "portal_glow"})
        if (engine::Bone* bone = getBone(boneName)) bone->changeDisplayWithName(frame);
}

const Helper::Diamond& Portal::GetCollisionData()
{
    // Recomputed on each call from the current position; the returned reference is to a member
    // that the next call overwrites.
    const Vec2 base = GetGamePos();
    for (size_t i = 0; i < collisionPoints.size(); ++i)
        collisionPoints[i] = base + collisionOffsets[i];
    return collisionPoints;
}

void Portal::update(float dt)
{
    engine::Armature::update(dt);
    UpdatePortal(dt);
}

void Portal::UpdatePortal(float)
{
    if (!isVisible() || isUsed || !mPlayer) return;
    if (isEntering)
    {
        if (mPlayer->GetIsMoving()) return;
        engine::RefPtr<Portal> keepAlive(this); // the target may clear the room's portals
        WorldHooks::HeroArrivedInPortal(mPlayer);
        // Set before the callback, so a target that runs this portal's update again cannot fire
        // twice, and one that calls PlacePortal leaves it armed.
        isUsed = true;
        engine::Director::get().getScheduler().setTimeScale(1.0f);
        if (targetCallback) targetCallback(targetData);
        return;
    }
    if (!targetCallback) return;
    if (!Helper::IsoCollisionChecker(mPlayer->GetCollisionData(), GetCollisionData())) return;
    // A dashing hero stops, is locked and walks into the portal's centre.
    WorldHooks::HeroEntersPortal(mPlayer);
    mPlayer->MoveTo(getPosition() + Vec2(150, 70), true);
    isEntering = true;
    WorldHooks::PublishTransition("onPortalEntered");
}
