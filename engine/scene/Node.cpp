/*
 * Keeps a tree of retained children and carries transforms, tint, running state and drawing down
 * through it. Adding a child links it, gives it the parent's displayed opacity and colour, and
 * enters it if the parent is running; detaching undoes this and leaves the parent's release to the
 * autorelease pool. Sorting is lazy: changes mark the list dirty, and the enter, exit and draw
 * walks sort it before they take a snapshot on a shared stack. Timers and actions live in the
 * director's scheduler and action manager, which are told to hold them while the node isn't
 * running.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Shared by all nodes and raised on each insertion or change of z, so the newest arrival has the
// highest number.
unsigned gNextArrival = 0;

// Copies of child lists being walked, stacked so nested walks share one buffer and
// a steady frame allocates nothing.
std::vector<Node*>& walkStack()
{
    static std::vector<Node*> stack = []
    {
        std::vector<Node*> v;
        // Nested walks reallocate only when their snapshots together pass this many entries.
        v.reserve(4096);
        return v;
    }();
    return stack;
}

// The children as they were when the walk began. Callbacks may add, remove or
// re-order children meanwhile: the walk skips nodes that left (`stillChildOf`), and
// those stay alive because detaching hands the parent's reference to the
// autorelease pool.
class ChildSnapshot
{
public:
    // The stack height before the copy becomes the base. If outer walks hold 5 entries and this
    // node has 3 children, this walk owns slots 5 to 7 and the destructor shrinks the stack back
    // to 5. Snapshots must therefore end in the reverse order of their creation, which holds as
    // long as they are local variables.
    explicit ChildSnapshot(const std::vector<Node*>& children)
        : mStack(walkStack()), mBase(mStack.size()), mCount(children.size())
    {
        mStack.insert(mStack.end(), children.begin(), children.end());
    }
    ~ChildSnapshot() { mStack.resize(mBase); }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    size_t size() const { return mCount; }
    // Goes through the base index each time, because a nested walk may grow the vector and move
    // its storage, which would leave a saved pointer dangling.
    Node* operator[](size_t i) const { return mStack[mBase + i]; }

private:
    std::vector<Node*>& mStack; // one look-up per walk, not per child
    size_t mBase;
    size_t mCount;
};

Scheduler& scheduler()
{
    return Director::get().getScheduler();
}

ActionManager& actionManager()
{
    return Director::get().getActionManager();
}

// Treats 255 as 1 and rounds down: 255 leaves the other factor unchanged, while 128 and 128 give
// 16384 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u);
}
} // namespace

// The autorelease pool owns the result, so a caller must retain it or add it to a parent to keep
// it. A failed init deletes the node and returns null.
Node* Node::create()
{
    Node* node = new Node();
    if (node->init())
    {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() = default;

bool Node::init()
{
    return true;
}

Node::~Node()
{
    for (Node* child : mChildren)
    {
        // A child that someone else retains outlives this node, so its link is cleared before the
        // release.
        child->mParent = nullptr;
        child->release();
    }
    mChildren.clear();
    // A node dropped without a cleanup must leave no timer, paused-target record or
    // touch listener pointing at it. (The action manager retains its targets, so no
    // action can outlive the node.)
    Director& director = Director::get();
    director.getScheduler().unscheduleAllForTarget(this);
    director.getScheduler().resumeTarget(this);
    director.getTouchDispatcher().removeListenersForOwner(this);
}

// --- hierarchy ---

void Node::addChild(Node* child)
{
    // Null is passed down unread, so that the overload taking a tag logs it.
    if (!child) return addChild(child, 0);
    addChild(child, child->mLocalZOrder);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!child) return addChild(child, localZOrder, INVALID_TAG);
    addChild(child, localZOrder, child->mTag);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    // A child that already has a parent will be refused below, so its name is left alone.
    if (child && !child->mParent) child->setName(name);
    addChild(child, localZOrder, child ? child->mTag : INVALID_TAG);
}

// The other overloads end up here. The child is linked and tinted before it enters, so its onEnter
// already sees its parent, tag and displayed colour.
void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child || child == this)
    {
        log("node: addChild ignored (%s child)", child ? "self as" : "null");
        return;
    }
    if (child->mParent)
    {
        log("node: addChild ignored: the child already has a parent");
        return;
    }
    child->retain();
    child->mTag = tag;
    insertChild(child, localZOrder);
    // 255 and white are the neutral factors: under a parent that doesn't cascade, the child shows
    // its own values.
    child->updateDisplayedOpacity(mCascadeOpacity ? mDisplayedOpacity : 255);
    child->updateDisplayedColor(mCascadeColor ? mDisplayedColor : Color3B::WHITE);
    if (mRunning && !child->mRunning)
    {
        child->onEnter();
        // If the parent's transition is still going on, the child gets this call later, from the
        // parent's onEnterTransitionDidFinish.
        if (mTransitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    child->mLocalZOrder = z;
    child->mOrderOfArrival = ++gNextArrival;
    // The newcomer has the latest arrival number, so appending keeps a sorted list sorted unless
    // the last child has a greater z. After children at z 0 and 5, adding another at 5 needs no
    // sort, while adding one at 3 does.
    if (!mChildren.empty() && mChildren.back()->mLocalZOrder > z) mChildrenDirty = true;
    mChildren.push_back(child);
    child->mParent = this;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->mParent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    // Not listed: already being detached (a callback below removed it again).
    if (it == mChildren.end()) return;
    // Out of the list first so a re-entrant removal is a no-op; the parent link stays
    // until the exit callbacks have run, as they may look at it.
    mChildren.erase(it);
    if (child->mRunning)
    {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Runs after the exit callbacks, so that actions and timers they start are dropped as well.
    if (cleanup) child->cleanup();
    if (child->mParent == this) child->mParent = nullptr;
    // With no parent to multiply by, the child goes back to its own opacity and colour.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    // The parent's reference goes to the pool: whoever is in the middle of a call on
    // the child (its own update, callback or touch handler) keeps a live object.
    child->autorelease();
}

// Removes one child at most, even when several share the tag.
void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Goes through the parent's virtual removeChild, so a parent class that overrides it takes part. A
// node without a parent is left as it is.
void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (mParent) mParent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    if (mChildren.empty()) return;
    // detachChild erases from mChildren, so the loop needs a copy. Children that an exit callback
    // adds meanwhile are not in the copy and stay attached.
    ChildSnapshot children(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->mParent == this) detachChild(children[i], cleanup);
}

// Looks at direct children only, in the list's present order, which may not be sorted yet; this
// matters when tags repeat.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : mChildren)
        if (child->mTag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : mChildren)
        if (child->mName == name) return child;
    return nullptr;
}

// The reference is to the live list, so a caller that adds or removes children while iterating
// over it invalidates its iterators.
const std::vector<Node*>& Node::getChildren() const
{
    sortAllChildren();
    return mChildren;
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->mParent != this) return;
    child->setLocalZOrder(localZOrder);
}

// Can be const, and so be called from getters, because the list and its dirty flag are mutable.
void Node::sortAllChildren() const
{
    if (!mChildrenDirty) return;
    // (z, arrival) is a total order, so any sort gives the same result: equal z stay
    // in arrival order. A floor re-sorts every frame with only the few walkers out of
    // place, so an insertion pass comes first; once it has moved more than a few
    // children per child the order was far off (a room just built) and a full sort
    // finishes the job.
    const auto before = [](const Node* a, const Node* b)
    {
        return a->mLocalZOrder != b->mLocalZOrder ? a->mLocalZOrder < b->mLocalZOrder
                                                  : a->mOrderOfArrival < b->mOrderOfArrival;
    };
    const size_t n = mChildren.size();
    // Counts single shifts over the whole pass: 10 children allow 4 * 10 + 16 = 56, and the 57th
    // shift ends the pass.
    size_t budget = 4 * n + 16;
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i)
    {
        Node* moving = mChildren[i];
        size_t j = i;
        for (; j > 0 && before(moving, mChildren[j - 1]); --j)
        {
            mChildren[j] = mChildren[j - 1];
            if (budget-- == 0)
            {
                // The break skips the loop's own decrement, so j is moved to the vacated slot by
                // hand. The moving node is then written there, which keeps each child in the list
                // exactly once before the full sort.
                --j;
                sorted = false;
                break;
            }
        }
        mChildren[j] = moving;
    }
    if (!sorted) std::sort(mChildren.begin(), mChildren.end(), before);
    mChildrenDirty = false;
}

void Node::setLocalZOrder(int z)
{
    // Setting the same z again must not renew the arrival number, or the node would jump in front
    // of its equals.
    if (z == mLocalZOrder) return;
    mLocalZOrder = z;
    // A node moved to a new z arrives there last among its equals.
    mOrderOfArrival = ++gNextArrival;
    // Sorting waits for the next read or walk, so many changes in a row cost one sort.
    if (mParent) mParent->mChildrenDirty = true;
}

// --- geometry ---

void Node::setPosition(const Vec2& position)
{
    mPosition = position;
    // The matrix is rebuilt when getNodeToParentTransform next reads it, so several changes in a
    // row cost one rebuild.
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == mAnchorPoint) return;
    mAnchorPoint = anchor;
    markTransformDirty();
}

// The anchor is a fraction of the content size: (0.5, 0.5) in a node of 100 by 40 gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const
{
    return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    mIgnoreAnchor = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == mContentSize) return;
    mContentSize = size;
    // The anchor offset depends on the size, so a resize can shift the content even though the
    // position stays the same.
    markTransformDirty();
    onContentSizeChanged();
}

void Node::setScale(float scale)
{
    mScaleX = mScaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
    mScaleX = scaleX;
    mScaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    mScaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    mScaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    mRotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    mVisible = visible;
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity)
{
    mOpacity = opacity;
    // Uses the parent's displayed value, not its own one, so that the product takes in the whole
    // cascading chain above.
    updateDisplayedOpacity(mParent && mParent->mCascadeOpacity ? mParent->mDisplayedOpacity : 255);
}

void Node::setColor(const Color3B& color)
{
    mColor = color;
    updateDisplayedColor(mParent && mParent->mCascadeColor ? mParent->mDisplayedColor : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    mDisplayedOpacity = multiply(mOpacity, parentOpacity);
    // A node that doesn't cascade ends the recursion, as its children don't depend on its value.
    if (mCascadeOpacity)
        for (Node* child : mChildren)
            child->updateDisplayedOpacity(mDisplayedOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    mDisplayedColor = {multiply(mColor.r, parentColor.r), multiply(mColor.g, parentColor.g),
                       multiply(mColor.b, parentColor.b)};
    if (mCascadeColor)
        for (Node* child : mChildren)
            child->updateDisplayedColor(mDisplayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == mCascadeOpacity) return;
    mCascadeOpacity = enabled;
    // Children still hold values worked out under the old setting, so they are refreshed at once;
    // switching off hands them the neutral 255.
    for (Node* child : mChildren)
        child->updateDisplayedOpacity(enabled ? mDisplayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == mCascadeColor) return;
    mCascadeColor = enabled;
    for (Node* child : mChildren)
        child->updateDisplayedColor(enabled ? mDisplayedColor : Color3B::WHITE);
}

// --- transforms ---

void Node::updateTransform() const
{
    // translate(position) * rotate(-rotation) * scale * translate(-anchor):
    // rotation is clockwise in a y-up space, hence the sign of the sine terms.
    const float radians = degreesToRadians(mRotation);
    const float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    // At 90 degrees c is 0 and s is 1, so at scale 1 the point (1, 0) maps to (a, b) = (0, -1):
    // right turns to down, which is clockwise.
    t.a = c * mScaleX;
    t.b = -s * mScaleX;
    t.c = s * mScaleY;
    t.d = c * mScaleY;
    const Vec2 anchor = mIgnoreAnchor ? Vec2::ZERO : getAnchorPointInPoints();
    // The anchor is rotated and scaled before it is subtracted, so that it lands exactly on
    // mPosition. With scale 2, no rotation, anchor (50, 20) and position (100, 100), tx = 100 - 2
    // * 50 = 0 and ty = 100 - 2 * 20 = 60.
    t.tx = mPosition.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = mPosition.y - (t.b * anchor.x + t.d * anchor.y);
    mTransform = t;
    mTransformDirty = false;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform applies first. The product isn't
    // cached, and its cost grows with the depth of the node.
    for (const Node* p = mParent; p; p = p->mParent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // The anchor offset is taken off even if the node ignores its anchor for position.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// Covers this node's own content size; children that stick out of it don't count.
Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, mContentSize));
}

// --- lifecycle ---

void Node::onEnter()
{
    // Until the transition ends, children added to this node get onEnter alone.
    mTransitionFinished = false;
    // Running before the children enter, so a child added by one of their callbacks
    // enters through addChild (and only once).
    mRunning = true;
    sortAllChildren();
    ChildSnapshot children(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
    {
        Node* child = children[i];
        if (child->mParent == this && !child->mRunning) child->onEnter();
    }
    // Releases the timers and actions that were registered as paused before the node ran. It comes
    // last, so they start after the children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the walk, so that a child added by one of the callbacks gets its own call from
    // addChild, as the snapshot doesn't hold it.
    mTransitionFinished = true;
    sortAllChildren();
    ChildSnapshot children(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
    {
        Node* child = children[i];
        if (child->mParent == this && child->mRunning) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    sortAllChildren();
    ChildSnapshot children(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
    {
        Node* child = children[i];
        if (child->mParent == this && child->mRunning) child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    pause();
    // Cleared before the walk, so that a child added by an exit callback isn't entered.
    mRunning = false;
    sortAllChildren();
    ChildSnapshot children(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
    {
        Node* child = children[i];
        if (child->mParent == this && child->mRunning) child->onExit();
    }
}

// Where onExit merely pauses timers and actions, this drops them for the whole subtree, so a node
// that is added again must schedule anew. The children stay attached.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot children(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->mParent == this) children[i]->cleanup();
}

// --- scheduling ---

void Node::update(float) {}

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // A node that isn't running registers its update as paused, and onEnter starts it through
    // resume. The timer and action calls below pass the same flag.
    scheduler().scheduleUpdate(this, priority, !mRunning);
}

void Node::unscheduleUpdate()
{
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !mRunning, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key)
{
    // A repeat count of 0 still gives one call, made after the delay.
    scheduler().schedule(std::move(callback), this, 0, 0, delay, !mRunning, key);
}

void Node::unschedule(const std::string& key)
{
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    // Timers and the per-frame update alike.
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler().isScheduled(key, this);
}

void Node::pause()
{
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume()
{
    // onEnter calls this too, so a pause made by hand before the node enters doesn't last.
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    actionManager().addAction(action, this, !mRunning);
    return action;
}

void Node::stopAllActions()
{
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // Nothing here checks that the action runs on this node.
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- rendering ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!mVisible) return;
    // The product is built on the way down and handed to the children as their parent transform,
    // so drawing doesn't climb the tree for each node.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    if (mChildren.empty())
        draw(renderer, world);
    else
        visitWithChildren(renderer, world);
}

void Node::visitWithChildren(Renderer& renderer, const AffineTransform& world)
{
    sortAllChildren();
    ChildSnapshot children(mChildren);
    ++mVisitDepth;
    size_t i = 0;
    // Relies on the sort above: the loop stops at the first child with z 0 or more, and the second
    // loop goes on from the same i. With z values -2, -1, 0 and 3, two children are drawn, then
    // this node, then the other two.
    for (; i < children.size() && children[i]->mLocalZOrder < 0; ++i)
        if (children[i]->mParent == this) children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children.size(); ++i)
        if (children[i]->mParent == this) children[i]->visit(renderer, world);
    --mVisitDepth;
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace engine
