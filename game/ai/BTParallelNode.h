#pragma once

#include "game/ai/BTCompositeNode.h"

// Ticks every child on every tick and keeps running; the results serve only their subtrees.
class BTParallelNode : public BTCompositeNode
{
public:
    static BTParallelNode* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void PrintTree(int depth) override;

protected:
    BTParallelNode() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
