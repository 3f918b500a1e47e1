/*
 * Checks the mutex wrapper from one and from several threads: timeouts, exclusion under load, use
 * before Init, relocking by the holder and unlocking by a thread that does not hold it. Misuse is
 * expected to be logged and to fail without changing who holds the mutex. FreeForOtherThreads
 * probes that state from a second thread, because the holder's own attempt to lock is refused for
 * a different reason.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <semaphore>
#include <thread>

#include "CapturedLog.h"
#include "System/Mutex.h"

namespace {

using ZIRK::System::kWaitForever;
using ZIRK::System::Mutex;
using ZIRK::System::MutexLock;

// Whether another thread could take the mutex within a short wait.
bool FreeForOtherThreads(Mutex& mutex)
{
    bool locked = false;
    std::thread other([&] {
        locked = mutex.Lock(20);
        if (locked)
            mutex.Unlock();
    });
    // The join also makes it valid to read the flag that the other thread wrote.
    other.join();
    return locked;
}

TEST(MutexTest, ZeroTimeoutNeverTakesTheMutex)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.Init());
    // A zero timeout fails even on a free mutex, so it cannot serve as a try-lock.
    EXPECT_FALSE(mutex.Lock(0));
    EXPECT_TRUE(FreeForOtherThreads(mutex));
}

TEST(MutexTest, TimedLockWaitsForAnotherHolder)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.Init());
    // The semaphores fix the order: held says the holder has the mutex, release lets it go on, and
    // released says the unlock is done.
    std::binary_semaphore held{0};
    std::binary_semaphore release{0};
    std::binary_semaphore released{0};
    std::thread holder([&] {
        mutex.Lock(kWaitForever);
        held.release();
        release.acquire();
        mutex.Unlock();
        released.release();
    });
    held.acquire();

    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(mutex.Lock(50));
    // The bound is 10 ms below the timeout, which leaves room for a slightly early wake-up.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(40));

    release.release();
    // Waiting for the unlock itself means the timed lock below does not depend on how soon the
    // holder is scheduled.
    released.acquire();
    EXPECT_TRUE(mutex.Lock(50));
    mutex.Unlock();
    holder.join();
}

TEST(MutexTest, CountsStayExactUnderContention)
{
    constexpr int kIncrements = 1000000;
    Mutex mutex;
    ASSERT_TRUE(mutex.Init());
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < kIncrements; ++i)
        {
            mutex.Lock(kWaitForever);
            // A plain long, so two threads inside at once could lose increments and end below
            // 2000000.
            ++counter;
            mutex.Unlock();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 2L * kIncrements);
}

TEST(MutexTest, UninitialisedMutexIsReportedAndNotTaken)
{
    CapturedLog log;
    Mutex mutex;
    EXPECT_FALSE(mutex.Lock(kWaitForever));
    mutex.Unlock();
    EXPECT_TRUE(log.Contains("[ASSERT] - Trying to lock mutex that has not been initialized"));
    EXPECT_TRUE(log.Contains("Trying to unlock mutex that has not been initialized"));

    ASSERT_TRUE(mutex.Init());
    mutex.Destroy();
    EXPECT_FALSE(mutex.IsInitialized());
    EXPECT_FALSE(mutex.Lock(kWaitForever));
}

TEST(MutexTest, RelockingOnTheHoldingThreadFailsInsteadOfHanging)
{
    CapturedLog log;
    Mutex mutex;
    ASSERT_TRUE(mutex.Init());
    {
        MutexLock outer(mutex);
        EXPECT_FALSE(mutex.Lock(kWaitForever));
        EXPECT_FALSE(mutex.Lock(10));
        {
            // This lock fails as well, so its destructor must leave the mutex alone.
            MutexLock inner(mutex);
        }
        // The inner scope did not release the outer hold.
        EXPECT_FALSE(FreeForOtherThreads(mutex));
    }
    EXPECT_TRUE(FreeForOtherThreads(mutex));
    EXPECT_TRUE(log.Contains("[ASSERT] - Trying to lock a mutex this thread already holds"));
}

TEST(MutexTest, OnlyTheHolderCanUnlock)
{
    CapturedLog log;
    Mutex mutex;
    ASSERT_TRUE(mutex.Init());
    ASSERT_TRUE(mutex.Lock(kWaitForever));
    // The thread is joined at once, so the refused unlock has finished before the log is checked.
    std::thread([&] { mutex.Unlock(); }).join();
    EXPECT_TRUE(log.Contains("Trying to unlock a mutex this thread does not hold"));
    EXPECT_FALSE(FreeForOtherThreads(mutex));
    mutex.Unlock();
    EXPECT_TRUE(FreeForOtherThreads(mutex));
}

} // namespace
