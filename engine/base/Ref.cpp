#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine
{

namespace
{
// Pages are decoded on worker threads, so objects may be made off the main thread.
std::atomic<uint64_t> gNextSerial{1};
} // namespace

Ref::Ref() : mSerial(gNextSerial.fetch_add(1, std::memory_order_relaxed)) {}

Ref::~Ref() = default;

void Ref::retain()
{
    ++mRefCount;
}

void Ref::release()
{
    assert(mRefCount > 0);
    if (--mRefCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::get().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::get()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object)
{
    mObjects.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

void AutoreleasePool::clear()
{
    // Index loop: an object autoreleased while another is being destroyed is
    // released in the same drain. clear() keeps the capacity, so a steady frame
    // allocates nothing here.
    if (mClearing) return;
    mClearing = true;
    for (size_t i = 0; i < mObjects.size(); ++i)
        mObjects[i]->release();
    mObjects.clear();
    mClearing = false;
}

} // namespace engine
