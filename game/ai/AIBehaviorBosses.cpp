// The boss trees: a script node that picks one of three stage subtrees by the boss's
// health, with boss actions for what only bosses do. Numbers come from the
// "ghost_boss" and "skeleton_boss" definitions.

#include "game/ai/AIBehavior.h"

#include "game/ai/BTParallelNode.h"
#include "game/ai/BTSelectorNode.h"
#include "game/ai/BTSequenceNode.h"
#include "game/ai/ChasePlayer.h"
#include "game/ai/IfHitPlayer.h"
#include "game/ai/IntervalDecorator.h"
#include "game/ai/ResetDecorator.h"
#include "game/ai/RunAwayFromPlayer.h"
#include "game/ai/SensePlayerAround.h"
#include "game/core/JsonData.h"
#include "game/monsters/GhostBossActions.h"
#include "game/monsters/GhostBossScript.h"
#include "game/monsters/SkeletonBossActions.h"
#include "game/monsters/SkeletonBossScript.h"

#include <string>

namespace
{
constexpr const char* kGhostBoss = "ghost_boss";
constexpr const char* kSkeletonBoss = "skeleton_boss";
constexpr const char* kAIFile = "data/ai.json";
// Each summoned ghost is a loop turn (per group of spawn points) and a monster taken
// from the pool: fifty at most.
constexpr int kMaxSummoned = 50;

float Number(const rapidjson::Value& definition, const std::string& path)
{
    return JsonData::getFloat(definition, path);
}

GhostBossActions* Action(const char* name, const GhostBossActionData& data = {})
{
    return GhostBossActions::create(name, data);
}

// Flee for a while after bumping into the hero, else chase him in range.
BTNode* GhostBossMovement(const rapidjson::Value& g)
{
    BTSequenceNode* flee = BTSequenceNode::create();
    flee->AddNode(ResetDecorator::create(IfHitPlayer::create(), Number(g, "IfHitPlayer.interval")));
    flee->AddNode(RunAwayFromPlayer::create());

    BTSequenceNode* chase = BTSequenceNode::create();
    chase->AddNode(SensePlayerAround::create(Number(g, "SensePlayerAround.radius")));
    chase->AddNode(ChasePlayer::create());

    BTSelectorNode* movement = BTSelectorNode::create();
    movement->AddNode(flee);
    movement->AddNode(chase);
    return movement;
}

// Buffable every MSBuffCooldown seconds; a buffable boss near the hero takes its speed
// buff, and a buffed one loses it after MSBuffDuration seconds.
BTNode* GhostBossBuff(const rapidjson::Value& g, const std::string& stage)
{
    BTSequenceNode* buffed = BTSequenceNode::create();
    buffed->AddNode(Action("isBuffed?"));
    buffed->AddNode(IntervalDecorator::create(Action("loseSpeedBuff"), Number(g, stage + ".MSBuffDuration")));

    BTSequenceNode* takeBuff = BTSequenceNode::create();
    takeBuff->AddNode(Action("isBuffable"));
    takeBuff->AddNode(SensePlayerAround::create(Number(g, stage + ".MSBuffRange")));
    takeBuff->AddNode(Action("gainSpeedBuff"));

    BTParallelNode* notBuffed = BTParallelNode::create();
    notBuffed->AddNode(
        IntervalDecorator::create(Action("becomeBuffable"), Number(g, stage + ".MSBuffCooldown")));
    notBuffed->AddNode(takeBuff);

    BTSelectorNode* buff = BTSelectorNode::create();
    buff->AddNode(buffed);
    buff->AddNode(notBuffed);
    return buff;
}

GhostBossActionData SummonData(const rapidjson::Value& g, const std::string& stage)
{
    GhostBossActionData data;
    data.summonType = AIBehavior::ReadMonsterName(kGhostBoss, g, (stage + ".SummonGhostsType").c_str());
    data.summonCount = JsonData::getIntIn(g, stage + ".SummonGhostsCount", 0, kMaxSummoned, 0, kAIFile);
    data.summonRadius = Number(g, stage + ".SummonGhostsRadius");
    return data;
}

BTNode* Summon(const rapidjson::Value& g, const std::string& stage, const char* action)
{
    return IntervalDecorator::create(Action(action, SummonData(g, stage)),
                                     Number(g, stage + ".SummonGhostsInterval"));
}

SkeletonBossActionData SkeletonData(const rapidjson::Value& s)
{
    SkeletonBossActionData data;
    const float damage = Number(s, "damage");
    data.stage1Cooldown = Number(s, "stage1.cooldown");
    data.stage1ProjectileSpeed = Number(s, "stage1.projectile");
    data.stage1Damage = damage;
    data.stage2Cooldown = Number(s, "stage2.cooldown");
    data.stage2ProjectileSpeed = Number(s, "stage2.projectile");
    data.stage2Damage = damage;
    data.stage3CooldownA = Number(s, "stage3.cooldownA");
    data.projectileSpeedA = Number(s, "stage3.projectileA");
    data.damageA = damage;
    data.stage3CooldownB = Number(s, "stage3.cooldownB");
    data.projectileSpeedB = Number(s, "stage3.projectileB");
    data.damageB = damage;
    data.summonType = AIBehavior::ReadMonsterName(kSkeletonBoss, s, "stage3.summonType");
    data.summonCount = JsonData::getIntIn(s, "stage3.summonCount", 0, kMaxSummoned, 0, kAIFile);
    data.summonRadius = Number(s, "stage3.radius");
    return data;
}

// One shot pattern, fired again about every `cooldown` seconds.
BTNode* Shoot(const char* action, const SkeletonBossActionData& data, float cooldown)
{
    return ResetDecorator::create(SkeletonBossActions::create(action, data), cooldown);
}
} // namespace

// Chases (fleeing after a bump) in stages 1 and 2 and only flees in stage 3; from
// stage 2 on it summons ghosts; in every stage it takes bursts of speed.
BTNode* AIBehavior::createGhostBossBehavior()
{
    const rapidjson::Value& g = GetDefinition(kGhostBoss);
    BTNode* movement = GhostBossMovement(g); // shared by stages 1 and 2

    BTParallelNode* stage1 = BTParallelNode::create();
    stage1->AddNode(GhostBossBuff(g, "stage1"));
    stage1->AddNode(movement);

    BTParallelNode* stage2 = BTParallelNode::create();
    stage2->AddNode(GhostBossBuff(g, "stage2"));
    stage2->AddNode(Summon(g, "stage2", "summonGhosts1"));
    stage2->AddNode(movement);

    BTParallelNode* stage3 = BTParallelNode::create();
    stage3->AddNode(GhostBossBuff(g, "stage3"));
    stage3->AddNode(Summon(g, "stage3", "summonGhosts2"));
    stage3->AddNode(RunAwayFromPlayer::create());

    GhostBossScript* script = GhostBossScript::create();
    script->setStage1(stage1);
    script->setStage2(stage2);
    script->setStage3(stage3);
    return script;
}

// Stands and fires one pattern per stage (two in stage 3), each on its own cooldown.
BTNode* AIBehavior::createSkeletonBossBehavior()
{
    const SkeletonBossActionData data = SkeletonData(GetDefinition(kSkeletonBoss));

    BTParallelNode* stage1 = BTParallelNode::create();
    stage1->AddNode(Shoot("shootStage1", data, data.stage1Cooldown));

    BTParallelNode* stage2 = BTParallelNode::create();
    stage2->AddNode(Shoot("shootStage2", data, data.stage2Cooldown));

    BTParallelNode* stage3 = BTParallelNode::create();
    stage3->AddNode(Shoot("shootStage3A", data, data.stage3CooldownA));
    stage3->AddNode(Shoot("shootStage3B", data, data.stage3CooldownB));

    SkeletonBossScript* script = SkeletonBossScript::create();
    script->setStage1(stage1);
    script->setStage2(stage2);
    script->setStage3(stage3);
    return script;
}
