#include <gtest/gtest.h>

#include <cmath>

#include "app/FramePacer.h"

namespace {

// Simulated time: every clock read moves it on by a microsecond, so a spin ends.
struct FakeTime
{
    static constexpr double kReadCost = 1e-6;
    static inline double now = 0.0;
    static inline uint32_t sleptMs = 0;
    static inline uint32_t sleepCalls = 0;

    static double Read()
    {
        const double value = now;
        now += kReadCost;
        return value;
    }
    static void Sleep(uint32_t milliseconds)
    {
        ++sleepCalls;
        sleptMs += milliseconds;
        now += milliseconds / 1000.0;
    }
};

struct PassResult
{
    uint32_t sleptMs;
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
        FakeTime::sleptMs = 0;
        FakeTime::sleepCalls = 0;
    }

    // One loop pass: the frame's work, then the buffer swap (which waits for the display's
    // next refresh when vertical sync is on), then the pacing.
    PassResult RunPass(double workSeconds, bool verticalSync, double refreshHz = 60.0, bool video = false)
    {
        const double start = FakeTime::now;
        const uint32_t sleptBefore = FakeTime::sleptMs;
        m_pacer.BeginFrame();
        FakeTime::now += workSeconds;
        if (verticalSync)
            FakeTime::now = std::ceil(FakeTime::now * refreshHz) / refreshHz;
        const double endFrameStart = FakeTime::now;
        m_pacer.EndFrame(verticalSync, video);
        const uint32_t slept = FakeTime::sleptMs - sleptBefore;
        return {slept, FakeTime::now - endFrameStart - slept / 1000.0, FakeTime::now - start};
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
        EXPECT_EQ(result.sleptMs, 0u);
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
        EXPECT_GT(result.sleptMs, 0u);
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
        EXPECT_EQ(result.sleptMs, 0u);
        EXPECT_LT(result.spunSeconds, kNoSpin);
        EXPECT_EQ(m_pacer.GetUnsleptFrameCount(), pass);
        EXPECT_TRUE(m_pacer.IsWaitForced());
    }
    RunPass(0.020, true, 120.0);
    EXPECT_FALSE(m_pacer.IsWaitForced());
    EXPECT_EQ(m_pacer.GetFastFrameCount(), 0u);

    // Back on the swap alone: no more waiting even on the fast display.
    EXPECT_EQ(RunPass(0.002, true, 120.0).sleptMs, 0u);
}

TEST_F(FramePacerTest, WithoutVerticalSyncSleepsWholeMillisecondsLessOneThenSpins)
{
    struct Case
    {
        double remainingMs;
        uint32_t sleptMs;
    };
    const Case cases[] = {{10.5, 9}, {2.7, 1}, {1.9, 0}, {0.9, 0}};
    RunPass(0.001, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.remainingMs);
        // The clock read of BeginFrame costs one tick; the work fills the rest.
        const PassResult result = RunPass(kFrame - c.remainingMs / 1000.0 - FakeTime::kReadCost, false);
        EXPECT_EQ(result.sleptMs, c.sleptMs);
        EXPECT_GE(result.passSeconds, kFrame);
        EXPECT_LT(result.passSeconds, kFrame + 1e-5);
    }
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
