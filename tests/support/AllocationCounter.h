#pragma once

#include <cstdint>

// Counts the heap allocations (malloc, calloc, realloc and everything built on
// them, such as operator new) that this process makes while counting is on.
// Sanitizer builds bring their own allocator, so there counting is unavailable.
namespace AllocationCounter {

bool IsAvailable();
void Start();
// Stops counting and returns the allocations since Start.
uint64_t Stop();

} // namespace AllocationCounter
