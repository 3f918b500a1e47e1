#pragma once

#include <cstdint>

namespace ZIRK::System {

using ThreadEntry = void (*)(void* argument);

enum ThreadPriority : int
{
    THREAD_PRIORITY_LOWEST = 0,
    THREAD_PRIORITY_BELOW_NORMAL = 1,
    THREAD_PRIORITY_NORMAL = 2,
    THREAD_PRIORITY_ABOVE_NORMAL = 3,
    THREAD_PRIORITY_HIGHEST = 4,
};

class ThreadBase
{
public:
    virtual ~ThreadBase() = default;
    virtual bool Start(ThreadEntry entry, int priority, uint32_t stackSize, void* argument) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

struct NativeThread;

// A worker started once and joined. There is no cancellation: the entry
// polls a stop flag of its owner and returns by itself.
class Thread : public ThreadBase
{
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() override;

    // True when the thread runs with the asked priority (any value outside
    // 0..4 means normal). stackSize is accepted for callers' sake; threads
    // get the system's default stack.
    bool Start(ThreadEntry entry, int priority, uint32_t stackSize, void* argument) override;
    // Waits for the thread to end and frees it; nothing when none was started.
    void Stop() override;
    // True from Start until the entry function returns.
    bool IsRunning() const override;

private:
    void ReleaseNativeThread(bool wait);

    NativeThread* m_native = nullptr;
};

} // namespace ZIRK::System
