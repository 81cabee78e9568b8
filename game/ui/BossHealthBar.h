#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine
{
class DrawNode;
}
class Monster;

// The boss's health across the top of the screen while a boss lives on the floor, with
// a mark where each of its later stages begins. It finds the boss by itself (the
// floor's monsters), so any scene with play gets it from the interface maker.
class BossHealthBar : public engine::Layer, public OnScreenLayer
{
public:
    static constexpr float kWidthShare = 0.44f; // of the screen, clear of the HUD's corners
    static constexpr float kHeight = 30;
    static constexpr float kTopMargin = 46;    // from the top of the screen to the top of the bar
    static constexpr unsigned kLookEvery = 20; // frames between looks for a boss while there is none

    static BossHealthBar* create();
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    bool isOnScreen() const override { return mBoss != nullptr; }
    // "boss": {"hp", "maxHp", "stage" (1 to 3), "marks": the health shares marked}.
    void describeState(engine::ValueMap& ui) const override;

    const Monster* getBoss() const { return mBoss.get(); }
    // The health shares where its stages 2 and 3 begin; false for a monster that is no boss.
    static bool StageMarks(const Monster* monster, double& stage2, double& stage3);

private:
    Monster* findBoss() const;
    void redraw();

    engine::RefPtr<Monster> mBoss;
    engine::RefPtr<engine::DrawNode> mBar;
    double mStage2 = 0, mStage3 = 0;
    int mShownHP = -1, mShownMaxHP = -1;
    unsigned mFrames = 0;
};
