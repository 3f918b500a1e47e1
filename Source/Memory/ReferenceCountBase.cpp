/*
 * Keeps the strong and weak counts of a shared object's control block, changing them under the
 * block's mutex. The block deletes itself when the weak count reaches zero.
 */
#include "Memory/ReferenceCountBase.h"

#include "System/Log.h"

namespace ZIRK {

ReferenceCountBase::ReferenceCountBase()
{
    m_mutex.Init();
}

bool ReferenceCountBase::AddLocked(uint16_t& count)
{
    if (count == kMaxCount)
    {
        // Wrapping to zero would free the object under its holders.
        Log(LOG_ASSERT, "Reference count of a shared object is full (%u holders).\n", kMaxCount);
        return false;
    }
    ++count;
    return true;
}

bool ReferenceCountBase::TryAddReference()
{
    System::MutexLock lock(m_mutex);
    // The test and the increment share one lock, so a count that has reached zero is not raised
    // again here.
    if (m_strongCount == 0)
        return false;
    return AddLocked(m_strongCount);
}

bool ReferenceCountBase::AddReference()
{
    System::MutexLock lock(m_mutex);
    return AddLocked(m_strongCount);
}

bool ReferenceCountBase::AddWeakReference()
{
    System::MutexLock lock(m_mutex);
    return AddLocked(m_weakCount);
}

bool ReferenceCountBase::RemoveWeakReference()
{
    m_mutex.Lock();
    if (m_weakCount == 0)
    {
        m_mutex.Unlock();
        return true;
    }
    const bool last = --m_weakCount == 0;
    // The mutex is a member of the block, so it has to be unlocked before the delete below
    // destroys it.
    m_mutex.Unlock();
    if (!last)
        return true;
    delete this;
    return false;
}

bool ReferenceCountBase::DropStrongReference()
{
    System::MutexLock lock(m_mutex);
    // A count already at zero gives false, so just one removal is told to destroy the object.
    if (m_strongCount == 0)
        return false;
    return --m_strongCount == 0;
}

uint16_t ReferenceCountBase::GetStrongCount()
{
    System::MutexLock lock(m_mutex);
    return m_strongCount;
}

uint16_t ReferenceCountBase::GetWeakCount()
{
    System::MutexLock lock(m_mutex);
    return m_weakCount;
}

} // namespace ZIRK
