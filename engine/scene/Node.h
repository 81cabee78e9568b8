#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{

class Action;
class Renderer;
class Touch;

// The node tree. Coordinates are design points with y up. Rotation is in degrees,
// clockwise positive. The local transform is
//   translate(position) * rotate(-rotation) * scale(scaleX, scaleY) * translate(-anchorInPoints)
// (the anchor term is skipped when the node ignores its anchor for position, as
// layers and scenes do).
//
// Children are kept sorted by (local z, order of arrival), so equal z keeps
// insertion order. Adding, removing and re-ordering children while the tree is
// being walked (visit, callbacks, updates) is safe: the walk works on the list as it
// was and skips nodes that left. Removal hands the parent's reference to the
// autorelease pool, so a removed node stays alive until the frame ends, even when
// it removed itself from inside its own callback.
class Node : public Ref
{
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by (z, arrival) whenever read.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }
    // Ties in z go by this: later arrivals draw later.
    unsigned getOrderOfArrival() const { return mOrderOfArrival; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(Vec2{x, mPosition.y}); }
    void setPositionY(float y) { setPosition(Vec2{mPosition.x, y}); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchor; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return mScaleX; } // meaningful when x and y agree
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return mRotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return mVisible; }

    // --- identity ---
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    // Retained while set.
    void setUserObject(Ref* object) { mUserObject = object; }
    Ref* getUserObject() const { return mUserObject.get(); }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

    // --- colour and opacity ---
    // The displayed value multiplies the node's own by its parent's displayed value
    // when the parent cascades. Nodes do not cascade by default; layers, menus and
    // menu items, labels and widgets do.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mOpacity; }
    uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    virtual void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    // --- transforms ---
    const AffineTransform& getNodeToParentTransform() const
    {
        if (mTransformDirty) updateTransform();
        return mTransform;
    }
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers (recursively); called on removal with cleanup.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // --- scheduling (see Scheduler) ---
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    using TimerCallback = std::function<void(float)>;
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses / resumes this node's timers, update and actions (not its children's).
    void pause();
    void resume();

    // --- actions (see ActionManager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- rendering ---
    // Walks the subtree in z order: children below 0 first, then this node, then
    // the rest. Invisible nodes and their subtrees draw nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws this node alone with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

protected:
    Node();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    virtual void onContentSizeChanged() {}
    void markTransformDirty() { mTransformDirty = true; }
    void updateTransform() const;
    // visit's part for a node with children (a leaf's visit stays small).
    void visitWithChildren(Renderer& renderer, const AffineTransform& world);

    Node* mParent = nullptr;
    mutable std::vector<Node*> mChildren; // retained
    mutable bool mChildrenDirty = false;
    int mLocalZOrder = 0;
    unsigned mOrderOfArrival = 0;

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    bool mIgnoreAnchor = false;
    Size mContentSize;
    float mScaleX = 1, mScaleY = 1;
    float mRotation = 0;
    bool mVisible = true;
    mutable bool mTransformDirty = true;
    mutable AffineTransform mTransform;

    int mTag = INVALID_TAG;
    std::string mName;
    RefPtr<Ref> mUserObject;
    void* mUserData = nullptr;

    uint8_t mOpacity = 255, mDisplayedOpacity = 255;
    Color3B mColor, mDisplayedColor;
    bool mCascadeOpacity = false, mCascadeColor = false;
    BlendFunc mBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    bool mRunning = false;
    bool mTransitionFinished = false; // onEnterTransitionDidFinish seen since the last onEnter
    unsigned mVisitDepth = 0;         // >0 while this node's children are being walked
};

} // namespace engine
