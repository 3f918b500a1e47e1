#pragma once

#include <cstdint>

// Holds the main loop to 60 passes a second. With vertical sync the buffer swap paces the
// loop; when the swap returns too early for too long (a display faster than 60 Hz, or a
// driver that ignores the swap interval) a software wait is added, and dropped again when the
// frames have no millisecond to spare. A wait of two whole milliseconds or more sleeps until
// its last stretch and spins that out. The stretch follows how late sleeps wake: it starts at
// a millisecond, widens at once after a late wake-up and narrows slowly while sleeps are
// punctual, so a quiet machine spins little and a busy one still ends its frames on time.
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
    // Bounds of the spun stretch, and the room it keeps beyond the latest late wake-up.
    static constexpr double kFirstSpinSeconds = 0.001;
    static constexpr double kLeastSpinSeconds = 0.0003;
    static constexpr double kMostSpinSeconds = 0.002;
    static constexpr double kSpinHeadroomSeconds = 0.0002;
    // Each punctual sleep narrows the stretch by this factor.
    static constexpr double kSpinNarrowing = 0.99;

    FramePacer(SecondsClock clock, Sleeper sleeper) : m_clock(clock), m_sleep(sleeper) {}

    // Starts a pass: measures it against the previous one and notices runs of fast passes.
    void BeginFrame();
    // Ends a pass: returns at once while the swap paces the loop, else waits out the rest of
    // the 1/60 s. A playing video keeps the loop from sleeping; it only spins.
    void EndFrame(bool verticalSync, bool videoPlaying);

    bool IsWaitForced() const { return m_forcedWait; }
    uint32_t GetFastFrameCount() const { return m_fastFrames; }
    uint32_t GetUnsleptFrameCount() const { return m_unsleptFrames; }
    double GetSpinSeconds() const { return m_spinSeconds; }

private:
    // Sleeps all of the pass but its spun stretch, then fits the stretch to the wake-up.
    void SleepToLastStretch();

    SecondsClock m_clock;
    Sleeper m_sleep;
    double m_frameStart = 0.0;
    uint32_t m_fastFrames = 0;
    uint32_t m_unsleptFrames = 0;
    bool m_forcedWait = false;
    double m_spinSeconds = kFirstSpinSeconds;
};
