/*
 * Exercises the system manager's start and stop, frame clock, text input and event callbacks,
 * mostly on a local instance so that the tests do not affect each other. The callbacks write into
 * a log passed as the event itself, which makes the order of calls a string to compare. The video
 * test is the exception: it works on the global services and relies on shutting down to undo what
 * starting up installed.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "CapturedLog.h"
#include "System/SystemManager.h"
#include "Video/TheoraVideoManager.h"
#include "Video/VideoService.h"

namespace {

using ZIRK::System::Manager;
using ZIRK::System::TextInputRequest;

struct CallLog
{
    std::string calls;
};

// The user pointer is a short text, so "A1" in the log means this callback ran with the user value
// "1".
void CallbackA(void* event, void* user)
{
    static_cast<CallLog*>(event)->calls += std::string("A") + static_cast<const char*>(user);
}

void CallbackB(void* event, void* user)
{
    static_cast<CallLog*>(event)->calls += std::string("B") + static_cast<const char*>(user);
}

// The clock is a plain function without a user argument, so its results have to go through
// globals. The time starts at -1, which the later check for at least 0 would reject.
int g_clockCalls = 0;
float g_clockSeconds = -1.0f;

void CountingClock(float seconds)
{
    ++g_clockCalls;
    g_clockSeconds = seconds;
}

TEST(SystemManagerTest, InitAndShutdownSetAndClearTheFlag)
{
    Manager manager;
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.Init());
    EXPECT_TRUE(manager.IsInitialized());
    manager.Shutdown();
    EXPECT_FALSE(manager.IsInitialized());
}

TEST(SystemManagerTest, UpdateDrivesOnlyAnInstalledClock)
{
    Manager manager;
    ASSERT_TRUE(manager.Init());
    // The counter is global, so it starts from 0 here whatever ran before.
    g_clockCalls = 0;
    manager.Update();
    EXPECT_EQ(g_clockCalls, 0);

    manager.SetFrameClock(CountingClock);
    manager.Update();
    EXPECT_EQ(g_clockCalls, 1);
    EXPECT_GE(g_clockSeconds, 0.0f);

    // A null clock takes the old one out: the next update must not call it, and the count stays at
    // 1.
    manager.SetFrameClock(nullptr);
    manager.Update();
    EXPECT_EQ(g_clockCalls, 1);
}

TEST(SystemManagerTest, TheVideoServiceSetsUpThePlayerAndLendsItsClock)
{
    ZIRK::Video::g_VideoService.Init();
    EXPECT_NE(g_TheoraVideoManager.getAudioInterfaceFactory(), nullptr);
    EXPECT_EQ(g_TheoraVideoManager.getDefaultNumPrecachedFrames(), 16);
    EXPECT_NE(ZIRK::System::g_SystemManager.GetFrameClock(), nullptr);
    // Shutting down has to take the clock back, or the system manager would go on calling into a
    // stopped service.
    ZIRK::Video::g_VideoService.Shutdown();
    EXPECT_EQ(ZIRK::System::g_SystemManager.GetFrameClock(), nullptr);
}

TEST(SystemManagerTest, TextInputIsActiveUntilCancelled)
{
    Manager manager;
    EXPECT_FALSE(manager.IsTextInputActive());

    TextInputRequest request;
    EXPECT_EQ(std::wcscmp(request.title, L"Enter Text Here"), 0);
    EXPECT_EQ(request.maxLength, 64u);
    request.state = 0;
    manager.ShowTextInput(request);
    EXPECT_TRUE(manager.IsTextInputActive());
    // The result is an empty string while nothing has been entered, so it can be read at once.
    EXPECT_EQ(std::wcslen(manager.GetTextInputResult()), 0u);

    manager.CancelTextInput();
    EXPECT_FALSE(manager.IsTextInputActive());
}

TEST(SystemManagerTest, RemoveCallbackTakesOutOnlyTheFirstPair)
{
    Manager manager;
    char one[] = "1";
    char two[] = "2";
    char three[] = "3";
    ASSERT_TRUE(manager.AddCallback(CallbackA, one));
    ASSERT_TRUE(manager.AddCallback(CallbackB, two));
    ASSERT_TRUE(manager.AddCallback(CallbackA, three));

    CallLog all;
    manager.DispatchEvent(&all);
    EXPECT_EQ(all.calls, "A1B2A3");

    // Removal goes by function alone and takes the earliest match. A is in the list with "1" and
    // "3"; "1" goes, and the others keep their order.
    manager.RemoveCallback(CallbackA);
    CallLog afterFirst;
    manager.DispatchEvent(&afterFirst);
    EXPECT_EQ(afterFirst.calls, "B2A3");

    manager.RemoveCallback(CallbackA);
    // The call above took out the last A, so this one finds none and must leave B in place.
    manager.RemoveCallback(CallbackA);
    CallLog afterAll;
    manager.DispatchEvent(&afterAll);
    EXPECT_EQ(afterAll.calls, "B2");
}

TEST(SystemManagerTest, AFullCallbackListRefusesMore)
{
    CapturedLog log;
    Manager manager;
    char user[] = "x";
    // The same pair may be added repeatedly, and each entry takes one of the 16 places.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(manager.AddCallback(CallbackA, user));
    EXPECT_FALSE(manager.AddCallback(CallbackB, user));
    EXPECT_FALSE(manager.AddCallback(nullptr, user));
    EXPECT_TRUE(log.Contains("callback list is full"));

    CallLog calls;
    // Sixteen calls of A and no B show that the refused callback did not replace an entry.
    manager.DispatchEvent(&calls);
    std::string expected;
    for (int i = 0; i < 16; ++i)
        expected += "Ax";
    EXPECT_EQ(calls.calls, expected);
}

} // namespace
