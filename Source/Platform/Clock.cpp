/*
 * Reads milliseconds from the monotonic clock or an installed replacement, and sleeps through
 * nanosleep. The timer period calls change no setting.
 */
#include "Platform/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#include "System/Log.h"

namespace ZIRK::Platform {

namespace {

std::atomic<MillisecondClock> g_clock{nullptr};
std::atomic<bool> g_timerPeriodReported{false};

uint32_t ReadMonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Computed in 64 bits, then cut to 32: 5,000,000 seconds reads as 5,000,000,000 -
    // 4,294,967,296 = 705,032,704.
    const uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

void ReportTimerPeriodOnce()
{
    // exchange returns the old value, so one caller logs even when several arrive together.
    if (!g_timerPeriodReported.exchange(true))
        Log(LOG_INFO, "Timer resolution is left to the system scheduler\n");
}

// A signal cuts a sleep short; the rest is slept.
void SleepThrough(uint64_t microseconds)
{
    timespec remaining;
    remaining.tv_sec = static_cast<time_t>(microseconds / 1000000u);
    remaining.tv_nsec = static_cast<long>(microseconds % 1000000u) * 1000L;
    // nanosleep writes the unslept time back into remaining; an error other than EINTR ends the
    // loop.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

} // namespace

uint32_t GetMilliseconds()
{
    // Loaded once, so the null test and the call see the same pointer.
    const MillisecondClock clock = g_clock.load();
    return clock != nullptr ? clock() : ReadMonotonicMilliseconds();
}

void SetMillisecondClock(MillisecondClock clock)
{
    g_clock = clock;
}

void SleepMilliseconds(uint32_t milliseconds)
{
    // Widened before multiplying: a 32-bit product would wrap above 4,294,967 ms, about 71
    // minutes.
    SleepThrough(static_cast<uint64_t>(milliseconds) * 1000u);
}

void SleepSeconds(double seconds)
{
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0.0))
        return;
    SleepThrough(static_cast<uint64_t>(seconds * 1e6));
}

uint32_t GetMinimumTimerPeriod()
{
    return 1;
}

void BeginTimerPeriod(uint32_t)
{
    ReportTimerPeriodOnce();
}

void EndTimerPeriod(uint32_t)
{
    ReportTimerPeriodOnce();
}

} // namespace ZIRK::Platform
