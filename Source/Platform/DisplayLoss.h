#pragma once

namespace ZIRK::Platform {

// When the X server goes away, Xlib's I/O error path ends the process with exit(),
// skipping the ordered shutdown. Watching replaces that ending: the connection is only
// marked as lost (every later X call then does nothing) and the frame loop sees it as a
// request to close.
void WatchForDisplayLoss();
bool IsDisplayLost();

} // namespace ZIRK::Platform
