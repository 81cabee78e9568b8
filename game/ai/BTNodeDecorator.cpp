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
    return child->Update(ctx);
}

std::string BTNodeDecorator::ToString()
{
    return "BTNodeDecorator";
}
