#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <deque>
#include <functional>

// One entry of the back-button queue: the handler runs on its target with `node`.
struct sBackQueue
{
    engine::Ref* target = nullptr;
    std::function<void(engine::Ref*)> handler;
    engine::Ref* node = nullptr;
};

// What the back button does: the top entry (the last pushed) answers it; an entry
// pushed to the front lies under everything (the in-game inventory opener).
class BackQueue
{
public:
    using Handler = std::function<void(engine::Ref*)>;

    void Push(engine::Ref* target, Handler handler, engine::Ref* node = nullptr)
    {
        mEntries.push_back(sBackQueue{target, std::move(handler), node});
    }
    void PushFront(engine::Ref* target, Handler handler, engine::Ref* node = nullptr)
    {
        mEntries.push_front(sBackQueue{target, std::move(handler), node});
    }
    template <typename T> static Handler Bind(T* target, void (T::*handler)(engine::Ref*))
    {
        return [target, handler](engine::Ref* node) { (target->*handler)(node); };
    }
    void Pop()
    {
        if (!mEntries.empty()) mEntries.pop_back();
    }
    // A copy runs: the handler normally closes its screen and pops this very entry.
    void Press() const
    {
        if (mEntries.empty()) return;
        const sBackQueue top = mEntries.back();
        if (top.handler) top.handler(top.node);
    }
    void Clear() { mEntries.clear(); }
    bool Empty() const { return mEntries.empty(); }
    size_t Size() const { return mEntries.size(); }

private:
    std::deque<sBackQueue> mEntries; // back() is the top
};
