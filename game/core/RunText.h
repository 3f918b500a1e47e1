#pragma once

namespace ZIRK::Graphics {
class Font;
}

// What the floating texts ask of the running program. Implemented by the app; null without a
// manager.
namespace Run {

// The small condensed font the floating texts are written in.
ZIRK::Graphics::Font* FloatingTextFont();

} // namespace Run
