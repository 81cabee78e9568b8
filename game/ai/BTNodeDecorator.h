#pragma once

#include "game/ai/BTNode.h"

#include "engine/base/RefPtr.h"

// A node wrapping one child. The base simply passes every call through.
class BTNodeDecorator : public BTNode
{
public:
    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void Rewind() override;

    BTNode* getChild() const { return child.get(); }

protected:
    BTNodeDecorator() = default;
    bool init(BTNode* node)
    {
        child = node;
        return true;
    }

    engine::RefPtr<BTNode> child;
};
