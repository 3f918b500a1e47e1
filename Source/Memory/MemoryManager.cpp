/*
 * Puts one program-wide allocation service in front of a single Heap. While the heap has no
 * region, Manager passes requests to malloc and free; afterwards both go to the heap, so a buffer
 * has to be freed in the same mode it was allocated in.
 */
#include "Memory/MemoryManager.h"

#include <cstdlib>

#include "System/Log.h"

namespace ZIRK::Memory {

Manager g_MemoryManager;

bool ManagerBase::Init()
{
    m_active = true;
    return true;
}

void ManagerBase::Shutdown()
{
    m_heap.Destroy();
    m_active = false;
}

bool ManagerBase::IsValidHeapId(uint32_t heapId) const
{
    if (heapId == kMainHeapId)
        return true;
    Log(LOG_ASSERT, "Invalid heap identifier specified");
    return false;
}

size_t ManagerBase::GetFreeBytes(uint32_t heapId)
{
    return IsValidHeapId(heapId) ? m_heap.GetFreeBytes() : 0;
}

size_t ManagerBase::GetUsedBytes(uint32_t heapId)
{
    return IsValidHeapId(heapId) ? m_heap.GetUsedBytes() : 0;
}

size_t ManagerBase::GetBlockSize(const void* pointer)
{
    return m_heap.GetBlockSize(pointer);
}

void* ManagerBase::Allocate(size_t size, size_t alignment)
{
    void* result = m_heap.Allocate(size, alignment);
    // An inactive heap also returns null, but that is not a shortage, so the callbacks stay
    // silent. The request is not tried again after they run.
    if (result == nullptr && m_heap.IsActive())
        ReportOutOfMemory(kOutOfMemoryHeap);
    return result;
}

void ManagerBase::Free(void* pointer)
{
    m_heap.Free(pointer);
}

bool ManagerBase::AddOutOfMemoryCallback(OutOfMemoryCallback callback)
{
    if (callback == nullptr || m_callbackCount == kMaxOutOfMemoryCallbacks)
        return false;
    m_callbacks[m_callbackCount++] = callback;
    return true;
}

void ManagerBase::ReportOutOfMemory(int code)
{
    // Runs in the order of registration; a callback added twice is called twice.
    for (int i = 0; i < m_callbackCount; ++i)
        m_callbacks[i](code);
}

void* Manager::Allocate(size_t size, size_t alignment)
{
    if (!m_heap.IsActive())
        return std::malloc(size);
    return ManagerBase::Allocate(size, alignment);
}

void Manager::Free(void* pointer)
{
    if (!m_heap.IsActive())
    {
        std::free(pointer);
        return;
    }
    ManagerBase::Free(pointer);
}

} // namespace ZIRK::Memory
