#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <cstddef>
#include <vector>

namespace engine
{
class DrawNode;
class Layer;
class Sprite;
} // namespace engine

class FloorPools;
class Player;

// What follows the hero on screen every frame: the low-health overlay, the dash's
// smoke, the touch marker of a walk, the slash ring and the tip of a drawn path, and
// the path itself.
class HeroMarks
{
public:
    HeroMarks();
    ~HeroMarks();
    void CreateNodes(engine::Layer* layer);
    // Low health: alive and below a quarter of the maximum, or at most 5 HP.
    static bool IsLowHealth(int hp, int maxHp);
    void UpdateLowHealth(bool alive, int hp, int maxHp, const engine::Vec2& heroGamePos,
                         const engine::Vec2& cameraOffset);
    // Smoke every fifteenth point of a dash.
    static void DashSmoke(const Player& hero, FloorPools& pools);
    void Follow(const Player& hero);
    // This frame's drawn path on `canvas`, or nothing.
    static void Draw(engine::DrawNode* canvas, const Player* hero);
    // The bold dashes of the drawn path along `path`, from `start` on.
    static void DrawPath(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t start);

    bool IsRedOverlayOn() const { return mRedOverlayOn; }
    engine::Sprite* GetRedOverlay() const { return mRedOverlay.get(); }
    engine::Sprite* GetTouchMarker() const { return mTouchMarker.get(); }
    engine::Sprite* GetRing() const { return mRing.get(); }
    engine::Sprite* GetRingTip() const { return mRingTip.get(); }

private:
    engine::RefPtr<engine::Sprite> mRedOverlay;
    bool mRedOverlayOn = false;
    engine::RefPtr<engine::Sprite> mTouchMarker;
    engine::RefPtr<engine::Sprite> mRing;
    engine::RefPtr<engine::Sprite> mRingTip;
};
