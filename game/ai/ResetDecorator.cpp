/*
 * Switches between two phases by `holding`: updating the child until it succeeds, then answering
 * Success in its place until the hold expires. Hold times are measured from startMs, which
 * OnInitialize sets.
 */
#include "game/ai/ResetDecorator.h"

#include "engine/base/Clock.h"

ResetDecorator* ResetDecorator::create(BTNode* child, float interval)
{
    return engine::createAutoreleased<ResetDecorator>(child, interval);
}

bool ResetDecorator::init(BTNode* node, float seconds)
{
    if (!BTNodeDecorator::init(node)) return false;
    interval = seconds;
    return true;
}

uint32_t ResetDecorator::elapsedMs() const
{
    // Unsigned subtraction survives a wrap of the counter: a start 10 ms before it and a reading 5
    // ms after it give 15.
    return engine::clock().milliseconds32() - startMs;
}

void ResetDecorator::OnInitialize(UpdateContext* ctx)
{
    child->OnInitialize(ctx);
    startMs = engine::clock().milliseconds32();
    status = child->getStatus();
}

BTNode::eStatus ResetDecorator::Update(UpdateContext* ctx)
{
    const float elapsed = static_cast<float>(elapsedMs());
    if (holding)
    {
        // With interval 2 and a success at 500 ms, the hold ends on the first tick past 2500 ms.
        if (interval * 1000.0f + heldSinceMs < elapsed)
        {
            child->setStatus(Invalid);
            status = Invalid;
            holding = false;
        }
        // The tick that ends the hold still answers Success; the restart comes when a parent next
        // calls Tick and finds Invalid.
        return Success;
    }
    const eStatus result = child->Update(ctx);
    if (result == Success)
    {
        holding = true;
        heldSinceMs = elapsed;
        return Success;
    }
    return child->getStatus();
}

void ResetDecorator::Rewind()
{
    BTNodeDecorator::Rewind();
    heldSinceMs = 0;
    holding = false;
    // OnInitialize takes a new start time once the Invalid status leads a parent to call it.
    startMs = 0;
}

std::string ResetDecorator::ToString()
{
    return "ResetDecorator[" + child->ToString() + "]";
}
