#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "System/Log.h"

// A fixed ring of requests kept in the order asked: no allocation while the run steps. A request
// that finds it full is dropped and logged once, under the ring's name, until it is drained again.
// Request names its kind in `What`, which the log line gives.
template <class Request, int32_t Capacity>
class RequestRing
{
public:
    static constexpr int32_t kCapacity = Capacity;

    explicit RequestRing(const char* name) : m_name(name) {}

    // False when the ring was full and the request was dropped.
    bool Push(const Request& request)
    {
        if (m_count == kCapacity)
        {
            if (!m_dropLogged)
                Log(LOG_ASSERT, "%s: the ring of %d is full, request %d dropped\n", m_name, kCapacity,
                    static_cast<int>(request.What));
            m_dropLogged = true;
            return false;
        }
        m_ring[Slot(m_count)] = request;
        ++m_count;
        return true;
    }

    // The oldest request; false when none waits.
    bool Pop(Request& request)
    {
        if (m_count == 0)
        {
            m_dropLogged = false;
            return false;
        }
        request = m_ring[Slot(0)];
        m_first = (m_first + 1) % kCapacity;
        --m_count;
        return true;
    }

    int32_t Count() const { return m_count; }
    // The index-th oldest of those waiting, index below Count().
    const Request& At(int32_t index) const { return m_ring[Slot(index)]; }

    void Clear()
    {
        m_first = 0;
        m_count = 0;
        m_dropLogged = false;
    }

private:
    std::size_t Slot(int32_t index) const { return static_cast<std::size_t>((m_first + index) % kCapacity); }

    std::array<Request, kCapacity> m_ring{};
    const char* m_name;
    int32_t m_first = 0;
    int32_t m_count = 0;
    bool m_dropLogged = false;
};
