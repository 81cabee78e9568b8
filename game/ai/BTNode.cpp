/*
 * Prints a node and holds the initialise-then-update step that parents share.
 */
#include "game/ai/BTNode.h"

#include "engine/base/Log.h"

void BTNode::PrintTree(int depth)
{
    // A negative depth gives no dashes; cast unclamped to size_t, it would ask for an enormous
    // string.
    std::string line(depth > 0 ? static_cast<size_t>(depth) : 0u, '-');
    line += ToString();
    engine::log("%s", line.c_str());
}

BTNode::eStatus BTNode::Tick(BTNode* child, UpdateContext* ctx)
{
    if (child->getStatus() == Invalid) child->OnInitialize(ctx);
    return child->Update(ctx);
}
