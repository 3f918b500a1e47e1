#include <gtest/gtest.h>

#include <string>

#include "Graphics/PC/PassTimer.h"

namespace {

using ZIRK::Graphics::PassTimer;

// Work the process clock sees; the result is kept so the loop is not optimised away.
volatile double g_sink = 0.0;

void BurnProcessTime()
{
    double sum = 0.0;
    for (int i = 1; i < 3000000; ++i)
        sum += 1.0 / static_cast<double>(i);
    g_sink = sum;
}

TEST(GraphicsPassTimerTest, SwitchedOffItRecordsNothing)
{
    PassTimer timer;
    timer.Mark("scene");
    BurnProcessTime();
    timer.Mark(nullptr);
    EXPECT_EQ(timer.GetPassCount(), 0);
}

TEST(GraphicsPassTimerTest, TheTimeBetweenMarksGoesToThePassTheEarlierMarkBegan)
{
    PassTimer timer;
    timer.SetEnabled(true);
    timer.Mark("scene");
    BurnProcessTime();
    timer.Mark("swap");
    // The same name from another buffer is the same pass.
    const std::string again = "scene";
    timer.Mark(again.c_str());
    timer.Mark(nullptr);

    ASSERT_EQ(timer.GetPassCount(), 2);
    EXPECT_STREQ(timer.GetPass(0).Name, "scene");
    EXPECT_EQ(timer.GetPass(0).Count, 2u);
    EXPECT_GT(timer.GetPass(0).CpuSeconds, 0.0);
    EXPECT_STREQ(timer.GetPass(1).Name, "swap");
    EXPECT_EQ(timer.GetPass(1).Count, 1u);

    // Once ended, no pass runs: work done now belongs to none.
    const double scene = timer.GetPass(0).CpuSeconds;
    BurnProcessTime();
    timer.Mark("swap");
    EXPECT_EQ(timer.GetPass(0).CpuSeconds, scene);

    timer.Reset();
    EXPECT_EQ(timer.GetPassCount(), 0);
}

TEST(GraphicsPassTimerTest, NamesBeyondTheCapacityShareTheLastPass)
{
    static const char* const kNames[] = {"p0",  "p1",  "p2",  "p3",  "p4",  "p5",  "p6",  "p7",  "p8",
                                         "p9",  "p10", "p11", "p12", "p13", "p14", "p15", "p16", "p17",
                                         "p18", "p19", "p20", "p21", "p22", "p23", "p24", "p25"};
    PassTimer timer;
    timer.SetEnabled(true);
    for (const char* name : kNames)
        timer.Mark(name);
    timer.Mark(nullptr);

    ASSERT_EQ(timer.GetPassCount(), 24);
    EXPECT_STREQ(timer.GetPass(23).Name, "p23");
    // p23, p24 and p25 each ran once, all in the last slot.
    EXPECT_EQ(timer.GetPass(23).Count, 3u);
    EXPECT_EQ(timer.GetPass(22).Count, 1u);
}

} // namespace
