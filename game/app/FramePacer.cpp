/*
 * Measures one pass of the main loop in BeginFrame and waits out its rest in EndFrame, which works
 * from the start time BeginFrame stored, so the two must run in that order on each pass. Whichever
 * method switches the forced wait clears the other's counter, so the opposite run starts from
 * nothing.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <cmath>

void FramePacer::BeginFrame()
{
    const double start = m_clock();
    const double elapsed = start - m_frameStart;
    m_frameStart = start;

    // 1/60 s divided by 1.1 is about 15.15 ms: shorter passes are fast, and the 31st in a row
    // forces the wait.
    if (kFrameSeconds / elapsed > kFastRatio)
    {
        ++m_fastFrames;
        if (m_fastFrames > kSwitchAfterFrames)
        {
            m_forcedWait = true;
            m_unsleptFrames = 0;
        }
    }
    else
    {
        m_fastFrames = 0;
    }
}

void FramePacer::EndFrame(bool verticalSync, bool videoPlaying)
{
    if (!m_forcedWait && verticalSync)
        return;

    const double remaining = m_frameStart + kFrameSeconds - m_clock();
    // Whole milliseconds less one decide whether the frame had time to spare.
    if (std::trunc(remaining * 1000.0) - 1.0 > 0.0)
    {
        // With 2.5 ms left the test gives 2 - 1 = 1 and sleeps; 1.9 ms gives 0 and counts as
        // unslept.
        m_unsleptFrames = 0;
        if (!videoPlaying)
            SleepToLastStretch();
    }
    else
    {
        ++m_unsleptFrames;
        if (m_unsleptFrames > kSwitchAfterFrames)
        {
            m_forcedWait = false;
            m_fastFrames = 0;
        }
    }
    while (m_clock() - m_frameStart < kFrameSeconds)
    {
    }
}

void FramePacer::SleepToLastStretch()
{
    const double now = m_clock();
    const double sleepSeconds = std::max(m_frameStart + kFrameSeconds - m_spinSeconds - now, 0.0);
    const double wakeTarget = now + sleepSeconds;
    m_sleep(sleepSeconds);
    const double late = m_clock() - wakeTarget;
    // Waking 1.5 ms late sets 1.7 ms at once; waking punctually takes 1 ms to 0.99 ms.
    m_spinSeconds = std::clamp(std::max(m_spinSeconds * kSpinNarrowing, late + kSpinHeadroomSeconds),
                               kLeastSpinSeconds, kMostSpinSeconds);
}
