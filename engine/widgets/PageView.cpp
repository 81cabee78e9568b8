/*
 * Lays pages side by side in one container and shows a page by sliding that container to minus its
 * index times the view width. onTouch() moves the container with the finger and on release hands a
 * target page to scrollToPage(), which only marks the scroll as running. update() then does the
 * easing, so animated scrolls need the scheduling done in onEnter().
 */
#include "engine/widgets/PageView.h"

#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kScrollSpeed = 12.0f;  // fraction of the remaining distance per second (exponential)
constexpr float kFlickSpeed = 1200.0f; // points per second
} // namespace

PageView* PageView::create()
{
    return createAutoreleased<PageView>();
}

bool PageView::init()
{
    if (!Layout::init()) return false;
    mContainer = Node::create();
    addChild(mContainer);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter()
{
    Layout::onEnter();
    scheduleUpdate();
}

void PageView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    layoutPages();
}

void PageView::addPage(Layout* page)
{
    if (!page) return;
    mContainer->addChild(page);
    mPages.push_back(page);
    layoutPages();
}

void PageView::layoutPages()
{
    // setContentSize() can run before init() has made the container.
    if (!mContainer) return;
    for (size_t i = 0; i < mPages.size(); ++i)
    {
        mPages[i]->setAnchorPoint(Vec2::ZERO);
        mPages[i]->setPosition(Vec2(static_cast<float>(i) * getContentSize().width, 0));
    }
    // A drag or running scroll keeps its position, so adding a page does not make the view jump.
    if (!mDragging && !mScrolling) mContainer->setPositionX(targetX(mCurrent));
}

void PageView::scrollToPage(int index, bool immediately)
{
    if (mPages.empty()) return;
    // The empty check above must come first: with no pages the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    index = std::clamp(index, 0, static_cast<int>(mPages.size()) - 1);
    bool changed = index != mCurrent;
    mCurrent = index;
    if (immediately)
    {
        mContainer->setPositionX(targetX(mCurrent));
        mScrolling = false;
    }
    else
        mScrolling = true;
    if (changed && mCallback)
    {
        // The callback may release this view or replace mCallback, so both are held by local
        // copies while it runs.
        RefPtr<PageView> keep(this);
        auto callback = mCallback;
        callback(this, mCurrent);
    }
}

void PageView::onTouch(TouchEventType type, Touch* touch)
{
    Widget::onTouch(type, touch);
    if (!touch || mPages.empty()) return;
    Vec2 local = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    switch (type)
    {
    case TouchEventType::BEGAN:
    {
        // A touch taken over from a child has already moved when BEGAN arrives, so the drag is
        // measured from the touch's original start.
        Vec2 start = getParent() ? getParent()->convertToNodeSpace(touch->getStartLocation())
                                 : touch->getStartLocation();
        mDragging = true;
        mScrolling = false;
        mDragStartX = start.x;
        mContainerStartX = mContainer->getPositionX();
        mDragTime = 0;
        mContainer->setPositionX(mContainerStartX + (local.x - mDragStartX));
        break;
    }
    case TouchEventType::MOVED:
        if (!mDragging) break;
        {
            // The ends can be pulled a quarter page too far: three pages of width 400 allow -900
            // to 100.
            float minX = targetX(static_cast<int>(mPages.size()) - 1) - getContentSize().width * 0.25f;
            float maxX = getContentSize().width * 0.25f;
            mContainer->setPositionX(std::clamp(mContainerStartX + (local.x - mDragStartX), minX, maxX));
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
    {
        if (!mDragging) break;
        mDragging = false;
        // Speed is the average over the whole drag. At width 400, moving -90 passes the fifth (80)
        // and picks the next page; scrollToPage() clamps a target beyond either end.
        float moved = local.x - mDragStartX;
        float speed = mDragTime > 0 ? moved / mDragTime : 0;
        float width = getContentSize().width;
        int target = mCurrent;
        if (moved < -width / 5 || speed < -kFlickSpeed)
            target = mCurrent + 1;
        else if (moved > width / 5 || speed > kFlickSpeed)
            target = mCurrent - 1;
        scrollToPage(target);
        mScrolling = true;
        break;
    }
    }
}

void PageView::update(float dt)
{
    if (mDragging) mDragTime += dt;
    if (!mScrolling) return;
    float x = mContainer->getPositionX();
    float goal = targetX(mCurrent);
    // At 60 frames per second a step covers 12/60 = 0.2 of the remaining distance. The cap at 1
    // keeps a long frame from overshooting.
    float step = (goal - x) * std::min(1.0f, kScrollSpeed * dt);
    if (std::fabs(goal - x) < 1.0f)
    {
        mContainer->setPositionX(goal);
        mScrolling = false;
    }
    else
        mContainer->setPositionX(x + step);
}

} // namespace engine
