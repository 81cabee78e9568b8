#pragma once

// Counts every heap allocation of the benchmark program: the global operator new
// (ours), and malloc, calloc and realloc from anywhere in the process (SDL, libpng, the
// GL driver, and operator new itself), by defining them in the program so every
// library's calls come here before going on to the C library's own. Include it in
// exactly one source file of a program (each bench/*.cpp is a program of its own).
// Under AddressSanitizer, which has its own malloc, only operator new is counted.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace bench
{
inline std::atomic<uint64_t> gAllocations{0};
inline uint64_t allocations()
{
    return gAllocations.load(std::memory_order_relaxed);
}

inline std::atomic<uint64_t> gMallocs{0};
// malloc, calloc and realloc calls, operator new's included; 0 when not counted.
inline uint64_t mallocs()
{
    return gMallocs.load(std::memory_order_relaxed);
}
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMallocsCounted = false;
#else
constexpr bool kMallocsCounted = true;
#endif

// Finding where a steady frame allocates: with TARVOLIN_ALLOC_TRACE set, the stacks of
// the first allocations made while tracing is on go to stderr (symbolise them with
// addr2line -f -C -e the program).
inline std::atomic<int> gTraceBudget{0};
inline void traceAllocations(bool on)
{
    static const bool wanted = std::getenv("TARVOLIN_ALLOC_TRACE") != nullptr;
    gTraceBudget.store(on && wanted ? 40 : 0, std::memory_order_relaxed);
}
inline void noteAllocation()
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTraceBudget.load(std::memory_order_relaxed) <= 0) return;
    if (gTraceBudget.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    void* frames[16];
    const int n = backtrace(frames, 16);
    static const char kMark[] = "-- allocation\n";
    (void)!write(2, kMark, sizeof kMark - 1);
    backtrace_symbols_fd(frames, n, 2);
}
} // namespace bench

#if !defined(__SANITIZE_ADDRESS__)
// glibc's own allocator under its internal names; counting must not allocate.
extern "C"
{
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* p, size_t size);
    void __libc_free(void* p);

    void* malloc(size_t size)
    {
        bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(size);
    }
    void* calloc(size_t count, size_t size)
    {
        bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, size_t size)
    {
        bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(p, size);
    }
    void free(void* p)
    {
        __libc_free(p);
    }
}
#endif

// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    bench::noteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    bench::noteAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop
