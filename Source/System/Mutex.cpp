/*
 * Wraps a std::timed_mutex on the heap and remembers which thread holds it, so misuse is logged
 * and refused. Init creates the lock; Lock stores the caller's id once it has it, and both Lock
 * and Unlock compare that id before they touch the lock.
 */
#include "System/Mutex.h"

#include <chrono>
#include <new>

#include "System/Log.h"

namespace ZIRK::System {

namespace {

// The log takes a mutex itself: a misuse found while logging must not be
// reported through the log again.
thread_local bool t_reportingMisuse = false;

void ReportMisuse(const char* message)
{
    if (t_reportingMisuse)
        return;
    t_reportingMisuse = true;
    Log(LOG_ASSERT, "%s", message);
    t_reportingMisuse = false;
}

} // namespace

Mutex::~Mutex()
{
    Destroy();
}

bool Mutex::Init()
{
    // A repeated Init keeps the existing lock, which another thread may be holding.
    if (m_lock == nullptr)
        m_lock = new (std::nothrow) std::timed_mutex();
    return m_lock != nullptr;
}

void Mutex::Destroy()
{
    delete m_lock;
    m_lock = nullptr;
    m_owner = std::thread::id();
}

bool Mutex::RefuseRecursiveLock(uint32_t timeoutMs)
{
    ReportMisuse("Trying to lock a mutex this thread already holds\n");
    if (timeoutMs != kWaitForever)
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}

bool Mutex::Lock(uint32_t timeoutMs)
{
    if (m_lock == nullptr)
    {
        ReportMisuse("Trying to lock mutex that has not been initialized");
        return false;
    }
    if (timeoutMs == 0)
        return false;
    // Read without holding the lock: only this thread ever stores its own id, so a match can't
    // come from another thread.
    if (HeldByThisThread())
        return RefuseRecursiveLock(timeoutMs);
    if (timeoutMs == kWaitForever)
        m_lock->lock();
    else if (!m_lock->try_lock_for(std::chrono::milliseconds(timeoutMs)))
        return false;
    m_owner = std::this_thread::get_id();
    return true;
}

void Mutex::Unlock()
{
    if (m_lock == nullptr)
    {
        ReportMisuse("Trying to unlock mutex that has not been initialized");
        return;
    }
    if (!HeldByThisThread())
    {
        ReportMisuse("Trying to unlock a mutex this thread does not hold\n");
        return;
    }
    // Cleared while the lock is still held; after unlock it could wipe the id the next holder has
    // just stored.
    m_owner = std::thread::id();
    m_lock->unlock();
}

} // namespace ZIRK::System
