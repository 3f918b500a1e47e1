#pragma once

namespace ZIRK::Platform {

// Keeping the display awake is left to the desktop here; the call stays so
// start-up and shutdown read the same on every system.
void SetSleepPrevention(bool keepAwake);

} // namespace ZIRK::Platform
