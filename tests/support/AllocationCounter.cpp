/*
 * Replaces the C allocation functions of the whole process with wrappers that raise a counter
 * while a flag is up and then hand the call to glibc. Start and Stop move the flag; under a
 * sanitizer the wrappers are left out.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};

} // namespace

// The sanitizers bring their own allocator, which must see every allocation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

bool AllocationCounter::IsAvailable()
{
    return false;
}

#else

// The wrappers need these entry points, since calling malloc from inside malloc would never end.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

namespace {

void NoteAllocation()
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void* malloc(size_t size)
{
    NoteAllocation();
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    NoteAllocation();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size)
{
    NoteAllocation();
    return __libc_realloc(pointer, size);
}

bool AllocationCounter::IsAvailable()
{
    return true;
}

#endif

void AllocationCounter::Start()
{
    // Cleared before counting begins; the other way round, an allocation in between would be
    // wiped.
    g_allocations = 0;
    g_counting = true;
}

uint64_t AllocationCounter::Stop()
{
    g_counting = false;
    return g_allocations.load();
}
