/*
 * Checks how WeightedOutcomePicker maps one random value to an outcome by weight, and what it does
 * when nothing can win. Outcomes are added with their weights, then a generator is handed over
 * whose next value, modulo the total, is the roll. The winner is the first outcome, in the order
 * added, whose running sum exceeds the roll. Seeds are chosen so that each roll is known in
 * advance.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "ai/WeightedOutcomePicker.h"

namespace {

// The tests look for this exact text in the log, so it has to change together with the picker's
// message.
constexpr const char* kNoWeights = "No weights were added. At least one outcome needs weight.";

// A generator of the default triple whose one step leaves the state given.
RNG SteppingTo(uint32_t seed)
{
    RNG rng;
    rng.SetSeed(seed, 35);
    return rng;
}

TEST(WeightedOutcomePickerTest, EachOutcomeCoversItsWeightOfTheRollInTheOrderAdded)
{
    // The running sums are 1, 1 and 4. Outcome 8 adds nothing to the sum, so no roll can reach it.
    WeightedOutcomePicker picker;
    picker.AddOutcomeWeight(7, 1);
    picker.AddOutcomeWeight(8, 0);
    picker.AddOutcomeWeight(9, 3);
    // The roll is the generator's next value mod the total 4: 0 picks 7, 1 to 3 pick 9.
    int seen[4] = {};
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        RNG rng = SteppingTo(seed);
        // A copy is stepped to learn the roll, leaving the generator given to the picker where it
        // was.
        RNG step = rng;
        const uint32_t roll = step.Next() % 4u;
        ++seen[roll];
        EXPECT_EQ(picker.PickOutcome(rng), roll == 0 ? 7 : 9) << "seed " << seed << " roll " << roll;
        EXPECT_EQ(rng.GetSeed(), seed) << "the caller's generator stays where it was";
        EXPECT_EQ(picker.PickOutcome(rng), picker.PickOutcome(rng)) << "the same value picks the same";
    }
    // Guards against a loop that proves too little: if the seeds missed a roll, the pick for it
    // would have gone unchecked.
    for (int roll = 0; roll < 4; ++roll)
        EXPECT_GT(seen[roll], 0) << "roll " << roll << " was tried";
}

TEST(WeightedOutcomePickerTest, PinnedSeedsPickTheirOutcomes)
{
    // The running sums are 5, 10 and 20, so rolls 0 to 4 pick 3, 5 to 9 pick 4 and 10 to 19 pick
    // 6. The seeds hit both sides of each border: 12 rolls 4 and picks 3, while 25 rolls 5 and
    // picks 4.
    WeightedOutcomePicker picker;
    picker.AddOutcomeWeight(3, 5);
    picker.AddOutcomeWeight(4, 5);
    picker.AddOutcomeWeight(6, 10);
    struct Case
    {
        uint32_t Seed;
        int32_t Picked;
    };
    // One xorshift step of (5, 9, 7) from the seed, mod 20: rolls 0, 4, 5, 9, 10, 19 and 3.
    const Case cases[] = {{103, 3}, {12, 3}, {25, 4}, {17, 4}, {51, 6}, {65, 6}, {0xAA17414Fu, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(picker.PickOutcome(SteppingTo(c.Seed)), c.Picked) << c.Seed;
}

TEST(WeightedOutcomePickerTest, ReAddingClampsAtZeroButAFirstNegativeWeightIsKept)
{
    WeightedOutcomePicker lowered;
    lowered.AddOutcomeWeight(5, 5);
    // 5 - 8 stops at 0 and not at -3. The total is then 1; a kept -3 would bring it to -2 and
    // leave nothing to pick.
    lowered.AddOutcomeWeight(5, -8);
    lowered.AddOutcomeWeight(2, 1);
    EXPECT_EQ(lowered.GetCount(), 2u) << "one entry per outcome";
    for (uint32_t seed = 1; seed < 20; ++seed)
        EXPECT_EQ(lowered.PickOutcome(SteppingTo(seed)), 2) << "an outcome lowered to 0 never wins";

    WeightedOutcomePicker negative;
    negative.AddOutcomeWeight(5, -8);
    negative.AddOutcomeWeight(2, 9);
    // The total is 1, so every roll is 0; the running sum is -8 after outcome 5 and 1 after 2.
    EXPECT_EQ(negative.PickOutcome(SteppingTo(17)), 2);
}

TEST(WeightedOutcomePickerTest, NothingToChooseGivesZeroAndSaysWhy)
{
    struct Case
    {
        const char* Name;
        int32_t Weights[2];
        uint32_t Count;
    };
    const Case cases[] = {{"no outcomes", {0, 0}, 0}, {"only zero weights", {0, 0}, 2}, {"a negative sum", {-3, 1}, 2}};
    for (const Case& c : cases)
    {
        WeightedOutcomePicker picker;
        // Outcomes are numbered from 1, so a result of 0 cannot be mistaken for one of them.
        for (uint32_t i = 0; i < c.Count; ++i)
            picker.AddOutcomeWeight(static_cast<int32_t>(i) + 1, c.Weights[i]);
        // Opened anew for each case, so a message from an earlier case cannot satisfy this one.
        CapturedLog log;
        EXPECT_EQ(picker.PickOutcome(SteppingTo(9)), 0) << c.Name;
        EXPECT_TRUE(log.Contains(kNoWeights)) << c.Name;
    }
}

TEST(WeightedOutcomePickerTest, AZeroSeedIsReportedAndRollsZero)
{
    WeightedOutcomePicker picker;
    picker.AddOutcomeWeight(11, 0);
    picker.AddOutcomeWeight(12, 4);
    picker.AddOutcomeWeight(13, 4);
    // Opened before the generator is made, so the report is caught whether seeding or stepping
    // writes it. Zero stays zero under xorshift, so the roll is 0: outcome 11 has a sum of 0,
    // which does not exceed it, and 12 wins with 4.
    CapturedLog log;
    EXPECT_EQ(picker.PickOutcome(SteppingTo(0)), 12) << "the first outcome with a weight";
    EXPECT_TRUE(log.Contains("RNG Seed is zero!\n"));
    EXPECT_FALSE(log.Contains(kNoWeights));
}

} // namespace
