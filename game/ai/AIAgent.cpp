/*
 * Runs a monster's behaviour tree one tick at a time, calling OnInitialize first whenever the
 * root's status is Invalid; the tree pointer is used unchecked, so it must be set.
 */
#include "game/ai/AIAgent.h"

#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

AIAgent* AIAgent::create(Monster* monster, BTNode* tree)
{
    return engine::createAutoreleased<AIAgent>(monster, tree);
}

bool AIAgent::init(Monster* m, BTNode* root)
{
    monster = m;
    tree = root;
    return true;
}

AIAgent::AIAgent() = default;
AIAgent::~AIAgent() = default;

BTNode::eStatus AIAgent::Update(UpdateContext* ctx)
{
    if (tree->getStatus() == BTNode::Invalid) tree->OnInitialize(ctx);
    return tree->Update(ctx);
}

void AIAgent::ChangeBehavior(BTNode* newTree)
{
    tree = newTree;
    pooled = false;
}
