#pragma once

#include <cstdint>

namespace ZIRK::Platform {

// Milliseconds on a clock that never jumps; wraps after about 49 days, so
// callers compare readings by unsigned difference.
uint32_t GetMilliseconds();

// Tests that drive timed behaviour install their own clock here; null puts
// the real clock back.
using MillisecondClock = uint32_t (*)();
void SetMillisecondClock(MillisecondClock clock);

void SleepMilliseconds(uint32_t milliseconds);
// Sleeps to the microsecond asked; nothing for a time of zero or less.
void SleepSeconds(double seconds);

// The scheduler's tick is already fine-grained here, so there is no timer
// resolution to raise: these only keep the start-up and shutdown calls.
uint32_t GetMinimumTimerPeriod();
void BeginTimerPeriod(uint32_t milliseconds);
void EndTimerPeriod(uint32_t milliseconds);

} // namespace ZIRK::Platform
