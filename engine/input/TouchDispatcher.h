#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <functional>
#include <map>
#include <vector>

namespace engine
{

class Node;
class Touch;

enum class TouchPhase
{
    Began,
    Moved,
    Ended,
    Cancelled
};

// Receives touches one at a time. A listener that returns true from onTouchBegan
// claims the touch and gets its moves and end; with `swallow`, a claimed touch goes
// to no later listener.
class TouchListenerOneByOne : public Ref
{
public:
    static TouchListenerOneByOne* create();
    bool init() { return true; }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    bool swallow = false;
    bool enabled = true;
};

// Receives every touch of a phase together (those not swallowed earlier).
class TouchListenerAllAtOnce : public Ref
{
public:
    static TouchListenerAllAtOnce* create();
    bool init() { return true; }
    using Handler = std::function<void(const std::vector<Touch*>&)>;
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
    bool enabled = true;
};

// Priority-ordered touch dispatch: one-by-one listeners first, then all-at-once
// listeners, each in ascending priority (lower is served first; equal priorities in
// registration order). Menus use -128; dialogs -129/-130 beat them; layers default
// to 0. A listener with an owner node is skipped while the owner is not running or
// not visible (up to the root). Adding and removing listeners from inside a
// handler is safe and takes effect for the next touch event.
class TouchDispatcher
{
public:
    TouchDispatcher();
    ~TouchDispatcher();

    void addListener(TouchListenerOneByOne* listener, int priority, Node* owner = nullptr);
    void addListener(TouchListenerAllAtOnce* listener, int priority, Node* owner = nullptr);
    void removeListener(Ref* listener);
    void removeListenersForOwner(const Node* owner);
    void removeAllListeners();
    void setPriority(Ref* listener, int priority);
    bool hasListener(const Ref* listener) const;
    void setDispatchEnabled(bool enabled) { mEnabled = enabled; } // off during transitions
    bool isDispatchEnabled() const { return mEnabled; }

    // Host input, design points (y up). Unknown ids for moved/ended are ignored.
    void handleTouch(TouchPhase phase, int id, const Vec2& location);
    // Cancels every touch in progress (focus loss, scene change).
    void cancelAll();
    size_t activeTouchCount() const { return mActive.size(); }

private:
    struct Entry;
    void dispatch(TouchPhase phase, std::vector<Touch*>& touches);
    void applyPending();
    std::vector<Entry*> mOneByOne;
    std::vector<Entry*> mAllAtOnce;
    std::map<int, RefPtr<Touch>> mActive;
    unsigned mArrival = 0;
    int mDispatching = 0;
    bool mEnabled = true;
    bool mDirty = false;
};

} // namespace engine
