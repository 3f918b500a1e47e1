/*
 * Checks how two items change the player's statistics when they are evaluated anew. Each case
 * gives a fresh player its items, effects or coins, then evaluates and compares with plain values
 * worked out by hand. State has to be set before the evaluation, since nothing is recalculated in
 * between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "StatsPlayer.h"

namespace {

constexpr int32_t kPurity = 407;
constexpr int32_t kCoinDamage = 109;

// The cases fill this by position, so the order of the fields matters.
struct Outcome
{
    float damage;
    int32_t fireDelay;
    float speed;
    float height;
    float fall;
};

// Runs the full evaluation itself, so callers only prepare the player.
void Expect(StatsPlayer& player, const Outcome& want)
{
    player.Evaluate();
    EXPECT_NEAR(player.Stats.Damage, want.damage, 1e-3f);
    EXPECT_EQ(player.Stats.MaxFireDelay, want.fireDelay);
    EXPECT_NEAR(player.Stats.MoveSpeed, want.speed, 1e-5f);
    EXPECT_NEAR(player.Stats.TearHeight, want.height, 1e-4f);
    EXPECT_NEAR(player.Stats.TearFallingSpeed, want.fall, 1e-5f);
}

constexpr Outcome kPlain = {3.5f, 10, 1.0f, -23.75f, 0.0f};

TEST(ItemHooksTest, ThePurityAuraRaisesTheOneStatisticItsStateNames)
{
    struct Case
    {
        const char* what;
        int32_t state;
        bool aura;
        Outcome want;
    };
    const Case cases[] = {
        {"damage: D = 4", 0, true, {3.5f * std::sqrt(5.8f), 10, 1.0f, -23.75f, 0.0f}},
        {"fire delay: 4 frames off", 1, true, {3.5f, 6, 1.0f, -23.75f, 0.0f}},
        {"speed", 2, true, {3.5f, 10, 1.5f, -23.75f, 0.0f}},
        {"range: 7 higher, falling 1 faster, half of which is taken off the height", 3, true,
         {3.5f, 10, 1.0f, -31.25f, 1.0f}},
        {"a state past the four", 4, true, kPlain},
        {"no aura without the room's effect", 0, false, kPlain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        player.Give(kPurity);
        if (c.aura)
            player.GiveEffect(kPurity);
        player.Stats.ItemStateWords[0] = c.state;
        Expect(player, c.want);
    }
    SCOPED_TRACE("the effect without the item");
    // Together with the case that has no aura, this shows that item and effect are both required.
    StatsPlayer effectOnly;
    effectOnly.GiveEffect(kPurity);
    Expect(effectOnly, kPlain);
}

TEST(ItemHooksTest, TheCoinItemAddsAStepPerTwentyFiveCoins)
{
    StatsPlayer player;
    player.Pocket.AddCoins(25);
    player.Evaluate(CacheDamage);
    EXPECT_FLOAT_EQ(player.Stats.Damage, 3.5f) << "the coins alone";
    player.Give(kCoinDamage);
    player.Evaluate(CacheDamage);
    // One step is D = 1, so the factor is sqrt(1 + 1.2) = sqrt(2.2).
    EXPECT_NEAR(player.Stats.Damage, 3.5f * std::sqrt(2.2f), 1e-4f);
}

} // namespace
