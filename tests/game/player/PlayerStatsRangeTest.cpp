/*
 * Checks how tear flight and move speed come out when a player is evaluated for the range flag
 * 0x008 or the speed flag 0x010. The table tests let a lambda arrange a fresh player, evaluate it
 * and compare the outcome within a small tolerance. Items, trinkets, types, steps and factors must
 * be in place before Evaluate, which reads them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StatsPlayer.h"

namespace {

TEST(PlayerStatsRangeTest, TheTearsFlightFromItemsTypesAndTrinkets)
{
    struct Case
    {
        const char* what;
        std::function<void(StatsPlayer&)> setUp;
        float height, fall, accel;
    };
    // Heights are negative. Where falling speed feeds the height, half of it is subtracted: the
    // range item gives -23.75 - 5 - 0.25 = -29.0, the short-range item -23.75 + 18 - 0.38 = -6.13.
    // The heavy tear and the floating item fall faster with no change of height. The sharpening
    // trinket stretches the 5.25 beyond -23.75 by 1.33 to 6.9825, hence -30.7325.
    const Case cases[] = {
        {"plain", [](StatsPlayer&) {}, -23.75f, 0.0f, 0.0f},
        {"the quick type", [](StatsPlayer& p) { p.PlayerType = 2; }, -17.75f, 0.0f, 0.0f},
        {"the sharp-shot type", [](StatsPlayer& p) { p.PlayerType = 6; }, -18.75f, 0.0f, 0.0f},
        {"the beam type falls one slower: h - 0.5 v", [](StatsPlayer& p) { p.PlayerType = 7; }, -17.25f, -1.0f, 0.0f},
        {"the short-range item: h + 18, v + 0.76", [](StatsPlayer& p) { p.Give(6); }, -6.13f, 0.76f, 0.0f},
        {"the range item: r 5, f 0.5", [](StatsPlayer& p) { p.Give(12); }, -29.0f, 0.5f, 0.0f},
        {"range steps", [](StatsPlayer& p) { p.Stats.StatSteps[3] = 4; }, -25.75f, 0.0f, 0.0f},
        {"the heavy tear keeps the height", [](StatsPlayer& p) { p.Give(149); }, -23.75f, 13.0f, 0.6f},
        {"the floating item", [](StatsPlayer& p) { p.Give(233); }, -23.75f, 7.0f, 0.0f},
        {"the height factor", [](StatsPlayer& p) { p.Stats.StatMultipliers[2] = 2.0f; }, -47.5f, 0.0f, 0.0f},
        {"the sharpening trinket beyond -23.75",
         [](StatsPlayer& p) { p.Give(12); p.GiveTrinket(92); }, -30.7325f, 0.5f, 0.0f},
        {"the trinket that lifts twice", [](StatsPlayer& p) { p.Give(458); p.GiveTrinket(66); p.GiveTrinket(96); },
         -31.75f, 4.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate(0x008);
        EXPECT_NEAR(player.Stats.TearHeight, c.height, 1e-3f);
        EXPECT_NEAR(player.Stats.TearFallingSpeed, c.fall, 1e-4f);
        EXPECT_NEAR(player.Stats.TearFallingAcceleration, c.accel, 1e-6f);
    }
}

// The hook writes during the range step, so reading -5 afterwards proves that the limit is applied
// after the mods have had their turn.
TEST(PlayerStatsRangeTest, AModsHeightAboveMinusFiveIsLowered)
{
    StatsPlayer player;
    EvaluationHook hook([](Entity_Player* p, int32_t flag) {
        if (flag == 0x008)
            p->Stats.TearHeight = -2.0f;
    });
    player.Evaluate(0x008);
    EXPECT_FLOAT_EQ(player.Stats.TearHeight, -5.0f);
}

TEST(PlayerStatsRangeTest, MoveSpeedFromTypesItemsAndItsClamps)
{
    struct Case
    {
        const char* what;
        std::function<void(StatsPlayer&)> setUp;
        float speed;
    };
    // Two caps are at work. The bonus sum is held to 1 before it joins the base of 1, and the
    // final speed is held to 0.1 to 2 after flat bonuses and factors. Two speed steps add 0.4, and
    // the sharpening trinket turns 1.3 into 1 + 0.3 * 1.33 = 1.399.
    const Case cases[] = {
        {"plain", [](StatsPlayer&) {}, 1.0f},
        {"the quick type: 0.3 inside the cap", [](StatsPlayer& p) { p.PlayerType = 2; }, 1.3f},
        {"a slow type", [](StatsPlayer& p) { p.PlayerType = 1; }, 0.85f},
        {"one speed item: 0.3", [](StatsPlayer& p) { p.Give(27); }, 1.3f},
        {"the big speed item: 0.6", [](StatsPlayer& p) { p.Give(14); }, 1.6f},
        {"u = 1.9 is held to 1 inside", [](StatsPlayer& p) { p.Give(27, 4); p.Give(70); p.Give(82); }, 2.0f},
        {"a flat bonus past the cap is clamped", [](StatsPlayer& p) { p.Give(27, 4); p.Give(230); }, 2.0f},
        {"the slowing item", [](StatsPlayer& p) { p.Give(129); }, 0.8f},
        {"the walking-through item sets at least 1.5", [](StatsPlayer& p) { p.Give(130); }, 1.5f},
        {"speed steps", [](StatsPlayer& p) { p.Stats.StatSteps[0] = 2; }, 1.4f},
        {"the speed timer", [](StatsPlayer& p) { p.Stats.StatTimers[2] = 1; }, 1.15f},
        {"the speed factor floors at 0.1", [](StatsPlayer& p) { p.Stats.StatMultipliers[1] = 0.05f; }, 0.1f},
        {"the sharpening trinket above 1",
         [](StatsPlayer& p) { p.Give(27); p.GiveTrinket(92); }, 1.399f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate(0x010);
        EXPECT_NEAR(player.Stats.MoveSpeed, c.speed, 1e-5f);
    }
}

// The challenge alone lifts a plain player from 1.0 to 1.75, with nothing held.
TEST(PlayerStatsRangeTest, TheFastMusicChallengeSpeedsThePlayerUp)
{
    StatsRunHost run;
    run.ChallengeNumber = 22;
    StatsPlayer player;
    player.Evaluate(0x010);
    EXPECT_FLOAT_EQ(player.Stats.MoveSpeed, 1.75f);
}

} // namespace
