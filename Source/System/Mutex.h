#pragma once

#include <cstdint>
#include <mutex>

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

// Non-recursive lock, embedded in its owner, usable after Init.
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
    std::timed_mutex* m_lock = nullptr;
};

// Holds a mutex for one scope.
class MutexLock
{
public:
    explicit MutexLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(kWaitForever); }
    ~MutexLock() { m_mutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_mutex;
};

} // namespace ZIRK::System
