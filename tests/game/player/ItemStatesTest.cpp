/*
 * Tests the item state kept on the player: counters, timers, charges and granted stat steps, and
 * which of them come back from a saved run. The tests call the player's methods directly and read
 * the fields they change. The player is a RulesPlayer, which counts evaluations and collects the
 * cache flags each one found; MakePlayer sets both back to zero, so a test sees only what came
 * after. The run host has to exist before the world, which looks for a living host when it is
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ItemRulesWorld.h"
#include "Math/Random.h"
#include "core/ids/PickupIds.h"
#include "player/PlayerRecord.h"

namespace {

constexpr const char* kItemStatesItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="392" name="Star Chart" />
  <passive id="412" name="Grief Grower" />
  <familiar id="413" name="Heart Grower" />
</items>)";

class ItemStatesTest : public ::testing::Test
{
protected:
    // Seeded after the members are built, so numbers drawn while making the world do not shift
    // those a test sees.
    void SetUp() override { SeedRandom(0x1234u); }
    RulesPlayer& Player() { return m_world.Player(); }

    // Declared before the world so that it is alive when the world looks for it, and outlives it:
    // the world's destructor calls StandDown on this host.
    ItemRulesRunHost m_host;
    ItemRulesWorld m_world{kItemStatesItems};
};

TEST_F(ItemStatesTest, TheDamageGrowerStagesRestartAtEachLevel)
{
    struct Case
    {
        int32_t Count;
        int32_t Level;
        int32_t Stage;
    };
    // Levels begin at 15, 30, 60 and 90, and the stage drops to 0 at each. The last level still
    // has stages, 2 at count 98, but the stage is 0 at 99 and still 0 at 250.
    const Case cases[] = {{0, 0, 0},  {5, 0, 1},  {14, 0, 2}, {15, 1, 0}, {29, 1, 2}, {30, 2, 0},  {59, 2, 2},
                          {60, 3, 0}, {89, 3, 2}, {90, 4, 0}, {98, 4, 2}, {99, 4, 0}, {250, 4, 0}};
    for (const Case& c : cases)
    {
        Player().Stats.ItemStateWords[2] = c.Count;
        EXPECT_EQ(Player().GetCollectible412Level(), c.Level) << "count " << c.Count;
        EXPECT_EQ(Player().GetCollectible412Stage(), c.Stage) << "count " << c.Count;
    }
}

TEST_F(ItemStatesTest, FifteenHeartsGrantAFamiliarAndASoulHeart)
{
    Player().TriggerHeartPickedUp();
    EXPECT_EQ(Player().Stats.ItemStateWords[1], 0) << "nothing without the heart grower";

    Player().AddCollectible(413, 0, true);
    Player().Stats.ItemStateWords[1] = 0;
    for (int32_t heart = 1; heart <= 14; ++heart)
        Player().TriggerHeartPickedUp();
    EXPECT_EQ(Player().Stats.ItemStateWords[1], 14);
    EXPECT_EQ(m_world.Count(EntPickup, PickupHeart, HeartSoul), 0u);

    Player().TriggerHeartPickedUp();
    EXPECT_EQ(Player().Stats.ItemStateWords[1], 0);
    EXPECT_EQ(m_world.Count(EntPickup, PickupHeart, HeartSoul), 1u);
    const uint32_t bits = static_cast<uint32_t>(Player().Stats.ItemStateWords[3]);
    EXPECT_EQ(__builtin_popcount(bits), 1);
    // 0x7c0 is 64 + 128 + 256 + 512 + 1024. The test leaves open which of the five bits is granted
    // and asks only for exactly one, with none outside the mask.
    EXPECT_EQ(bits & ~0x7c0u, 0u) << "only bits 6 to 10";

    // With every bit granted the fifteenth heart still drops its heart and wraps.
    Player().Stats.ItemStateWords[3] = 0x7c0;
    Player().Stats.ItemStateWords[1] = 14;
    Player().TriggerHeartPickedUp();
    EXPECT_EQ(Player().Stats.ItemStateWords[3], 0x7c0);
    EXPECT_EQ(Player().Stats.ItemStateWords[1], 0);
    EXPECT_EQ(m_world.Count(EntPickup, PickupHeart, HeartSoul), 2u);
}

TEST_F(ItemStatesTest, DeadEyeChargeRisesToEightAndClearsOnMisses)
{
    struct Case
    {
        int32_t Charge;
        int32_t ChargeAfter;
        int32_t Evaluations;
    };
    // Below the cap of 8 a call adds one and evaluates once. At the cap the charge stays and
    // nothing is evaluated, yet the misses are still cleared.
    for (const Case& c : {Case{0, 1, 1}, Case{7, 8, 1}, Case{8, 8, 0}})
    {
        Player().Stats.DeadEyeCharge = c.Charge;
        Player().DeadEyeMisses = 2;
        Player().Evaluations = 0;
        Player().AddDeadEyeCharge();
        EXPECT_EQ(Player().Stats.DeadEyeCharge, c.ChargeAfter) << "from " << c.Charge;
        EXPECT_EQ(Player().DeadEyeMisses, 0);
        EXPECT_EQ(Player().Evaluations, c.Evaluations);
    }

    Player().Stats.DeadEyeCharge = 0;
    Player().ClearDeadEyeCharge();
    EXPECT_EQ(Player().DeadEyeMisses, 0) << "no charge, no miss counted";

    // The swinging weapon clears on the first miss every time.
    Player().Weapons.WeaponTypes[10] = true;
    // At one in five, twenty clears in a row would practically never happen, so this loop shows
    // that weapon 10 does not depend on that chance.
    for (int32_t trial = 0; trial < 20; ++trial)
    {
        Player().Stats.DeadEyeCharge = 5;
        Player().ClearDeadEyeCharge();
        ASSERT_EQ(Player().Stats.DeadEyeCharge, 0);
        EXPECT_EQ(Player().DeadEyeMisses, 0);
    }
    Player().Weapons.WeaponTypes[10] = false;

    // A first miss clears one time in five.
    int32_t cleared = 0;
    for (int32_t trial = 0; trial < 2000; ++trial)
    {
        Player().Stats.DeadEyeCharge = 5;
        // Zeroed for each trial, so every call is a first miss. One in five of 2000 is 400, with a
        // standard deviation of about 18, so the allowed 80 is more than four times that.
        Player().DeadEyeMisses = 0;
        Player().ClearDeadEyeCharge();
        cleared += Player().Stats.DeadEyeCharge == 0 ? 1 : 0;
    }
    EXPECT_NEAR(cleared, 400, 80);
}

TEST_F(ItemStatesTest, ThePoopAuraReevaluatesOnlyWhenItStartsOrStops)
{
    Player().RefreshPoopBoost();
    EXPECT_EQ(Player().Stats.ItemTimerD, 4);
    EXPECT_EQ(Player().Evaluations, 1);
    EXPECT_EQ(Player().EvaluatedFlags, 0x2u);
    Player().Stats.ItemTimerD = 2;
    Player().RefreshPoopBoost();
    EXPECT_EQ(Player().Stats.ItemTimerD, 4);
    EXPECT_EQ(Player().Evaluations, 1) << "a running aura re-evaluates nothing";
}

TEST_F(ItemStatesTest, ARandomStatStepRaisesOneStepAndEverythingIsRebuilt)
{
    RNG rng;
    rng.SetSeed(7, 35);
    Player().AddRandomStatStep(rng);
    int32_t total = 0;
    for (int32_t step : Player().Stats.StatSteps)
        total += step;
    EXPECT_EQ(total, 1);
    EXPECT_EQ(Player().Stats.StatSteps[5], 1) << "the seed 7 picks luck";
    // 0x41f is bits 0 to 4 and bit 10. The mask lets further flags pass but fails if one of these
    // six is missing.
    EXPECT_EQ(Player().EvaluatedFlags & 0x41fu, 0x41fu);
}

TEST_F(ItemStatesTest, TheZodiacLendsOneItemPerFloorForEveryPlayer)
{
    EXPECT_EQ(Player().GetZodiacEffect(), 0) << "only while the chart is held";
    Player().AddCollectible(392, 0, true);
    // Uses the world's item configuration, so it has to go before the world does; as a local of
    // the test it does.
    std::unique_ptr<RulesPlayer> second = m_world.MakePlayer(0, 0);
    second->AddCollectible(392, 0, true);

    uint32_t& seed = m_world.GetFloor().StageSeed;
    seed = 0x1234567u;
    const int32_t lent = Player().GetZodiacEffect();
    EXPECT_EQ(second->GetZodiacEffect(), lent);
    const int32_t zodiac[] = {300, 299, 318, 301, 302, 303, 304, 305, 306, 307, 308, 309};
    EXPECT_NE(std::find(std::begin(zodiac), std::end(zodiac), lent), std::end(zodiac));

    // Another seed may well pick the same item out of the twelve, so the test asks for one
    // difference among eight seeds, not for eight.
    int32_t differing = 0;
    for (uint32_t start = 1; start <= 8; ++start)
    {
        seed = 0x1234567u + start;
        differing += Player().GetZodiacEffect() != lent ? 1 : 0;
    }
    EXPECT_GT(differing, 0) << "another run's floor lends another item";
}

TEST_F(ItemStatesTest, TheDollarBillLendsOneOfItsItemsForThreeSeconds)
{
    const int32_t bill[] = {1, 2, 3, 5, 6, 46, 53, 110, 115, 143, 150, 201, 261, 257, 259, 317, 237, 245};
    Player().AddDollarBillEffect();
    ASSERT_EQ(Player().GetEffects().GetEffectCount(), 1u);
    const TemporaryEffect& lent = Player().GetEffects().GetEffect(0);
    EXPECT_NE(std::find(std::begin(bill), std::end(bill), lent.ID), std::end(bill));
    EXPECT_EQ(lent.Cooldown, 180);
    EXPECT_EQ(Player().Evaluations, 1);
}

// A fresh player per case, one world at a time.
class ItemStatesPerCaseTest : public ::testing::Test
{
protected:
    ItemRulesRunHost m_host;
};

TEST_F(ItemStatesPerCaseTest, AMissedTearHurtsOnlyInTheUnarmedChallenge)
{
    for (int32_t challenge : {0, 28, 29})
    {
        ItemRulesWorld world{kItemStatesItems};
        // The host returns this field whenever it is asked, so a value set after the world is made
        // still counts for the missed tear below.
        m_host.ChallengeNumber = challenge;
        const int32_t health = ItemRulesWorld::Health(world.Player());
        world.Player().TriggerTearMissed();
        EXPECT_EQ(ItemRulesWorld::Health(world.Player()) < health, challenge == 29) << "challenge " << challenge;
    }
}

TEST_F(ItemStatesTest, TheItemCountersSurviveASavedRun)
{
    Player().Stats.ItemStateWords[0] = 2;
    Player().Stats.ItemStateWords[1] = 11;
    Player().Stats.ItemStateWords[2] = 47;
    Player().Stats.ItemStateWords[3] = 0x140;
    Player().Pocket.UsePill(Player(), 18, 6, PlayerPocket::kPillNoAnnouncer);
    Player().Pocket.UsePill(Player(), 18, 6, PlayerPocket::kPillNoAnnouncer);
    PlayerRecord record;
    Player().StoreGameState(record);

    std::unique_ptr<RulesPlayer> restored = m_world.MakePlayer(0, 0);
    restored->RestoreGameState(record);
    const int32_t words[] = {2, 11, 47, 0x140};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(restored->Stats.ItemStateWords[i], words[i]) << "word " << i;
    EXPECT_EQ(restored->Inventory.PillEffectUses[18], 2);
    EXPECT_EQ(restored->Inventory.LastPillColor, 6);
    // Worked out from the restored word 2: 47 lies between 30 and 59, so the level is 2.
    EXPECT_EQ(restored->GetCollectible412Level(), 2);
}

TEST_F(ItemStatesTest, TheStatStepsSurviveASavedRunAndTheFrameCountersStartAfresh)
{
    RNG rng;
    rng.SetSeed(7, 35);
    Player().AddRandomStatStep(rng);
    Player().Stats.StatSteps[2] = 3;
    // Kept only while the run is played: the saved run's player record has no place for them.
    Player().Stats.DeadEyeCharge = 5;
    Player().DeadEyeMisses = 2;
    Player().Stats.SpeedRamp = 0.5f;
    Player().Stats.ItemTimerD = 3;
    PlayerRecord record;
    Player().StoreGameState(record);

    std::unique_ptr<RulesPlayer> restored = m_world.MakePlayer(0, 0);
    restored->RestoreGameState(record);
    // Index 5 is the one step granted by seed 7 and index 2 the 3 written by hand. The zeros show
    // that no other step is picked up on the way.
    const int32_t steps[] = {0, 0, 3, 0, 0, 1};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(restored->Stats.StatSteps[i], steps[i]) << "step " << i;
    EXPECT_EQ(restored->Stats.DeadEyeCharge, 0);
    EXPECT_EQ(restored->DeadEyeMisses, 0);
    EXPECT_EQ(restored->Stats.SpeedRamp, 0.0f);
    EXPECT_EQ(restored->Stats.ItemTimerD, 0);
}

} // namespace
