#include "System/Mutex.h"

#include <chrono>
#include <new>

#include "System/Log.h"

namespace ZIRK::System {

Mutex::~Mutex()
{
    Destroy();
}

bool Mutex::Init()
{
    if (m_lock == nullptr)
        m_lock = new (std::nothrow) std::timed_mutex();
    return m_lock != nullptr;
}

void Mutex::Destroy()
{
    delete m_lock;
    m_lock = nullptr;
}

bool Mutex::Lock(uint32_t timeoutMs)
{
    if (m_lock == nullptr)
    {
        Log(LOG_ASSERT, "Trying to lock mutex that has not been initialized");
        return false;
    }
    if (timeoutMs == kWaitForever)
    {
        m_lock->lock();
        return true;
    }
    if (timeoutMs == 0)
        return false;
    return m_lock->try_lock_for(std::chrono::milliseconds(timeoutMs));
}

void Mutex::Unlock()
{
    if (m_lock == nullptr)
    {
        Log(LOG_ASSERT, "Trying to unlock mutex that has not been initialized");
        return;
    }
    m_lock->unlock();
}

} // namespace ZIRK::System
