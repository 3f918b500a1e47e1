/*
 * Starts real threads and checks when they count as running, how stopping waits for them and which
 * nice value they get. Most tests hold the thread at a gate made of two semaphores, so that the
 * order of events is set by the test and not by timing. The gate lives on the test's stack, so
 * each thread must be done with it before the test returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <semaphore>
#include <sys/resource.h>

#include "CapturedLog.h"
#include "Platform/Clock.h"
#include "System/Thread.h"

namespace {

using ZIRK::System::Thread;

// A thread signals entered once it runs, then waits on open until the test lets it go. A permit
// given early is kept, so open may be released before the thread starts.
struct Gate
{
    std::counting_semaphore<8> entered{0};
    std::counting_semaphore<8> open{0};
    std::atomic<int> finished{0};
    std::atomic<int> nice{0};
};

void WaitAtGate(void* argument)
{
    Gate* gate = static_cast<Gate*>(argument);
    // On Linux, process 0 here means the calling thread, so this reads the new thread's own nice
    // value.
    gate->nice = getpriority(PRIO_PROCESS, 0);
    gate->entered.release();
    gate->open.acquire();
    ++gate->finished;
}

void RecordNice(void* argument)
{
    static_cast<Gate*>(argument)->nice = getpriority(PRIO_PROCESS, 0);
}

// Waits (boundedly) for a condition another thread brings about.
template <typename Condition>
bool Eventually(Condition condition)
{
    // Gives up after 5000 sleeps of a millisecond, about five seconds or more, so a fault fails
    // the test instead of hanging it.
    for (int i = 0; i < 5000 && !condition(); ++i)
        ZIRK::Platform::SleepMilliseconds(1);
    return condition();
}

TEST(ThreadTest, RunsTheEntryUntilItReturns)
{
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start(WaitAtGate, 2, 4096, &gate));
    gate.entered.acquire();
    EXPECT_TRUE(thread.IsRunning());

    gate.open.release();
    // IsRunning turns false without Stop, but a little after the entry is released, so it is
    // polled.
    EXPECT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(gate.finished, 1);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, StopWithoutAThreadDoesNothingAndAThreadCanBeStartedAgain)
{
    Gate gate;
    Thread thread;
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    for (int run = 0; run < 2; ++run)
    {
        // Stop waits for the entry to return, so the permit must be there before it is called, or
        // the test would never end.
        gate.open.release();
        ASSERT_TRUE(thread.Start(WaitAtGate, 2, 0, &gate));
        thread.Stop();
        EXPECT_FALSE(thread.IsRunning());
    }
    EXPECT_EQ(gate.finished, 2);
}

TEST(ThreadTest, StartingOverARunningThreadIsReportedAndBothFinish)
{
    CapturedLog log;
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start(WaitAtGate, 2, 0, &gate));
    gate.entered.acquire();
    ASSERT_TRUE(thread.Start(WaitAtGate, 2, 0, &gate));
    gate.entered.acquire();
    EXPECT_TRUE(log.Contains("[ASSERT] - Trying to start a thread when there's already one running!"));

    // Both threads need their permit before Stop. Stop does not answer for both of them, so the
    // count is polled until the other has finished too.
    gate.open.release(2);
    thread.Stop();
    EXPECT_TRUE(Eventually([&] { return gate.finished == 2; }));
}

struct PriorityCase
{
    int priority;
    int niceStep;
};

// GoogleTest finds this by argument lookup and uses it to name the case in its messages.
void PrintTo(const PriorityCase& c, std::ostream* out)
{
    *out << "priority " << c.priority;
}

class ThreadPriorityTest : public ::testing::TestWithParam<PriorityCase>
{
};

TEST_P(ThreadPriorityTest, LowerAndNormalClassesSetTheThreadsNiceValue)
{
    const PriorityCase& c = GetParam();
    const int ownerNice = getpriority(PRIO_PROCESS, 0);
    Gate gate;
    Thread thread;
    EXPECT_TRUE(thread.Start(RecordNice, c.priority, 0, &gate));
    thread.Stop();
    // Nice values end at 19: an owner at 12 with a step of 10 gives 19, not 22.
    EXPECT_EQ(gate.nice, std::min(ownerNice + c.niceStep, 19));
}

// 7 and -1 lie outside the known classes and are treated as normal, with a step of 0.
INSTANTIATE_TEST_SUITE_P(Classes, ThreadPriorityTest,
                         ::testing::Values(PriorityCase{0, 10}, PriorityCase{1, 5}, PriorityCase{2, 0},
                                           PriorityCase{7, 0}, PriorityCase{-1, 0}));

TEST(ThreadTest, RaisedPriorityFallsBackToNormalWhenNotPermitted)
{
    CapturedLog log;
    const int ownerNice = getpriority(PRIO_PROCESS, 0);
    for (const int priority : {3, 4})
    {
        Gate gate;
        Thread thread;
        EXPECT_TRUE(thread.Start(RecordNice, priority, 0, &gate));
        thread.Stop();
        const int raised = std::max(ownerNice + (priority == 3 ? -5 : -10), -20);
        // Raising priority needs a right the test may lack, so both outcomes pass. From an owner
        // at 0, priority 3 gives -5 and 4 gives -10; otherwise the thread must still run at the
        // owner's value, with a message logged.
        if (gate.nice != raised)
        {
            EXPECT_EQ(gate.nice, ownerNice);
            EXPECT_TRUE(log.Contains("not permitted"));
        }
    }
}

} // namespace
