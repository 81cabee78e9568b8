/*
 * Caches the child's verdict: Success or Failure is repeated without updating the child until the
 * hold expires, while a running child is updated again on the next tick. `holding` selects the
 * phase.
 */
#include "game/ai/ResetDecorator2.h"

#include "engine/base/Clock.h"

ResetDecorator2* ResetDecorator2::create(BTNode* child, float interval)
{
    return engine::createAutoreleased<ResetDecorator2>(child, interval);
}

bool ResetDecorator2::init(BTNode* node, float seconds)
{
    if (!BTNodeDecorator::init(node)) return false;
    interval = seconds;
    startMs = engine::clock().milliseconds32();
    return true;
}

void ResetDecorator2::OnInitialize(UpdateContext* ctx)
{
    child->OnInitialize(ctx);
    status = child->getStatus();
}

BTNode::eStatus ResetDecorator2::Update(UpdateContext* ctx)
{
    const float elapsed = static_cast<float>(engine::clock().milliseconds32() - startMs);
    if (holding)
    {
        // With interval 0.5 and a result at 1200 ms, the first tick past 1700 ms releases the
        // hold.
        if (interval * 1000.0f + heldSinceMs < elapsed)
        {
            child->setStatus(Invalid);
            holding = false;
        }
        // The releasing tick still gives the old result; the child is evaluated on the next one.
        // This node's own status stays set, so Tick does not initialise it again.
        return status;
    }
    const eStatus result = child->Update(ctx);
    if (result == Success || result == Failure)
    {
        holding = true;
        // Stored because the holding branch answers with `status` and does not ask the child.
        status = result;
        heldSinceMs = elapsed;
        return result;
    }
    return child->getStatus();
}

void ResetDecorator2::Rewind()
{
    BTNodeDecorator::Rewind();
    heldSinceMs = 0;
    holding = false;
    startMs = 0;
}

std::string ResetDecorator2::ToString()
{
    return "ResetDecorator2[" + child->ToString() + "]";
}
