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
    // Swaps the tree without touching any status (the agent no longer goes back to
    // the monster pool: its tree is not its kind's any more).
    void ChangeBehavior(BTNode* newTree);
    // Built by the monster pool, with its kind's tree: it may go back there.
    bool IsPooled() const { return pooled; }
    void SetPooled(bool value) { pooled = value; }

protected:
    AIAgent(); // out of line, like the destructor: Monster is only declared here
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    engine::RefPtr<Monster> monster;
    engine::RefPtr<BTNode> tree;
    bool pooled = false;
};
