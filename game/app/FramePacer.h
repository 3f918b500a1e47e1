#pragma once

#include <cstdint>

// Holds the main loop to 60 passes a second. With vertical sync the buffer swap paces the
// loop; when the swap returns too early for too long (a display faster than 60 Hz, or a
// driver that ignores the swap interval) a software wait is added, and dropped again when the
// frames have no millisecond to spare. A wait of two whole milliseconds or more sleeps until
// the last half millisecond, which it spins out, so the sleep may wake a little late.
class FramePacer
{
public:
    using SecondsClock = double (*)();
    using Sleeper = void (*)(double seconds);

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A pass that starts this much faster than 60 per second counts as fast.
    static constexpr double kFastRatio = 1.1;
    // More consecutive fast (or unslept) passes than this switch the wait on (or off).
    static constexpr uint32_t kSwitchAfterFrames = 30;
    // The end of a wait that is spun rather than slept: room for a sleep that wakes late on a
    // busy machine.
    static constexpr double kSpinSeconds = 0.0005;

    FramePacer(SecondsClock clock, Sleeper sleeper) : m_clock(clock), m_sleep(sleeper) {}

    // Starts a pass: measures it against the previous one and notices runs of fast passes.
    void BeginFrame();
    // Ends a pass: returns at once while the swap paces the loop, else waits out the rest of
    // the 1/60 s. A playing video keeps the loop from sleeping; it only spins.
    void EndFrame(bool verticalSync, bool videoPlaying);

    bool IsWaitForced() const { return m_forcedWait; }
    uint32_t GetFastFrameCount() const { return m_fastFrames; }
    uint32_t GetUnsleptFrameCount() const { return m_unsleptFrames; }

private:
    SecondsClock m_clock;
    Sleeper m_sleep;
    double m_frameStart = 0.0;
    uint32_t m_fastFrames = 0;
    uint32_t m_unsleptFrames = 0;
    bool m_forcedWait = false;
};
