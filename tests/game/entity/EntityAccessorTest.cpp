/*
 * Pins the values that the ColorMod makers and a default-built ProjectileParams produce. Colours
 * are compared as whole records when the inputs are plain floats, and field by field when bytes
 * have to be scaled.
 */
#include <gtest/gtest.h>

#include "Math/Random.h"
#include "animation/ColorMod.h"
#include "entity/Entity_NPC.h"

namespace {

TEST(EntityAccessorTest, ColourRecordMakers)
{
    EXPECT_EQ(ColorMod::FromRGB(0.5f, 0.25f, 1.0f), ColorMod(0.5f, 0.25f, 1.0f, 1.0f, 0, 0, 0));
    EXPECT_EQ(ColorMod::FromRGBOffset(1, 1, 1, 0.5f, 0, -0.5f), ColorMod(1, 1, 1, 1, 0.5f, 0, -0.5f));
    // Bytes are divided by 255, so 51 becomes 0.2 and 102 becomes 0.4.
    const ColorMod bytes = ColorMod::FromBytes(255, 0, 51, 102, 255, 0, 0);
    EXPECT_FLOAT_EQ(bytes.Tint[0], 1.0f);
    EXPECT_FLOAT_EQ(bytes.Tint[2], 0.2f);
    EXPECT_FLOAT_EQ(bytes.Tint[3], 0.4f);
    EXPECT_FLOAT_EQ(bytes.Offset[0], 1.0f);
    // Only the offsets are bytes in this maker: the tint passes through unscaled.
    const ColorMod mixed = ColorMod::FromRGBAByteOffset(0.5f, 0.5f, 0.5f, 0.75f, 40, 40, 40);
    EXPECT_FLOAT_EQ(mixed.Tint[3], 0.75f);
    EXPECT_FLOAT_EQ(mixed.Offset[1], 40.0f / 255.0f);
    EXPECT_EQ(mixed.Colorize[3], 0.0f);
    ColorMod faded = ColorMod::FromRGB(1, 0, 0);
    faded.SetA(0.3f);
    EXPECT_FLOAT_EQ(faded.Tint[3], 0.3f);
}

TEST(EntityAccessorTest, ProjectileParametersDefaultWithARandomRingAngle)
{
    SeedRandom(99);
    const Entity_NPC::ProjectileParams first;
    // Seeding again rewinds the global generator, so the second record draws the same angle. The
    // third is built without reseeding and takes the following draw, which has to differ.
    SeedRandom(99);
    const Entity_NPC::ProjectileParams again;
    EXPECT_EQ(first.CircleAngle, again.CircleAngle) << "one draw of the global generator";
    EXPECT_GE(first.CircleAngle, 0.0f);
    EXPECT_LE(first.CircleAngle, 3.1415927f);
    const Entity_NPC::ProjectileParams next;
    EXPECT_NE(next.CircleAngle, first.CircleAngle);
    EXPECT_TRUE(first.GridCollision);
    EXPECT_FLOAT_EQ(first.CurvingStrength, 0.005f);
    EXPECT_FLOAT_EQ(first.Acceleration, 1.01f);
    EXPECT_FLOAT_EQ(first.DotProductLimit, -1000.0f);
    EXPECT_EQ(first.ChangeTimeout, 30);
    EXPECT_EQ(first.Color, ColorMod());
}

} // namespace
