#pragma once

#include <cstdint>

// Heap allocations made through operator new since the program started. The benchmark
// executable replaces the global allocation functions to count them.
uint64_t GetAllocationCount();
