#include "Memory/HugePageBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "System/Log.h"

namespace ZIRK::Memory {

namespace {

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

} // namespace

HugePageBlock::HugePageBlock(size_t bytes)
{
    if (bytes == 0)
        return;
    if (!Map(bytes) && !AllocateFromHeap(bytes))
        Log(LOG_ERROR, "Could not allocate a block of %zu bytes\n", bytes);
}

HugePageBlock::~HugePageBlock()
{
    if (m_mapped)
        munmap(m_data, m_size);
    else
        std::free(m_data);
}

// Whole huge pages only: the kernel backs an aligned 2 MiB range with a huge page only when the
// range lies wholly inside the mapping.
bool HugePageBlock::Map(size_t bytes)
{
    const size_t size = RoundUp(bytes, kHugePage);
    // Mapped one huge page longer so that an aligned start lies inside; the slack is given back.
    const size_t reserved = size + kHugePage;
    void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return false;
    auto* first = static_cast<std::byte*>(raw);
    const uintptr_t address = reinterpret_cast<uintptr_t>(first);
    auto* aligned = first + (RoundUp(address, kHugePage) - address);
    const size_t before = static_cast<size_t>(aligned - first);
    const size_t after = reserved - before - size;
    if (before > 0)
        munmap(first, before);
    if (after > 0)
        munmap(aligned + size, after);
    if (madvise(aligned, size, MADV_HUGEPAGE) != 0)
        Log(LOG_INFO, "Huge pages refused: a block of %zu bytes stays on small pages\n", size);
    m_data = aligned;
    m_size = size;
    m_mapped = true;
    return true;
}

bool HugePageBlock::AllocateFromHeap(size_t bytes)
{
    const size_t size = RoundUp(bytes, kFallbackAlignment);
    m_data = static_cast<std::byte*>(std::aligned_alloc(kFallbackAlignment, size));
    if (m_data == nullptr)
        return false;
    std::memset(m_data, 0, size);
    m_size = size;
    return true;
}

} // namespace ZIRK::Memory
