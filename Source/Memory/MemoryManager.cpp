#include "Memory/MemoryManager.h"

#include <cstdlib>

namespace ZIRK::Memory {

Manager g_MemoryManager;

bool Manager::Init()
{
    m_active = true;
    return true;
}

void Manager::Shutdown()
{
    m_active = false;
}

void* Manager::Allocate(size_t size, size_t)
{
    return std::malloc(size);
}

void Manager::Free(void* pointer)
{
    std::free(pointer);
}

bool Manager::AddOutOfMemoryCallback(OutOfMemoryCallback callback)
{
    if (callback == nullptr || m_callbackCount == kMaxOutOfMemoryCallbacks)
        return false;
    m_callbacks[m_callbackCount++] = callback;
    return true;
}

void Manager::ReportOutOfMemory(int code)
{
    for (int i = 0; i < m_callbackCount; ++i)
        m_callbacks[i](code);
}

} // namespace ZIRK::Memory
