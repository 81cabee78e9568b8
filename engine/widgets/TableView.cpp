/*
 * Scrolls a list while keeping nodes only for the cells in view. reloadData() asks the source for
 * the count and sizes and records where each cell starts; layoutVisibleCells() then compares those
 * positions with the visible range, recycles cells outside it and requests the missing ones. Cells
 * move between mLive and mFree, and sources can reuse free ones through dequeueCell(). The table's
 * own touch listener, registered between onEnter() and onExit(), turns drags into offsets and
 * short touches into delegate calls.
 */
#include "engine/widgets/TableView.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Movement along the scroll axis up to this distance still counts as a tap.
constexpr float kTapSlop = 10.0f;
}

TableViewCell* TableViewCell::create()
{
    return createAutoreleased<TableViewCell>();
}

bool TableViewCell::init()
{
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize)
{
    return createAutoreleased<TableView>(source, viewSize);
}

TableView::~TableView() = default;

bool TableView::init(TableViewDataSource* source, const Size& viewSize)
{
    if (!Layout::init()) return false;
    mSource = source;
    setContentSize(viewSize);
    setClippingEnabled(true);
    mContainer = Node::create();
    addChild(mContainer);
    mListener = TouchListenerOneByOne::create();
    // A touch accepted by began() is not passed on to listeners behind the table.
    mListener->swallow = true;
    mListener->onTouchBegan = [this](Touch* t) { return began(t); };
    mListener->onTouchMoved = [this](Touch* t) { moved(t); };
    mListener->onTouchEnded = [this](Touch* t) { ended(t); };
    mListener->onTouchCancelled = [this](Touch*) { mTouching = false; };
    return true;
}

void TableView::setTouchPriority(int priority)
{
    mPriority = priority;
    auto& dispatcher = Director::get().getTouchDispatcher();
    // Off stage the listener is not registered, so the stored priority is simply used at the next
    // onEnter().
    if (dispatcher.hasListener(mListener.get())) dispatcher.setPriority(mListener.get(), priority);
}

void TableView::onEnter()
{
    Layout::onEnter();
    Director::get().getTouchDispatcher().addListener(mListener.get(), mPriority, this);
}

void TableView::onExit()
{
    Director::get().getTouchDispatcher().removeListener(mListener.get());
    // A touch in progress gets no further events once the listener is gone. Without this reset,
    // began() would refuse every later touch.
    mTouching = false;
    Layout::onExit();
}

float TableView::viewLength() const
{
    return mDirection == Direction::HORIZONTAL ? getContentSize().width : getContentSize().height;
}

float TableView::minOffset() const
{
    // The most negative offset allowed: a view of 300 over 1000 of content gives -700. Content
    // shorter than the view gives 0, so it cannot scroll.
    return std::min(0.f, viewLength() - mContentLength);
}

void TableView::reloadData()
{
    for (TableViewCell* cell : mLive)
    {
        // mLive holds plain pointers and removal drops the container's reference, so this one
        // keeps the cell alive until mFree owns it.
        RefPtr<TableViewCell> keep(cell);
        cell->removeFromParentAndCleanup(true);
        cell->reset();
        mFree.push_back(keep);
    }
    mLive.clear();
    mStarts.clear();
    mContentLength = 0;
    long count = mSource ? mSource->numberOfCellsInTableView(this) : 0;
    for (long i = 0; i < count; ++i)
    {
        // Each start is the sum of the sizes before it: sizes 100, 50, 80 give starts 0, 100, 150
        // and a length of 230.
        mStarts.push_back(mContentLength);
        Size s = mSource->tableCellSizeForIndex(this, i);
        mContentLength += mDirection == Direction::HORIZONTAL ? s.width : s.height;
    }
    // The scroll position survives a reload, unless the new content is too short for it.
    mOffset = std::clamp(mOffset, minOffset(), 0.f);
    layoutVisibleCells();
}

TableViewCell* TableView::dequeueCell()
{
    if (mFree.empty()) return nullptr;
    // Handed out autoreleased, like a freshly created cell.
    TableViewCell* cell = mFree.back().get();
    // Retained before the pop, because the free list may hold the only reference. The autorelease
    // then balances this retain.
    cell->retain();
    mFree.pop_back();
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(long idx) const
{
    for (TableViewCell* cell : mLive)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

void TableView::setContentOffset(float offset)
{
    mOffset = std::clamp(offset, minOffset(), 0.f);
    layoutVisibleCells();
}

void TableView::layoutVisibleCells()
{
    if (!mSource) return;
    // The visible range in content coordinates. With cells of 100, a view of 300 and offset -150
    // it is 150 to 450, which keeps cells 1 to 4 live.
    float from = -mOffset, to = -mOffset + viewLength();
    // Recycle cells that left the view.
    for (size_t i = 0; i < mLive.size();)
    {
        TableViewCell* cell = mLive[i];
        long idx = cell->getIdx();
        float start = idx >= 0 && idx < static_cast<long>(mStarts.size()) ? mStarts[idx] : -1e9f;
        float end = idx + 1 < static_cast<long>(mStarts.size()) ? mStarts[idx + 1] : mContentLength;
        if (idx < 0 || end <= from || start >= to)
        {
            RefPtr<TableViewCell> keep(cell);
            cell->removeFromParentAndCleanup(true);
            cell->reset();
            mFree.push_back(keep);
            // The next cell slides into slot i, so i advances only when nothing was erased.
            mLive.erase(mLive.begin() + static_cast<long>(i));
        }
        else
            ++i;
    }
    for (long idx = 0; idx < static_cast<long>(mStarts.size()); ++idx)
    {
        float start = mStarts[idx];
        float end = idx + 1 < static_cast<long>(mStarts.size()) ? mStarts[idx + 1] : mContentLength;
        // Cells that merely touch an edge of the range count as outside, the same test as for
        // recycling. Cells already live are not requested again.
        if (end <= from || start >= to || cellAtIndex(idx)) continue;
        TableViewCell* cell = mSource->tableCellAtIndex(this, idx);
        if (!cell) continue;
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2::ZERO);
        if (mDirection == Direction::HORIZONTAL)
            cell->setPosition(Vec2(start, 0));
        else
            cell->setPosition(Vec2(0, getContentSize().height - end));
        if (cell->getParent() != mContainer)
        {
            // A cell still attached elsewhere must leave that parent before it can be added here.
            cell->removeFromParentAndCleanup(false);
            mContainer->addChild(cell);
        }
        mLive.push_back(cell);
    }
    if (mDirection == Direction::HORIZONTAL)
        mContainer->setPosition(Vec2(mOffset, 0));
    else
        mContainer->setPosition(Vec2(0, -mOffset));
}

bool TableView::began(Touch* touch)
{
    // One touch at a time; a second finger is refused until the first ends.
    if (mTouching || !isVisible()) return false;
    // The listener is called by the dispatcher, not through the node tree, so hidden ancestors
    // must be checked here.
    for (const Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2::ZERO, getContentSize()).containsPoint(local)) return false;
    mTouching = true;
    mDragged = false;
    mTouchStartOffset = mOffset;
    return true;
}

void TableView::moved(Touch* touch)
{
    if (!mTouching) return;
    Vec2 d = touch->getLocation() - touch->getStartLocation();
    // Dragging up raises y but must lower the offset, hence the sign change.
    float along = mDirection == Direction::HORIZONTAL ? d.x : -d.y;
    // Stays set until the next touch, so dragging back to the start does not become a tap.
    if (std::fabs(along) > kTapSlop) mDragged = true;
    // Computed from the offset at touch start rather than added up per event, so clamping at an
    // end builds up no error.
    if (mDragged) setContentOffset(mTouchStartOffset + along);
}

void TableView::ended(Touch* touch)
{
    if (!mTouching) return;
    mTouching = false;
    if (mDragged || !mDelegate) return;
    // Cell positions are relative to the container, so converting into its space accounts for the
    // scroll offset.
    Vec2 local = mContainer->convertToNodeSpace(touch->getLocation());
    for (TableViewCell* cell : mLive)
    {
        long idx = cell->getIdx();
        Size s = mSource->tableCellSizeForIndex(this, idx);
        if (Rect(cell->getPosition(), s).containsPoint(local))
        {
            // The delegate may release the table while handling the tap.
            RefPtr<TableView> keep(this);
            mDelegate->tableCellTouched(this, cell);
            return;
        }
    }
}

} // namespace engine
