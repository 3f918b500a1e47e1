/*
 * A first-in, first-out ring in a fixed array: m_first marks the oldest request and m_count says
 * how many wait, so the place to write is derived from the two and not stored.
 */
#include "entity/RunRequests.h"

#include <cstddef>

#include "System/Log.h"

bool RunRequests::Push(const RunRequest& request)
{
    if (m_count == kCapacity)
    {
        // Logged once per full spell; the flag falls when Pop finds the ring empty or on Clear,
        // not on the first free place.
        if (!m_dropLogged)
            Log(LOG_ASSERT, "Run requests: the ring of %d is full, request %d dropped\n", kCapacity,
                static_cast<int>(request.What));
        m_dropLogged = true;
        return false;
    }
    // The place wraps: with a capacity of 256, m_first 250 and m_count 10, the request lands at 4.
    m_ring[static_cast<std::size_t>((m_first + m_count) % kCapacity)] = request;
    ++m_count;
    return true;
}

bool RunRequests::Pop(RunRequest& request)
{
    if (m_count == 0)
    {
        m_dropLogged = false;
        return false;
    }
    request = m_ring[static_cast<std::size_t>(m_first)];
    m_first = (m_first + 1) % kCapacity;
    --m_count;
    return true;
}

// The index counts from the oldest request, so 0 is the one Pop would take next; it must be below
// the count.
const RunRequest& RunRequests::At(int32_t index) const
{
    return m_ring[static_cast<std::size_t>((m_first + index) % kCapacity)];
}

void RunRequests::Clear()
{
    m_first = 0;
    m_count = 0;
    m_dropLogged = false;
}
