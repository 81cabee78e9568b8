/*
 * Builds the ghost and skeleton bosses through AIBehavior::createBehavior from small JSON files in
 * a temporary directory, then checks the stage trees that come out. The fixture points the
 * engine's resource root at that directory and unloads the behaviour data before and after each
 * test, so each one reads its own files. Tree structure is compared as the text that PrintTree
 * logs, while node sharing and the numbers taken from the JSON are checked on the nodes
 * themselves. A log capture held for the whole test shows what was reported while the data was
 * loaded.
 */
#include "game/ai/AIBehavior.h"
#include "game/ai/BTParallelNode.h"
#include "game/ai/ResetDecorator.h"
#include "game/monsters/GhostBossScript.h"
#include "game/monsters/SkeletonBossActions.h"
#include "game/monsters/SkeletonBossScript.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

namespace
{

class BossTrees : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AIBehavior::UnloadData();
        data.write("data/monsters.json",
                   R"({"ghost_summoned": {"type": "ghost1"}, "ghost1": {"type": "ghost1"}})");
        // Stage 3 of the ghost boss has no SummonGhostsType, and the ghost test expects exactly
        // one log line about it. The skeleton section must stay complete, because its test expects
        // an empty log.
        data.write("data/ai.json", R"({
            "ghost_coward": {},
            "ghost_boss": {"SensePlayerAround": {"radius": 1500}, "IfHitPlayer": {"interval": 1},
                "stage1": {"MSBuffRange": 500, "MSBuffDuration": 1.5, "MSBuffCooldown": 6},
                "stage2": {"MSBuffRange": 600, "MSBuffDuration": 2, "MSBuffCooldown": 5,
                           "SummonGhostsType": "ghost1", "SummonGhostsCount": 3, "SummonGhostsRadius": 150,
                           "SummonGhostsInterval": 4},
                "stage3": {"MSBuffRange": 700, "MSBuffDuration": 2.5, "MSBuffCooldown": 4,
                           "SummonGhostsCount": 4, "SummonGhostsInterval": 3.5}},
            "skeleton_boss": {"damage": 2, "stage1": {"cooldown": 2, "projectile": 1.6},
                "stage2": {"cooldown": 3, "projectile": 1.3},
                "stage3": {"cooldownA": 1.2, "projectileA": 2, "cooldownB": 3.5, "projectileB": 1.5,
                           "summonCount": 4, "summonType": "ghost_summoned", "radius": 250}}
        })");
        engine::FileUtils::get().setResourceRoot(data.path());
    }
    void TearDown() override
    {
        // The root moves back before the data member is destroyed, so the engine no longer points
        // at the temporary directory when that goes away.
        engine::FileUtils::get().setResourceRoot(engine::FileUtils::defaultResourceRoot());
        AIBehavior::UnloadData();
        engine::AutoreleasePool::get().clear();
    }
    // Turns a tree into one string per printed line. The local capture starts right before the
    // print, so the result holds no earlier log lines.
    static std::vector<std::string> shape(BTNode* tree)
    {
        LogCapture lines;
        tree->PrintTree(0);
        return lines.lines;
    }

    TempDir data;
    LogCapture log;
};

TEST_F(BossTrees, GhostBossStagesShareTheMovementAndSummonFromStageTwo)
{
    auto* script = dynamic_cast<GhostBossScript*>(AIBehavior::createBehavior("ghost_boss"));
    ASSERT_NE(script, nullptr);
    // The dashes give the depth and start at one here, because these lines sit below the root,
    // which PrintTree(0) writes without a dash.
    const std::vector<std::string> buff{
        "-BTSelectorNode",       "--BTSequenceNode",
        "---GhostBossActions",   "---IntervalDecorator[GhostBossActions]",
        "--BTParallelNode",      "---IntervalDecorator[GhostBossActions]",
        "---BTSequenceNode",     "----GhostBossActions",
        "----SensePlayerAround", "----GhostBossActions",
    };
    const std::vector<std::string> movement{
        "-BTSelectorNode",      "--BTSequenceNode", "---ResetDecorator[IfHitPlayer]",
        "---RunAwayFromPlayer", "--BTSequenceNode", "---SensePlayerAround",
        "---ChasePlayer",
    };
    // Appends to its own by-value copy, so buff and movement can be reused for each stage.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    EXPECT_EQ(shape(script->getStage1()), join(join({"BTParallelNode"}, buff), movement));
    EXPECT_EQ(shape(script->getStage2()),
              join(join(join({"BTParallelNode"}, buff), {"-IntervalDecorator[GhostBossActions]"}), movement));
    EXPECT_EQ(shape(script->getStage3()),
              join(join(join({"BTParallelNode"}, buff), {"-IntervalDecorator[GhostBossActions]"}),
                   {"-RunAwayFromPlayer"}));

    auto* stage1 = dynamic_cast<BTParallelNode*>(script->getStage1());
    auto* stage2 = dynamic_cast<BTParallelNode*>(script->getStage2());
    ASSERT_TRUE(stage1 && stage2);
    // Stage 2 has the summon node at index 1, which moves the movement node from index 1 to 2.
    // Addresses are compared because two separate copies would print the same shape.
    EXPECT_EQ(stage1->getChildren()[1].get(), stage2->getChildren()[2].get()); // one movement node

    // Stage 3 names no summon type: logged, and the first monster of the data stands in.
    EXPECT_EQ(log.countContaining("stage3.SummonGhostsType"), 1u);
    EXPECT_EQ(log.countContaining("stage2.SummonGhostsType"), 0u);
}

TEST_F(BossTrees, SkeletonBossFiresEachPatternOnItsOwnCooldown)
{
    auto* script = dynamic_cast<SkeletonBossScript*>(AIBehavior::createBehavior("skeleton_boss"));
    ASSERT_NE(script, nullptr);
    auto* stage3 = dynamic_cast<BTParallelNode*>(script->getStage3());
    ASSERT_NE(stage3, nullptr);
    ASSERT_EQ(stage3->getChildren().size(), 2u);
    EXPECT_EQ(dynamic_cast<BTParallelNode*>(script->getStage1())->getChildren().size(), 1u);

    auto* reset = dynamic_cast<ResetDecorator*>(stage3->getChildren()[1].get());
    ASSERT_NE(reset, nullptr);
    auto* shootB = dynamic_cast<SkeletonBossActions*>(reset->getChild());
    ASSERT_NE(shootB, nullptr);
    EXPECT_EQ(shootB->GetActionName(), "shootStage3B");
    // This is the B pattern, so its hold must be cooldownB, 3.5, and not the 1.2 of cooldownA.
    EXPECT_FLOAT_EQ(reset->getInterval(), 3.5f);
    const SkeletonBossActionData& d = shootB->GetData();
    EXPECT_FLOAT_EQ(d.stage1Cooldown, 2);
    EXPECT_FLOAT_EQ(d.stage1ProjectileSpeed, 1.6f);
    EXPECT_FLOAT_EQ(d.stage2ProjectileSpeed, 1.3f);
    EXPECT_FLOAT_EQ(d.stage3CooldownB, 3.5f);
    EXPECT_FLOAT_EQ(d.projectileSpeedB, 1.5f);
    // The JSON gives one damage value for the whole boss, and it must reach all four of these
    // fields.
    for (float damage : {d.stage1Damage, d.stage2Damage, d.damageA, d.damageB})
        EXPECT_FLOAT_EQ(damage, 2);
    EXPECT_EQ(d.summonType, "ghost_summoned");
    EXPECT_EQ(d.summonCount, 4);
    EXPECT_FLOAT_EQ(d.summonRadius, 250);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
