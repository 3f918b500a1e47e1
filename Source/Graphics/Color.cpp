/*
 * Unpacks a colour word byte by byte, dividing by 255 so that 0x80 becomes about 0.502.
 */
#include "Graphics/Color.h"

namespace ZIRK::Graphics {

Color::Color(uint32_t word)
    : R(static_cast<float>((word >> 16) & 255) / 255.0f),
      G(static_cast<float>((word >> 8) & 255) / 255.0f),
      B(static_cast<float>(word & 255) / 255.0f),
      A(static_cast<float>(word >> 24) / 255.0f)
{
}

} // namespace ZIRK::Graphics
