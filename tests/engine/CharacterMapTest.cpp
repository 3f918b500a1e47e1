/*
 * Checks that a character map returns the glyph set for a unit and kNoGlyph for the unmapped units
 * probed, around multiples of 256, at the upper limit and after clearing.
 */
#include <gtest/gtest.h>

#include "Graphics/CharacterMap.h"

namespace {

using ZIRK::Graphics::CharacterMap;

TEST(CharacterMapTest, MapsUnitsAcrossPageEdgesWithoutTouchingTheirNeighbours)
{
    CharacterMap map;
    struct Case
    {
        uint32_t unit;
        uint16_t glyph;
    };
    // 255 and 256 lie on either side of a boundary, and 0xFFFE is the highest unit accepted.
    const Case cases[] = {{0, 1}, {255, 2}, {256, 3}, {0x4E00, 4}, {0xFFFE, 5}};
    for (const Case& c : cases)
        EXPECT_TRUE(map.Set(c.unit, c.glyph)) << c.unit;
    for (const Case& c : cases)
        EXPECT_EQ(c.glyph, map.Find(c.unit)) << c.unit;
    for (uint32_t unmapped : {1u, 254u, 257u, 511u, 0x4DFFu, 0x4E01u, 0xFFFDu})
        EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(unmapped)) << unmapped;
}

TEST(CharacterMapTest, UnitsFromFFFFUpAreRefusedAndNeverFound)
{
    CharacterMap map;
    EXPECT_FALSE(map.Set(0xFFFF, 7));
    EXPECT_FALSE(map.Set(0x10000, 7));
    EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(0xFFFF));
    EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(0x10000));
    // 0xFF00 shares its high byte with the refused 0xFFFF, so this shows that the refusal left it
    // unmapped.
    EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(0xFF00));
}

TEST(CharacterMapTest, ClearUnmapsEveryUnitAndTheMapFillsAgain)
{
    CharacterMap map;
    map.Set(u'A', 1);
    map.Set(0x3042, 2);
    map.Clear();
    EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(u'A'));
    EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(0x3042));
    // B shares its high byte with A, so refilling that range must not bring back A's old glyph.
    EXPECT_TRUE(map.Set(u'B', 9));
    EXPECT_EQ(9, map.Find(u'B'));
    EXPECT_EQ(CharacterMap::kNoGlyph, map.Find(u'A'));
}

} // namespace
