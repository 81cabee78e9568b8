#pragma once

#include "engine/widgets/Layout.h"

#include <functional>
#include <vector>

namespace engine
{

// Horizontal pages of its own size, swiped one at a time. A drag of more than a
// fifth of the width (or a quick flick) turns the page on release; otherwise the
// view springs back. Touches that start on a child widget and then drag sideways
// are taken over by the page view (the child gets CANCELED).
class PageView : public Layout
{
public:
    using PageCallback = std::function<void(Ref* sender, int pageIndex)>;

    static PageView* create();
    bool init() override;

    void addPage(Layout* page);
    const std::vector<Layout*>& getPages() const { return mPages; }
    size_t getPageCount() const { return mPages.size(); }
    int getCurrentPageIndex() const { return mCurrent; }
    // Animated unless `immediately`.
    void scrollToPage(int index, bool immediately = false);
    void addEventListener(PageCallback callback) { mCallback = std::move(callback); }
    bool isScrolling() const { return mScrolling || mDragging; }

    void onTouch(TouchEventType type, Touch* touch) override;
    bool interceptsDrag() const override { return true; }
    void update(float dt) override;
    void onEnter() override;
    void setContentSize(const Size& size) override;

private:
    void layoutPages();
    float targetX(int index) const { return -static_cast<float>(index) * getContentSize().width; }

    Node* mContainer = nullptr; // child holding the pages side by side
    std::vector<Layout*> mPages;
    int mCurrent = 0;
    bool mDragging = false;
    bool mScrolling = false;
    float mDragStartX = 0;
    float mContainerStartX = 0;
    float mDragTime = 0;
    PageCallback mCallback;
};

} // namespace engine
