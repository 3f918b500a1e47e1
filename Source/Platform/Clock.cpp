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
    const uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

void ReportTimerPeriodOnce()
{
    if (!g_timerPeriodReported.exchange(true))
        Log(LOG_INFO, "Timer resolution is left to the system scheduler\n");
}

} // namespace

uint32_t GetMilliseconds()
{
    const MillisecondClock clock = g_clock.load();
    return clock != nullptr ? clock() : ReadMonotonicMilliseconds();
}

void SetMillisecondClock(MillisecondClock clock)
{
    g_clock = clock;
}

void SleepMilliseconds(uint32_t milliseconds)
{
    timespec remaining;
    remaining.tv_sec = milliseconds / 1000u;
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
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
