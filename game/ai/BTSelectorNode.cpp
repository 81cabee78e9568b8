/*
 * Picks one branch per tick by priority: children after the one that succeeds or runs are not
 * ticked.
 */
#include "game/ai/BTSelectorNode.h"

BTSelectorNode* BTSelectorNode::create()
{
    return engine::createAutoreleased<BTSelectorNode>();
}

void BTSelectorNode::OnInitialize(UpdateContext*)
{
    status = Running;
}

void BTSelectorNode::OnTerminate(UpdateContext*) {}

BTNode::eStatus BTSelectorNode::Update(UpdateContext* ctx)
{
    // Failure stands if the list is empty. With results Failure, Running, Success the loop stops
    // at the second child and reports Running.
    status = Failure;
    for (const auto& child : children)
    {
        const eStatus result = Tick(child.get(), ctx);
        if (result == Success || result == Running)
        {
            status = result;
            break;
        }
    }
    return status;
}

std::string BTSelectorNode::ToString()
{
    return "BTSelectorNode";
}

void BTSelectorNode::PrintTree(int depth)
{
    BTCompositeNode::PrintTree(depth);
}
