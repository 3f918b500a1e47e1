/*
 * Multiplies the colours of an RGBA image by its alpha through lookup tables. ModeFor turns two
 * settings into a mode, by which Apply picks a table and rewrites the three colour bytes in place.
 * Nothing here marks an image as done, so a second Apply would darken it again.
 */
#include "Graphics/AlphaPremultiplier.h"

#include <cmath>

#include "Graphics/DecodedImage.h"

namespace ZIRK::Graphics {

namespace {

constexpr double kGamma = 2.2;

struct PremultiplyTable
{
    uint8_t values[256][256];
};

PremultiplyTable BuildTable(bool gammaCorrect)
{
    PremultiplyTable table;
    for (int alpha = 0; alpha < 256; ++alpha)
    {
        for (int value = 0; value < 256; ++value)
        {
            double result = 0.0;
            // Decodes to linear light, scales by alpha and encodes again: value 255 at alpha 128
            // gives 186, where the plain product gives 128.
            if (gammaCorrect)
                result = std::pow(std::pow(value / 255.0, kGamma) * alpha / 255.0, 1.0 / kGamma) * 255.0;
            else
                result = value * alpha / 255.0;
            table.values[alpha][value] = static_cast<uint8_t>(std::lround(result));
        }
    }
    return table;
}

const PremultiplyTable& TableFor(bool gammaCorrect)
{
    // The first call builds both tables, 64 KB each, whichever is asked for; C++ runs the
    // initialisation of such statics once even with several threads.
    static const PremultiplyTable linear = BuildTable(false);
    static const PremultiplyTable gamma = BuildTable(true);
    return gammaCorrect ? gamma : linear;
}

} // namespace

PremultiplyMode AlphaPremultiplier::ModeFor(bool premultipliedAlpha, bool gammaCorrect)
{
    if (!premultipliedAlpha)
        return PremultiplyMode::Off;
    return gammaCorrect ? PremultiplyMode::GammaCorrect : PremultiplyMode::Linear;
}

uint8_t AlphaPremultiplier::Multiply(uint8_t value, uint8_t alpha, bool gammaCorrect)
{
    return TableFor(gammaCorrect).values[alpha][value];
}

void AlphaPremultiplier::Apply(DecodedImage& image, PremultiplyMode mode)
{
    if (mode == PremultiplyMode::Off || image.GetPixelFormat() != DecodedImage::FORMAT_RGBA ||
        image.GetChannels() != 4 || image.GetTexels() == nullptr)
        return;
    const PremultiplyTable& table = TableFor(mode == PremultiplyMode::GammaCorrect);
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
    {
        // Rows start one stride apart, so any padding after the width is left alone.
        uint8_t* texel = image.GetTexels() + y * image.GetRowStride();
        for (uint32_t x = 0; x < image.GetWidth(); ++x, texel += 4)
        {
            const uint8_t alpha = texel[3];
            // Full alpha maps each value to itself in both tables.
            if (alpha == 255)
                continue;
            const uint8_t* row = table.values[alpha];
            texel[0] = row[texel[0]];
            texel[1] = row[texel[1]];
            texel[2] = row[texel[2]];
        }
    }
}

} // namespace ZIRK::Graphics
