#pragma once

#include "game/world/IsoHelper.h"

#include "engine/armature/Armature.h"

class GameObject;

// A portal on the room floor. When the hero's diamond touches it, the hero is walked
// into its centre with his input locked; once he stands still the target runs.
class Portal : public engine::Armature
{
public:
    using TargetCallback = void (*)(void* data);

    // The type argument is not used: colours are chosen with SwitchPortalColor.
    static Portal* create(int type);
    bool init(int type);

    // Where the portal stands, and its node position from that point and back.
    engine::Vec2 GetGamePos() const { return getPosition() + kGameOffset; }
    engine::Vec2 ConvertTouchToTargetPos(const engine::Vec2& p) const { return p - kGameOffset; }
    engine::Vec2 ConvertTargetToTouchPos(const engine::Vec2& p) const { return p + kGameOffset; }

    // Stands the portal at a game position and re-arms it.
    void PlacePortal(const engine::Vec2& gamePoint);
    void SetTarget(TargetCallback callback, void* data);
    void SetPlayer(GameObject* player) { mPlayer = player; }
    GameObject* GetPlayer() const { return mPlayer; }
    // 4 yellow, 5 green, anything else blue.
    void SwitchPortalColor(int type);
    const Helper::Diamond& GetCollisionData();

    bool GetIsUsed() const { return isUsed; }
    bool GetIsEntering() const { return isEntering; }

    // The entering logic; the engine runs it with the animation, and the room manager
    // runs it again for its visible portals.
    void UpdatePortal(float dt);
    void update(float dt) override;

private:
    Portal() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    static constexpr engine::Vec2 kGameOffset{145, 75};

    bool isUsed = false;
    bool isEntering = false;
    TargetCallback targetCallback = nullptr;
    void* targetData = nullptr;
    Helper::Diamond collisionOffsets{engine::Vec2(-85, -10), engine::Vec2(-10, -47.5f), engine::Vec2(65, -10),
                                     engine::Vec2(-10, 27.5f)};
    Helper::Diamond collisionPoints{};
    GameObject* mPlayer = nullptr; // not owned
};
