#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine
{

// A hash map from object addresses to small records, for per-object look-ups that
// run on every node entering or leaving the tree. Open addressing in one array:
// inserting allocates only when the table grows, never per entry, so nodes that
// come and go during play cost no allocation. The null address is a key like any
// other. Pointers into the map stay valid until the next insert or erase.
template <typename V> class PointerMap
{
public:
    V* find(const void* key)
    {
        if (!key) return mHasNull ? &mNull : nullptr;
        if (mSlots.empty()) return nullptr;
        for (size_t i = home(key);; i = next(i))
        {
            if (mSlots[i].key == key) return &mSlots[i].value;
            if (!mSlots[i].key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }

    // The record for `key`, value-initialised when it was not there.
    V& obtain(const void* key)
    {
        if (!key)
        {
            if (!mHasNull) mNull = V{};
            mHasNull = true;
            return mNull;
        }
        if ((mCount + 1) * 2 > mSlots.size()) grow();
        size_t i = home(key);
        for (; mSlots[i].key; i = next(i))
            if (mSlots[i].key == key) return mSlots[i].value;
        mSlots[i].key = key;
        mSlots[i].value = V{};
        ++mCount;
        return mSlots[i].value;
    }

    void erase(const void* key)
    {
        if (!key)
        {
            mHasNull = false;
            return;
        }
        if (mSlots.empty()) return;
        size_t hole = home(key);
        while (mSlots[hole].key != key)
        {
            if (!mSlots[hole].key) return;
            hole = next(hole);
        }
        // Shift later members of the probe run back, so no tombstones build up.
        for (size_t i = next(hole); mSlots[i].key; i = next(i))
        {
            const size_t want = home(mSlots[i].key);
            const bool reachable = hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
            if (!reachable) continue;
            mSlots[hole] = std::move(mSlots[i]);
            hole = i;
        }
        mSlots[hole].key = nullptr;
        --mCount;
    }

    // Calls `keep(value)` for every record and erases those it says no to.
    template <typename F> void retainIf(F keep)
    {
        if (mHasNull && !keep(mNull)) mHasNull = false;
        std::vector<const void*> dropped;
        for (Slot& s : mSlots)
            if (s.key && !keep(s.value)) dropped.push_back(s.key);
        for (const void* key : dropped)
            erase(key);
    }

    size_t size() const { return mCount + (mHasNull ? 1 : 0); }

private:
    struct Slot
    {
        const void* key = nullptr;
        V value{};
    };

    size_t home(const void* key) const
    {
        // Fibonacci hashing: addresses share their low bits (alignment), the high
        // bits of the product do not.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & (mSlots.size() - 1);
    }
    size_t next(size_t i) const { return (i + 1) & (mSlots.size() - 1); }

    void grow()
    {
        std::vector<Slot> old = std::move(mSlots);
        mSlots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mCount = 0;
        for (Slot& s : old)
        {
            if (!s.key) continue;
            size_t i = home(s.key);
            while (mSlots[i].key)
                i = next(i);
            mSlots[i] = std::move(s);
            ++mCount;
        }
    }

    std::vector<Slot> mSlots; // a power of two in size, at most half full
    size_t mCount = 0;
    V mNull{};
    bool mHasNull = false;
};

} // namespace engine
