/*
 * Works out which menu buttons can take the focus, moves it among them and draws a ring round the
 * focused one. The candidates are gathered anew from the running menus on each query, so a button
 * that was hidden, disabled or covered by a menu of lower priority value loses the focus at the
 * next call. move(), focusedPoint() and draw() all go through getFocused(), which makes that
 * check.
 */
#include "engine/scene/MenuFocus.h"

#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{
constexpr float kRingWidth = 5;
constexpr float kRingGap = 8; // between the button's box and the ring
const Color4F kRingColour{1.0f, 0.62f, 0.1f, 1.0f};
const Color4F kRingShadow{0.1f, 0.02f, 0.15f, 0.8f};

bool shownUpToRoot(const Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}
} // namespace

MenuFocus::MenuFocus() = default;
MenuFocus::~MenuFocus() = default;

Rect MenuFocus::worldRect(const MenuItem* item)
{
    const Size size = item->getContentSize();
    return item->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// The returned reference is to mButtons, which the next call clears and refills, and its pointers
// are not retained. Use the result at once rather than keeping it.
const std::vector<MenuItem*>& MenuFocus::buttons()
{
    mButtons.clear();
    const Director& director = Director::get();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    const Rect screen(origin.x, origin.y, visible.width, visible.height);
    // The lowest priority value that has supplied a button so far. It changes only when a usable
    // button is found, so a menu without one does not shut out the menus behind it.
    int top = INT_MAX;
    for (const Menu* menu : Menu::getRunningMenus())
    {
        if (!menu->isEnabled() || !menu->isRunning() || !shownUpToRoot(menu) ||
            menu->getTouchPriority() > top)
            continue;
        for (Node* child : menu->getChildren())
        {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (!item || !item->isEnabled() || !item->isVisible() || !worldRect(item).intersectsRect(screen))
                continue;
            // If a menu at -128 gave three buttons and one at -130 then offers its first, the
            // three are dropped and further menus at -128 are skipped. Menus of equal priority
            // share the list.
            if (menu->getTouchPriority() < top)
            {
                top = menu->getTouchPriority();
                mButtons.clear();
            }
            mButtons.push_back(item);
        }
    }
    // Reading order: rows from the top, each from the left.
    std::sort(mButtons.begin(), mButtons.end(),
              [](const MenuItem* a, const MenuItem* b)
              {
                  const Rect ra = worldRect(a), rb = worldRect(b);
                  const float rowA = ra.getMidY(), rowB = rb.getMidY();
                  if (std::fabs(rowA - rowB) > std::min(ra.size.height, rb.size.height) * 0.5f)
                      return rowA > rowB;
                  return ra.getMidX() < rb.getMidX();
              });
    return mButtons;
}

MenuItem* MenuFocus::getFocused()
{
    if (!mFocused) return nullptr;
    const auto& list = buttons();
    // The focus is released here rather than when the button changes, so menus and items need not
    // know about it.
    if (std::find(list.begin(), list.end(), mFocused.get()) == list.end()) mFocused = nullptr;
    return mFocused.get();
}

bool MenuFocus::hasButtons()
{
    return !buttons().empty();
}

void MenuFocus::clear()
{
    mFocused = nullptr;
}

bool MenuFocus::move(Move move)
{
    MenuItem* current = getFocused();
    const std::vector<MenuItem*>& list = buttons();
    if (list.empty()) return false;
    if (!current)
    {
        // With no focus yet, Previous enters at the end of the list and every other move at the
        // start.
        mFocused = move == Move::Previous ? list.back() : list.front();
        return true;
    }
    // getFocused() has just found current among the same candidates, so the search succeeds.
    const auto at = std::find(list.begin(), list.end(), current) - list.begin();
    const auto count = static_cast<long>(list.size());
    if (move == Move::Next || move == Move::Previous)
    {
        // Wraps at both ends. Previous adds count - 1 instead of subtracting 1, which keeps the
        // sum from going negative: from 0 of 4 it gives 3 % 4 = 3.
        mFocused = list[static_cast<size_t>((at + (move == Move::Next ? 1 : count - 1)) % count)];
        return true;
    }
    // The nearest button that way, straying from the line counting double.
    const Vec2 from(worldRect(current).getMidX(), worldRect(current).getMidY());
    const Vec2 way = move == Move::Up     ? Vec2(0, 1)
                     : move == Move::Down ? Vec2(0, -1)
                     : move == Move::Left ? Vec2(-1, 0)
                                          : Vec2(1, 0);
    MenuItem* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (MenuItem* item : list)
    {
        if (item == current) continue;
        const Rect r = worldRect(item);
        const Vec2 d = Vec2(r.getMidX(), r.getMidY()) - from;
        // The dot product is the distance in the wanted direction, and the cross product below is
        // the distance off that line. Moving right, a button at (100, 10) scores 100 + 20 = 120
        // and beats a closer one at (60, 40), which scores 60 + 80 = 140.
        const float along = d.x * way.x + d.y * way.y;
        // Leaves out buttons behind or level with the current one; the one point of slack absorbs
        // rounding.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        const float score = along + 2 * across;
        if (score < bestScore)
        {
            bestScore = score;
            best = item;
        }
    }
    // With nothing that way the focus stays put, and the result is still true because there are
    // buttons.
    if (best) mFocused = best;
    return true;
}

bool MenuFocus::focusedPoint(Vec2& worldPoint)
{
    const MenuItem* item = getFocused();
    if (!item) return false;
    const Rect r = worldRect(item);
    worldPoint = Vec2(r.getMidX(), r.getMidY());
    return true;
}

void MenuFocus::draw(Renderer& renderer)
{
    const MenuItem* item = getFocused();
    if (!item) return;
    if (!mRing) mRing = DrawNode::create();
    mRing->clear();
    const Rect r = worldRect(item);
    const Vec2 corners[4] = {{r.getMinX() - kRingGap, r.getMinY() - kRingGap},
                             {r.getMaxX() + kRingGap, r.getMinY() - kRingGap},
                             {r.getMaxX() + kRingGap, r.getMaxY() + kRingGap},
                             {r.getMinX() - kRingGap, r.getMaxY() + kRingGap}};
    // The wider shadow goes down on all four sides before any colour, so no side's shadow covers
    // its neighbour's coloured line at a corner.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i)
            mRing->drawSegment(corners[i], corners[(i + 1) % 4], pass == 0 ? kRingWidth + 3 : kRingWidth,
                               pass == 0 ? kRingShadow : kRingColour);
    // The corners are already in world points, so the ring is visited directly with the identity
    // transform and is never a child of the scene.
    mRing->visit(renderer, AffineTransform::IDENTITY);
}

} // namespace engine
