/*
 * Keeps fixed sets of reusable floor objects and finds a free one on request. Fill builds the
 * pools and looks up the pictures, the getters scan for a member that reports itself free, and
 * Update steps the busy ones. Nothing here records a hand-out: a member counts as taken only once
 * its own state says so. A getter gives null when its pool is empty or fully busy, so callers have
 * to check.
 */
#include "game/run/FloorPools.h"

#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/VFXNumber.h"
#include "game/entities/VFXProjectile.h"
#include "game/entities/VFXSlash.h"
#include "game/entities/VFXSmoke.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Layer.h"

#include <cstdlib>
#include <string>

namespace
{
// Calls make up to count times and keeps what succeeds. A null result is skipped, so a pool can
// end up shorter than count but holds no null from here. Without a layer the members are still
// pooled, just not added to a scene.
template <typename T, typename Make>
void fill(std::vector<engine::RefPtr<T>>& pool, size_t count, engine::Layer* layer, int z, Make make)
{
    pool.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        T* member = make();
        if (!member) continue;
        pool.emplace_back(member);
        if (layer) layer->addChild(member, z);
    }
}

// Scans from the front and marks nothing, so two calls in a row return the same member unless the
// caller puts the first into use in between.
template <typename T> T* firstFree(const std::vector<engine::RefPtr<T>>& pool)
{
    for (const auto& member : pool)
        if (member && member->IsFree()) return member.get();
    return nullptr;
}

// A free member's step returns at once, so it is not called: most of a pool is idle.
template <typename T> void step(const std::vector<engine::RefPtr<T>>& pool, float dt)
{
    for (const auto& member : pool)
        if (member && !member->IsFree()) member->update(dt);
}
} // namespace

FloorPools::FloorPools() = default;

FloorPools::~FloorPools()
{
    // Resets the damage numbers while the digits still exist; plain member destruction would take
    // the number managers first.
    Clear();
}

void FloorPools::Fill(engine::Layer* layer)
{
    Clear();
    fill(mSlashes, kSlashes, layer, 0, [] { return VFXSlash::createWithSpriteFrameName("slash.png"); });
    fill(mWispFireballs, kWispFireballs, layer, 0,
         [] { return VFXProjectile::createWithSpriteFrameName("wisp_fireball.png"); });
    fill(mSkullFireballs, kSkullFireballs, layer, 0,
         [] { return VFXProjectile::createWithSpriteFrameName("skullcopter_fireball.png"); });
    fill(mBossFireballs, kBossFireballs, layer, 0,
         [] { return VFXProjectile::createWithSpriteFrameName("boss2_fireball.png"); });
    fill(mItems, kItems, layer, 0,
         [] { return Item::createWithSpriteFrameName("sweet_1.png", Item::SWEET); });
    fill(mHealth, kHealth, layer, 0,
         []
         {
             AnimatedItem* health = AnimatedItem::create("Health_pickup");
             if (health) health->SetKind(AnimatedItem::HEALTH);
             return health;
         });
    fill(mChests, kChests, layer, 0, [] { return Chest::create(); });
    fill(mSmokes, kSmokes, layer, 0, [] { return VFXSmoke::create(); });
    fill(mDeadSmokes, kDeadSmokes, layer, 0, [] { return VFXSmoke::createV3(); });
    // Digits go in at z 1, above the other pools' z 0.
    fill(mDigits, kDigits, layer, 1, [] { return VFXNumber::createWithSpriteFrameName("0.png"); });

    // Index 0 holds sweet_1.png and index 5 holds sweet_6.png.
    for (size_t i = 0; i < mSweetFrames.size(); ++i)
        mSweetFrames[i] = engine::Sprite::findSpriteFrame("sweet_" + std::to_string(i + 1) + ".png");
    const char* wisps[] = {"wisp_fireball.png", "lvl2_wisp_fireball.png", "lvl3_wisp_fireball.png"};
    for (size_t i = 0; i < mWispFrames.size(); ++i)
        mWispFrames[i] = engine::Sprite::findSpriteFrame(wisps[i]);
}

void FloorPools::Clear()
{
    // Must come before mDigits is emptied, since the managers hand their digits back here.
    for (VFXNumberMgr& numbers : mNumberManagers)
        numbers.Reset();
    mSlashes.clear();
    mWispFireballs.clear();
    mSkullFireballs.clear();
    mBossFireballs.clear();
    mItems.clear();
    mHealth.clear();
    mChests.clear();
    mSmokes.clear();
    mDeadSmokes.clear();
    mDigits.clear();
    for (auto& frame : mSweetFrames)
        frame = nullptr;
    for (auto& frame : mWispFrames)
        frame = nullptr;
}

void FloorPools::Update(float dt)
{
    step(mSlashes, dt);
    step(mWispFireballs, dt);
    step(mSkullFireballs, dt);
    step(mBossFireballs, dt);
    step(mItems, dt);
    step(mHealth, dt);
    step(mChests, dt);
    for (VFXNumberMgr& numbers : mNumberManagers)
        numbers.Update(dt);
}

void FloorPools::ResetFloor()
{
    for (const auto& item : mItems)
        if (item && item->GetInUse()) item->Reset();
    for (const auto& health : mHealth)
        if (health && health->GetInUse()) health->Reset();
    // The list holds pointers, so the pools themselves are walked, not copies.
    for (auto* pool : {&mWispFireballs, &mSkullFireballs, &mBossFireballs})
        for (const auto& fireball : *pool)
            if (fireball && fireball->GetIsFlying()) fireball->ResetProjectile();
    for (const auto& chest : mChests)
        if (chest) chest->Reset();
}

VFXSlash* FloorPools::GetSlash()
{
    return firstFree(mSlashes);
}
Item* FloorPools::GetItem()
{
    return firstFree(mItems);
}
AnimatedItem* FloorPools::GetHealth()
{
    return firstFree(mHealth);
}
Chest* FloorPools::GetChest()
{
    return firstFree(mChests);
}
VFXSmoke* FloorPools::GetSmoke()
{
    return firstFree(mSmokes);
}
VFXSmoke* FloorPools::GetDeadSmoke()
{
    return firstFree(mDeadSmokes);
}

Item* FloorPools::GetSweet()
{
    Item* sweet = firstFree(mItems);
    if (!sweet) return nullptr;
    // Sweets share mItems with GetItem, so the type is set again on each hand-out.
    sweet->SetItemType(Item::SWEET);
    // The remainder is 0 to 5, matching the six frames; if that frame was not found, the item
    // keeps its current picture.
    if (engine::SpriteFrame* frame = mSweetFrames[static_cast<size_t>(lrand48() % 6)].get())
        sweet->setSpriteFrame(frame);
    return sweet;
}

VFXProjectile* FloorPools::GetProjectile(int type)
{
    // The cast turns negatives into huge values, so -1 is refused along with 5 and up.
    if (static_cast<unsigned>(type) > 4) return nullptr;
    if (type == 3) return firstFree(mSkullFireballs);
    if (type == 4) return firstFree(mBossFireballs);
    VFXProjectile* wisp = firstFree(mWispFireballs);
    // Only types 0 to 2 get here, which keeps the index inside the three frames. All levels share
    // one pool, so the picture is set anew each time.
    if (wisp && mWispFrames[static_cast<size_t>(type)])
        wisp->setSpriteFrame(mWispFrames[static_cast<size_t>(type)].get());
    return wisp;
}

VFXNumber* FloorPools::GetNumber()
{
    VFXNumber* last = nullptr;
    // Runs through the whole pool without stopping: with digits 3 and 90 free, it returns 90.
    for (const auto& digit : mDigits)
        if (digit && digit->IsFree()) last = digit.get();
    return last;
}

VFXNumberMgr* FloorPools::GetNumberMgr(unsigned value)
{
    for (VFXNumberMgr& numbers : mNumberManagers)
    {
        if (numbers.IsActive()) continue;
        // The number is formed before the manager is returned; with all 32 active, the value is
        // dropped and the caller gets null.
        numbers.FormNum(value);
        return &numbers;
    }
    return nullptr;
}
