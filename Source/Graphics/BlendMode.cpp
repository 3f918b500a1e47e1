/*
 * Translates a numbered mode into four blend factors and compares such sets, which decides whether
 * batches can share a draw.
 */
#include "Graphics/BlendMode.h"

#include "Graphics/DisplayValues.h"

namespace ZIRK::Graphics {

BlendMode::BlendMode()
{
    SetMode(MODE_ALPHA, PremultipliedAlpha);
}

BlendMode::BlendMode(int mode, bool premultiplied)
{
    SetMode(mode, premultiplied);
}

BlendMode::BlendMode(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha)
    : SrcRGB(srcRGB), DstRGB(dstRGB), SrcAlpha(srcAlpha), DstAlpha(dstAlpha)
{
}

void BlendMode::SetMode(int mode, bool premultiplied)
{
    // Premultiplied colour already contains its alpha: 0.8 at alpha 0.5 arrives as 0.4 and is not
    // scaled again.
    const uint32_t source = premultiplied ? FACTOR_ONE : FACTOR_SRC_ALPHA;
    switch (mode)
    {
    case MODE_OPAQUE:
        *this = BlendMode(FACTOR_ONE, FACTOR_ZERO, FACTOR_ONE, FACTOR_ZERO);
        break;
    // Alpha takes factor one so that it is not squared: 0.5 over 0.5 gives 0.75.
    case MODE_ALPHA:
        *this = BlendMode(source, FACTOR_ONE_MINUS_SRC_ALPHA, FACTOR_ONE, FACTOR_ONE_MINUS_SRC_ALPHA);
        break;
    case MODE_ADDITIVE:
        *this = BlendMode(source, FACTOR_ONE, FACTOR_ONE, FACTOR_ONE);
        break;
    // In a constructor this leaves the member defaults, which equal the opaque mode.
    default:
        break;
    }
}

bool BlendMode::operator==(const BlendMode& other) const
{
    return SrcRGB == other.SrcRGB && DstRGB == other.DstRGB && SrcAlpha == other.SrcAlpha &&
           DstAlpha == other.DstAlpha;
}

} // namespace ZIRK::Graphics
