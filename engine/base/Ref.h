#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

// Intrusive reference count. Objects start with a count of one owned by their
// creator; `create()` factories hand that reference to the autorelease pool.
class Ref
{
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return mRefCount; }
    // A number of this object's own, never given to another: unlike the address, which
    // the heap soon hands to a new object, it tells "the same object" across frames.
    uint64_t getSerial() const { return mSerial; }

protected:
    Ref();

private:
    unsigned mRefCount = 1;
    uint64_t mSerial;
};

// Objects autoreleased during a frame are released once when the pool drains,
// which the director does at the end of every frame.
class AutoreleasePool
{
public:
    static AutoreleasePool& get();
    void add(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
    bool mClearing = false;
};

// Two-phase creation shared by every `create()`: construct, init, autorelease,
// or return null when init fails.
template <typename T, typename... Args> T* createAutoreleased(Args&&... args)
{
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...))
    {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace engine
