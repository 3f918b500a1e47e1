/*
 * Pins the damage a player ends up with, and the separate poison damage of its tears, for single
 * items, types, trinkets and run settings. The table test prepares a fresh player per row, runs
 * the full evaluation and compares both results. The other tests evaluate the damage flag 0x001
 * alone, with a hook or a run host in place beforehand. Setting an input changes no result by
 * itself: Evaluate must run after the set-up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StatsPlayer.h"

namespace {

struct DamageCase
{
    const char* what;
    // Changes only the inputs, such as items, steps or health; it runs before the evaluation.
    std::function<void(StatsPlayer&)> setUp;
    float damage;
    // Held apart from damage because some effects reach only one of the two or change them by
    // different amounts.
    float poison;
};

void Check(const DamageCase& c)
{
    SCOPED_TRACE(c.what);
    StatsPlayer player;
    c.setUp(player);
    player.Evaluate();
    // The table rounds its values to four decimals, so the tolerance is wider than that rounding.
    EXPECT_NEAR(player.Stats.Damage, c.damage, 1e-3f);
    EXPECT_NEAR(player.Stats.TearPoisonDamage, c.poison, 1e-3f);
}

// With D as the sum of damage bonuses, the base is 3.5 sqrt(1 + 1.2 D), and factors and flat
// additions follow. For D = 0.3 the root gives 4.0817, and the small item's factor 1.5 makes it
// 6.1225. The row with empty containers fits D = 0.6: 3.5 sqrt(1.72) = 4.5902.
TEST(PlayerStatsDamageTest, TheDamageCurveAndTheMultiplierChain)
{
    // In the sharpening row, 5.1913 lies 1.6913 above 3.5, and 0.33 of that lifts damage to
    // 5.7494. Poison gains 0.33 of the new excess of 2.2494, which makes 5.9336, so the order of
    // the two steps shows in the numbers.
    const DamageCase cases[] = {
        {"plain: D = 0", [](StatsPlayer&) {}, 3.5f, 3.5f},
        {"D = 1: 3.5 sqrt(2.2)", [](StatsPlayer& p) { p.Give(345); }, 5.1913f, 5.1913f},
        {"D = 0.5: 3.5 sqrt(1.6)", [](StatsPlayer& p) { p.Give(197); }, 4.4272f, 4.4272f},
        {"the small damage item also multiplies by 1.5: D = 0.3", [](StatsPlayer& p) { p.Give(12); },
         6.1225f, 6.1225f},
        {"the weak type: x 0.75", [](StatsPlayer& p) { p.PlayerType = 5; }, 2.625f, 2.625f},
        {"the weak type keeps factor 1 under the blood effect: D = 1.5",
         [](StatsPlayer& p) { p.PlayerType = 5; p.GiveEffect(122); }, 5.8566f, 5.8566f},
        {"the strongest type: x 2", [](StatsPlayer& p) { p.PlayerType = 12; }, 7.0f, 7.0f},
        {"types past the table use no factor", [](StatsPlayer& p) { p.PlayerType = 18; }, 3.5f, 3.5f},
        {"nor do types below it", [](StatsPlayer& p) { p.PlayerType = -1; }, 3.5f, 3.5f},
        {"the eye item alone: (d + 4) x 2", [](StatsPlayer& p) { p.Give(169); }, 15.0f, 15.0f},
        {"the eye item with the slow item: d + 5", [](StatsPlayer& p) { p.Give(169); p.Give(2); }, 8.5f, 8.5f},
        {"damage steps after the floor", [](StatsPlayer& p) { p.Stats.StatSteps[2] = 2; }, 5.5f, 5.5f},
        {"the floor of 0.5 before the later items", [](StatsPlayer& p) { p.Stats.StatSteps[2] = -10; }, 0.5f, 0.5f},
        {"the heavy tear with tears: + 40, the poison + 4", [](StatsPlayer& p) { p.Give(149); }, 43.5f, 7.5f},
        {"the heavy tear with the tech laser: + 4 both", [](StatsPlayer& p) { p.Give(149); p.Give(68); }, 7.5f, 7.5f},
        {"the damage factor", [](StatsPlayer& p) { p.Stats.StatMultipliers[0] = 2.0f; }, 7.0f, 7.0f},
        {"the fast item: x 0.2 on both", [](StatsPlayer& p) { p.Give(330); }, 0.7f, 0.7f},
        {"hits of the rage item: x 1 + 1.5", [](StatsPlayer& p) { p.Give(157); p.Collectible157Hits = 3; }, 5.0f, 5.0f},
        {"six hits of the rage item: x 2 + 3", [](StatsPlayer& p) { p.Give(157); p.Collectible157Hits = 6; }, 10.0f, 10.0f},
        {"the sharpening trinket above 3.5",
         [](StatsPlayer& p) { p.Give(345); p.GiveTrinket(92); }, 5.7494f, 5.9336f},
        {"the sharpening trinket leaves 3.5 alone", [](StatsPlayer& p) { p.GiveTrinket(92); }, 3.5f, 3.5f},
        {"dead-eye hits", [](StatsPlayer& p) { p.Give(373); p.Stats.DeadEyeCharge = 4; }, 5.25f, 5.25f},
        {"empty heart containers", [](StatsPlayer& p) { p.Give(493); p.Health.MaxHearts = 6; p.Health.Hearts = 1; p.Health.BoneHearts = 1; },
         4.5902f, 4.5902f},
        {"a co-op baby halves", [](StatsPlayer& p) { p.MakeBaby(0); }, 1.75f, 3.5f},
        {"the zodiac item lends its sign: D = 0.5",
         [](StatsPlayer& p) { p.Give(392); p.ZodiacEffect = 307; }, 4.4272f, 4.4272f},
        {"a sign without the zodiac item lends nothing", [](StatsPlayer& p) { p.ZodiacEffect = 307; }, 3.5f, 3.5f},
    };
    for (const DamageCase& c : cases)
        Check(c);
}

TEST(PlayerStatsDamageTest, ABabyWhoseFirstPlayerCannotShootEndsAtOnePointSevenFive)
{
    StatsPlayer player;
    player.MakeBaby(13);
    player.CanShootFlag = false;
    // Forces 50 during the damage step. The result is still 1.75, so the fixed value for this baby
    // is applied after the hook and overrides it.
    EvaluationHook hook([](Entity_Player* p, int32_t flag) {
        if (flag == 0x001)
            p->Stats.Damage = 50.0f;
    });
    player.Evaluate(0x001);
    EXPECT_FLOAT_EQ(player.Stats.Damage, 1.75f);
}

TEST(PlayerStatsDamageTest, TheHighDamageDebugFlagAddsFortyToBoth)
{
    // Declared before the player, so it is in place before the player is built and outlives it.
    StatsRunHost run;
    run.DebugFlag = 4;
    StatsPlayer player;
    player.Evaluate(0x001);
    EXPECT_FLOAT_EQ(player.Stats.Damage, 43.5f);
    EXPECT_FLOAT_EQ(player.Stats.TearPoisonDamage, 43.5f);
}

TEST(PlayerStatsDamageTest, AChallengeRecordAddsItsDamageOnlyInARealChallenge)
{
    struct Case
    {
        int32_t challenge;
        float damage;
    };
    // adddamage 1.5: D = 1.5 gives 3.5 sqrt(2.8).
    for (const Case& c : {Case{0, 3.5f}, Case{7, 5.8566f}})
    {
        SCOPED_TRACE(c.challenge);
        StatsRunHost run;
        run.ChallengeNumber = c.challenge;
        run.Rules.AddDamage = 1.5f;
        // True only for challenge 0, where both rules are set and must be ignored. In challenge 7
        // it is false, so the added damage alone explains 5.8566.
        run.Rules.MaxDamage = c.challenge == 0;
        StatsPlayer player;
        player.Evaluate(0x001);
        EXPECT_NEAR(player.Stats.Damage, c.damage, 1e-3f);
    }
}

} // namespace
