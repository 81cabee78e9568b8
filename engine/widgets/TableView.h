#pragma once

#include "engine/base/RefPtr.h"
#include "engine/widgets/Layout.h"

#include <cstddef>
#include <vector>

namespace engine
{

class TableView;
class Touch;
class TouchListenerOneByOne;

class TableViewCell : public Node
{
public:
    static TableViewCell* create();
    bool init() override;
    long getIdx() const { return mIdx; }
    void setIdx(long idx) { mIdx = idx; }
    // Called when the cell goes back to the free list.
    virtual void reset() { mIdx = -1; }

private:
    long mIdx = -1;
};

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

// A scrolling list of cells in a clipped view. Only cells that can be seen exist;
// the others wait in a free list for dequeueCell(). Dragging scrolls (clamped to
// the content); a touch that moves less than a few points is a tap on a cell.
class TableView : public Layout
{
public:
    enum class Direction
    {
        HORIZONTAL,
        VERTICAL
    };

    static TableView* create(TableViewDataSource* source, const Size& viewSize);
    bool init(TableViewDataSource* source, const Size& viewSize);
    ~TableView() override;

    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }
    void setDelegate(TableViewDelegate* delegate) { mDelegate = delegate; }
    void setDataSource(TableViewDataSource* source) { mSource = source; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return mPriority; }

    void reloadData();
    TableViewCell* dequeueCell();
    TableViewCell* cellAtIndex(long idx) const;
    // Offset of the content: 0 at the start, negative when scrolled along.
    float getContentOffset() const { return mOffset; }
    void setContentOffset(float offset);
    float getContentLength() const { return mContentLength; }
    size_t getLiveCellCount() const { return mLive.size(); }

    void onEnter() override;
    void onExit() override;

private:
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended(Touch* touch);
    void layoutVisibleCells();
    float viewLength() const;
    float minOffset() const;

    TableViewDataSource* mSource = nullptr;
    TableViewDelegate* mDelegate = nullptr;
    Direction mDirection = Direction::HORIZONTAL;
    int mPriority = 0;
    Node* mContainer = nullptr;
    std::vector<float> mStarts; // start of each cell along the scroll axis
    float mContentLength = 0;
    float mOffset = 0;
    std::vector<TableViewCell*> mLive;        // children of the container
    std::vector<RefPtr<TableViewCell>> mFree; // recycled
    RefPtr<TouchListenerOneByOne> mListener;
    bool mTouching = false;
    bool mDragged = false;
    float mTouchStartOffset = 0;
};

} // namespace engine
