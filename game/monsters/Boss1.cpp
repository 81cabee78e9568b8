/*
 * Runs the looks and stage actions of a boss whose armour comes off in layers. currentStage ties
 * them together: it decides which armour bones are visible and which walk animation plays, and
 * PlayDropArmor raises it before refreshing both. Movement picks the facing and mirroring, while
 * the summon and speed-buff methods keep their own counters and flags for the code that calls
 * them.
 */
#include "game/monsters/Boss1.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/core/JsonData.h"
#include "game/entities/PlayContext.h"
#include "game/entities/VFXSmoke.h"
#include "game/monsters/MonsterData.h"
#include "game/monsters/MonsterSpawner.h"

#include "engine/armature/ArmatureAnimation.h"

#include <cstdlib>

using engine::Vec2;

namespace
{
constexpr int kSmokeZOrder = 4;
} // namespace

Boss1* Boss1::create(const std::string& costumePrefix)
{
    return engine::createAutoreleased<Boss1>(costumePrefix);
}

bool Boss1::init(const std::string& costumePrefix)
{
    if (!Monster::init("Boss1")) return false;
    setMonsterType(kGhostBoss);
    const rapidjson::Value& data = JsonData::at(MonsterData::Stats(), kGhostBoss);
    buffedSpeed = JsonData::getFloat(JsonData::getObject(data, "special"), "buffedSpeed", 1.0f);
    normalSpeed = JsonData::getFloat(JsonData::getObject(data, "stats"), "speed", 1.0f);
    SetCostume(costumePrefix);
    setAnchorPoint(Vec2(0, 0));
    if (getAnimation()) getAnimation()->playWithIndex(0);
    SetObjOffset(Vec2(290, 75));
    collisionOffsets = {Vec2(40, 75), Vec2(190, 0), Vec2(340, 75), Vec2(190, 150)};
    return true;
}

// ---------------------------------------------------------------- looks

void Boss1::SetCostume(const std::string&)
{
    // The order matters: FaceFront reads entry k for layer k and FaceBack reads entry k + 3.
    displayNames = {"BOSS1_S1_Front", "BOSS1_S2_Front", "BOSS1_S3_Front", "BOSS1_S1_Back",
                    "BOSS1_S2_Back",  "BOSS1_S3_Back",  "BOSS1_Shadow"};
    RefreshCostume();
}

void Boss1::FaceFront()
{
    isFacingFront = true;
    for (size_t layer = 0; layer < kArmourBones.size(); ++layer)
        if (engine::Bone* bone = getBone(kArmourBones[layer]))
        {
            // Layer k (0 = outermost) is worn until stage k + 2 begins.
            const bool worn = static_cast<int>(layer) + 1 >= currentStage;
            bone->setVisible(worn);
            if (worn) bone->changeDisplayWithName(displayNames[layer]);
        }
}

void Boss1::FaceBack()
{
    isFacingFront = false;
    for (size_t layer = 0; layer < kArmourBones.size(); ++layer)
        if (engine::Bone* bone = getBone(kArmourBones[layer]))
        {
            // In stage 2, layer 0 gives 1 >= 2 and is hidden, while layers 1 and 2 stay on. The
            // bones keep their front names; only the picture shown on them changes to the back
            // one.
            const bool worn = static_cast<int>(layer) + 1 >= currentStage;
            bone->setVisible(worn);
            if (worn) bone->changeDisplayWithName(displayNames[layer + 3]);
        }
}

void Boss1::RefreshCostume()
{
    if (isFacingFront)
        FaceFront();
    else
        FaceBack();
}

void Boss1::PlayWalk()
{
    if (!getAnimation()) return;
    // The stage is clamped to 1 to 3 so the index stays within 0 to 5; stage 2 mirrored gives 2 -
    // 1 + 3 = 4.
    const int stage = currentStage < 1 ? 1 : (currentStage > 3 ? 3 : currentStage);
    getAnimation()->playWithIndex(stage - 1 + (isMirrored ? 3 : 0));
}

void Boss1::ResetAnimation()
{
    PlayWalk();
}

void Boss1::ResetMoveAnimation(const Vec2& direction)
{
    // Up-right and down-left are mirrored, up-left and down-right are not: (1, 1) shows the
    // mirrored back, (1, -1) the plain front.
    const bool mirrored = (direction.x >= 0 && direction.y >= 0) || (direction.x <= 0 && direction.y < 0);
    const bool changed = mirrored != isMirrored;
    isMirrored = mirrored;
    if (direction.y >= 0)
        FaceBack();
    else
        FaceFront();
    // A boss already walking restarts the animation only when the mirroring flips, so small
    // changes of direction do not jerk it back to its first frame.
    if (!isMoving || changed) PlayWalk();
}

void Boss1::update(float dt)
{
    Monster::update(dt);
    if (!isDead && getAnimation() && !getAnimation()->isPlaying()) PlayWalk();
}

// ---------------------------------------------------------------- stage script

void Boss1::PlayDropArmor()
{
    // Stage 3 is the last, so a further call leaves the armour as it is but still plays the smoke.
    if (currentStage <= 2) ++currentStage;
    RefreshCostume();
    PlayWalk();

    PlayContext* game = PlayContext::Get();
    const Vec2 where = GetGamePos();
    float delay = 0;
    for (int i = 0; i < kSmokeCount; ++i)
    {
        VFXSmoke* smoke = game->GetDeadSmoke();
        if (!smoke) continue;
        const Vec2 scatter(static_cast<float>(lrand48() % 200 - 100),
                           static_cast<float>(lrand48() % 200 - 100));
        smoke->Play(where + scatter, delay);
        // Play sorts the puff by its y position, so the fixed order has to be set after it.
        if (engine::Node* parent = smoke->getParent()) parent->reorderChild(smoke, kSmokeZOrder);
        // Delays add up, each puff starting 0 to 0.39 seconds after the one before, so the tenth
        // waits at most 3.51 seconds. A puff the pool could not supply adds no delay.
        delay += static_cast<float>(lrand48() % 40) / 100.0f;
    }
}

void Boss1::SummonGhosts(const std::string& type, int count, float)
{
    if (summonCount >= count) return;
    AIDirector* director = PlayContext::Get()->GetAIDirector();
    MonsterSpawner* spawner = director ? director->getMonsterSpawner() : nullptr;
    if (!spawner) return;
    engine::RefPtr<AIAgent> agent = director->GetMonsterPool().Take(*spawner, type);
    Monster* ghost = agent ? agent->GetMonster() : nullptr;
    if (!ghost) return;
    // The position comes first because the z order below is taken from it.
    ghost->SetGamePos(GetGamePos());
    director->AddAgent(agent.get());
    engine::Node* scene = director->getScene() ? director->getScene() : getParent();
    if (scene) scene->addChild(ghost, static_cast<int>(-ghost->getPositionY()));
    // Counted only once a ghost has been obtained, so a failed attempt does not use up the
    // allowance.
    ++summonCount;
}

void Boss1::GainSpeedBuff()
{
    buffed = true;
    // Taking the buff uses up the permission; BecomeBuffable has to grant it again, as
    // LoseSpeedBuff does not.
    buffable = false;
    setMSModifier(buffedSpeed);
}

void Boss1::LoseSpeedBuff()
{
    buffed = false;
    setMSModifier(normalSpeed);
}
