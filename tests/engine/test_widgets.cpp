/*
 * Runs widgets inside a live scene and checks how they react to simulated drags and taps. The
 * Director is a shared singleton, so the fixture resets it around each test and steps its main
 * loop by hand at a sixtieth of a second. Touches go straight into the Director's dispatcher, and
 * the results are read from recorded events or from the widget's own state. Covered are the choice
 * of the topmost widget, page turning by swipe, and a table view that reuses its cells.
 */
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/PageView.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/WidgetGroup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{

class WidgetTest : public ::testing::Test
{
protected:
    // Starts from a fresh Director with a new scene and runs one frame before the test body.
    void SetUp() override
    {
        Director::get().reset();
        scene = Scene::create();
        Director::get().runWithScene(scene);
        Director::get().mainLoop(1.0f / 60);
    }
    void TearDown() override
    {
        // The reset comes before the pool is emptied, so objects the Director lets go of into the
        // pool are released too.
        Director::get().reset();
        AutoreleasePool::get().clear();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Director::get().mainLoop(1.0f / 60);
    }
    // Sends a begin, evenly spaced moves and an end. From x 200 to 40 in 8 steps, the moves land
    // on 180, 160 and so on down to 40, so the last move and the end share a position. With steps
    // at 0 there would be no move at all.
    void drag(int id, Vec2 from, Vec2 to, int steps)
    {
        auto& d = Director::get().getTouchDispatcher();
        d.handleTouch(TouchPhase::Began, id, from);
        // The cast to float matters: integer division would give 0 for each step but the last,
        // turning the drag into one jump.
        for (int i = 1; i <= steps; ++i)
            d.handleTouch(TouchPhase::Moved, id, from + (to - from) * (float(i) / steps));
        d.handleTouch(TouchPhase::Ended, id, to);
    }
    Scene* scene = nullptr;
};

// Collects the events of one widget. The callback holds a pointer to this object, so a Recorder
// must stay in place for as long as the widget can receive touches.
struct Recorder
{
    std::vector<Widget::TouchEventType> events;
    Widget::TouchCallback callback()
    {
        return [this](Ref*, Widget::TouchEventType t) { events.push_back(t); };
    }
};

TEST_F(WidgetTest, TapsReachTheTopmostWidgetAndReportEventNumbers)
{
    WidgetGroup* group = WidgetGroup::create();
    scene->addChild(group);
    Layout* below = Layout::create(Size(200, 200));
    below->setTouchEnabled(true);
    Layout* above = Layout::create(Size(100, 100));
    above->setTouchEnabled(true);
    group->addChild(below);
    // The two layouts overlap in the lower 100 x 100 points, and the higher order of 1 puts this
    // one on top there.
    group->addChild(above, 1);
    Recorder b, a;
    below->addTouchEventListener(b.callback());
    above->addTouchEventListener(a.callback());
    frames(1);

    drag(0, {50, 50}, {52, 50}, 1);
    // Began, one move and ended arrive as 0, 1 and 2. Checking the raw numbers means that
    // reordering the enum fails here.
    ASSERT_EQ(a.events.size(), 3u);
    EXPECT_EQ(static_cast<int>(a.events[0]), 0);
    EXPECT_EQ(static_cast<int>(a.events[1]), 1);
    EXPECT_EQ(static_cast<int>(a.events[2]), 2);
    EXPECT_TRUE(b.events.empty());

    // The start at (150, 150) is outside the upper layout but inside the 200 x 200 one, so the
    // lower widget gets this touch.
    drag(0, {150, 150}, {500, 500}, 2); // released outside: cancelled
    ASSERT_FALSE(b.events.empty());
    EXPECT_EQ(b.events.back(), Widget::TouchEventType::CANCELED);

    above->setVisible(false);
    // Hidden widgets are passed over, so the same point now finds the one underneath.
    EXPECT_EQ(group->widgetAt({50, 50}), below);
}

TEST_F(WidgetTest, PageViewTurnsOnSwipeAndTakesTheTouchFromAnIcon)
{
    WidgetGroup* group = WidgetGroup::create();
    scene->addChild(group);
    PageView* pages = PageView::create();
    pages->setClippingEnabled(true);
    pages->setContentSize(Size(400, 400));
    group->addChild(pages);
    Recorder icon;
    for (int i = 0; i < 3; ++i)
    {
        Layout* page = Layout::create(Size(400, 400));
        if (i == 0)
        {
            Layout* cell = Layout::create(Size(100, 100));
            cell->setTouchEnabled(true);
            cell->addTouchEventListener(icon.callback());
            cell->setPosition(Vec2(150, 150));
            page->addChild(cell);
        }
        pages->addPage(page);
    }
    frames(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    drag(0, {200, 200}, {40, 200}, 8); // starts on the icon, swipes left by 160 > 400 / 5
    // The index changes as soon as the touch ends; the scrolling itself finishes during the frames
    // run below.
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    ASSERT_GE(icon.events.size(), 2u);
    EXPECT_EQ(icon.events.front(), Widget::TouchEventType::BEGAN);
    // The icon got the touch first, so when the page view takes over it has to hear a cancel
    // rather than an end, which would count as a tap.
    EXPECT_EQ(icon.events.back(), Widget::TouchEventType::CANCELED);
    frames(120);
    EXPECT_FALSE(pages->isScrolling());

    drag(0, {300, 200}, {260, 200}, 4); // 40 points is too short to turn
    frames(60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    // A swipe to the right by 280 points is well past the 80 needed and goes back one page.
    drag(0, {100, 200}, {380, 200}, 8);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    pages->scrollToPage(7, true);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2); // clamped to the last page
}

// Serves as both data source and delegate. A cell is created just when the table has none to hand
// back, so the created counter shows how well cells are reused.
class Source : public TableViewDataSource, public TableViewDelegate
{
public:
    long count = 20;
    int created = 0;
    std::vector<long> touched;
    Size tableCellSizeForIndex(TableView*, long) override { return Size(100, 50); }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long) override
    {
        TableViewCell* cell = table->dequeueCell();
        if (!cell)
        {
            cell = TableViewCell::create();
            ++created;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

TEST_F(WidgetTest, TableViewRecyclesCellsAndReportsTaps)
{
    Source source;
    TableView* table = TableView::create(&source, Size(350, 50));
    table->setDelegate(&source);
    table->setTouchPriority(-128);
    scene->addChild(table);
    table->reloadData();
    frames(1);
    // Cells are 100 wide, so the 350 points show cells 0 to 2 in full and half of cell 3. Twenty
    // cells give the content length of 2000.
    EXPECT_EQ(table->getLiveCellCount(), 4u); // 0..3 are (partly) visible in 350 points
    EXPECT_EQ(source.created, 4);
    EXPECT_FLOAT_EQ(table->getContentLength(), 2000);

    drag(0, {300, 25}, {0, 25}, 6); // scroll along by 300
    // The offset turns negative as the content moves left: -300 brings the range 300 to 650 into
    // view, which touches cells 3 to 6.
    EXPECT_FLOAT_EQ(table->getContentOffset(), -300);
    EXPECT_EQ(table->getLiveCellCount(), 4u); // 3..6
    // Cells 0 to 6 are seven different indexes, so a limit of six creations proves that at least
    // one cell was reused.
    EXPECT_LE(source.created, 6);             // left cells were reused
    ASSERT_NE(table->cellAtIndex(6), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    // The view position is converted with the offset: 30 + 300 = 330. The move by 2 points is
    // small enough to still count as a tap.
    drag(0, {30, 25}, {32, 25}, 1); // a tap at x 30 hits cell 3 (300..400)
    ASSERT_EQ(source.touched.size(), 1u);
    EXPECT_EQ(source.touched[0], 3);

    table->setContentOffset(-100000);
    // The lowest offset is the view length minus the content length, 350 - 2000 = -1650, where the
    // last cell meets the edge.
    EXPECT_FLOAT_EQ(table->getContentOffset(), 350 - 2000.f);
    source.count = 2;
    table->reloadData();
    // Two cells fill 200 of the 350 points, so nothing can scroll and the old offset of -1650 must
    // not survive the reload.
    EXPECT_FLOAT_EQ(table->getContentOffset(), 0);
    EXPECT_EQ(table->getLiveCellCount(), 2u);

    // A listener at -129 is served first and can swallow the tap.
    auto* dialog = TouchListenerOneByOne::create();
    dialog->swallow = true;
    dialog->onTouchBegan = [](Touch*) { return true; };
    Director::get().getTouchDispatcher().addListener(dialog, -129);
    drag(0, {30, 25}, {30, 25}, 1);
    // The count is still the one from the earlier tap, because the table at -128 comes after the
    // dialog.
    EXPECT_EQ(source.touched.size(), 1u);
    Director::get().getTouchDispatcher().removeListener(dialog);
}

} // namespace
