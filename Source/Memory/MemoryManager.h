#pragma once

#include <cstddef>
#include <cstdint>

namespace ZIRK::Memory {

using OutOfMemoryCallback = void (*)(int code);

// Global allocation service for large buffers.
class Manager
{
public:
    static constexpr int kMaxOutOfMemoryCallbacks = 8;

    bool Init();
    void Shutdown();
    bool IsActive() const { return m_active; }

    void* Allocate(size_t size, size_t alignment = 1);
    void Free(void* pointer);

    bool AddOutOfMemoryCallback(OutOfMemoryCallback callback);
    // Calls every registered out-of-memory callback with code.
    void ReportOutOfMemory(int code);

private:
    bool m_active = false;
    OutOfMemoryCallback m_callbacks[kMaxOutOfMemoryCallbacks] = {};
    int m_callbackCount = 0;
};

extern Manager g_MemoryManager;

} // namespace ZIRK::Memory
