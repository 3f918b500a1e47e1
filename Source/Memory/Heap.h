#pragma once

#include <cstddef>
#include <cstdint>

#include "System/Mutex.h"

namespace ZIRK::Memory {

struct HeapBlock
{
    HeapBlock* next = nullptr;
    uint8_t* address = nullptr;
    size_t size = 0;
};

// One malloc'd stretch of memory and the records that describe it. The
// records come from a pool made with the region, so bookkeeping never
// allocates.
struct HeapRegion
{
    HeapBlock* used = nullptr;        // most recent first
    HeapBlock* free = nullptr;        // by address
    HeapBlock* spare = nullptr;       // records not in use
    uint32_t spareCount = 0;
    HeapBlock* records = nullptr;
    uint8_t* base = nullptr;
    size_t size = 0;

    bool Holds(const void* pointer) const
    {
        const uint8_t* p = static_cast<const uint8_t*>(pointer);
        return base != nullptr && p >= base && p < base + size;
    }
};

class HeapBase
{
public:
    static constexpr int kMaxRegions = 4;
    static constexpr uint32_t kRecordsPerRegion = 1024;

    HeapBase() = default;
    HeapBase(const HeapBase&) = delete;
    HeapBase& operator=(const HeapBase&) = delete;
    virtual ~HeapBase();

    virtual bool Init(uint32_t id, size_t size) = 0;
    // Frees every region; reports regions that still hold allocations.
    virtual void Destroy();

    bool IsActive() const { return m_active; }
    uint32_t GetId() const { return m_id; }

protected:
    void ReleaseRegions();

    bool m_active = false;
    HeapRegion m_regions[kMaxRegions];
    int m_regionCount = 0;
    uint32_t m_id = 0;
    System::Mutex m_mutex;
};

// First-fit allocator over address-ordered free blocks.
class Heap : public HeapBase
{
public:
    // Adds a region of size bytes as one free block and makes the heap active.
    bool Init(uint32_t id, size_t size) override;

    // Null when no region has a free block that fits.
    void* Allocate(size_t size, size_t alignment);
    // Pointers no region holds are ignored.
    void Free(void* pointer);
    // Size of the allocation at pointer, 0 when the heap did not make it.
    size_t GetBlockSize(const void* pointer);
    size_t GetFreeBytes();
    size_t GetUsedBytes();

private:
    HeapRegion* FindRegion(const void* pointer);
    void InsertFreeBlock(HeapRegion& region, HeapBlock* block);
};

} // namespace ZIRK::Memory
