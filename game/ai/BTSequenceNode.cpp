/*
 * Chains conditions and actions: a child is reached on a tick only when no earlier one failed or
 * ran.
 */
#include "game/ai/BTSequenceNode.h"

BTSequenceNode* BTSequenceNode::create()
{
    return engine::createAutoreleased<BTSequenceNode>();
}

void BTSequenceNode::OnInitialize(UpdateContext*)
{
    status = Running;
}

void BTSequenceNode::OnTerminate(UpdateContext*) {}

BTNode::eStatus BTSequenceNode::Update(UpdateContext* ctx)
{
    // A child that answers Invalid counts as a success here.
    status = Success;
    // The walk restarts at the first child, so one that succeeded last tick is updated again. With
    // Success, Running, Success it stops at the second.
    for (const auto& child : children)
    {
        const eStatus result = Tick(child.get(), ctx);
        if (result == Failure || result == Running)
        {
            status = result;
            break;
        }
    }
    return status;
}

std::string BTSequenceNode::ToString()
{
    return "BTSequenceNode";
}

void BTSequenceNode::PrintTree(int depth)
{
    BTCompositeNode::PrintTree(depth);
}
