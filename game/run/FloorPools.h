#pragma once

#include "game/entities/VFXNumberMgr.h"

#include "engine/base/RefPtr.h"

#include <array>
#include <vector>

namespace engine
{
class Layer;
class SpriteFrame;
} // namespace engine

class AnimatedItem;
class Chest;
class Item;
class VFXNumber;
class VFXProjectile;
class VFXSlash;
class VFXSmoke;

// Every short-lived thing of a floor, made once when the floor starts and handed out
// again and again: slash marks, fireballs, sweets and other items, health pickups,
// chests, smoke, digits and the damage numbers built from them. The game manager owns
// one and forwards its GetSlash, GetSweet, ... to it.
//
// The pools retain their members (the floor layer holds them too), so a member stays
// valid until the pool is emptied, even if the old layer has gone first.
class FloorPools
{
public:
    static constexpr size_t kSlashes = 128, kWispFireballs = 128, kSkullFireballs = 32, kBossFireballs = 128,
                            kItems = 256, kHealth = 8, kChests = 4, kSmokes = 32, kDeadSmokes = 32,
                            kDigits = 128, kNumberManagers = 32;

    FloorPools();
    ~FloorPools();
    FloorPools(const FloorPools&) = delete;
    FloorPools& operator=(const FloorPools&) = delete;

    // Builds every pool on `layer` (emptying any previous ones first).
    void Fill(engine::Layer* layer);
    // Forgets the floor: the damage numbers give their digits back, the pools empty.
    void Clear();
    // The members the game manager steps, pool by pool, then the damage numbers.
    void Update(float dt);
    // A room switch: pickups and flying fireballs go back to the pools at once.
    void ResetFloor();

    VFXSlash* GetSlash();
    // 0, 1, 2: wisp fireballs (level 1 to 3 pictures); 3 skull-copter; 4 boss; else none.
    VFXProjectile* GetProjectile(int type);
    Item* GetSweet();
    Item* GetItem();
    AnimatedItem* GetHealth();
    Chest* GetChest();
    VFXSmoke* GetSmoke();
    VFXSmoke* GetDeadSmoke();
    // The last free digit.
    VFXNumber* GetNumber();
    VFXNumberMgr* GetNumberMgr(unsigned value);

    const std::vector<engine::RefPtr<VFXSlash>>& GetSlashes() const { return mSlashes; }
    const std::vector<engine::RefPtr<VFXProjectile>>& GetWispFireballs() const { return mWispFireballs; }
    const std::vector<engine::RefPtr<VFXProjectile>>& GetSkullFireballs() const { return mSkullFireballs; }
    const std::vector<engine::RefPtr<VFXProjectile>>& GetBossFireballs() const { return mBossFireballs; }
    const std::vector<engine::RefPtr<Item>>& GetItems() const { return mItems; }
    const std::vector<engine::RefPtr<AnimatedItem>>& GetHealthPickups() const { return mHealth; }
    const std::vector<engine::RefPtr<Chest>>& GetChests() const { return mChests; }
    const std::vector<engine::RefPtr<VFXSmoke>>& GetSmokes() const { return mSmokes; }
    const std::vector<engine::RefPtr<VFXSmoke>>& GetDeadSmokes() const { return mDeadSmokes; }
    const std::vector<engine::RefPtr<VFXNumber>>& GetDigits() const { return mDigits; }
    std::array<VFXNumberMgr, kNumberManagers>& GetNumberManagers() { return mNumberManagers; }

private:
    std::vector<engine::RefPtr<VFXSlash>> mSlashes;
    std::vector<engine::RefPtr<VFXProjectile>> mWispFireballs;
    std::vector<engine::RefPtr<VFXProjectile>> mSkullFireballs;
    std::vector<engine::RefPtr<VFXProjectile>> mBossFireballs;
    std::vector<engine::RefPtr<Item>> mItems;
    std::vector<engine::RefPtr<AnimatedItem>> mHealth;
    std::vector<engine::RefPtr<Chest>> mChests;
    std::vector<engine::RefPtr<VFXSmoke>> mSmokes;
    std::vector<engine::RefPtr<VFXSmoke>> mDeadSmokes;
    std::vector<engine::RefPtr<VFXNumber>> mDigits;
    std::array<VFXNumberMgr, kNumberManagers> mNumberManagers;

    // Pictures swapped on hand-out, looked up once per floor.
    std::array<engine::RefPtr<engine::SpriteFrame>, 6> mSweetFrames;
    std::array<engine::RefPtr<engine::SpriteFrame>, 3> mWispFrames;
};
