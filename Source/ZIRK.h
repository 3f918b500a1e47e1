#pragma once

namespace ZIRK {

// Brings the engine's services up in order: memory, the graphics manager with the window,
// the image manager, the shape renderer, sound (the engine runs silent without an audio
// device), input, an empty file manager, the video player's hook-up and the system
// manager. Stops at the first service that fails and returns false; the ones already
// started stay up.
bool Initialize();

// Brings every service down again, the log first: nothing logged afterwards is written.
void Shutdown();

} // namespace ZIRK
