#pragma once

#include <cstddef>
#include <cstdint>

#include "Memory/Heap.h"

namespace ZIRK::Memory {

using OutOfMemoryCallback = void (*)(int code);

// The code the callbacks hear when the heap cannot serve a request.
constexpr int kOutOfMemoryHeap = 1;

// Global allocation service for large buffers, served by its heap once the
// heap has a region.
class ManagerBase
{
public:
    static constexpr uint32_t kMainHeapId = 1;
    static constexpr int kMaxOutOfMemoryCallbacks = 8;

    virtual ~ManagerBase() = default;
    virtual bool Init();
    // Destroys the heap.
    virtual void Shutdown();
    // Heap kMainHeapId only; any other id is reported and gives 0.
    virtual size_t GetFreeBytes(uint32_t heapId);
    virtual size_t GetUsedBytes(uint32_t heapId);
    virtual size_t GetBlockSize(const void* pointer);
    // Null when the heap cannot serve the request; the out-of-memory
    // callbacks then hear kOutOfMemoryHeap.
    virtual void* Allocate(size_t size, size_t alignment = 1);
    virtual void Free(void* pointer);

    bool IsActive() const { return m_active; }
    Heap& GetHeap() { return m_heap; }

    bool AddOutOfMemoryCallback(OutOfMemoryCallback callback);
    // Calls every registered out-of-memory callback with code.
    void ReportOutOfMemory(int code);

protected:
    bool IsValidHeapId(uint32_t heapId) const;

    bool m_active = false;
    Heap m_heap;
    OutOfMemoryCallback m_callbacks[kMaxOutOfMemoryCallbacks] = {};
    int m_callbackCount = 0;
};

// While its heap has no region, allocation is plain malloc and free.
class Manager : public ManagerBase
{
public:
    void* Allocate(size_t size, size_t alignment = 1) override;
    void Free(void* pointer) override;
};

extern Manager g_MemoryManager;

} // namespace ZIRK::Memory
