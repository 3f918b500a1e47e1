/*
 * Fetches process and thread ids and the UTC wall clock from the system, keeping no state.
 */
#include "Platform/Process.h"

#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace ZIRK::Platform {

long GetCurrentProcessId()
{
    return static_cast<long>(getpid());
}

long GetCurrentThreadId()
{
    // The kernel's thread id; on the main thread it equals the process id.
    return static_cast<long>(syscall(SYS_gettid));
}

SystemTime GetSystemTime()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields;
    gmtime_r(&now.tv_sec, &fields);
    SystemTime time;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    time.year = static_cast<uint16_t>(fields.tm_year + 1900);
    time.month = static_cast<uint16_t>(fields.tm_mon + 1);
    time.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
    time.day = static_cast<uint16_t>(fields.tm_mday);
    time.hour = static_cast<uint16_t>(fields.tm_hour);
    time.minute = static_cast<uint16_t>(fields.tm_min);
    time.second = static_cast<uint16_t>(fields.tm_sec);
    time.milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000L);
    return time;
}

} // namespace ZIRK::Platform
