/*
 * Wraps a node-like base class so that a test can read back the order in which the engine called
 * it. Each override writes its log entry first, then calls the base, then runs its hook if one is
 * set, so entries caused by the base call follow the node's own. The log and the destroyed flag
 * belong to the test and must outlive the node.
 */
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

// A node (or scene, or layer) that writes "<name>.<event>" for every lifecycle
// callback, draw and update into a shared log, with optional hooks that run inside
// the callback (after the base class's part).
template <typename Base> class Recording : public Base
{
public:
    using Hook = std::function<void(Recording*)>;

    // The label and log are set before init(), so callbacks during it are already recorded. The
    // node comes back autoreleased: something must retain it before the pool is next cleared. A
    // failed init() gives null.
    static Recording* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* node = new Recording();
        node->mLabel = name;
        node->mLog = log;
        if (!node->init())
        {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }
    ~Recording() override
    {
        if (destroyed) *destroyed = true;
    }

    void onEnter() override
    {
        note("enter");
        Base::onEnter();
        if (onEnterHook) onEnterHook(this);
    }
    void onEnterTransitionDidFinish() override
    {
        note("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note("exit");
        Base::onExit();
        if (onExitHook) onExitHook(this);
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override
    {
        note("draw");
        Base::draw(renderer, transform);
        if (onDrawHook) onDrawHook(this);
    }
    void update(float dt) override
    {
        note("update");
        Base::update(dt);
        if (onUpdateHook) onUpdateHook(this);
    }

    const std::string& label() const { return mLabel; }

    Hook onEnterHook, onExitHook, onDrawHook, onUpdateHook;
    bool* destroyed = nullptr;

private:
    // Label "a" and event "enter" give "a.enter". With a null log nothing is written.
    void note(const char* event)
    {
        if (mLog) mLog->push_back(mLabel + "." + event);
    }
    std::string mLabel;
    std::vector<std::string>* mLog = nullptr;
};
