#pragma once

#include <cstdint>

// The size of the per-frame incremental collection step, following how fast script memory
// grows: it rises while the last ten frames only grew, holds for 600 frames once they stop,
// then falls back by 1% (at least 10) a frame; always within 50..10000.
class LuaGcPacer
{
public:
    static constexpr int32_t kMinStep = 50;
    static constexpr int32_t kMaxStep = 10000;
    static constexpr int32_t kRingSize = 10;
    static constexpr int32_t kHoldFrames = 600;

    // Takes this frame's memory in KB and returns the step size to run.
    int32_t NextStep(int32_t kilobytes);
    int32_t GetStepSize() const { return m_stepSize; }

private:
    int32_t m_stepSize = kMinStep;
    int32_t m_deltas[kRingSize] = {};
    int32_t m_samples = 0;
    int32_t m_holdFrames = 0;
    int32_t m_lastKilobytes = -1;
};
