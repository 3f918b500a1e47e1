/*
 * Keeps a fixed-size, ordered list of event callbacks and turns the millisecond clock into
 * per-frame times. Init must run before the first Update, because it sets the time from which that
 * update measures.
 */
#include "System/SystemManager.h"

#include "Platform/Clock.h"
#include "System/Log.h"

namespace ZIRK::System {

Manager g_SystemManager;

bool ManagerBase::AddCallback(EventCallback callback, void* user)
{
    if (callback == nullptr)
        return false;
    if (m_callbackCount == kMaxCallbacks)
    {
        Log(LOG_ERROR, "System event callback list is full (%d)\n", kMaxCallbacks);
        return false;
    }
    m_callbacks[m_callbackCount++] = {callback, user};
    return true;
}

void ManagerBase::RemoveCallback(EventCallback callback)
{
    for (int i = 0; i < m_callbackCount; ++i)
    {
        if (m_callbacks[i].callback != callback)
            continue;
        // Closes the gap by shifting instead of moving the last pair in, so dispatch order is
        // kept.
        for (int j = i + 1; j < m_callbackCount; ++j)
            m_callbacks[j - 1] = m_callbacks[j];
        --m_callbackCount;
        return;
    }
}

void ManagerBase::DispatchEvent(void* event)
{
    for (int i = 0; i < m_callbackCount; ++i)
        m_callbacks[i].callback(event, m_callbacks[i].user);
}

bool Manager::Init()
{
    m_lastUpdateMs = Platform::GetMilliseconds();
    m_initialized = true;
    return true;
}

void Manager::Update()
{
    const uint32_t now = Platform::GetMilliseconds();
    // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t elapsed = now - m_lastUpdateMs;
    m_lastUpdateMs = now;
    if (m_frameClock != nullptr)
        m_frameClock(static_cast<float>(elapsed) / 1000.0f);
}

} // namespace ZIRK::System
