/*
 * Turns one memory reading per call into a collection step size, judged by the last ten changes.
 */
#include "lua/LuaGcPacer.h"

#include <algorithm>

int32_t LuaGcPacer::NextStep(int32_t kilobytes)
{
    // The first reading becomes its own baseline, so its delta is 0, not the whole heap.
    if (m_lastKilobytes < 0)
        m_lastKilobytes = kilobytes;
    m_deltas[m_samples % kRingSize] = kilobytes - m_lastKilobytes;
    ++m_samples;
    m_lastKilobytes = kilobytes;

    int32_t sum = 0;
    bool grew = true;
    for (int32_t delta : m_deltas)
    {
        sum += delta;
        grew = grew && delta >= 0;
    }
    if (grew && sum > 0)
    {
        m_holdFrames = kHoldFrames;
        // From 50, a sum of 300 gives 80.
        m_stepSize = std::max(kMinStep, std::min(kMaxStep, m_stepSize + sum / 10));
    }
    else if (m_holdFrames > 0)
    {
        --m_holdFrames;
    }
    else
    {
        m_stepSize = std::max(kMinStep, m_stepSize - std::max(10, m_stepSize / 100));
    }
    return m_stepSize;
}
