/*
 * Loads a small skeleton from XML and checks its rest box, its sampled poses, its playback state
 * and its displays. The fixture first registers the pictures the XML names, then hands the XML to
 * the shared armature cache, and each test creates an armature from there by name. Time moves only
 * when a test calls update, so a pose can be checked at an exact moment.
 */
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{

// The head hangs on the body and so follows its turn and shift. The shadow's display of -1 means
// that it shows nothing. Movements are numbered in the order they stand here: 0 is "bob" and 1 is
// "once".
const char* kXml = R"(<armatures version="1">
  <armature name="walker">
    <bone name="body" x="0" y="0" z="0" display="0">
      <display frame="arm_body.png" x="0" y="20" anchorX="0.5" anchorY="0"/>
    </bone>
    <bone name="head" parent="body" x="0" y="40" z="2" display="0">
      <display frame="arm_head.png"/>
      <display frame="arm_head_back.png"/>
    </bone>
    <bone name="shadow" x="0" y="0" z="-1" display="-1">
      <display frame="arm_body.png"/>
    </bone>
    <animation name="bob" duration="1.0" loop="true">
      <track bone="body">
        <key t="0" y="0"/>
        <key t="0.5" y="10" rotation="90"/>
        <key t="1.0" y="0"/>
      </track>
      <track bone="head">
        <key t="0" opacity="255"/>
        <key t="0.5" opacity="0" display="1"/>
      </track>
    </animation>
    <animation name="once" duration="0.5" loop="false" easing="in">
      <track bone="body"><key t="0" x="0"/><key t="0.5" x="100"/></track>
    </animation>
  </armature>
</armatures>)";

class ArmatureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One opaque white 64 by 64 picture, four bytes a pixel, of which the frames below are
        // cut-outs.
        std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        Texture* texture =
            Director::get().getRenderer().createTextureFromRGBA(pixels.data(), 64, 64, "arm_test");
        ASSERT_NE(texture, nullptr);
        auto& frames = Director::get().getSpriteFrameCache();
        frames.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 20, 40)), "arm_body.png");
        frames.addSpriteFrame(SpriteFrame::create(texture, Rect(20, 0, 30, 30)), "arm_head.png");
        frames.addSpriteFrame(SpriteFrame::create(texture, Rect(20, 30, 30, 30)), "arm_head_back.png");
        // No bone in the XML names this one. It is there for the test that adds a new display.
        frames.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 40, 10, 10)), "arm_hat.png");
        // The cache is shared, so when several tests run in one process, adding the same armature
        // again must succeed too.
        ASSERT_TRUE(ArmatureCache::get().addArmatureXml(kXml, "test"));
    }
    void TearDown() override { AutoreleasePool::get().clear(); }
};

// Body display: 20 x 40 anchored bottom-centre at bone + (0, 20); head 30 x 30 centred
// at body + (0, 40). Rest box: x -15..15, y 20..60.
TEST_F(ArmatureTest, ContentBoxIsTheRestPose)
{
    Armature* a = Armature::create("walker");
    ASSERT_NE(a, nullptr);
    // The head is the widest part with 30, the body the tallest with 40. The hidden shadow adds
    // nothing, or the box would reach below y 20.
    EXPECT_EQ(a->getContentSize(), Size(30, 40));
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 2u);
    EXPECT_NE(a->getBone("head"), nullptr);
    EXPECT_EQ(a->getBone("nope"), nullptr);
}

TEST_F(ArmatureTest, SamplesKeysAtKnownTimesAndLoops)
{
    Armature* a = Armature::create("walker");
    // With the anchor at the origin, the box is not shifted by the content size.
    a->setAnchorPoint(Vec2::ZERO);
    a->getAnimation()->playWithIndex(0);
    ASSERT_TRUE(a->getAnimation()->isPlaying());
    // Taken at time 0, as the reference for the turned pose.
    Rect rest = a->getBoundingBox();

    a->update(0.25f); // halfway to the first key: y + 5, rotation 45
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentTime(), 0.25f);
    a->update(0.25f); // at the key: body turned 90 degrees clockwise and 10 up
    // Turned clockwise, the body spans x 20..60 and y 0..20; the head x 25..55, y -5..25.
    Rect turned = a->getBoundingBox();
    // The head's lower edge is now the lowest point, at -5 against 20 at rest, which makes -25.
    EXPECT_NEAR(turned.getMinY() - rest.getMinY(), -25, 0.01);
    EXPECT_NEAR(turned.size.width, 40, 0.01);
    EXPECT_NEAR(turned.size.height, 30, 0.01);
    // The bone's index stays at 0, although the key at 0.5 names display 1.
    EXPECT_EQ(a->getBone("head")->getDisplayIndex(), 0);

    std::vector<MovementEventType> events;
    // Set only now, so the list holds just what the wrap below reports.
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string& id)
        {
            events.push_back(type);
            EXPECT_EQ(id, "bob");
        });
    a->update(0.6f); // wraps: 1.1 -> 0.1
    EXPECT_NEAR(a->getAnimation()->getCurrentTime(), 0.1f, 1e-5);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], MovementEventType::LoopComplete);
}

TEST_F(ArmatureTest, NonLoopingAnimationStopsAtItsEnd)
{
    Armature* a = Armature::create("walker");
    a->getAnimation()->play("once");
    a->update(0.25f);
    // 0.25 + 0.5 passes the end at 0.5, so the time is held there instead of wrapping.
    a->update(0.5f);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentTime(), 0.5f);

    a->getAnimation()->playWithIndex(0);
    a->getAnimation()->gotoAndPause(30); // frame 30 = 0.5 s
    // A paused animation ignores the passing time.
    a->update(1.0f);
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentTime(), 0.5f);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isPaused());
}

TEST_F(ArmatureTest, DisplayChangesByNameAndIndex)
{
    Armature* a = Armature::create("walker");
    Bone* head = a->getBone("head");
    // This picture is already in the head's list, so its index is selected and nothing is added.
    head->changeDisplayWithName("arm_head_back.png", true);
    EXPECT_EQ(head->getDisplayIndex(), 1);
    head->changeDisplayWithName("arm_hat.png", true); // new pictures join the list
    EXPECT_EQ(head->getDisplayIndex(), 2);
    EXPECT_EQ(head->getDisplayFrameName(), "arm_hat.png");
    EXPECT_EQ(head->getDisplayCount(), 3u);
    // Index -1 hides the bone, which then has no frame name.
    head->changeDisplayWithIndex(-1);
    EXPECT_EQ(head->getDisplayFrameName(), "");
}

TEST_F(ArmatureTest, BadInputNeverCrashes)
{
    setLogToStderr(false);
    EXPECT_FALSE(ArmatureCache::get().addArmatureXml("<nope/>", "bad.xml"));
    // The bone names a parent that does not exist, so the armature is refused.
    EXPECT_FALSE(ArmatureCache::get().addArmatureXml(
        "<armatures><armature name=\"x\"><bone name=\"a\" parent=\"ghost\"/></armature></armatures>",
        "orphan.xml"));
    EXPECT_FALSE(ArmatureCache::get().addArmatureFile("no/such/file.xml"));
    // An unknown name still gives an armature, one without bones or movements, so the calls below
    // must cope with nothing to play.
    Armature* empty = Armature::create("not_loaded");
    ASSERT_NE(empty, nullptr);
    empty->getAnimation()->playWithIndex(3);
    empty->update(1);
    EXPECT_FALSE(empty->getAnimation()->isPlaying());
    EXPECT_EQ(empty->getBone("head"), nullptr);
    // The switch is global and would otherwise stay off for later tests.
    setLogToStderr(true);
}

} // namespace
