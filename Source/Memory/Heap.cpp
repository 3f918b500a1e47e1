/*
 * Serves aligned allocations from up to four malloc'd regions, first fit, with the bookkeeping
 * kept in records outside the served memory. A record moves between three lists of its region:
 * spare, free and used. Allocate turns a free block into a used one and splits off what is left
 * over; Free finds the used record by address, puts it back in address order and merges it with
 * its neighbours. Init has to add a region first. The list helpers take no lock of their own,
 * since their callers hold the mutex.
 */
#include "Memory/Heap.h"

#include <cstdlib>

#include "System/Log.h"

namespace ZIRK::Memory {

namespace {

HeapBlock* TakeRecord(HeapRegion& region)
{
    HeapBlock* record = region.spare;
    region.spare = record->next;
    --region.spareCount;
    *record = HeapBlock();
    return record;
}

void ReturnRecord(HeapRegion& region, HeapBlock* record)
{
    record->next = region.spare;
    region.spare = record;
    ++region.spareCount;
}

size_t SumSizes(const HeapBlock* list)
{
    size_t total = 0;
    for (; list != nullptr; list = list->next)
        total += list->size;
    return total;
}

// Carves size bytes at a multiple of alignment out of the first free block
// that can hold them; null when none can, or when the region lacks the
// records for the pieces left over.
void* AllocateInRegion(HeapRegion& region, size_t size, size_t alignment)
{
    HeapBlock* previous = nullptr;
    for (HeapBlock* block = region.free; block != nullptr; previous = block, block = block->next)
    {
        const uintptr_t start = reinterpret_cast<uintptr_t>(block->address);
        // The outer modulo turns a full step into none: with alignment 16, a start 4 past a
        // multiple needs (16 - 4) % 16 = 12 bytes, and an aligned start needs 16 % 16 = 0.
        const size_t padding = (alignment - start % alignment) % alignment;
        // Padding is compared first so that the unsigned subtraction cannot wrap.
        if (block->size < padding || block->size - padding < size)
            continue;
        const size_t rest = block->size - padding - size;
        // The block's own record goes on to describe the allocation, so only leftover pieces need
        // new ones. Checking before any list changes means a refusal leaves the region as it was.
        const uint32_t recordsNeeded = (padding > 0 ? 1u : 0u) + (rest > 0 ? 1u : 0u);
        if (region.spareCount < recordsNeeded)
            return nullptr;

        // The front piece takes the block's place in the free list and becomes its predecessor,
        // which keeps address order and gives the unlink below the right link.
        if (padding > 0)
        {
            HeapBlock* front = TakeRecord(region);
            front->address = block->address;
            front->size = padding;
            front->next = block;
            (previous != nullptr ? previous->next : region.free) = front;
            previous = front;
        }
        // The tail's address is worked out before the padding is added to the block's. For 50
        // bytes with 12 of padding in a block at offset 100 of size 200, the front is 100 to 112,
        // the allocation 112 to 162 and the tail 138 bytes from 162.
        if (rest > 0)
        {
            HeapBlock* tail = TakeRecord(region);
            tail->address = block->address + padding + size;
            tail->size = rest;
            tail->next = block->next;
            block->next = tail;
        }
        (previous != nullptr ? previous->next : region.free) = block->next;
        block->address += padding;
        block->size = size;
        block->next = region.used;
        region.used = block;
        return block->address;
    }
    return nullptr;
}

} // namespace

HeapBase::~HeapBase()
{
    ReleaseRegions();
}

void HeapBase::ReleaseRegions()
{
    for (int i = 0; i < m_regionCount; ++i)
    {
        std::free(m_regions[i].records);
        std::free(m_regions[i].base);
        m_regions[i] = HeapRegion();
    }
    m_regionCount = 0;
    m_active = false;
}

void HeapBase::Destroy()
{
    // Init is what sets up the mutex, so a heap without regions returns before locking it.
    if (m_regionCount == 0)
    {
        m_active = false;
        return;
    }
    System::MutexLock lock(m_mutex);
    for (int i = 0; i < m_regionCount; ++i)
        if (m_regions[i].used != nullptr)
            Log(LOG_ASSERT, "Heap still has allocations");
    ReleaseRegions();
}

bool Heap::Init(uint32_t id, size_t size)
{
    if (!m_mutex.Init())
        return false;
    System::MutexLock lock(m_mutex);
    if (m_regionCount == kMaxRegions || size == 0)
    {
        Log(LOG_ERROR, "Cannot add a heap region of %zu bytes\n", size);
        return false;
    }
    HeapRegion& region = m_regions[m_regionCount];
    region.base = static_cast<uint8_t*>(std::malloc(size));
    region.records = static_cast<HeapBlock*>(std::calloc(kRecordsPerRegion, sizeof(HeapBlock)));
    // Either allocation may have failed alone; free accepts null, so both are handed back. The
    // region count has not risen yet, so the slot stays unused.
    if (region.base == nullptr || region.records == nullptr)
    {
        Log(LOG_ERROR, "Could not allocate a heap region of %zu bytes\n", size);
        std::free(region.base);
        std::free(region.records);
        region = HeapRegion();
        return false;
    }
    region.size = size;
    // Record 0 is held back for the block that spans the whole region, which leaves 1023 spares.
    for (uint32_t i = 1; i < kRecordsPerRegion; ++i)
        ReturnRecord(region, &region.records[i]);
    region.free = &region.records[0];
    region.free->address = region.base;
    region.free->size = size;
    ++m_regionCount;
    m_id = id;
    m_active = true;
    return true;
}

HeapRegion* Heap::FindRegion(const void* pointer)
{
    for (int i = 0; i < m_regionCount; ++i)
        if (m_regions[i].Holds(pointer))
            return &m_regions[i];
    return nullptr;
}

void* Heap::Allocate(size_t size, size_t alignment)
{
    if (!m_active)
        return nullptr;
    // Every allocation gets its own address, so a free finds exactly it.
    if (size == 0)
        size = 1;
    if (alignment == 0)
        alignment = 1;
    System::MutexLock lock(m_mutex);
    for (int i = 0; i < m_regionCount; ++i)
        if (void* result = AllocateInRegion(m_regions[i], size, alignment))
            return result;
    return nullptr;
}

void Heap::InsertFreeBlock(HeapRegion& region, HeapBlock* block)
{
    HeapBlock* previous = nullptr;
    HeapBlock* next = region.free;
    while (next != nullptr && next->address < block->address)
    {
        previous = next;
        next = next->next;
    }
    const bool overlapsPrevious = previous != nullptr && previous->address + previous->size > block->address;
    const bool overlapsNext = next != nullptr && block->address + block->size > next->address;
    if (overlapsPrevious || overlapsNext)
        Log(LOG_ASSERT, "Heap block overlap detected\n");

    block->next = next;
    (previous != nullptr ? previous->next : region.free) = block;
    // Merging with the next block first lets the second merge carry the grown size and link along.
    // Freeing 100 to 150 between free blocks 0 to 100 and 150 to 200 gives 100 to 200, then 0 to
    // 200, and both absorbed records become spares.
    if (next != nullptr && block->address + block->size == next->address)
    {
        block->size += next->size;
        block->next = next->next;
        ReturnRecord(region, next);
    }
    if (previous != nullptr && previous->address + previous->size == block->address)
    {
        previous->size += block->size;
        previous->next = block->next;
        ReturnRecord(region, block);
    }
}

void Heap::Free(void* pointer)
{
    if (!m_active || pointer == nullptr)
        return;
    System::MutexLock lock(m_mutex);
    HeapRegion* region = FindRegion(pointer);
    if (region == nullptr)
        return;
    HeapBlock* previous = nullptr;
    HeapBlock* block = region->used;
    while (block != nullptr && block->address != pointer)
    {
        previous = block;
        block = block->next;
    }
    if (block == nullptr)
    {
        // A second free, or a pointer into the middle of a block: taking it
        // into the free list would hand the same bytes out twice.
        Log(LOG_ASSERT, "Heap free of a pointer that is not a live allocation\n");
        return;
    }
    (previous != nullptr ? previous->next : region->used) = block->next;
    InsertFreeBlock(*region, block);
}

// Gives the size asked for, without alignment padding, which is a free block of its own; a request
// for 0 bytes reads as 1.
size_t Heap::GetBlockSize(const void* pointer)
{
    if (!m_active)
        return 0;
    System::MutexLock lock(m_mutex);
    const HeapRegion* region = FindRegion(pointer);
    if (region == nullptr)
        return 0;
    for (const HeapBlock* block = region->used; block != nullptr; block = block->next)
        if (block->address == pointer)
            return block->size;
    return 0;
}

// Adds up scattered blocks, so a request below this total can still fail when no single block is
// large enough.
size_t Heap::GetFreeBytes()
{
    if (!m_active)
        return 0;
    System::MutexLock lock(m_mutex);
    size_t total = 0;
    for (int i = 0; i < m_regionCount; ++i)
        total += SumSizes(m_regions[i].free);
    return total;
}

size_t Heap::GetUsedBytes()
{
    if (!m_active)
        return 0;
    System::MutexLock lock(m_mutex);
    size_t total = 0;
    for (int i = 0; i < m_regionCount; ++i)
        total += SumSizes(m_regions[i].used);
    return total;
}

} // namespace ZIRK::Memory
