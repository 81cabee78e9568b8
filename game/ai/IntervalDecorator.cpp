/*
 * Counts down frame time and updates the child when it runs out; the child's result is ignored and
 * this node keeps its own status.
 */
#include "game/ai/IntervalDecorator.h"

#include "game/ai/UpdateContext.h"

IntervalDecorator* IntervalDecorator::create(BTNode* child, float interval)
{
    return engine::createAutoreleased<IntervalDecorator>(child, interval);
}

bool IntervalDecorator::init(BTNode* node, float seconds)
{
    if (!BTNodeDecorator::init(node)) return false;
    interval = seconds;
    timeLeft = seconds;
    return true;
}

void IntervalDecorator::OnInitialize(UpdateContext* ctx)
{
    // The countdown survives re-initialisation on purpose.
    child->OnInitialize(ctx);
    status = Running;
}

BTNode::eStatus IntervalDecorator::Update(UpdateContext* ctx)
{
    if (status != Running) return status;
    timeLeft -= ctx->GetDeltaTime();
    if (timeLeft <= 0)
    {
        // One run per tick at most: with interval 1 and 0.1 left, a frame of 0.5 gives -0.4, runs
        // the child once and starts again from 1.
        timeLeft = interval;
        child->Update(ctx);
    }
    return status;
}

void IntervalDecorator::Rewind()
{
    BTNodeDecorator::Rewind();
    // After the base rewind, the first run again waits a whole interval, as after init.
    timeLeft = interval;
}

std::string IntervalDecorator::ToString()
{
    return "IntervalDecorator[" + child->ToString() + "]";
}
