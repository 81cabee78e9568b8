#pragma once

#include "game/ai/BTCompositeNode.h"

// Succeeds when no child fails or runs (an empty one succeeds); stops at the first that does.
class BTSequenceNode : public BTCompositeNode
{
public:
    static BTSequenceNode* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void PrintTree(int depth) override;

protected:
    BTSequenceNode() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
