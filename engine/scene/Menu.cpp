/*
 * Lays out menu items and turns touches into selecting and activating them. One listener, built in
 * initWithArray(), is handed to the touch dispatcher in onEnter() and taken back in onExit(). A
 * touch claimed by onTouchBegan() is tracked by its id until it ends or is cancelled, and the
 * selection follows it; other touches are ignored meanwhile. The list of running menus is kept in
 * step with the same enter and exit calls.
 */
#include "engine/scene/Menu.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<Menu*>& runningMenus()
{
    // Never destroyed: a menu may still go after static objects at exit.
    static auto* menus = new std::vector<Menu*>();
    return *menus;
}

void unlist(Menu* menu)
{
    auto& menus = runningMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
}
} // namespace

Menu* Menu::create()
{
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items)
{
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItem(MenuItem* item)
{
    return createWithArray({item});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    Node::init();
    Director& director = Director::get();
    const Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(visible);
    setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    setCascadeOpacityEnabled(true);

    // Later items get a higher z, so getItemAt(), which walks the children backwards, meets them
    // first. A null entry is skipped and uses up no z.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    mListener = TouchListenerOneByOne::create();
    mListener->swallow = true;
    // The callbacks capture a bare pointer to the menu. The menu holds the listener, so a counted
    // reference back would form a cycle and neither would be freed.
    mListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    mListener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    mListener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    mListener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    return true;
}

Menu::~Menu()
{
    if (mListedRunning) unlist(this);
    // The listener calls back into this menu; make sure no one can reach it.
    if (mListener)
    {
        mListener->onTouchBegan = nullptr;
        mListener->onTouchMoved = nullptr;
        mListener->onTouchEnded = nullptr;
        mListener->onTouchCancelled = nullptr;
        // Covers a menu destroyed while still registered; after onExit() the flag is already
        // false.
        if (mRegistered) Director::get().getTouchDispatcher().removeListener(mListener.get());
    }
}

const std::vector<Menu*>& Menu::getRunningMenus()
{
    return runningMenus();
}

void Menu::onEnter()
{
    Node::onEnter();
    if (!mListedRunning)
    {
        runningMenus().push_back(this);
        mListedRunning = true;
    }
    if (!mRegistered)
    {
        Director::get().getTouchDispatcher().addListener(mListener.get(), mPriority, this);
        mRegistered = true;
    }
}

void Menu::onExit()
{
    if (mRegistered)
    {
        Director::get().getTouchDispatcher().removeListener(mListener.get());
        mRegistered = false;
    }
    // Once the listener is removed, no end or cancel arrives for a touch in progress. Without this
    // the item would stay selected and the stale id would make onTouchBegan() refuse every touch
    // after the menu enters again.
    resetTracking();
    if (mListedRunning)
    {
        unlist(this);
        mListedRunning = false;
    }
    Node::onExit();
}

void Menu::setEnabled(bool enabled)
{
    mEnabled = enabled;
    // Drops a press in progress: the end of that touch no longer matches the tracked id, so it
    // activates nothing.
    if (!enabled) resetTracking();
}

void Menu::setTouchPriority(int priority)
{
    if (priority == mPriority) return;
    mPriority = priority;
    // A menu that is not registered only stores the value; onEnter() passes it on.
    if (mRegistered) Director::get().getTouchDispatcher().setPriority(mListener.get(), priority);
}

void Menu::alignItemsVertically(float padding)
{
    const auto& children = getChildren();
    // Starts one padding short because the loop adds one per item, while only the gaps between
    // items count. Heights 40 and 60 with padding 5 give -5 + 45 + 65 = 105.
    float height = -padding;
    for (Node* child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    // In that example y starts at 52.5 and the centres land at 32.5 and -22.5. Placing centres
    // relies on the middle anchor that MenuItem sets.
    float y = height * 0.5f;
    for (Node* child : children)
    {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding)
{
    const auto& children = getChildren();
    float width = -padding;
    for (Node* child : children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 100 and 50 with padding 10 make 160, so x starts at -80 and the centres land at -30
    // and 55.
    float x = -width * 0.5f;
    for (Node* child : children)
    {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * 0.5f, 0);
        x += w + padding;
    }
}

MenuItem* Menu::getItemAt(const Vec2& worldPoint) const
{
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getTouchRect().containsPoint(item->convertToNodeSpace(worldPoint))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch)
{
    // A tracked id of 0 or more means a finger already holds this menu, so a second one is turned
    // away.
    if (!mEnabled || !mVisible || mTrackedTouch >= 0) return false;
    // mVisible tells only about the menu itself; a hidden ancestor must stop touches too.
    for (const Node* node = mParent; node; node = node->getParent())
        if (!node->isVisible()) return false;
    MenuItem* item = getItemAt(touch->getLocation());
    if (!item) return false;
    mTrackedTouch = touch->getId();
    mSelectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch)
{
    if (touch->getId() != mTrackedTouch) return;
    MenuItem* item = getItemAt(touch->getLocation());
    // Also true when moving over empty space, where both are null. The touch stays tracked there,
    // so sliding back onto an item selects it again.
    if (item == mSelectedItem.get()) return;
    if (mSelectedItem) mSelectedItem->unselected();
    mSelectedItem = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch)
{
    if (touch->getId() != mTrackedTouch) return;
    // Tracking is cleared before activate(), because the callback may disable or remove this menu
    // and so run resetTracking(), which must find nothing left to unselect.
    mTrackedTouch = -1;
    RefPtr<MenuItem> item = std::move(mSelectedItem);
    mSelectedItem = nullptr;
    if (!item) return;
    // Activation may remove the menu from the tree or replace the scene.
    RefPtr<Menu> keepAlive(this);
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch* touch)
{
    if (touch->getId() != mTrackedTouch) return;
    resetTracking();
}

void Menu::resetTracking()
{
    mTrackedTouch = -1;
    if (mSelectedItem) mSelectedItem->unselected();
    mSelectedItem = nullptr;
}

} // namespace engine
