#pragma once

#include "game/ai/BTNode.h"

#include "engine/base/RefPtr.h"

class Monster;
class UpdateContext;

// Binds one monster to the root of its behaviour tree; keeps both alive.
class AIAgent : public engine::Ref
{
public:
    static AIAgent* create(Monster* monster, BTNode* tree);
    bool init(Monster* monster, BTNode* tree);
    ~AIAgent() override;

    Monster* GetMonster() const { return monster.get(); }
    BTNode* GetTree() const { return tree.get(); }
    // One tick of the tree; the caller has made this the context's agent.
    BTNode::eStatus Update(UpdateContext* ctx);
    // Swaps the tree without touching any status.
    void ChangeBehavior(BTNode* newTree);

protected:
    AIAgent(); // out of line, like the destructor: Monster is only declared here
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    engine::RefPtr<Monster> monster;
    engine::RefPtr<BTNode> tree;
};
