#pragma once

namespace ZIRK::Graphics {

// Whether the windows made from now on carry depth and stencil buffers; they do unless asked
// otherwise. A program that draws into its window nothing but whole-screen copies asks for none:
// the software rasteriser copies into a window without them several times cheaper.
void SetWindowDepthWanted(bool wanted);
bool IsWindowDepthWanted();

} // namespace ZIRK::Graphics
