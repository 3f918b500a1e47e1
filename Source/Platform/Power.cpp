/*
 * Ignores the requested setting and logs that once per run; the atomic exchange holds across
 * threads.
 */
#include "Platform/Power.h"

#include <atomic>

#include "System/Log.h"

namespace ZIRK::Platform {

namespace {

std::atomic<bool> g_reported{false};

} // namespace

void SetSleepPrevention(bool)
{
    if (!g_reported.exchange(true))
        Log(LOG_INFO, "Sleep prevention is left to the desktop session\n");
}

} // namespace ZIRK::Platform
