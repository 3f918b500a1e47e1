#include <gtest/gtest.h>

#include <cmath>

#include "app/FramePacer.h"

namespace {

// Simulated time: every clock read moves it on by a microsecond, so a spin ends. A sleep may
// wake late, as on a busy machine.
struct FakeTime
{
    static constexpr double kReadCost = 1e-6;
    static inline double now = 0.0;
    static inline double sleptSeconds = 0.0;
    static inline double wakeLate = 0.0;
    static inline uint32_t sleepCalls = 0;

    static double Read()
    {
        const double value = now;
        now += kReadCost;
        return value;
    }
    static void Sleep(double seconds)
    {
        ++sleepCalls;
        sleptSeconds += seconds + wakeLate;
        now += seconds + wakeLate;
    }
};

struct PassResult
{
    double sleptSeconds;
    // Time spent in EndFrame beyond its sleeping.
    double spunSeconds;
    double passSeconds;
};

class FramePacerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakeTime::now = 10.0;
        FakeTime::sleptSeconds = 0.0;
        FakeTime::wakeLate = 0.0;
        FakeTime::sleepCalls = 0;
    }

    // One loop pass: the frame's work, then the buffer swap (which waits for the display's
    // next refresh when vertical sync is on), then the pacing.
    PassResult RunPass(double workSeconds, bool verticalSync, double refreshHz = 60.0, bool video = false)
    {
        const double start = FakeTime::now;
        const double sleptBefore = FakeTime::sleptSeconds;
        m_pacer.BeginFrame();
        FakeTime::now += workSeconds;
        if (verticalSync)
            FakeTime::now = std::ceil(FakeTime::now * refreshHz) / refreshHz;
        const double endFrameStart = FakeTime::now;
        m_pacer.EndFrame(verticalSync, video);
        const double slept = FakeTime::sleptSeconds - sleptBefore;
        return {slept, FakeTime::now - endFrameStart - slept, FakeTime::now - start};
    }

    FramePacer m_pacer{&FakeTime::Read, &FakeTime::Sleep};
};

// The logic frame is a sixtieth of a second; thirty fast or unslept frames switch the wait.
constexpr double kFrame = 1.0 / 60.0;
constexpr uint32_t kSwitchAfter = 30;
constexpr double kNoSpin = 1e-5;

TEST_F(FramePacerTest, SixtyHertzVerticalSyncNeitherSleepsNorSpins)
{
    for (int pass = 0; pass < 120; ++pass)
    {
        const PassResult result = RunPass(0.005, true);
        EXPECT_EQ(result.sleptSeconds, 0.0);
        EXPECT_LT(result.spunSeconds, kNoSpin);
    }
    EXPECT_EQ(m_pacer.GetFastFrameCount(), 0u);
    EXPECT_FALSE(m_pacer.IsWaitForced());
}

TEST_F(FramePacerTest, FastDisplayForcesTheWaitOnItsThirtyFirstPass)
{
    RunPass(0.002, true, 120.0);
    for (uint32_t pass = 1; pass <= kSwitchAfter; ++pass)
    {
        RunPass(0.002, true, 120.0);
        EXPECT_EQ(m_pacer.GetFastFrameCount(), pass);
        EXPECT_FALSE(m_pacer.IsWaitForced());
    }
    RunPass(0.002, true, 120.0);
    EXPECT_TRUE(m_pacer.IsWaitForced());

    // From now on the loop settles at 60 passes a second, and stays forced.
    const double start = FakeTime::now;
    for (int pass = 0; pass < 60; ++pass)
    {
        const PassResult result = RunPass(0.002, true, 120.0);
        EXPECT_GE(result.passSeconds, kFrame - 1e-9);
        EXPECT_GT(result.sleptSeconds, 0.0);
    }
    EXPECT_NEAR(FakeTime::now - start, 1.0, 0.1);
    EXPECT_TRUE(m_pacer.IsWaitForced());
    EXPECT_EQ(m_pacer.GetFastFrameCount(), 0u);
}

TEST_F(FramePacerTest, SlowPassesNeitherWaitAndEventuallyDropTheForcedWait)
{
    for (uint32_t pass = 0; pass <= kSwitchAfter + 1; ++pass)
        RunPass(0.002, true, 120.0);
    ASSERT_TRUE(m_pacer.IsWaitForced());

    for (uint32_t pass = 1; pass <= kSwitchAfter; ++pass)
    {
        const PassResult result = RunPass(0.020, true, 120.0);
        EXPECT_EQ(result.sleptSeconds, 0.0);
        EXPECT_LT(result.spunSeconds, kNoSpin);
        EXPECT_EQ(m_pacer.GetUnsleptFrameCount(), pass);
        EXPECT_TRUE(m_pacer.IsWaitForced());
    }
    RunPass(0.020, true, 120.0);
    EXPECT_FALSE(m_pacer.IsWaitForced());
    EXPECT_EQ(m_pacer.GetFastFrameCount(), 0u);

    // Back on the swap alone: no more waiting even on the fast display.
    EXPECT_EQ(RunPass(0.002, true, 120.0).sleptSeconds, 0.0);
}

// Two whole milliseconds left or more: the pass sleeps to the last stretch and spins that out;
// less than that is spun whole. Punctual sleeps have narrowed the stretch to its least.
TEST_F(FramePacerTest, WithoutVerticalSyncSleepsToTheLastStretchThenSpins)
{
    struct Case
    {
        double remainingMs;
        double sleptMs;
    };
    const Case cases[] = {{10.5, 10.2}, {2.7, 2.4}, {2.0, 1.7}, {1.9, 0.0}, {0.9, 0.0}};
    for (int pass = 0; pass < 200; ++pass)
        RunPass(0.005, false);
    ASSERT_NEAR(m_pacer.GetSpinSeconds(), 0.0003, 1e-9);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.remainingMs);
        // The clock read of BeginFrame costs one tick; the work fills the rest.
        const PassResult result = RunPass(kFrame - c.remainingMs / 1000.0 - FakeTime::kReadCost, false);
        EXPECT_NEAR(result.sleptSeconds * 1000.0, c.sleptMs, 0.01);
        EXPECT_LT(result.spunSeconds, c.sleptMs > 0.0 ? 0.00031 : 0.002);
        EXPECT_GE(result.passSeconds, kFrame);
        EXPECT_LT(result.passSeconds, kFrame + 1e-5);
    }
}

// From the start the stretch is a millisecond: passes of any work up to a frame, their sleeps
// waking up to 0.4 ms late, each still last one frame, sixty of them a second.
TEST_F(FramePacerTest, SleepsThatWakeLateStillKeepTheFramePeriod)
{
    EXPECT_DOUBLE_EQ(m_pacer.GetSpinSeconds(), 0.001);
    const double workMs[] = {1.0, 4.5, 9.0, 12.25, 14.0, 14.9, 15.5, 16.0};
    const double lateMs[] = {0.0, 0.1, 0.25, 0.4};
    RunPass(0.001, false);
    const double start = FakeTime::now;
    int passes = 0;
    for (const double late : lateMs)
        for (const double work : workMs)
        {
            SCOPED_TRACE(testing::Message() << "work " << work << " ms, late " << late << " ms");
            FakeTime::wakeLate = late / 1000.0;
            const PassResult result = RunPass(work / 1000.0, false);
            EXPECT_GE(result.passSeconds, kFrame);
            EXPECT_LT(result.passSeconds, kFrame + 1e-5);
            ++passes;
        }
    EXPECT_NEAR(FakeTime::now - start, passes * kFrame, passes * 1e-5);
    EXPECT_EQ(m_pacer.GetUnsleptFrameCount(), 3u) << "the last three passes had less than two milliseconds left";
}

// One late wake-up costs one pass its overrun; the stretch then covers that lateness plus
// 0.2 ms (at most 2 ms), and punctual sleeps bring it back to 0.3 ms.
TEST_F(FramePacerTest, LateWakeUpsWidenTheSpinAtOnceAndPunctualSleepsNarrowIt)
{
    for (int pass = 0; pass < 200; ++pass)
        RunPass(0.005, false);
    ASSERT_NEAR(m_pacer.GetSpinSeconds(), 0.0003, 1e-9);

    FakeTime::wakeLate = 0.0008;
    EXPECT_NEAR(RunPass(0.005, false).passSeconds, kFrame + 0.0005, 1e-5);
    EXPECT_NEAR(m_pacer.GetSpinSeconds(), 0.001, 1e-5);
    for (int pass = 0; pass < 60; ++pass)
    {
        const PassResult result = RunPass(0.005, false);
        EXPECT_GE(result.passSeconds, kFrame);
        EXPECT_LT(result.passSeconds, kFrame + 1e-5);
    }

    FakeTime::wakeLate = 0.005;
    RunPass(0.005, false);
    EXPECT_DOUBLE_EQ(m_pacer.GetSpinSeconds(), 0.002);

    FakeTime::wakeLate = 0.0;
    for (int pass = 0; pass < 200; ++pass)
        RunPass(0.005, false);
    EXPECT_NEAR(m_pacer.GetSpinSeconds(), 0.0003, 1e-9);
}

TEST_F(FramePacerTest, PlayingVideoSpinsInsteadOfSleeping)
{
    RunPass(0.001, false);
    FakeTime::sleepCalls = 0;
    const PassResult result = RunPass(0.004, false, 60.0, true);
    EXPECT_EQ(FakeTime::sleepCalls, 0u);
    EXPECT_GE(result.passSeconds, kFrame);
    EXPECT_GT(result.spunSeconds, 0.010);
    EXPECT_EQ(m_pacer.GetUnsleptFrameCount(), 0u);
}

} // namespace
