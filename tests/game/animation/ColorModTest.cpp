/*
 * Pins down the arithmetic of ColorMod, which holds a four-part tint, a four-part colorize and a
 * three-part offset. The tests cover the product and its neutral element, the special rule for
 * combining colorize, linear blending, and the copying of values into vertex data. MakeColor
 * builds a value with all eleven parts set, so a part that is dropped or swapped shows up in a
 * comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "animation/ColorMod.h"

namespace {

// The constructor takes only tint and offset, so colorize is set in a second step. The arguments
// run tint, colorize, offset.
ColorMod MakeColor(float r, float g, float b, float a, float cr, float cg, float cb, float ca, float ro, float go, float bo)
{
    ColorMod color(r, g, b, a, ro, go, bo);
    color.SetColorize(cr, cg, cb, ca);
    return color;
}

TEST(ColorModTest, NeutralIsIdentityOfTheProduct)
{
    const ColorMod neutral;
    const ColorMod m = MakeColor(0.5f, 0.25f, 1.0f, 0.75f, 0.1f, 0.2f, 0.3f, 0.4f, 0.01f, 0.02f, 0.03f);
    // Both orders are tried, since a product could treat its left and right side differently.
    EXPECT_EQ(neutral * m, m);
    EXPECT_EQ(m * neutral, m);

    ColorMod reset = m;
    reset.Reset();
    EXPECT_EQ(reset, neutral);
    EXPECT_EQ(ColorMod(1, 1, 1, 1, 0, 0, 0), neutral);
}

TEST(ColorModTest, TintsMultiplyAndOffsetsAdd)
{
    // Red tint is 0.5 * 0.5 = 0.25, while red offset is 0.1 + 0.2 = 0.3.
    const ColorMod product = ColorMod(0.5f, 1, 1, 1, 0.1f, 0, 0) * ColorMod(0.5f, 1, 1, 0.5f, 0.2f, 0, 0);
    EXPECT_FLOAT_EQ(product.Tint[0], 0.25f);
    EXPECT_FLOAT_EQ(product.Tint[3], 0.5f);
    EXPECT_FLOAT_EQ(product.Offset[0], 0.3f);
    EXPECT_FLOAT_EQ(product.Offset[1], 0.0f);
}

struct ColorizeCase
{
    const char* name;
    float own[4];
    float other[4];
    float expected[4];
};

TEST(ColorModTest, ColorizeIsTakenOverOrAveraged)
{
    // Averaging covers alpha too: (0.5 + 1) / 2 = 0.75. A colorize whose red, green and blue are
    // all zero counts as absent whatever its alpha, so it is neither averaged in nor taken over.
    const ColorizeCase cases[] = {
        {"other only", {0, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}},
        {"both averaged", {0, 1, 0, 0.5f}, {1, 0, 0, 1}, {0.5f, 0.5f, 0, 0.75f}},
        {"other without colour keeps own", {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}},
        {"alpha alone is no colorize", {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}},
    };
    for (const ColorizeCase& c : cases)
    {
        ColorMod own;
        own.SetColorize(c.own[0], c.own[1], c.own[2], c.own[3]);
        ColorMod other;
        other.SetColorize(c.other[0], c.other[1], c.other[2], c.other[3]);
        own.Combine(other);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(own.Colorize[i], c.expected[i]) << c.name << " component " << i;
    }
}

TEST(ColorModTest, LerpBlendsAllElevenValues)
{
    const ColorMod a = MakeColor(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const ColorMod b = MakeColor(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    const ColorMod mid = ColorMod::Lerp(a, b, 0.5f);
    EXPECT_EQ(mid, MakeColor(0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f));
    EXPECT_EQ(ColorMod::Lerp(a, b, 0.0f), a);
    EXPECT_EQ(ColorMod::Lerp(a, b, 1.0f), b);
}

TEST(ColorModTest, ApplyToQuadFillsColorizeAndOffsetOfEachVertex)
{
    // Four vertices of 16 floats; the colorize and offset values start at float 9.
    std::vector<float> vertices(16 * 4, -1.0f);
    // The tint of 9 must not reach the vertices: had it been written, it would replace the -1
    // marker in the first nine floats.
    MakeColor(9, 9, 9, 9, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f).ApplyToQuad(vertices.data());
    const float expectedTail[7] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (uint32_t v = 0; v < 4; ++v)
    {
        const float* vertex = vertices.data() + v * 16;
        for (uint32_t i = 0; i < 9; ++i)
            EXPECT_EQ(vertex[i], -1.0f) << "position, colour and texture stay for vertex " << v;
        for (uint32_t i = 0; i < 7; ++i)
            EXPECT_EQ(vertex[9 + i], expectedTail[i]) << "vertex " << v << " field " << i;
    }
}

} // namespace
