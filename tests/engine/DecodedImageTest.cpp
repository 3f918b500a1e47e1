/*
 * Checks the arithmetic behind image loading: the texture size chosen for an image side, the
 * largest side accepted, and the scaling of colour by alpha. These are static calls on plain
 * numbers, so no window or image file is needed.
 */
#include <gtest/gtest.h>

#include "Graphics/AlphaPremultiplier.h"
#include "Graphics/DecodedImage.h"

namespace {

using ZIRK::Graphics::AlphaPremultiplier;
using ZIRK::Graphics::DecodedImage;
using ZIRK::Graphics::PremultiplyMode;

TEST(DecodedImageTest, TextureSizeIsThePowerOfTwoAtLeastEight)
{
    const uint32_t cases[][2] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {17, 32}, {1000, 1024}, {16384, 16384}};
    for (const auto& c : cases)
        EXPECT_EQ(DecodedImage::TextureSizeFor(c[0]), c[1]) << c[0];
    EXPECT_TRUE(DecodedImage::IsAcceptedSize(16384, 16384));
    EXPECT_FALSE(DecodedImage::IsAcceptedSize(16385, 1));
    EXPECT_FALSE(DecodedImage::IsAcceptedSize(1, 16385));
}

TEST(DecodedImageTest, PremultiplyTablesRoundToNearest)
{
    struct Case
    {
        uint8_t value, alpha;
        bool gammaCorrect;
        uint8_t expected;
    };
    // Linear rows are value x alpha / 255, rounded: 200 x 128 / 255 = 100.4 gives 100, and 1 x 128
    // / 255 = 0.502 gives 1, not 0. Gamma correction darkens less: 255 at alpha 128 becomes 186
    // instead of 128.
    const Case cases[] = {
        {200, 128, false, 100}, {100, 128, false, 50}, {50, 128, false, 25}, {1, 128, false, 1},
        {255, 0, false, 0},     {77, 255, false, 77},  {255, 128, true, 186}, {128, 128, true, 94},
        {255, 0, true, 0},      {90, 255, true, 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlphaPremultiplier::Multiply(c.value, c.alpha, c.gammaCorrect), c.expected)
            << int(c.value) << " x " << int(c.alpha) << " gamma " << c.gammaCorrect;

    // The gamma flag has no effect while premultiplying is off.
    EXPECT_EQ(AlphaPremultiplier::ModeFor(false, true), PremultiplyMode::Off);
    EXPECT_EQ(AlphaPremultiplier::ModeFor(true, false), PremultiplyMode::Linear);
    EXPECT_EQ(AlphaPremultiplier::ModeFor(true, true), PremultiplyMode::GammaCorrect);
}

} // namespace
