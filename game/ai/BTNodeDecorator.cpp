/*
 * Forwards lifecycle calls and rewinding to the wrapped child, which init must have set before any
 * of them.
 */
#include "game/ai/BTNodeDecorator.h"

void BTNodeDecorator::OnInitialize(UpdateContext* ctx)
{
    child->OnInitialize(ctx);
}

void BTNodeDecorator::OnTerminate(UpdateContext* ctx)
{
    child->OnTerminate(ctx);
}

BTNode::eStatus BTNodeDecorator::Update(UpdateContext* ctx)
{
    // Plain Update, not Tick: an Invalid child is not initialised here.
    return child->Update(ctx);
}

void BTNodeDecorator::Rewind()
{
    BTNode::Rewind();
    child->Rewind();
}

std::string BTNodeDecorator::ToString()
{
    return "BTNodeDecorator";
}
