/*
 * Checks how the garbage collector's step size follows memory use. The pacer is given one memory
 * count per frame and answers with a step; it keeps the latest ten changes in a ring and raises
 * the step by a tenth of their sum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lua/LuaGcPacer.h"

namespace {

// Feeds the pacer memory counts that change by the given KB per frame, from 1000 KB.
std::vector<int32_t> Steps(LuaGcPacer& pacer, int32_t& kilobytes, int32_t delta, int frames)
{
    // The count grows after the call, so the first answer is for the starting value and kilobytes
    // ends one delta beyond the last count given.
    std::vector<int32_t> steps;
    for (int i = 0; i < frames; ++i)
    {
        steps.push_back(pacer.NextStep(kilobytes));
        kilobytes += delta;
    }
    return steps;
}

TEST(LuaGcPacerTest, SteadyGrowthRaisesTheStepByTheAverageGrowth)
{
    LuaGcPacer pacer;
    int32_t kilobytes = 1000;
    // The second frame has one change of 20 in the ring, so the step rises by 2; the third has two
    // and rises by 4. From ten changes on, the rise stays at 20.
    const std::vector<int32_t> expected = {50, 52, 56, 62, 70, 80, 92, 106, 122, 140, 160, 180, 200};
    EXPECT_EQ(Steps(pacer, kilobytes, 20, 13), expected);
}

TEST(LuaGcPacerTest, AfterGrowthTheStepHoldsThenFallsBackToItsFloor)
{
    LuaGcPacer pacer;
    int32_t kilobytes = 1000;
    Steps(pacer, kilobytes, 20, 11);
    // Takes back the growth that Steps added after its last call, so the next count equals the
    // last one given.
    kilobytes -= 20;
    // Growth stopped: the ring still holds it for nine frames, each adding its tenth.
    const std::vector<int32_t> expectedRise = {178, 194, 208, 220, 230, 238, 244, 248, 250};
    EXPECT_EQ(Steps(pacer, kilobytes, 0, 9), expectedRise);
    // The step stays at 250 for these 600 frames, and then falls by 10 a frame.
    const std::vector<int32_t> held = Steps(pacer, kilobytes, 0, 600);
    EXPECT_EQ(held.front(), 250);
    EXPECT_EQ(held.back(), 250);
    const std::vector<int32_t> expectedFall = {240, 230, 220, 210};
    EXPECT_EQ(Steps(pacer, kilobytes, 0, 4), expectedFall);
    const std::vector<int32_t> floor = Steps(pacer, kilobytes, 0, 40);
    EXPECT_EQ(floor.back(), 50);
}

TEST(LuaGcPacerTest, OneDropBlocksAnyRiseWhileItStaysInTheRing)
{
    LuaGcPacer pacer;
    int32_t kilobytes = 1000;
    pacer.NextStep(kilobytes);
    pacer.NextStep(kilobytes - 5);
    kilobytes -= 5;
    for (int frame = 0; frame < 9; ++frame)
    {
        kilobytes += 100;
        EXPECT_EQ(pacer.NextStep(kilobytes), 50) << "frame " << frame;
    }
    // The tenth rise pushes the drop out of the ten places.
    kilobytes += 100;
    EXPECT_GT(pacer.NextStep(kilobytes), 50) << "the drop has left the ring";
}

TEST(LuaGcPacerTest, TheStepNeverExceedsItsCeiling)
{
    LuaGcPacer pacer;
    int32_t kilobytes = 0;
    // The average is 10000 after one change, so the ceiling is met at once.
    const std::vector<int32_t> steps = Steps(pacer, kilobytes, 100000, 30);
    EXPECT_EQ(steps.back(), 10000);
}

} // namespace
