/*
 * Tests how the keyboard and gamepad devices turn raw input into pressed and triggered buttons and
 * into values of numbered actions. Key events or scripted pad states come first, a frame update
 * takes them in, and the queries then answer for that frame. Setters such as SetActionValue,
 * ConsumeButton and SetTouches work at once, without a frame between. The gamepad tests go through
 * the real back end on top of a scripted platform, so they also cover the remapping of raw buttons
 * and axes for different controllers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Input/DeviceGamepad.h"
#include "Input/DeviceKeyboard.h"
#include "Input/GamepadBackend.h"
#include "ScriptedInputPlatform.h"

namespace {

using namespace ZIRK::Input;

// Press and Release only hand over key events; the device shows them after the next Frame. Frame
// passes time 0 throughout, so tests that depend on the clock call Update themselves.
class InputKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_keyboard.Init()); }
    void Frame() { ASSERT_TRUE(m_keyboard.Update(0)); }
    void Press(int key) { m_keyboard.OnKey(key, GLFW_PRESS); }
    void Release(int key) { m_keyboard.OnKey(key, GLFW_RELEASE); }

    DeviceKeyboard m_keyboard;
};

TEST_F(InputKeyboardTest, HeldKeyIsPressedEveryFrameAndTriggeredOnlyOnTheFirst)
{
    Press(GLFW_KEY_A);
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        EXPECT_TRUE(m_keyboard.IsButtonPressed(GLFW_KEY_A)) << frame;
        EXPECT_EQ(m_keyboard.IsButtonTriggered(GLFW_KEY_A), frame == 0) << frame;
        // Action 0 has the A key as a default binding, so it must follow the key frame by frame,
        // with 1 as its value while the key is down.
        EXPECT_TRUE(m_keyboard.IsActionPressed(0)) << frame;
        EXPECT_EQ(m_keyboard.IsActionTriggered(0), frame == 0) << frame;
        EXPECT_FLOAT_EQ(m_keyboard.GetActionValue(0), 1.0f);
    }
    Release(GLFW_KEY_A);
    Frame();
    EXPECT_FALSE(m_keyboard.IsButtonPressed(GLFW_KEY_A));
    EXPECT_FALSE(m_keyboard.IsActionPressed(0));
    EXPECT_FLOAT_EQ(m_keyboard.GetActionValue(0), 0.0f);
}

// A key pressed and let go between two frames is down for the next frame only.
TEST_F(InputKeyboardTest, ATapShorterThanAFrameIsSeenForOneFrame)
{
    // Both events arrive before the update. Keeping only the last state of the key would lose the
    // tap.
    Press(GLFW_KEY_ESCAPE);
    Release(GLFW_KEY_ESCAPE);
    Frame();
    EXPECT_TRUE(m_keyboard.IsButtonPressed(GLFW_KEY_ESCAPE));
    EXPECT_TRUE(m_keyboard.IsActionTriggered(15));
    Frame();
    EXPECT_FALSE(m_keyboard.IsButtonPressed(GLFW_KEY_ESCAPE));
    EXPECT_FALSE(m_keyboard.IsActionTriggered(15));
    Frame();
    EXPECT_FALSE(m_keyboard.HasInput()) << "the tap is not seen twice";
}

TEST_F(InputKeyboardTest, RepeatsAndKeysOutsideTheTableAreIgnored)
{
    // GLFW's unknown key is -1 and its last key is 348, so these two lie just outside the table on
    // either side. A repeat without a press before it must not put the key down.
    m_keyboard.OnKey(GLFW_KEY_UNKNOWN, GLFW_PRESS);
    m_keyboard.OnKey(349, GLFW_PRESS);
    m_keyboard.OnKey(GLFW_KEY_W, GLFW_REPEAT);
    Frame();
    EXPECT_FALSE(m_keyboard.HasInput());
    EXPECT_EQ(m_keyboard.GetPressedButton(), kButtonNone);
    EXPECT_FALSE(m_keyboard.IsButtonPressed(349));
    EXPECT_FALSE(m_keyboard.IsButtonPressed(kButtonNone));
}

TEST_F(InputKeyboardTest, ConsumedKeyDoesNotTriggerAgainUntilPressedAnew)
{
    Press(GLFW_KEY_SPACE);
    Frame();
    ASSERT_TRUE(m_keyboard.IsActionTriggered(9));
    // Consuming clears the trigger of the key and of the action bound to it within the same frame,
    // but the key still counts as held. Only a release and a new press, each seen by a frame,
    // trigger it again.
    m_keyboard.ConsumeButton(GLFW_KEY_SPACE);
    EXPECT_FALSE(m_keyboard.IsButtonTriggered(GLFW_KEY_SPACE));
    EXPECT_FALSE(m_keyboard.IsActionTriggered(9));
    EXPECT_TRUE(m_keyboard.IsActionPressed(9));
    Release(GLFW_KEY_SPACE);
    Frame();
    Press(GLFW_KEY_SPACE);
    Frame();
    EXPECT_TRUE(m_keyboard.IsActionTriggered(9));
}

TEST_F(InputKeyboardTest, ActionValueHoldsForOneFrame)
{
    Frame();
    // The value takes effect without a frame and lasts until the next update works the actions out
    // from the keys again.
    m_keyboard.SetActionValue(9, 1.0f);
    EXPECT_TRUE(m_keyboard.IsActionPressed(9));
    EXPECT_TRUE(m_keyboard.IsActionTriggered(9));
    Frame();
    EXPECT_FALSE(m_keyboard.IsActionPressed(9));
    // A value of 0.4 is stored and can be read back, but it is too low to count as pressed.
    m_keyboard.SetActionValue(9, 0.4f);
    EXPECT_FALSE(m_keyboard.IsActionPressed(9));
    EXPECT_FLOAT_EQ(m_keyboard.GetActionValue(9), 0.4f);
    // There are 27 actions, so 27 is the first index past the end. It is ignored, and so is -1.
    m_keyboard.SetActionValue(27, 1.0f);
    EXPECT_FALSE(m_keyboard.IsActionPressed(27));
    EXPECT_FALSE(m_keyboard.IsActionPressed(-1));
}

TEST_F(InputKeyboardTest, RebindTakesTheNextPressedKey)
{
    // Asks for the second slot of action 3. The request survives a frame without keys, then takes
    // Z and leaves S in the first slot. The action already triggers in the frame that bound it.
    m_keyboard.BeginRebind(3, 1);
    Frame();
    Press(GLFW_KEY_Z);
    Frame();
    InputButton bindings[2] = {};
    m_keyboard.GetActionBindings(3, bindings);
    EXPECT_EQ(bindings[0], InputButton(GLFW_KEY_S));
    EXPECT_EQ(bindings[1], InputButton(GLFW_KEY_Z));
    EXPECT_TRUE(m_keyboard.IsActionTriggered(3));

    Release(GLFW_KEY_Z);
    Frame();
    Press(GLFW_KEY_X);
    Frame();
    m_keyboard.GetActionBindings(3, bindings);
    EXPECT_EQ(bindings[1], InputButton(GLFW_KEY_Z)) << "the request ends with the first key";
}

// The first and the last action take a rebind as any other.
TEST_F(InputKeyboardTest, RebindReachesTheFirstAndTheLastAction)
{
    for (int action : {0, kActionCount - 1})
    {
        m_keyboard.BeginRebind(action, 0);
        // The key goes down right after the request, with no idle frame between. It is released
        // again below so that the next round sees a fresh press.
        Press(GLFW_KEY_Z);
        Frame();
        EXPECT_EQ(m_keyboard.GetFirstBinding(action), InputButton(GLFW_KEY_Z)) << action;
        Release(GLFW_KEY_Z);
        Frame();
    }
}

TEST_F(InputKeyboardTest, DefaultsFillFirstThenSecondSlot)
{
    EXPECT_EQ(m_keyboard.GetActionCount(), 27);
    InputButton bindings[2] = {};
    m_keyboard.GetActionBindings(14, bindings);
    EXPECT_EQ(bindings[0], InputButton(GLFW_KEY_SPACE));
    EXPECT_EQ(bindings[1], InputButton(GLFW_KEY_ENTER));
    m_keyboard.GetActionBindings(11, bindings);
    EXPECT_EQ(bindings[0], InputButton(GLFW_KEY_LEFT_CONTROL));
    EXPECT_EQ(bindings[1], kButtonNone);

    // Only the first of these three calls is valid: an action has slots 0 and 1, and actions end
    // at 26. The others must change nothing.
    m_keyboard.SetActionBinding(11, 1, GLFW_KEY_K);
    m_keyboard.SetActionBinding(11, 2, GLFW_KEY_J);
    m_keyboard.SetActionBinding(27, 0, GLFW_KEY_J);
    m_keyboard.GetActionBindings(11, bindings);
    EXPECT_EQ(bindings[1], InputButton(GLFW_KEY_K));
    // Action 11 has a single default key, so a reset has to empty the second slot again, not just
    // restore the first.
    m_keyboard.ResetBindings();
    m_keyboard.GetActionBindings(11, bindings);
    EXPECT_EQ(bindings[1], kButtonNone);
}

TEST_F(InputKeyboardTest, ButtonNames)
{
    // The table takes in ordinary keys, code 100, which has an empty name, and the last key, 348.
    // The keyboard also names stick and touch codes, and StickButton(8) gets the name for unknown
    // codes.
    const struct
    {
        InputButton button;
        const char* name;
    } cases[] = {
        {32, "Space"},          {48, "0"},
        {65, "A"},              {90, "Z"},
        {100, ""},              {161, "SQUIGGLE!"},
        {256, "Esc"},           {290, "F1"},
        {314, "F25"},           {320, "Numpad 0"},
        {332, "Numpad x"},      {341, "L Ctrl"},
        {348, "Menu"},          {kButtonNone, "None"},
        {LEFT_STICK_LEFT, "Left Stick Left"}, {RIGHT_STICK_DOWN, "Right Stick Down"},
        {kTouchSecondary, "Touch Panel Secondary"}, {StickButton(8), "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(m_keyboard.GetButtonName(c.button), c.name) << c.button;
}

TEST_F(InputKeyboardTest, DisabledKeyboardAnswersNothing)
{
    Press(GLFW_KEY_SPACE);
    // Disabling hides the answers but does not stop the updates: the frame below still takes in
    // the key press, and after Enable the trigger shows without another frame.
    m_keyboard.Disable();
    Frame();
    EXPECT_FALSE(m_keyboard.IsButtonPressed(GLFW_KEY_SPACE));
    EXPECT_FALSE(m_keyboard.IsActionTriggered(9));
    EXPECT_EQ(m_keyboard.GetPressedButton(), kButtonNone);
    EXPECT_FALSE(m_keyboard.HasInput());
    m_keyboard.Enable();
    EXPECT_TRUE(m_keyboard.IsActionTriggered(9));
}

TEST_F(InputKeyboardTest, VibrationRunsDownWithTheClockAndPauses)
{
    // Starts 2 seconds at time 1000, so at 1500 half a second is gone and 1.5 remain. The pause
    // from 1500 to 9000 does not count. By 12000 another 3 seconds have passed, more than the
    // rest, and the duration stops at 0 instead of going negative.
    m_keyboard.StartVibration(2.0f, 0.5f, 1000);
    ASSERT_TRUE(m_keyboard.Update(1500));
    EXPECT_FLOAT_EQ(m_keyboard.GetVibrationDuration(), 1.5f);
    m_keyboard.PauseVibration(true, 1500);
    ASSERT_TRUE(m_keyboard.Update(9000));
    EXPECT_FLOAT_EQ(m_keyboard.GetVibrationDuration(), 1.5f);
    m_keyboard.PauseVibration(false, 9000);
    ASSERT_TRUE(m_keyboard.Update(12000));
    EXPECT_FLOAT_EQ(m_keyboard.GetVibrationDuration(), 0.0f);

    // A negative duration runs without end: 87 seconds later it is still -1, and it takes
    // StopVibration to bring the strength to 0.
    m_keyboard.StartVibration(-1.0f, 0.7f, 12000);
    ASSERT_TRUE(m_keyboard.Update(99000));
    EXPECT_FLOAT_EQ(m_keyboard.GetVibrationDuration(), -1.0f);
    m_keyboard.StopVibration();
    EXPECT_FLOAT_EQ(m_keyboard.GetVibrationStrength(), 0.0f);
}

// A controller of the scripted platform read through the real back end.
class InputGamepadTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The pad was built on a reference to the back end, so it goes first. Deleting null is
        // fine when a test ended before the pad was made.
        delete m_pad;
        m_backend.Shutdown();
    }

    // The order matters: the controller is plugged in and the callbacks are set before the back
    // end starts, because Init is what reports the device to Collect. The record collected there
    // then sets up the pad. The closing Frame takes in the controller at rest, so later changes
    // count as new input.
    void Attach(const char* name, bool standardLayout, int axisCount, int buttonCount)
    {
        m_slot = m_platform.Plug(name, standardLayout, axisCount, buttonCount);
        m_backend.SetPlatform(&m_platform);
        m_backend.SetCallbacks(&InputGamepadTest::Collect, nullptr, this);
        m_backend.Init();
        ASSERT_EQ(m_records.size(), 1u);
        m_pad = new DeviceGamepad(1, m_backend);
        ASSERT_TRUE(m_pad->Init(m_records[0]));
        Frame();
    }
    void AttachStandardPad() { Attach("Standard Pad", true, 6, 15); }
    // The back end has to take in the platform's state before the pad reads it, or a test would
    // see its changes one frame late.
    void Frame()
    {
        m_backend.ProcessEvents();
        ASSERT_TRUE(m_pad->Update(0));
    }
    // Static so that it can serve as a plain callback; the user pointer is the fixture that Attach
    // passed in.
    static void Collect(const GamepadDevice& record, void* user)
    {
        static_cast<InputGamepadTest*>(user)->m_records.push_back(record);
    }

    // Declared before the back end, which keeps a pointer to it, and therefore destroyed after it.
    ScriptedInputPlatform m_platform;
    GamepadBackend m_backend;
    std::vector<GamepadDevice> m_records;
    DeviceGamepad* m_pad = nullptr;
    int m_slot = -1;
};

TEST_F(InputGamepadTest, StandardPadIsAKnownControllerWithDefaultBindings)
{
    AttachStandardPad();
    EXPECT_STREQ(m_pad->GetName(), "XInput Controller 1");
    EXPECT_TRUE(m_pad->IsKnownController());
    EXPECT_EQ(m_pad->GetBackendId(), 0);
    EXPECT_EQ(m_pad->GetFirstBinding(14), InputButton(PAD_A));
    EXPECT_STREQ(m_pad->GetButtonName(PAD_RT), "RT");
    EXPECT_STREQ(m_pad->GetButtonName(StickButton(3)), "Left Joystick Y+");
    EXPECT_STREQ(m_pad->GetButtonName(StickButton(8)), "");
    EXPECT_STREQ(m_pad->GetButtonName(kButtonNone), "None");

    // Raw button 10 is A on the standard layout. A is bound to actions 7 and 14, and one press
    // must trigger both.
    m_platform.SetButton(m_slot, 10, true);
    Frame();
    EXPECT_TRUE(m_pad->IsButtonPressed(PAD_A));
    EXPECT_TRUE(m_pad->IsActionTriggered(7));
    EXPECT_TRUE(m_pad->IsActionTriggered(14));
    EXPECT_EQ(m_pad->GetPressedButton(), InputButton(PAD_A));
    EXPECT_FLOAT_EQ(m_pad->GetButtonValue(PAD_A), 1.0f);
    Frame();
    EXPECT_TRUE(m_pad->IsActionPressed(14));
    EXPECT_FALSE(m_pad->IsActionTriggered(14));
}

// Every action's two default buttons on a known pad; the menu moves share the walking ones.
TEST_F(InputGamepadTest, KnownPadBindsEveryActionToItsDefaultButtons)
{
    AttachStandardPad();
    const InputButton none = kButtonNone;
    // Indexed by action, then by slot. Actions 16 to 18 have no default button, and 20 to 23
    // repeat the four directions of 0 to 3.
    const InputButton expected[27][2] = {
        {PAD_LEFT, LEFT_STICK_LEFT}, {PAD_RIGHT, LEFT_STICK_RIGHT}, {PAD_UP, LEFT_STICK_UP},
        {PAD_DOWN, LEFT_STICK_DOWN}, {PAD_X, RIGHT_STICK_LEFT},     {PAD_B, RIGHT_STICK_RIGHT},
        {PAD_Y, RIGHT_STICK_UP},     {PAD_A, RIGHT_STICK_DOWN},     {PAD_LB, none},
        {PAD_LT, none},              {PAD_RB, none},                {PAD_RT, none},
        {PAD_START, none},           {PAD_BACK, none},              {PAD_A, none},
        {PAD_B, none},               {none, none},                  {none, none},
        {none, none},                {PAD_START, none},             {PAD_LEFT, LEFT_STICK_LEFT},
        {PAD_RIGHT, LEFT_STICK_RIGHT}, {PAD_UP, LEFT_STICK_UP},     {PAD_DOWN, LEFT_STICK_DOWN},
        {PAD_LB, none},              {PAD_RB, none},                {PAD_X, none},
    };
    for (int action = 0; action < 27; ++action)
    {
        InputButton bindings[2] = {};
        m_pad->GetActionBindings(action, bindings);
        EXPECT_EQ(bindings[0], expected[action][0]) << "action " << action;
        EXPECT_EQ(bindings[1], expected[action][1]) << "action " << action;
    }
}

// New input is a button after a frame without any, or an action value rising; L3 and R3 (raw
// 6 and 7 on a standard pad) are bound to no action.
TEST_F(InputGamepadTest, NewInputIsAButtonAfterAFrameWithoutAnyOrARisingAction)
{
    AttachStandardPad();
    EXPECT_FALSE(m_pad->HasNewInput());
    // The button chosen is bound to no action, so only the rule about buttons can make this new
    // input, not a rising action value.
    m_platform.SetButton(m_slot, 6, true);
    Frame();
    ASSERT_TRUE(m_pad->IsButtonPressed(PAD_L3));
    EXPECT_TRUE(m_pad->HasNewInput());
    Frame();
    EXPECT_FALSE(m_pad->HasNewInput()) << "held";
    m_platform.SetButton(m_slot, 7, true);
    Frame();
    ASSERT_TRUE(m_pad->IsButtonPressed(PAD_R3));
    EXPECT_FALSE(m_pad->HasNewInput()) << "a second unbound button while one is held";
    // Action 9 rises from 0 to 1 without a frame, and that counts as new input even though two
    // buttons are held.
    m_pad->SetActionValue(9, 1.0f);
    EXPECT_TRUE(m_pad->HasNewInput()) << "an action value rising above the threshold";
}

TEST_F(InputGamepadTest, StandardPadButtonsRemapToLogicalButtons)
{
    AttachStandardPad();
    const struct
    {
        // Raw 10 is left out here because the first standard pad test covers it; 14 is checked
        // after the loop.
        int raw;
        InputButton logical;
    } cases[] = {
        {0, PAD_UP}, {1, PAD_DOWN}, {2, PAD_LEFT}, {3, PAD_RIGHT}, {4, PAD_START}, {5, PAD_BACK}, {6, PAD_L3},
        {7, PAD_R3}, {8, PAD_LB},   {9, PAD_RB},   {11, PAD_B},    {12, PAD_X},    {13, PAD_Y},
    };
    for (const auto& c : cases)
    {
        m_platform.SetButton(m_slot, c.raw, true);
        Frame();
        EXPECT_EQ(m_pad->GetPressedButton(), c.logical) << c.raw;
        // Each button is released and seen as released before the next, so GetPressedButton has
        // only one candidate.
        m_platform.SetButton(m_slot, c.raw, false);
        Frame();
    }
    m_platform.SetButton(m_slot, 14, true);
    Frame();
    EXPECT_EQ(m_pad->GetPressedButton(), kButtonNone) << "the guide button has no logical button";
}

TEST_F(InputGamepadTest, StickBelowThresholdHasValueButSetsNoDirection)
{
    AttachStandardPad();
    // The expected values fit a dead zone of 0.2 with the remainder stretched to the full range:
    // (0.4 - 0.2) / 0.8 = 0.25, and for the next position (0.9 - 0.2) / 0.8 = 0.875. A value of
    // 0.25 counts as input but is too small to press a direction.
    m_platform.SetAxis(m_slot, 0, 0.4f);
    Frame();
    EXPECT_NEAR(m_pad->GetButtonValue(LEFT_STICK_RIGHT), 0.25f, 1e-5f);
    EXPECT_NEAR(m_pad->GetStick(0).X, 0.25f, 1e-5f);
    EXPECT_FALSE(m_pad->IsButtonPressed(LEFT_STICK_RIGHT));
    EXPECT_TRUE(m_pad->HasInput());

    m_platform.SetAxis(m_slot, 0, -0.9f);
    Frame();
    EXPECT_NEAR(m_pad->GetStick(0).X, -0.875f, 1e-5f);
    EXPECT_TRUE(m_pad->IsButtonPressed(LEFT_STICK_LEFT));
    EXPECT_TRUE(m_pad->IsActionPressed(0));
    // The stick keeps its sign, while the action bound to its left direction gets the size of the
    // deflection as a positive value.
    EXPECT_NEAR(m_pad->GetActionValue(0), 0.875f, 1e-5f);
}

TEST_F(InputGamepadTest, StickUpAndTriggersFollowTheirSense)
{
    AttachStandardPad();
    // On this layout a raw value of +1 means up, and the pad reports up as negative Y. Axis 5 is
    // the right trigger, which acts as a button with a value.
    m_platform.SetAxis(m_slot, 1, 1.0f);
    m_platform.SetAxis(m_slot, 5, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_pad->GetStick(0).Y, -1.0f);
    EXPECT_TRUE(m_pad->IsButtonPressed(LEFT_STICK_UP));
    EXPECT_TRUE(m_pad->IsActionPressed(2));
    EXPECT_FALSE(m_pad->IsActionPressed(3));
    EXPECT_TRUE(m_pad->IsButtonPressed(PAD_RT));
    EXPECT_TRUE(m_pad->IsActionTriggered(11));
    EXPECT_FLOAT_EQ(m_pad->GetButtonValue(PAD_RT), 1.0f);
    EXPECT_FALSE(m_pad->IsButtonPressed(PAD_LT)) << "a trigger at rest reads -1";
}

TEST_F(InputGamepadTest, UnknownControllerStartsUnboundWithRawNames)
{
    // Neither the name nor the layout is known, so the pad gets kind 5, no bindings and names
    // built from raw numbers.
    Attach("Homemade Stick", false, 2, 4);
    EXPECT_FALSE(m_pad->IsKnownController());
    EXPECT_EQ(m_pad->GetControllerKind(), 5);
    EXPECT_EQ(m_pad->GetActionCount(), 27);
    for (int action = 0; action < kActionCount; ++action)
        EXPECT_EQ(m_pad->GetFirstBinding(action), kButtonNone) << action;
    // Button names count from 1 and end at code 31. Stick codes come in pairs for each axis,
    // negative side first: code 31 is 31 / 2 = 15, the sixteenth axis, on its positive side. Code
    // 32 is past the end in both ranges.
    EXPECT_STREQ(m_pad->GetButtonName(0), "Btn 1");
    EXPECT_STREQ(m_pad->GetButtonName(31), "Btn 32");
    EXPECT_STREQ(m_pad->GetButtonName(StickButton(0)), "Axis 1-");
    EXPECT_STREQ(m_pad->GetButtonName(StickButton(31)), "Axis 16+");
    EXPECT_STREQ(m_pad->GetButtonName(32), "Unknown");
    EXPECT_STREQ(m_pad->GetButtonName(StickButton(32)), "Unknown");
    EXPECT_STREQ(m_pad->GetButtonName(kTouchPrimary), "Touch Panel Primary");

    m_platform.SetButton(m_slot, 3, true);
    // The negative side of axis 1 is stick code 2 * 1 + 0 = 2, and its value is (0.5 - 0.2) / 0.8
    // = 0.375. The logical stick stays at zero, as no axis of an unknown pad is assigned to it.
    m_platform.SetAxis(m_slot, 1, -0.5f);
    Frame();
    EXPECT_TRUE(m_pad->IsButtonPressed(3));
    EXPECT_TRUE(m_pad->IsButtonPressed(StickButton(2)));
    EXPECT_NEAR(m_pad->GetButtonValue(StickButton(2)), 0.375f, 1e-5f);
    EXPECT_EQ(m_pad->GetStick(0), ZIRK::Math::Vector2());
    // A button and a stick direction are both down here, and the button is the one returned.
    EXPECT_EQ(m_pad->GetPressedButton(), InputButton(3));
}

TEST_F(InputGamepadTest, DualActionHatMovesTheLeftActions)
{
    Attach("Logitech Dual Action", false, 6, 12);
    EXPECT_EQ(m_pad->GetControllerKind(), 0);
    // This pad reports left on its hat as a negative axis 4, which must reach action 0 as a
    // directional button would. Its A is raw button 1, unlike raw 10 on the standard layout.
    m_platform.SetAxis(m_slot, 4, -1.0f);
    m_platform.SetButton(m_slot, 1, true);
    Frame();
    EXPECT_TRUE(m_pad->IsActionPressed(0));
    EXPECT_TRUE(m_pad->IsButtonPressed(PAD_A));
    EXPECT_TRUE(m_pad->IsActionPressed(14));
}

// Each raw stick direction of these pads drives one logical direction, and only that one.
class InputSharedStickLayoutTest : public InputGamepadTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(InputSharedStickLayoutTest, RawStickDirectionsRemapToLogicalOnes)
{
    Attach(GetParam(), false, 6, 12);
    const struct
    {
        // On these pads axes 3 and 2 are the left stick and axes 1 and 0 the right one, horizontal
        // first, with up as the negative side.
        int axis;
        float value;
        InputButton logical;
    } cases[] = {
        {3, -1.0f, LEFT_STICK_LEFT},  {3, 1.0f, LEFT_STICK_RIGHT},  {2, -1.0f, LEFT_STICK_UP},
        {2, 1.0f, LEFT_STICK_DOWN},   {1, -1.0f, RIGHT_STICK_LEFT}, {1, 1.0f, RIGHT_STICK_RIGHT},
        {0, -1.0f, RIGHT_STICK_UP},   {0, 1.0f, RIGHT_STICK_DOWN},
    };
    for (const auto& c : cases)
    {
        m_platform.SetAxis(m_slot, c.axis, c.value);
        Frame();
        // Walks the consecutive direction codes of both sticks, so a direction that is pressed by
        // mistake fails as well as one that is missing.
        for (InputButton direction = LEFT_STICK_LEFT; direction <= RIGHT_STICK_DOWN; ++direction)
            EXPECT_EQ(m_pad->IsButtonPressed(direction), direction == c.logical) << c.axis << " " << c.value;
        // Back to the centre for a frame, or this direction would still be down in the next case.
        m_platform.SetAxis(m_slot, c.axis, 0.0f);
        Frame();
    }
}

// Both names get the same 6 axes and 12 buttons, so the controller name is the only difference
// between the two runs.
INSTANTIATE_TEST_SUITE_P(Pads, InputSharedStickLayoutTest,
                         ::testing::Values("Logitech Dual Action", "MotioninJoy Virtual DS3"));

// A touch begins on the first list that holds its id and is held on the next; a touch code
// answers for its own id only, the any-touch code for every id.
TEST_F(InputGamepadTest, TouchesBeginThenHoldAndAnswerForTheirOwnId)
{
    AttachStandardPad();
    // Ids 1 and 2 answer to the primary and the secondary touch code. Passing touches + 1 with a
    // count of 1 gives a list that holds only id 2.
    const TouchRecord touches[] = {{1, {}, {}, 0}, {2, {}, {}, 0}};
    m_pad->SetTouches(touches + 1, 1);
    EXPECT_TRUE(m_pad->IsButtonTriggered(kTouchSecondary));
    EXPECT_TRUE(m_pad->IsButtonTriggered(kTouchAny));
    EXPECT_FALSE(m_pad->IsButtonTriggered(kTouchPrimary));
    EXPECT_TRUE(m_pad->HasNewInput());

    // No frame is needed between lists, as each SetTouches call is a step of its own. Id 1 is new,
    // so it is triggered but not yet pressed; id 2 was in the list before, so it is pressed and no
    // longer triggered.
    m_pad->SetTouches(touches, 2);
    EXPECT_TRUE(m_pad->IsButtonTriggered(kTouchPrimary));
    EXPECT_FALSE(m_pad->IsButtonPressed(kTouchPrimary));
    EXPECT_TRUE(m_pad->IsButtonPressed(kTouchSecondary));
    EXPECT_FALSE(m_pad->IsButtonTriggered(kTouchSecondary));

    m_pad->SetTouches(touches + 1, 1);
    EXPECT_FALSE(m_pad->IsButtonPressed(kTouchPrimary));
    EXPECT_FALSE(m_pad->IsButtonTriggered(kTouchPrimary));
    EXPECT_FALSE(m_pad->HasNewInput());
    // A count of 0 ends the remaining touch, and the any-touch code goes with it.
    m_pad->SetTouches(touches, 0);
    EXPECT_FALSE(m_pad->IsButtonPressed(kTouchAny));
}

TEST_F(InputGamepadTest, CodesOutsideTheMasksAreNeverPressed)
{
    AttachStandardPad();
    // Codes past the button and stick ranges, together with touch codes while there are no
    // touches. Setting, consuming or binding one must neither press it nor store a value.
    const InputButton codes[] = {32, 40, 1000, 0xABAAFFFF, StickButton(64), StickButton(0x1000), 0xCDCC0000,
                                 kTouchAny, kTouchPrimary};
    for (InputButton code : codes)
    {
        m_pad->SetButtonValue(code, 1.0f);
        m_pad->ConsumeButton(code);
        EXPECT_FALSE(m_pad->IsButtonPressed(code)) << std::hex << code;
        EXPECT_FALSE(m_pad->IsButtonTriggered(code)) << std::hex << code;
        EXPECT_EQ(m_pad->GetButtonValue(code), 0.0f) << std::hex << code;
        // Replaces the first binding of action 0. Its second one, the left stick, is at rest, so
        // the action could only be pressed through the odd code.
        m_pad->SetActionBinding(0, 0, code);
        EXPECT_FALSE(m_pad->IsActionPressed(0)) << std::hex << code;
    }
}

TEST_F(InputGamepadTest, UnpluggedControllerIsGone)
{
    AttachStandardPad();
    m_platform.Unplug(m_slot);
    // Called directly instead of through Frame, which would fail the test when Update returns
    // false. That false is how the pad tells its caller that the controller is gone.
    m_backend.ProcessEvents();
    EXPECT_EQ(m_backend.GetDeviceCount(), 0);
    EXPECT_FALSE(m_pad->Update(0));
}

} // namespace
