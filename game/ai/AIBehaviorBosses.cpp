// The boss trees. Until the boss scripts and their action nodes exist, each boss gets
// the part of its tree built from plain nodes: the ghost boss its movement (flee
// after a bump, else chase in range), the skeleton boss an empty stage that stands.

#include "game/ai/AIBehavior.h"

#include "game/ai/BTParallelNode.h"
#include "game/ai/BTSelectorNode.h"
#include "game/ai/BTSequenceNode.h"
#include "game/ai/ChasePlayer.h"
#include "game/ai/IfHitPlayer.h"
#include "game/ai/ResetDecorator.h"
#include "game/ai/RunAwayFromPlayer.h"
#include "game/ai/SensePlayerAround.h"
#include "game/core/JsonData.h"

BTNode* AIBehavior::createGhostBossBehavior()
{
    const rapidjson::Value& g = GetDefinition("ghost_boss");

    BTSequenceNode* flee = BTSequenceNode::create();
    flee->AddNode(ResetDecorator::create(IfHitPlayer::create(), JsonData::getFloat(g, "IfHitPlayer.interval")));
    flee->AddNode(RunAwayFromPlayer::create());

    BTSequenceNode* chase = BTSequenceNode::create();
    chase->AddNode(SensePlayerAround::create(JsonData::getFloat(g, "SensePlayerAround.radius")));
    chase->AddNode(ChasePlayer::create());

    BTSelectorNode* movement = BTSelectorNode::create();
    movement->AddNode(flee);
    movement->AddNode(chase);
    return movement;
}

BTNode* AIBehavior::createSkeletonBossBehavior()
{
    GetDefinition("skeleton_boss");
    return BTParallelNode::create();
}
