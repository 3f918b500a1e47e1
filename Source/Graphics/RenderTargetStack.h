#pragma once

#include <cstddef>

namespace ZIRK::Graphics {

// Saves the graphics manager's render target and projection flag; the caller
// then binds its own target.
void PushRenderTarget();
// Restores what the matching push saved (the window when it saved none).
void PopRenderTarget();
size_t GetRenderTargetStackDepth();
// Draws what is queued into the current target without presenting it, so that a switch
// of target that follows leaves nothing queued for the new one.
void FlushQueuedDraws();

} // namespace ZIRK::Graphics
