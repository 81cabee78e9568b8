/*
 * Ticks the children one after another in a single pass, dropping what they return.
 */
#include "game/ai/BTParallelNode.h"

BTParallelNode* BTParallelNode::create()
{
    return engine::createAutoreleased<BTParallelNode>();
}

void BTParallelNode::OnInitialize(UpdateContext*)
{
    status = Running;
}

void BTParallelNode::OnTerminate(UpdateContext*) {}

BTNode::eStatus BTParallelNode::Update(UpdateContext* ctx)
{
    status = Running;
    for (const auto& child : children)
        Tick(child.get(), ctx);
    // Reported even without children, so a selector holding this node goes no further.
    return Running;
}

std::string BTParallelNode::ToString()
{
    return "BTParallelNode";
}

void BTParallelNode::PrintTree(int depth)
{
    BTCompositeNode::PrintTree(depth);
}
