/*
 * Checks the tear flag word and the tear and laser colours that a player's holdings lead to. Both
 * tables build a fresh player per row and evaluate the weapon step 0x100 together with the step
 * under test, 0x020 for flags or 0x040 for colours. The weapon step belongs in the mask because
 * some rows turn on weapon items such as the burst, the charged tears or the knife.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StatsPlayer.h"

namespace {

// The shift is done on a 64-bit one because the rows reach bit 59; shifting a plain int that far
// is undefined. Keep n within 0 to 63.
constexpr uint64_t TearBit(int n)
{
    return uint64_t{1} << n;
}

TEST(PlayerStatsTearFlagsTest, EachHoldingLineAddsItsBits)
{
    struct Case
    {
        const char* what;
        std::function<void(StatsPlayer&)> setUp;
        uint64_t flags;
    };
    // Lines add their bits together, but some combinations take bits away. Item 149 sets bits 4
    // and 12, adding 329 leaves bits 0 and 1 alone, and adding 540 brings 4 and 12 back along with
    // 59. Bit 17 likewise vanishes beside 229 or 316, yet returns when 68 joins 316.
    const Case cases[] = {
        {"plain", [](StatsPlayer&) {}, 0},
        {"the heavy tear with tears", [](StatsPlayer& p) { p.Give(149); }, TearBit(4) | TearBit(12)},
        {"the heavy tear with the guided tear loses them",
         [](StatsPlayer& p) { p.Give(149); p.Give(329); }, TearBit(0) | TearBit(1)},
        {"the swinging item brings them back",
         [](StatsPlayer& p) { p.Give(149); p.Give(329); p.Give(540); },
         TearBit(0) | TearBit(1) | TearBit(4) | TearBit(12) | TearBit(59)},
        {"bits 1 and 50", [](StatsPlayer& p) { p.Give(462); }, TearBit(1) | TearBit(50)},
        {"bits 0 and 36", [](StatsPlayer& p) { p.Give(369); }, TearBit(0) | TearBit(36)},
        {"a trinket's bits 0 and 44", [](StatsPlayer& p) { p.GiveTrinket(96); }, TearBit(0) | TearBit(44)},
        {"bits 2 and 32 from one item", [](StatsPlayer& p) { p.Give(331); }, TearBit(2) | TearBit(32)},
        {"bit 31 from a trinket", [](StatsPlayer& p) { p.GiveTrinket(26); }, TearBit(31)},
        {"bit 58", [](StatsPlayer& p) { p.Give(533); }, TearBit(58)},
        {"bit 55", [](StatsPlayer& p) { p.Give(524); }, TearBit(55)},
        {"an effect line", [](StatsPlayer& p) { p.GiveEffect(317); }, TearBit(43)},
        {"the zodiac copy", [](StatsPlayer& p) { p.ZodiacEffect = 305; }, TearBit(4)},
        {"the ghostly type", [](StatsPlayer& p) { p.PlayerType = 10; }, TearBit(0)},
        {"a co-op baby skin", [](StatsPlayer& p) { p.MakeBaby(58); }, TearBit(0)},
        {"homing", [](StatsPlayer& p) { p.Give(222); }, TearBit(17)},
        {"homing gives way to the burst", [](StatsPlayer& p) { p.Give(222); p.Give(229); }, 0},
        {"homing gives way to charged tears", [](StatsPlayer& p) { p.Give(222); p.Give(316); }, 0},
        {"homing stays with a charged laser", [](StatsPlayer& p) { p.Give(222); p.Give(316); p.Give(68); }, TearBit(17)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate(0x120);
        // Comparing the whole word also catches a stray bit that no row asked for.
        EXPECT_EQ(player.Stats.TearFlags, c.flags);
    }
}

struct Look
{
    float tint[4];
    float offset[3];
};

constexpr Look kDefault = {{1, 1, 1, 1}, {0, 0, 0}};

// Colorize has no field in Look because it is expected to stay zero for every look; a line that
// began to use it would fail here.
void ExpectLook(const ColorMod& color, const Look& look, const char* which)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(color.Tint[i], look.tint[i], 1e-5f) << which << " tint " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(color.Offset[i], look.offset[i], 1e-5f) << which << " offset " << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(color.Colorize[i], 0.0f) << which << " colorize " << i;
}

TEST(PlayerStatsTearFlagsTest, TheFirstMatchingLineColoursTearsAndLasers)
{
    struct Case
    {
        const char* what;
        std::function<void(StatsPlayer&)> setUp;
        Look laser;
        Look tear;
    };
    const Look green = {{0.5f, 0.9f, 0.4f, 1}, {0, 0, 0}};
    const Look greenLaser = {{0.5f, 0.9f, 0.4f, 1}, {0, 150 / 255.0f, 0}};
    const Look ghost = {{1.5f, 2, 2, 0.5f}, {0, 0, 0}};
    // Laser and tear find their lines separately, so one item may colour one and not the other:
    // 149 with 52 keeps the green laser but plain tears. Precedence follows the order of the
    // lines, not of pickup: item 3 is given before 6, yet the colours differ from those of item 3
    // alone. Offsets are fractions of 255.
    const Case cases[] = {
        {"plain", [](StatsPlayer&) {}, kDefault, kDefault},
        {"the heavy tear", [](StatsPlayer& p) { p.Give(149); }, greenLaser, green},
        {"the heavy tear with bombs keeps plain tears", [](StatsPlayer& p) { p.Give(149); p.Give(52); },
         greenLaser, kDefault},
        {"the yellow line comes before the purple one", [](StatsPlayer& p) { p.Give(3); p.Give(6); },
         {{0.2f, 1, 0, 1}, {1, 1, 0}}, {{1, 1, 0, 1}, {45 / 255.0f, 15 / 255.0f, 0}}},
        {"the purple line alone", [](StatsPlayer& p) { p.Give(3); },
         {{0.4f, 0.15f, 0.38f, 1}, {90 / 255.0f, 0, 180 / 255.0f}}, {{0.4f, 0.15f, 0.38f, 1}, {71 / 255.0f, 0, 116 / 255.0f}}},
        {"the ghostly type without any item", [](StatsPlayer& p) { p.PlayerType = 10; }, ghost, ghost},
        {"a tear line that needs the knife", [](StatsPlayer& p) { p.Give(398); p.Give(114); },
         {{0.1f, 0.1f, 0.1f, 1}, {70 / 255.0f, 70 / 255.0f, 180 / 255.0f}}, {{0.5f, 0.5f, 1, 1}, {0, 0, 0}}},
        {"the same item without the knife", [](StatsPlayer& p) { p.Give(398); },
         {{0.1f, 0.1f, 0.1f, 1}, {70 / 255.0f, 70 / 255.0f, 180 / 255.0f}}, kDefault},
        {"the swinging knife's red", [](StatsPlayer& p) { p.PlayerType = 16; p.Give(531); }, kDefault,
         {{0.92f, 0.05f, 0.03f, 1}, {0, 0, 0}}},
        {"a laser-only line", [](StatsPlayer& p) { p.Give(200); }, {{0.4f, 0, 0, 1}, {180 / 255.0f, 0, 180 / 255.0f}},
         kDefault},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        // A stale tint is planted first, so the rows that expect the default pass only if the
        // evaluation resets the colour before it applies a line.
        player.Stats.TearColor.SetTint(0.1f, 0.1f, 0.1f, 0.1f);
        player.Evaluate(0x140);
        ExpectLook(player.Stats.LaserColor, c.laser, "laser");
        ExpectLook(player.Stats.TearColor, c.tear, "tear");
    }
}

} // namespace
