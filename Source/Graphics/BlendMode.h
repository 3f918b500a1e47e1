#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// Four indices into the blend factor table: source RGB, destination RGB,
// source alpha, destination alpha.
class BlendMode
{
public:
    enum Factor : uint32_t
    {
        FACTOR_ZERO = 0,
        FACTOR_ONE = 1,
        FACTOR_SRC_COLOR = 2,
        FACTOR_ONE_MINUS_SRC_COLOR = 3,
        FACTOR_DST_COLOR = 4,
        FACTOR_ONE_MINUS_DST_COLOR = 5,
        FACTOR_SRC_ALPHA = 6,
        FACTOR_ONE_MINUS_SRC_ALPHA = 7,
        FACTOR_DST_ALPHA = 8,
        FACTOR_ONE_MINUS_DST_ALPHA = 9,
        FACTOR_COUNT = 10,
    };
    enum Mode : int { MODE_OPAQUE = 0, MODE_ALPHA = 1, MODE_ADDITIVE = 2 };

    // Mode 1 for the current premultiplied-alpha setting.
    BlendMode();
    BlendMode(int mode, bool premultiplied);
    BlendMode(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha);

    // Numbered modes 0 opaque, 1 alpha, 2 additive; any other number changes nothing.
    void SetMode(int mode, bool premultiplied);

    bool operator==(const BlendMode& other) const;
    bool operator!=(const BlendMode& other) const { return !(*this == other); }

    uint32_t SrcRGB = FACTOR_ONE;
    uint32_t DstRGB = FACTOR_ZERO;
    uint32_t SrcAlpha = FACTOR_ONE;
    uint32_t DstAlpha = FACTOR_ZERO;
};

} // namespace ZIRK::Graphics
