#pragma once

#include "engine/base/Ref.h"

#include <string>

class UpdateContext;

// Base of every behaviour-tree node. A node remembers only its own status (and the
// private timers of its kind); there is no blackboard and no cancellation.
class BTNode : public engine::Ref
{
public:
    enum eStatus : int
    {
        Invalid = 0, // not initialised yet; a parent initialises it before the tick
        Running = 1,
        Success = 2,
        Failure = 3,
    };

    virtual void OnInitialize(UpdateContext* ctx) = 0;
    // Never called by the game; only decorators forward it.
    virtual void OnTerminate(UpdateContext* ctx) = 0;
    virtual eStatus Update(UpdateContext* ctx) = 0;
    virtual std::string ToString() = 0;
    // One log line: depth dashes then ToString(). Composites then print their children.
    virtual void PrintTree(int depth);

    // Back to the state the node was built in, children too, so a kept tree serves a
    // pooled monster's next life as a new one would. Kinds with timers of their own
    // override it.
    virtual void Rewind() { status = Invalid; }

    eStatus getStatus() const { return status; }
    void setStatus(eStatus s) { status = s; }

    // The rule every parent follows: initialise an Invalid child, then tick it.
    static eStatus Tick(BTNode* child, UpdateContext* ctx);

protected:
    BTNode() = default;

    eStatus status = Invalid;
};
