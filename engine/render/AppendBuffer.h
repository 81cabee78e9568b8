#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine
{

// A growing array whose new elements are left as they were, for a caller that writes
// them at once: appending a quad to a batch costs no clearing and no check per
// element. Clearing keeps the storage.
template <class T> class AppendBuffer
{
public:
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    void clear() { mSize = 0; }
    void reserve(size_t count)
    {
        if (mCapacity < count) expand(count);
    }
    T* data() { return mData; }
    const T* data() const { return mData; }
    T& operator[](size_t i) { return mData[i]; }
    const T& operator[](size_t i) const { return mData[i]; }

    // Room for `count` more elements at the end, to be written by the caller.
    T* grow(size_t count)
    {
        const size_t size = mSize + count;
        if (size > mCapacity) expand(std::max(mCapacity * 2, size));
        T* out = mData + mSize;
        mSize = size;
        return out;
    }
    void push_back(const T& item) { *grow(1) = item; }
    void append(const T* first, size_t count) { std::copy_n(first, count, grow(count)); }

private:
    // Rare (the buffers are sized for a busy frame), so kept out of the callers.
    __attribute__((noinline)) void expand(size_t capacity)
    {
        mItems.resize(capacity);
        mData = mItems.data();
        mCapacity = capacity;
    }

    std::vector<T> mItems; // its size is the capacity
    T* mData = nullptr;
    size_t mSize = 0, mCapacity = 0;
};

} // namespace engine
