#pragma once

#include "game/ai/BTNode.h"

#include "engine/base/RefPtr.h"

#include <vector>

// A node with children, ticked in the order they were added, from the first on every
// tick (an earlier branch that becomes true pre-empts a later running one).
class BTCompositeNode : public BTNode
{
public:
    virtual void AddNode(BTNode* node);
    void PrintTree(int depth) override;
    void Rewind() override;

    const std::vector<engine::RefPtr<BTNode>>& getChildren() const { return children; }

protected:
    BTCompositeNode() = default;

    std::vector<engine::RefPtr<BTNode>> children;
};
