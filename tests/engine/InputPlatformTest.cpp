/*
 * Starts the system's input platform with a controller mapping in the environment and checks that
 * the log reports it, then polls the joysticks once and checks the limits of those present.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "CapturedLog.h"
#include "Platform/InputPlatform.h"

namespace {

using ZIRK::Platform::InputPlatform;
using ZIRK::Platform::JoystickState;

TEST(InputPlatformTest, EnvironmentMappingsAreHandedToTheWindowSystem)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "the window system needs a display";
    // Capturing begins before Init, so a message logged during start-up is not missed.
    CapturedLog log;
    setenv("SDL_GAMECONTROLLERCONFIG",
           "03000000de280000ff11000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,", 1);
    InputPlatform& platform = ZIRK::Platform::GetSystemInputPlatform();
    const bool ready = platform.Init();
    // Removed before the skip below, so the mapping does not stay in the environment for later
    // tests.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    if (!ready)
        GTEST_SKIP() << "the window system did not start";
    EXPECT_TRUE(log.Contains("Added gamepad mappings from SDL_GAMECONTROLLERCONFIG")) << log.Text();

    JoystickState states[InputPlatform::kMaxJoysticks];
    platform.PumpEvents();
    platform.ReadJoysticks(states);
    for (const JoystickState& state : states)
    {
        if (!state.present)
            continue;
        EXPECT_LE(state.axisCount, 16);
        EXPECT_LE(state.buttonCount, 32);
        EXPECT_EQ(state.name[sizeof(state.name) - 1], '\0');
    }
    platform.Shutdown();
}

} // namespace
