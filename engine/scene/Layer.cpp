/*
 * A node sized to the visible area that passes touches to its virtual handlers between onEnter()
 * and onExit(). The touch settings are stored values that can be set at any time; entering builds
 * a listener from them and leaving removes it. A non-null mTouchListener means the layer is
 * registered with the dispatcher, and the setters use it to tell whether a live listener must
 * change too. The handlers here do nothing, so subclasses override those that match their dispatch
 * mode.
 */
#include "engine/scene/Layer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine
{

Layer* Layer::create()
{
    // Only a layer that initialised goes to the autorelease pool; a failed one has to be deleted
    // here, and the caller gets null.
    auto* layer = new Layer();
    if (layer->init())
    {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Read once, at creation: a later change of the frame size does not reach this value by
    // itself.
    setContentSize(Director::get().getVisibleSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Layer::onEnter()
{
    // Registered before the children enter, so among equal priorities a layer is
    // served ahead of the layers it holds.
    if (mTouchEnabled) registerTouchListener();
    Node::onEnter();
}

void Layer::onExit()
{
    unregisterTouchListener();
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == mTouchEnabled) return;
    mTouchEnabled = enabled;
    // Outside a running scene only the flag changes; onEnter() reads it and registers then.
    if (!mRunning) return;
    if (enabled)
        registerTouchListener();
    else
        unregisterTouchListener();
}

void Layer::setTouchMode(Touch::DispatchMode mode)
{
    if (mode == mTouchMode) return;
    mTouchMode = mode;
    // The two modes use different listener classes, so a live listener is replaced rather than
    // altered.
    if (mTouchListener)
    {
        unregisterTouchListener();
        registerTouchListener();
    }
}

void Layer::setTouchPriority(int priority)
{
    if (priority == mTouchPriority) return;
    mTouchPriority = priority;
    if (mTouchListener) Director::get().getTouchDispatcher().setPriority(mTouchListener.get(), priority);
}

void Layer::setSwallowsTouches(bool swallows)
{
    mSwallowsTouches = swallows;
    // The cast gives null both when there is no listener and when it is an all-at-once one; the
    // stored value then waits for the next one-by-one listener.
    if (auto* listener = dynamic_cast<TouchListenerOneByOne*>(mTouchListener.get()))
        listener->swallow = swallows;
}

void Layer::registerTouchListener()
{
    // Guards against a second registration, which would deliver each touch to the layer twice.
    if (mTouchListener) return;
    TouchDispatcher& dispatcher = Director::get().getTouchDispatcher();
    // Each handler keeps the layer alive for the length of the call: a layer may
    // remove itself (or its scene) from its own handler.
    if (mTouchMode == Touch::DispatchMode::ONE_BY_ONE)
    {
        TouchListenerOneByOne* listener = TouchListenerOneByOne::create();
        listener->swallow = mSwallowsTouches;
        listener->onTouchBegan = [this](Touch* t)
        {
            RefPtr<Layer> keep(this);
            return onTouchBegan(t);
        };
        listener->onTouchMoved = [this](Touch* t)
        {
            RefPtr<Layer> keep(this);
            onTouchMoved(t);
        };
        listener->onTouchEnded = [this](Touch* t)
        {
            RefPtr<Layer> keep(this);
            onTouchEnded(t);
        };
        listener->onTouchCancelled = [this](Touch* t)
        {
            RefPtr<Layer> keep(this);
            onTouchCancelled(t);
        };
        dispatcher.addListener(listener, mTouchPriority, this);
        mTouchListener = listener;
    }
    else
    {
        TouchListenerAllAtOnce* listener = TouchListenerAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t)
        {
            RefPtr<Layer> keep(this);
            onTouchesBegan(t);
        };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t)
        {
            RefPtr<Layer> keep(this);
            onTouchesMoved(t);
        };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t)
        {
            RefPtr<Layer> keep(this);
            onTouchesEnded(t);
        };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t)
        {
            RefPtr<Layer> keep(this);
            onTouchesCancelled(t);
        };
        dispatcher.addListener(listener, mTouchPriority, this);
        mTouchListener = listener;
    }
}

void Layer::unregisterTouchListener()
{
    if (!mTouchListener) return;
    Director::get().getTouchDispatcher().removeListener(mTouchListener.get());
    mTouchListener = nullptr;
}

// The result goes straight back to the caller of the listener's onTouchBegan, so a one-by-one
// layer that does not override this answers false to every touch.
bool Layer::onTouchBegan(Touch*)
{
    return false;
}

void Layer::onTouchMoved(Touch*) {}

void Layer::onTouchEnded(Touch*) {}

void Layer::onTouchCancelled(Touch*) {}

void Layer::onTouchesBegan(const std::vector<Touch*>&) {}

void Layer::onTouchesMoved(const std::vector<Touch*>&) {}

void Layer::onTouchesEnded(const std::vector<Touch*>&) {}

void Layer::onTouchesCancelled(const std::vector<Touch*>&) {}

} // namespace engine
