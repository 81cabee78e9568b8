/*
 * Holds a reference to each child and passes Rewind and PrintTree down the whole subtree, the node
 * itself coming first.
 */
#include "game/ai/BTCompositeNode.h"

void BTCompositeNode::AddNode(BTNode* node)
{
    children.emplace_back(node);
}

void BTCompositeNode::Rewind()
{
    BTNode::Rewind();
    for (const auto& child : children)
        child->Rewind();
}

void BTCompositeNode::PrintTree(int depth)
{
    BTNode::PrintTree(depth);
    for (const auto& child : children)
        child->PrintTree(depth + 1);
}
