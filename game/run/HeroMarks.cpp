/*
 * Builds the sprites that mark the hero and shows, hides or moves them according to his state.
 * CreateNodes has to run first; until then UpdateLowHealth returns early and Follow skips the
 * sprites it lacks. Hero data is read afresh on each call, and the only state kept besides the
 * sprites is whether the red overlay is on. Smoke and path drawing are static: the caller supplies
 * the pool or canvas, and SlashPathPainter does the strokes.
 */
#include "game/run/HeroMarks.h"

#include "game/core/SlashPathPainter.h"
#include "game/entities/Player.h"
#include "game/entities/VFXSmoke.h"
#include "game/run/FloorPools.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace
{
constexpr float kLineWidth = 10;
} // namespace

// Defined here because the header only forward-declares Sprite, while here the RefPtr members see
// the complete type.
HeroMarks::HeroMarks() = default;
HeroMarks::~HeroMarks() = default;

void HeroMarks::CreateNodes(engine::Layer* layer)
{
    using engine::Sprite;

    mRedOverlay = Sprite::createWithSpriteFrameName("red_overlay.png");
    mRedOverlay->setVisible(false);
    // Must agree with the hidden sprite: a flag left true from earlier nodes would keep
    // UpdateLowHealth from showing the new overlay.
    mRedOverlayOn = false;
    // The overlay is scaled to the screen height plus 15 percent: a 640-point picture on a
    // 1280-point screen gets 2 * 1.15 = 2.3. Equal heights take the plain 4 as well.
    const float height = mRedOverlay->getContentSize().height;
    const float visibleHeight = engine::Director::get().getVisibleSize().height;
    // A missing picture has no height to scale by; it keeps the plain scale.
    mRedOverlay->setScale(height > 0 && height != visibleHeight ? visibleHeight / height * 1.15f : 4.0f);
    // The pulse is started once and repeats every second; UpdateLowHealth only switches visibility
    // and leaves the action alone.
    mRedOverlay->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseOut::create(engine::FadeOut::create(0.5f), 0.4f),
        engine::EaseIn::create(engine::FadeIn::create(0.5f), 0.4f),
    })));
    layer->addChild(mRedOverlay, 2);

    mTouchMarker = Sprite::createWithSpriteFrameName("UI_touch.png");
    mTouchMarker->setVisible(false);
    layer->addChild(mTouchMarker, 2);

    mRing = Sprite::createWithSpriteFrameName("ring.png");
    mRing->setScale(1.75f);
    mRing->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10.0f)));
    layer->addChild(mRing, 2);

    mRingTip = Sprite::createWithSpriteFrameName("ring_tip.png");
    mRingTip->setScale(2);
    layer->addChild(mRingTip, 2);
}

bool HeroMarks::IsLowHealth(int hp, int maxHp)
{
    // With a maximum of 100, 24 HP is low and 25 is not; with a maximum of 12, 5 HP is low
    // although it is over 40 percent. The first test guards the division. Zero HP also counts as
    // low, so callers must check for life themselves.
    return (maxHp > 0 && static_cast<float>(hp) / static_cast<float>(maxHp) < 0.25f) || hp <= 5;
}

void HeroMarks::UpdateLowHealth(bool alive, int hp, int maxHp, const engine::Vec2& heroGamePos,
                                const engine::Vec2& cameraOffset)
{
    if (!mRedOverlay) return;
    if (alive && IsLowHealth(hp, maxHp))
    {
        if (!mRedOverlayOn)
        {
            mRedOverlayOn = true;
            mRedOverlay->setVisible(true);
        }
        // Under the layer position set by GameManager::UpdateCamera, the hero's position and the
        // camera offset cancel out, which leaves the overlay at the centre of the visible area
        // while the view glides.
        mRedOverlay->setPosition(heroGamePos - cameraOffset);
    }
    else if (mRedOverlayOn)
    {
        mRedOverlayOn = false;
        mRedOverlay->setVisible(false);
    }
}

void HeroMarks::DashSmoke(const Player& hero, FloorPools& pools)
{
    const int pop = hero.GetPopIndex();
    if (pop != 0 && pop % 15 == 0)
        if (VFXSmoke* smoke = pools.GetSmoke()) smoke->Play(hero.GetGamePos(), 0);
}

void HeroMarks::Follow(const Player& hero)
{
    const int hp = hero.GetCurrHP();
    const bool dead = hero.GetDeathFinished();
    if (mTouchMarker)
    {
        // The marker moves only during a walk; otherwise it is hidden where it last stood.
        const bool walking = hero.GetIsMoving() && !dead && hp != 0;
        if (walking) mTouchMarker->setPosition(hero.GetMoveTarget());
        mTouchMarker->setVisible(walking);
    }

    if (mRing)
    {
        if (hp != 0)
        {
            mRing->setPosition(hero.GetGamePos() + engine::Vec2(0, Player::kRingHeight));
            if (!mRing->isVisible()) mRing->setVisible(true);
        }
        else if (mRing->isVisible())
        {
            mRing->setVisible(false);
        }
    }

    // The tip shows on the frame after the path appears and follows its end.
    if (mRingTip)
    {
        // Both conditions matter: during a dash the path may still exist, but the tip belongs to
        // the drawing phase alone.
        const std::vector<engine::Vec2>* path = hero.GetAttackWayPoints();
        if (!hero.GetIsAttacking() && path)
        {
            if (!mRingTip->isVisible())
                mRingTip->setVisible(true);
            else
                mRingTip->setPosition(path->back());
        }
        else if (mRingTip->isVisible())
        {
            mRingTip->setVisible(false);
        }
    }
}

void HeroMarks::Draw(engine::DrawNode* canvas, const Player* hero)
{
    if (!canvas) return;
    // Clearing comes before the hero checks, so the last path also disappears when he is gone or
    // dead.
    canvas->clear(); // the canvas shows this frame's path only
    if (!hero || hero->GetDeathFinished()) return;
    engine::Director::get().setLineWidth(kLineWidth);
    const std::vector<engine::Vec2>* path = hero->GetAttackWayPoints();
    if (!path) return;
    const bool drawing = !hero->GetIsAttacking();
    // A path being drawn is shown whole; during a dash it starts at the pop index, so at index 12
    // the first twelve points are left out. A negative index becomes 0, since the cast to size_t
    // would turn it into a huge number.
    const size_t start = drawing ? 0 : static_cast<size_t>(std::max(0, hero->GetPopIndex()));
    SlashPathPainter::DrawPath(canvas, *path, start, hero->GetPathCapacity());
    // The limit is shown only while the path is still being drawn, never during the dash.
    if (drawing && hero->IsDrawingPath())
        SlashPathPainter::DrawLimit(canvas, *path, hero->GetPathCapacity(), hero->GetMinLineLength(),
                                    hero->GetSlashFinger());
}

void HeroMarks::DrawPath(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t start)
{
    SlashPathPainter::DrawPath(canvas, path, start, 0);
}
