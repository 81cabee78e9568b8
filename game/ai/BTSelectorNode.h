#pragma once

#include "game/ai/BTCompositeNode.h"

// Reports the first child that succeeds or runs; fails when none does (or it is empty).
class BTSelectorNode : public BTCompositeNode
{
public:
    static BTSelectorNode* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void PrintTree(int depth) override;

protected:
    BTSelectorNode() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
