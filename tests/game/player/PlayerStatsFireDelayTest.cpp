/*
 * Pins the delay between shots and the shot speed that a player's items, type, steps and trinkets
 * lead to. Both table tests build a fresh player per row, apply the row's set-up and evaluate
 * before reading the result; the shot speed rows evaluate flag 0x004 alone. One further test uses
 * a hook to fix the point at which the divisor acts. The delay is a whole number, so fractions are
 * cut off at the end, while shot speed stays a float.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StatsPlayer.h"

namespace {

struct FireDelayCase
{
    const char* what;
    std::function<void(StatsPlayer&)> setUp;
    int32_t fireDelay;
};

// With t as the sum of tear bonuses, the delay is 16 - 6 sqrt(1 + 1.3 t), held at 5 or above
// before the factors: the beam on that floor still makes 5 x 3 = 15. A step in StatSteps[1] weighs
// 0.5. For t = -1 the root counts as 0 and 6 is added, which gives 22.
TEST(PlayerStatsFireDelayTest, TheTearRateCurveAndItsModifiers)
{
    // Fractions survive until the last step. The beam type has t = 0.5, so 8.293 x 3 x 1.25 = 31.1
    // becomes 31; cutting to 8 first would give 30. The doubled trinket likewise ends at 6.4 and
    // is stored as 6.
    const FireDelayCase cases[] = {
        {"plain: t = 0", [](StatsPlayer&) {}, 10},
        {"t = 0.7 from one tears item: 16 - 6 sqrt(1.91)", [](StatsPlayer& p) { p.Give(32); }, 7},
        {"t = 1: 16 - 6 sqrt(2.3) = 6.90", [](StatsPlayer& p) { p.Stats.StatSteps[1] = 2; }, 6},
        {"t = -1: 16 - 0 + 6", [](StatsPlayer& p) { p.Stats.StatSteps[1] = -2; }, 22},
        {"large t meets the floor of 5", [](StatsPlayer& p) { p.Stats.StatSteps[1] = 100; }, 5},
        {"bonus tear steps weigh half: t = 0.5", [](StatsPlayer& p) { p.Stats.BonusTearSteps = 1; }, 8},
        {"the beam: x 3", [](StatsPlayer& p) { p.Give(118); }, 30},
        {"the beam on the floor still makes 15", [](StatsPlayer& p) { p.Give(118); p.Stats.StatSteps[1] = 100; }, 15},
        {"the beam type: t 0.5, x 3, x 1.25",
         [](StatsPlayer& p) { p.PlayerType = 7; }, 31},
        {"the bombs weapon: x 2.5", [](StatsPlayer& p) { p.Give(52); }, 25},
        {"the swinging knife: x 2", [](StatsPlayer& p) { p.PlayerType = 16; }, 20},
        {"the burst: x 4.3", [](StatsPlayer& p) { p.Give(229); }, 43},
        {"the slow item: 2.1 d + 3", [](StatsPlayer& p) { p.Give(2); }, 24},
        {"the charging item with tears: x 2.5", [](StatsPlayer& p) { p.Give(69); }, 25},
        {"the halving item: x 2", [](StatsPlayer& p) { p.Give(310); }, 20},
        {"the fast item: (d - 6) / 4", [](StatsPlayer& p) { p.Give(330); }, 1},
        {"below 1 is raised to 1", [](StatsPlayer& p) { p.Give(330); p.Stats.StatSteps[1] = 100; }, 1},
        {"flat cuts", [](StatsPlayer& p) { p.Give(222); p.Give(224); }, 7},
        {"the poop aura: d - max(2, d / 2)", [](StatsPlayer& p) { p.Stats.ItemTimerD = 4; }, 5},
        {"steady aim below 90 frames", [](StatsPlayer& p) { p.Give(368); p.Stats.ShootHoldFrames = 89; }, 10},
        {"steady aim at 180 frames", [](StatsPlayer& p) { p.Give(368); p.Stats.ShootHoldFrames = 180; }, 6},
        {"steady aim at 270 frames halves", [](StatsPlayer& p) { p.Give(368); p.Stats.ShootHoldFrames = 270; }, 5},
        {"a rapid burst half over", [](StatsPlayer& p) { p.Weapons.ChargeTimer = 15; }, 5},
        {"the trinket that sharpens", [](StatsPlayer& p) { p.GiveTrinket(92); }, 8},
        {"the trinket doubled: 10 x 0.8 x 0.8", [](StatsPlayer& p) { p.GiveTrinket(92); p.Actives.ActiveItems[0] = 439; }, 6},
        {"a baby whose first player cannot shoot",
         [](StatsPlayer& p) { p.MakeBaby(0); p.CanShootFlag = false; p.Give(2); }, 10},
    };
    for (const FireDelayCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate();
        EXPECT_EQ(player.Stats.MaxFireDelay, c.fireDelay);
    }
}

TEST(PlayerStatsFireDelayTest, TheDivisorActsOnTheModsResult)
{
    StatsPlayer player;
    player.Stats.StatMultipliers[3] = 2.0f;
    // The hook sets 9, and the divisor 2 turns it into 4.5, stored as 4. Dividing before the hook
    // would leave 9, so this pins the order.
    EvaluationHook hook([](Entity_Player* p, int32_t flag) {
        if (flag == 0x002)
            p->Stats.MaxFireDelay = 9;
    });
    player.Evaluate(0x002);
    EXPECT_EQ(player.Stats.MaxFireDelay, 4);
}

TEST(PlayerStatsFireDelayTest, ShotSpeedSumsItsItemsAndKeepsItsFloor)
{
    struct SpeedCase
    {
        const char* what;
        std::function<void(StatsPlayer&)> setUp;
        float shotSpeed;
    };
    const SpeedCase cases[] = {
        {"plain", [](StatsPlayer&) {}, 1.0f},
        {"the shot-speed item", [](StatsPlayer& p) { p.Give(165); }, 1.23f},
        {"the speed-ups' flag counts once", [](StatsPlayer& p) { p.Give(143, 2); }, 1.2f},
        {"a slowing item", [](StatsPlayer& p) { p.Give(182); }, 0.75f},
        {"the quickening item: x 1.6", [](StatsPlayer& p) { p.Give(5); }, 1.6f},
        {"steps of 0.2", [](StatsPlayer& p) { p.Stats.StatSteps[4] = 2; }, 1.4f},
        {"the sharp-shot type", [](StatsPlayer& p) { p.PlayerType = 6; }, 1.31f},
        {"the shot-speed timer", [](StatsPlayer& p) { p.Stats.StatTimers[3] = 5; }, 1.5f},
        {"the floor of 0.6", [](StatsPlayer& p) { p.Give(310); }, 0.6f},
        {"the sharpening trinket doubled: 1.3 + 2 x 0.099",
         [](StatsPlayer& p) {
             p.PlayerType = 9;
             // Lifts the speed to 1.3. The trinket adds 0.33 of the excess over 1, which is 0.099.
             p.Stats.StatModifiers[4] = 0.3f;
             p.GiveTrinket(92);
             // Holding active item 439 doubles the trinket, so 0.099 is added twice: 1.3 + 0.198 =
             // 1.498. The baby row after it halves 1.0 to 0.5, which the floor raises to 0.6.
             p.Actives.ActiveItems[0] = 439;
         },
         1.498f},
        {"a slow baby skin halves", [](StatsPlayer& p) { p.MakeBaby(21); }, 0.6f},
    };
    for (const SpeedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate(0x004);
        EXPECT_NEAR(player.Stats.ShotSpeed, c.shotSpeed, 1e-5f);
    }
}

} // namespace
