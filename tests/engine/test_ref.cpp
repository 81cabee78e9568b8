/*
 * Exercises reference counts, the autorelease pool, RefPtr and node ownership through small
 * objects that report their own destruction to a log or a flag. An object built by
 * createAutoreleased or NodeProbe::create starts with one reference that the pool will release.
 * The tests add or drop further references, call clear() by hand as the end of a frame, and
 * compare the counts and the recorded order of deaths.
 */
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{

// Records its destruction; may autorelease another object from its destructor.
class Probe : public Ref
{
public:
    bool init(std::vector<int>* log, int id, bool succeed = true)
    {
        mLog = log;
        mId = id;
        return succeed;
    }
    ~Probe() override
    {
        // Logged before mOnDeath is handed on, so the outer object's id comes ahead of the one it
        // gives up.
        if (mLog) mLog->push_back(mId);
        if (mOnDeath) mOnDeath->autorelease();
    }
    // Not retained here: the destructor gives away a reference that the test must already hold for
    // this object.
    Probe* mOnDeath = nullptr;

private:
    std::vector<int>* mLog = nullptr;
    int mId = 0;
};

class NodeProbe : public Node
{
public:
    static NodeProbe* create(bool* destroyed)
    {
        auto* node = new NodeProbe();
        node->mDestroyed = destroyed;
        node->autorelease();
        return node;
    }
    // Writes through the pointer unchecked, so the flag must outlive the node; create() sets it
    // before handing the node out.
    ~NodeProbe() override { *mDestroyed = true; }

private:
    bool* mDestroyed = nullptr;
};

class RefTest : public ::testing::Test
{
protected:
    // Drained while the fixture still exists, because dying probes write to `destroyed`.
    void TearDown() override { AutoreleasePool::get().clear(); }
    std::vector<int> destroyed;
};

TEST_F(RefTest, AutoreleasedObjectsLiveUntilThePoolDrains)
{
    Probe* kept = createAutoreleased<Probe>(&destroyed, 1);
    Probe* dropped = createAutoreleased<Probe>(&destroyed, 2);
    ASSERT_TRUE(kept && dropped);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::get().contains(dropped));
    kept->retain();

    AutoreleasePool::get().clear();
    EXPECT_EQ(destroyed, std::vector<int>{2});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::get().size(), 0u);

    // Autoreleased twice: released twice by one drain.
    kept->retain();
    // The count is 2 here and both references are given to the pool, so the drain takes it to 0.
    kept->autorelease();
    kept->autorelease();
    AutoreleasePool::get().clear();
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));

    // An object autoreleased by a destructor during the drain goes in the same drain.
    Probe* outer = createAutoreleased<Probe>(&destroyed, 3);
    Probe* inner = createAutoreleased<Probe>(&destroyed, 4);
    inner->retain();
    AutoreleasePool::get().clear(); // inner: back to one reference, held by us
    // The drain above destroyed object 3 and logged it, so the pointer is free for object 5, whose
    // death then releases object 4.
    outer = createAutoreleased<Probe>(&destroyed, 5);
    outer->mOnDeath = inner;
    AutoreleasePool::get().clear();
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1, 3, 5, 4}));
}

TEST_F(RefTest, FailedInitReturnsNullAndFreesTheObject)
{
    // init stores the log before it returns false, so the deletion is still recorded, and it
    // happens without a drain.
    EXPECT_EQ(createAutoreleased<Probe>(&destroyed, 7, false), nullptr);
    EXPECT_EQ(destroyed, std::vector<int>{7});
    EXPECT_EQ(AutoreleasePool::get().size(), 0u);
}

TEST_F(RefTest, RefPtrOwnership)
{
    Probe* a = createAutoreleased<Probe>(&destroyed, 1);
    Probe* b = createAutoreleased<Probe>(&destroyed, 2);
    {
        RefPtr<Probe> p(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        RefPtr<Probe> copy = p;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        RefPtr<Probe> moved = std::move(copy);
        // A move hands the reference over without adding one: the pool, p and moved make 3.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_FALSE(copy);
        p = p.get(); // self-assignment keeps the count
        EXPECT_EQ(a->getReferenceCount(), 3u);
        moved = b; // releases a, retains b
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        RefPtr<Ref> base = moved; // converting copy
        EXPECT_EQ(b->getReferenceCount(), 3u);
        base = nullptr;
        EXPECT_EQ(b->getReferenceCount(), 2u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);

    // A RefPtr outlives the pool's reference; resetting it frees at once.
    RefPtr<Probe> holder(a);
    AutoreleasePool::get().clear();
    EXPECT_EQ(destroyed, std::vector<int>{2});
    holder.reset();
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
}

TEST_F(RefTest, ParentsOwnChildrenAndRemovedChildrenLiveToTheEndOfTheFrame)
{
    bool parentGone = false, childGone = false, keptGone = false;
    RefPtr<Node> parent = NodeProbe::create(&parentGone);
    Node* child = NodeProbe::create(&childGone);
    Node* kept = NodeProbe::create(&keptGone);
    parent->addChild(child);
    parent->addChild(kept);
    AutoreleasePool::get().clear();
    EXPECT_FALSE(childGone);
    EXPECT_EQ(child->getReferenceCount(), 1u);

    // Removal hands the parent's reference to the pool: still usable this frame.
    child->removeFromParent();
    EXPECT_FALSE(childGone);
    EXPECT_EQ(child->getParent(), nullptr);
    AutoreleasePool::get().clear();
    EXPECT_TRUE(childGone);

    // A destroyed parent releases its children; one held elsewhere survives, orphaned.
    RefPtr<Node> holder(kept);
    // The pool gave up its reference earlier, so this was the last one and the parent dies without
    // a drain.
    parent = nullptr;
    EXPECT_TRUE(parentGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept->getParent(), nullptr);
    holder = nullptr;
    EXPECT_TRUE(keptGone);
}

} // namespace
