/*
 * Draws a health bar for the boss on the current floor and keeps itself hidden while there is
 * none. The per-frame update drives it all: it lets go of a boss that is gone, looks for a new one
 * at intervals, and redraws only when the health figures differ from those last drawn. StageMarks
 * serves twice, deciding which monsters count as bosses and where their stage marks lie.
 */
#include "game/ui/BossHealthBar.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/entities/Player.h"
#include "game/monsters/Boss1.h"
#include "game/monsters/Boss2.h"
#include "game/monsters/GhostBossScript.h"
#include "game/monsters/SkeletonBossScript.h"
#include "game/run/GameManager.h"
#include "game/scenes/BossScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"

#include <algorithm>

namespace
{
const engine::Color4F kFrame{0.08f, 0.04f, 0.10f, 0.85f};
const engine::Color4F kEmpty{0.25f, 0.10f, 0.18f, 0.9f};
const engine::Color4F kHealth{0.86f, 0.16f, 0.22f, 1};
const engine::Color4F kShine{1, 0.55f, 0.45f, 1};
const engine::Color4F kMark{1, 0.92f, 0.6f, 1};
constexpr float kBorder = 5;
constexpr float kMarkWidth = 4;

// A share exactly on a mark already belongs to the later stage. With marks at 0.7 and 0.4, 0.71 is
// stage 1, 0.7 is stage 2 and 0.4 is stage 3.
int stageOf(double share, double stage2, double stage3)
{
    return share > stage2 ? 1 : share > stage3 ? 2 : 3;
}
} // namespace

BossHealthBar* BossHealthBar::create()
{
    return engine::createAutoreleased<BossHealthBar>();
}

bool BossHealthBar::init()
{
    if (!Layer::init()) return false;
    mBar = engine::DrawNode::create();
    addChild(mBar.get());
    setVisible(false);
    // The layer starts hidden, and it is update that shows it, so updates have to run from the
    // start.
    scheduleUpdate();
    return true;
}

// The outputs are written only when the result is true. A null monster fails both casts and gives
// false.
bool BossHealthBar::StageMarks(const Monster* monster, double& stage2, double& stage3)
{
    if (dynamic_cast<const Boss1*>(monster))
    {
        stage2 = GhostBossScript::kStage2Above;
        stage3 = GhostBossScript::kStage3Above;
        return true;
    }
    if (dynamic_cast<const Boss2*>(monster))
    {
        stage2 = SkeletonBossScript::kStage2Above;
        stage3 = SkeletonBossScript::kStage3Above;
        return true;
    }
    return false;
}

Monster* BossHealthBar::findBoss() const
{
    // The monsters of the room are the AI director's; a boss stood on the floor by its
    // scene is a child of the floor beside the hero.
    double a = 0, b = 0;
    // The director's agents come first and the first living boss among them wins. The two marks
    // are thrown away here; StageMarks is called only for its answer.
    GameManager* game = GameManager::GetInstance();
    if (const AIDirector* director = game->GetAIDirector())
        for (const auto& agent : director->GetAgents())
            if (Monster* monster = agent ? agent->GetMonster() : nullptr;
                monster && monster->getHP() > 0 && StageMarks(monster, a, b))
                return monster;
    // Only the boss arena stands bosses of its own; they are taken in the floor's order.
    const Player* hero = game->GetPlayer();
    const auto* arena = hero ? dynamic_cast<const BossScene*>(hero->getParent()) : nullptr;
    if (!arena) return nullptr;
    Monster* found = nullptr;
    for (Monster* monster :
         {static_cast<Monster*>(arena->GetGhostBoss()), static_cast<Monster*>(arena->GetSkeletonBoss())})
    {
        if (!monster || monster->getParent() != arena || !monster->isVisible() || monster->getHP() <= 0)
            continue;
        // Picks the boss that comes first in child order: lower z-order, then earlier arrival.
        // With equal z-orders and arrivals 12 and 9, the one with 9 is taken.
        if (!found || monster->getLocalZOrder() < found->getLocalZOrder() ||
            (monster->getLocalZOrder() == found->getLocalZOrder() &&
             monster->getOrderOfArrival() < found->getOrderOfArrival()))
            found = monster;
    }
    return found;
}

void BossHealthBar::update(float)
{
    ++mFrames;
    // The held reference keeps the monster object in existence after it leaves the floor, so a
    // missing parent has to be tested as well as its health.
    if (mBoss && (mBoss->getHP() <= 0 || !mBoss->getParent() || !mBoss->isVisible())) mBoss = nullptr;
    // The counter is raised before this test, so the first update looks at once (1 % 20 is 1),
    // then frames 21, 41 and so on. A boss lost on frame 22 leaves the bar hidden until 41 at the
    // earliest.
    if (!mBoss && mFrames % kLookEvery == 1)
    {
        mBoss = findBoss();
        if (mBoss) StageMarks(mBoss.get(), mStage2, mStage3);
        // A boss just found has health above 0, so -1 is sure to differ and forces the first
        // redraw.
        mShownHP = mShownMaxHP = -1;
    }
    setVisible(mBoss != nullptr);
    if (mBoss && (mBoss->getHP() != mShownHP || mBoss->getMaxHP() != mShownMaxHP)) redraw();
}

void BossHealthBar::redraw()
{
    // Needs a boss. Storing the drawn figures first is what stops update from redrawing every
    // frame.
    mShownHP = mBoss->getHP();
    mShownMaxHP = mBoss->getMaxHP();
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const float width = visible.width * kWidthShare;
    const float left = origin.x + (visible.width - width) * 0.5f;
    const float top = origin.y + visible.height - kTopMargin;
    const float bottom = top - kHeight;
    // Clamped so that health above the maximum cannot run past the frame; a maximum of 0 draws an
    // empty bar.
    const float share =
        mShownMaxHP > 0
            ? std::clamp(static_cast<float>(mShownHP) / static_cast<float>(mShownMaxHP), 0.0f, 1.0f)
            : 0;

    mBar->clear();
    // Later rectangles cover earlier ones, so the order is frame, empty bar, health, shine, marks.
    mBar->drawSolidRect({left - kBorder, bottom - kBorder}, {left + width + kBorder, top + kBorder}, kFrame);
    mBar->drawSolidRect({left, bottom}, {left + width, top}, kEmpty);
    if (share > 0)
    {
        mBar->drawSolidRect({left, bottom}, {left + width * share, top}, kHealth);
        mBar->drawSolidRect({left, top - kHeight * 0.28f}, {left + width * share, top - kHeight * 0.12f},
                            kShine);
    }
    // The stages still to come stand out; one already reached is a thin notch.
    for (double mark : {mStage2, mStage3})
    {
        const float x = left + width * static_cast<float>(mark);
        const bool ahead = share > mark;
        // This is half the mark's width: a stage ahead gets a mark 8 wide that sticks out 11 above
        // and below, a reached one is 4 wide and stays within the bar.
        const float half = ahead ? kMarkWidth : kMarkWidth * 0.5f;
        const float over = ahead ? kBorder + 6 : 0;
        mBar->drawSolidRect({x - half, bottom - over}, {x + half, top + over}, kMark);
    }
}

void BossHealthBar::onExit()
{
    // Releases the monster, which this layer would otherwise keep alive after leaving the scene.
    // If the layer is entered again, update finds the boss anew.
    mBoss = nullptr;
    Layer::onExit();
}

void BossHealthBar::describeState(engine::ValueMap& ui) const
{
    // With no boss the "boss" key is left out altogether.
    if (!mBoss) return;
    const double share = mBoss->getMaxHP() > 0
                             ? static_cast<double>(mBoss->getHP()) / static_cast<double>(mBoss->getMaxHP())
                             : 0;
    ui["boss"] = engine::ValueMap{
        {"hp", mBoss->getHP()},
        {"maxHp", mBoss->getMaxHP()},
        {"stage", stageOf(share, mStage2, mStage3)},
        {"marks", engine::ValueVector{engine::Value(mStage2), engine::Value(mStage3)}},
    };
}
