#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ZIRK::System {

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

class MutexBase
{
public:
    virtual ~MutexBase() = default;
    virtual bool Init() = 0;
    virtual void Destroy() = 0;
    virtual bool Lock(uint32_t timeoutMs) = 0;
    virtual void Unlock() = 0;
};

// Non-recursive lock, embedded in its owner, usable after Init. A thread
// that locks a mutex it already holds gets false (at once without a time
// limit, after the time limit otherwise) instead of deadlocking.
class Mutex : public MutexBase
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    ~Mutex() override;

    bool Init() override;
    void Destroy() override;
    bool Lock(uint32_t timeoutMs = kWaitForever) override;
    void Unlock() override;
    bool IsInitialized() const { return m_lock != nullptr; }

private:
    bool HeldByThisThread() const { return m_owner.load() == std::this_thread::get_id(); }
    bool RefuseRecursiveLock(uint32_t timeoutMs);

    std::timed_mutex* m_lock = nullptr;
    std::atomic<std::thread::id> m_owner{};
};

// Holds a mutex for one scope.
class MutexLock
{
public:
    explicit MutexLock(Mutex& mutex) : m_mutex(mutex), m_locked(m_mutex.Lock(kWaitForever)) {}
    ~MutexLock()
    {
        if (m_locked)
            m_mutex.Unlock();
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_mutex;
    bool m_locked;
};

} // namespace ZIRK::System
