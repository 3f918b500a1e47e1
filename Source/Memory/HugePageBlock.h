#pragma once

#include <cstddef>

namespace ZIRK::Memory {

// One stretch of zeroed memory, aligned to a huge page and asked to be backed by huge pages, so
// that a walk over thousands of objects spread across megabytes misses the TLB once per 2 MiB
// instead of once per 4 KiB. Untouched pages never become resident. When the kernel refuses the
// mapping the block falls back to the ordinary heap, and when it refuses huge pages the mapping
// stays on small ones: either way the bytes behave the same.
class HugePageBlock
{
public:
    static constexpr size_t kHugePage = size_t{2} << 20;
    // The alignment of the bytes on the heap fallback; a mapping is aligned to kHugePage.
    static constexpr size_t kFallbackAlignment = 64;

    explicit HugePageBlock(size_t bytes);
    ~HugePageBlock();
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;

    // Null only when neither the mapping nor the heap could serve the size.
    std::byte* Data() const { return m_data; }
    size_t GetSize() const { return m_size; }
    // Whether the bytes come from a mapping that asked for huge pages (false on the heap fallback).
    bool IsMapped() const { return m_mapped; }

private:
    bool Map(size_t bytes);
    bool AllocateFromHeap(size_t bytes);

    std::byte* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace ZIRK::Memory
