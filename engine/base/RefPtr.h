/*
 * Owns one reference to a counted object for as long as the pointer holds it: construction and
 * assignment from a raw or shared pointer retain, moves hand the reference over without touching
 * the count, and destruction releases it. An object fresh from a factory has a count of 1 owed to
 * the pool; storing it here makes 2, so the drain leaves 1.
 */
#pragma once

#include "engine/base/Ref.h"

#include <utility>

namespace engine
{

// Retaining smart pointer for members that keep a Ref object alive.
template <typename T> class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : mPtr(object)
    {
        if (mPtr) mPtr->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.mPtr) {}
    RefPtr(RefPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(T* object)
    {
        if (object != mPtr)
        {
            // Retaining first matters when the old object holds the last reference to the new one:
            // releasing it first could destroy both.
            if (object) object->retain();
            T* old = std::exchange(mPtr, object);
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.mPtr; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* old = std::exchange(mPtr, std::exchange(other.mPtr, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset()
    {
        T* old = std::exchange(mPtr, nullptr);
        if (old) old->release();
    }

    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    operator T*() const { return mPtr; }

private:
    T* mPtr = nullptr;
};

} // namespace engine
