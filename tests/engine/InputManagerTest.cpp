/*
 * Drives the input manager through a scripted platform and checks its queries, device numbering,
 * player slots, vibration and thread hand-over. A test scripts key events or pad buttons, calls
 * Update to make a frame, then asks about one device index or passes -1 for any device; the
 * keyboard is index 0. Pads are plugged into the platform, seen by Update and attached by a
 * detection pass. When a device is found or removed on another thread, the list change and its
 * callback wait for the next Update on the main thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"

namespace {

using namespace ZIRK::Input;

// Raw button number on the scripted pad that queries report as PAD_A.
constexpr int kRawA = 10;

class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.SetInputPlatform(&m_platform);
        ASSERT_TRUE(m_manager.Init());
        // Most tests run the detection passes themselves, on this thread.
        m_manager.StopDetection();
    }
    void TearDown() override { m_manager.Shutdown(); }

    // Plugs a standard pad and attaches it; returns its slot.
    int PlugPad()
    {
        const int slot = m_platform.PlugStandardPad();
        // Update runs between plugging and detection. Since the pass then runs on this thread, the
        // pad is listed on return without another Update.
        m_manager.Update();
        m_manager.RunDetection();
        return slot;
    }
    // The device leaves the list during this Update, not when the platform slot empties.
    void Unplug(int slot)
    {
        m_platform.Unplug(slot);
        m_manager.Update();
    }
    // Walks list positions until -1 marks the end. Positions stay contiguous while indices may
    // have gaps, as in {0, 2, 3} after device 1 is gone.
    std::vector<int> DeviceIndices() const
    {
        std::vector<int> indices;
        for (int position = 0; m_manager.GetDeviceIndexAt(position) != -1; ++position)
            indices.push_back(m_manager.GetDeviceIndexAt(position));
        return indices;
    }

    ScriptedInputPlatform m_platform;
    Manager m_manager;
};

// Collects callback calls through the user pointer. The thread id is kept so that tests can prove
// which thread made the call, not just that it happened.
struct CallbackLog
{
    std::vector<int> indices;
    std::vector<std::thread::id> threads;

    static void Record(int index, void* user)
    {
        auto* log = static_cast<CallbackLog*>(user);
        log->indices.push_back(index);
        log->threads.push_back(std::this_thread::get_id());
    }
};

TEST_F(InputManagerTest, AnyDeviceQueryNamesTheKeyboard)
{
    m_manager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
    m_manager.Update();
    // 42 is no device index here, so a changed value shows that the query wrote its answer.
    int out = 42;
    EXPECT_TRUE(m_manager.IsActionPressed(9, -1, &out));
    EXPECT_EQ(out, 0);
    out = 42;
    EXPECT_TRUE(m_manager.IsActionTriggered(14, 0, &out));
    EXPECT_EQ(out, 0);
    out = 42;
    EXPECT_FLOAT_EQ(m_manager.GetActionValue(9, -1, &out), 1.0f);
    EXPECT_EQ(out, 0);

    out = 42;
    EXPECT_FALSE(m_manager.IsActionPressed(8, -1, &out));
    EXPECT_FALSE(m_manager.IsActionPressed(9, 7, &out));
    EXPECT_FLOAT_EQ(m_manager.GetActionValue(8, -1, &out), 0.0f);
    EXPECT_EQ(out, 42) << "out is left alone without an answer";
    // Released means not held now; no earlier press is needed.
    EXPECT_TRUE(m_manager.IsActionReleased(8, -1));
}

TEST_F(InputManagerTest, ButtonTriggersOncePerPressAndNotAfterConsume)
{
    m_manager.OnKeyEvent(GLFW_KEY_E, GLFW_PRESS);
    int triggeredFrames = 0;
    // The key stays down for four frames: pressed holds in each, triggered in just one.
    for (int frame = 0; frame < 4; ++frame)
    {
        m_manager.Update();
        EXPECT_TRUE(m_manager.IsButtonPressed(GLFW_KEY_E, -1));
        triggeredFrames += m_manager.IsButtonTriggered(GLFW_KEY_E, -1) ? 1 : 0;
    }
    EXPECT_EQ(triggeredFrames, 1);

    // The release needs its own Update, so that the manager sees the key up before the second
    // press and counts a new trigger.
    m_manager.OnKeyEvent(GLFW_KEY_E, GLFW_RELEASE);
    m_manager.Update();
    m_manager.OnKeyEvent(GLFW_KEY_E, GLFW_PRESS);
    m_manager.Update();
    ASSERT_TRUE(m_manager.IsActionTriggered(8, -1));
    // Consuming a button also ends the trigger of the action bound to it, here E and action 8. The
    // key still reads as pressed, and the next frame doesn't bring the trigger back.
    m_manager.ConsumeButton(GLFW_KEY_E, 0);
    EXPECT_FALSE(m_manager.IsButtonTriggered(GLFW_KEY_E, -1));
    EXPECT_FALSE(m_manager.IsActionTriggered(8, -1));
    m_manager.Update();
    EXPECT_FALSE(m_manager.IsButtonTriggered(GLFW_KEY_E, -1));
    EXPECT_TRUE(m_manager.IsButtonPressed(GLFW_KEY_E, -1));
}

TEST_F(InputManagerTest, DevicesAreNumberedOnAttachAndNeverReused)
{
    m_manager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
    const int first = PlugPad();
    PlugPad();
    EXPECT_EQ(DeviceIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_STREQ(m_manager.GetDeviceName(1), "XInput Controller 1");
    EXPECT_STREQ(m_manager.GetDeviceName(2), "XInput Controller 2");

    Unplug(first);
    EXPECT_FALSE(m_manager.DeviceExists(1));
    PlugPad();
    // Indices keep counting up, so the new pad is 3 although 1 is free. An index kept from a
    // removed device therefore can't come to mean a different one. The number in the name is
    // separate and does get reused.
    EXPECT_EQ(DeviceIndices(), (std::vector<int>{0, 2, 3}));
    EXPECT_STREQ(m_manager.GetDeviceName(3), "XInput Controller 1") << "the lowest free pad number";
}

TEST_F(InputManagerTest, AnyDeviceQueryAsksDevicesInListOrder)
{
    const int slot = PlugPad();
    m_platform.SetButton(slot, kRawA, true);
    m_manager.Update();
    int out = -1;
    EXPECT_TRUE(m_manager.IsActionTriggered(14, -1, &out));
    EXPECT_EQ(out, 1);
    EXPECT_FLOAT_EQ(m_manager.GetButtonValue(PAD_A, -1, &out), 1.0f);
    EXPECT_EQ(out, 1);

    // Both devices now hold action 14. The keyboard comes first in the list, so the any-device
    // query names 0, while asking for device 1 still reaches the pad.
    m_manager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_PRESS);
    m_manager.Update();
    EXPECT_TRUE(m_manager.IsActionPressed(14, -1, &out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(m_manager.IsActionPressed(14, 1, &out));
    EXPECT_EQ(out, 1);
}

// HasPlayerSlot takes a device index, not a slot number. The keyboard competes for the four slots
// like a pad, so with four pads one device goes without.
TEST_F(InputManagerTest, FourPlayerSlotsGoToDevicesShowingInput)
{
    m_manager.Update();
    EXPECT_FALSE(m_manager.HasPlayerSlot(0)) << "no input, no slot";

    m_manager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
    int slots[4];
    for (int& slot : slots)
    {
        slot = PlugPad();
        m_platform.SetButton(slot, kRawA, true);
    }
    m_manager.Update();
    const int indices[5] = {0, 1, 2, 3, 4};
    // Checks devices 0 to 3; the fifth entry, device 4, is the one expected to miss out.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(m_manager.HasPlayerSlot(indices[i])) << indices[i];
    EXPECT_FALSE(m_manager.HasPlayerSlot(4)) << "a fifth device gets no slot";

    Unplug(slots[0]);
    // Device 4 has held its button since before the slot was freed, so held input is enough to
    // claim it and no new press is needed.
    m_manager.Update();
    EXPECT_TRUE(m_manager.HasPlayerSlot(4)) << "a freed slot goes to the next device with input";

    m_manager.ReleasePlayerSlot(0);
    EXPECT_FALSE(m_manager.HasPlayerSlot(0));
    // Lets go of the key before the next Update, since held input could claim the free slot again.
    // The slot then returns with the next press.
    m_manager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_RELEASE);
    m_manager.Update();
    EXPECT_FALSE(m_manager.HasPlayerSlot(0));
    m_manager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
    m_manager.Update();
    EXPECT_TRUE(m_manager.HasPlayerSlot(0));
}

// An action, slot or device that doesn't exist gives "Out Of Range"; action 27 is one past the
// last. A valid slot with nothing bound gives "None". Device -1 doesn't mean any device here.
TEST_F(InputManagerTest, NamesAnswerOutOfRangeAndNone)
{
    const struct
    {
        int action;
        int slot;
        int device;
        const char* name;
    } cases[] = {
        {3, 2, 0, "Out Of Range"}, {3, -1, 0, "Out Of Range"}, {27, 0, 0, "Out Of Range"},
        {0, 0, 9, "Out Of Range"}, {0, 0, -1, "Out Of Range"}, {16, 1, 0, "None"},
        {0, 0, 0, "A"},            {14, 1, 0, "Enter"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(m_manager.GetBindingName(c.action, c.slot, c.device), c.name)
            << c.action << " " << c.slot << " " << c.device;
    EXPECT_STREQ(m_manager.GetButtonName(GLFW_KEY_SPACE, 0), "Space");
    EXPECT_STREQ(m_manager.GetButtonName(GLFW_KEY_SPACE, 9), "Out Of Range");
    EXPECT_STREQ(m_manager.GetDeviceName(0), "Keyboard");
    // Unlike the binding and button names, a missing device's name is a null pointer, so callers
    // must check it before use.
    EXPECT_EQ(m_manager.GetDeviceName(9), nullptr);
}

TEST_F(InputManagerTest, MissingDeviceAnswersNeutrally)
{
    int out = 42;
    EXPECT_FALSE(m_manager.IsButtonTriggered(GLFW_KEY_A, 5, &out));
    EXPECT_EQ(m_manager.GetPressedButton(5), kButtonNone);
    EXPECT_EQ(m_manager.GetPressedButton(-1), kButtonNone);
    EXPECT_EQ(m_manager.GetStick(5, 0), ZIRK::Math::Vector2());
    EXPECT_EQ(m_manager.GetFirstBinding(0, 5), kButtonNone);
    EXPECT_FALSE(m_manager.HasInput(5));
    EXPECT_FALSE(m_manager.HasNewInput(5));
    EXPECT_EQ(m_manager.GetFirstBinding(0, 0), InputButton(GLFW_KEY_A));
    // Setters aimed at a missing device must be dropped without reaching another one, so action 0
    // stays unpressed everywhere.
    m_manager.SetActionBinding(0, 0, GLFW_KEY_J, 5);
    m_manager.SetActionValue(0, 5, 1.0f);
    EXPECT_FALSE(m_manager.IsActionPressed(0, -1, &out));
    EXPECT_EQ(out, 42);
}

// Index -1 disables every listed device. The key stays down throughout, and enabling the keyboard
// makes it readable again without a new key event or Update.
TEST_F(InputManagerTest, DisabledDevicesAnswerNothing)
{
    m_manager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
    m_manager.Update();
    m_manager.Disable(-1);
    EXPECT_FALSE(m_manager.IsActionPressed(9, -1));
    EXPECT_FALSE(m_manager.HasInput(0));
    m_manager.Enable(0);
    EXPECT_TRUE(m_manager.IsActionPressed(9, -1));
    EXPECT_TRUE(m_manager.HasInput(0));
}

// The arguments are duration, strength and device. Zero in either of the first two starts nothing,
// but a negative duration does start: -1 with strength 0.5 sets device 1 to 0.5 and leaves the
// keyboard at 0.
TEST_F(InputManagerTest, VibrateWithoutDurationOrStrengthDoesNothing)
{
    PlugPad();
    m_manager.Vibrate(0.0f, 1.0f, -1);
    m_manager.Vibrate(1.0f, 0.0f, -1);
    EXPECT_EQ(m_manager.FindDevice(0)->GetVibrationStrength(), 0.0f);
    EXPECT_EQ(m_manager.FindDevice(1)->GetVibrationStrength(), 0.0f);
    m_manager.Vibrate(-1.0f, 0.5f, 1);
    EXPECT_EQ(m_manager.FindDevice(0)->GetVibrationStrength(), 0.0f);
    EXPECT_EQ(m_manager.FindDevice(1)->GetVibrationStrength(), 0.5f);
    m_manager.StopVibration(-1);
    EXPECT_EQ(m_manager.FindDevice(1)->GetVibrationStrength(), 0.0f);
}

// On the main thread a device leaves the list at once, the first listed one as any other.
TEST_F(InputManagerTest, DeviceRemovedOnTheMainThreadGoesAtOnce)
{
    PlugPad();
    PlugPad();
    CallbackLog removed;
    ASSERT_TRUE(m_manager.AddDeviceRemovedCallback(&CallbackLog::Record, &removed));
    m_manager.RemoveDevice(m_manager.FindDevice(1));
    EXPECT_EQ(DeviceIndices(), (std::vector<int>{0, 2}));
    m_manager.RemoveDevice(m_manager.FindDevice(0));
    EXPECT_EQ(DeviceIndices(), std::vector<int>{2});
    // Callbacks came in order of removal, and no Update was needed for them.
    EXPECT_EQ(removed.indices, (std::vector<int>{1, 0}));
}

TEST_F(InputManagerTest, DeviceRemovedFromAnotherThreadIsReleasedOnTheMainThread)
{
    PlugPad();
    CallbackLog removed;
    ASSERT_TRUE(m_manager.AddDeviceRemovedCallback(&CallbackLog::Record, &removed));

    // A query holds the device while another thread removes it.
    InputDeviceBase* pad = m_manager.FindDevice(1);
    ASSERT_NE(pad, nullptr);
    std::thread remover([&] { m_manager.RemoveDevice(pad); });
    // Joining first makes sure the removal call has finished before the checks, so they see the
    // state between removal and the next Update.
    remover.join();
    // The held pointer stays usable until the next Update: the name still answers, but actions
    // read as not pressed. After that Update the test no longer touches it.
    EXPECT_FALSE(pad->IsActionPressed(14));
    EXPECT_STREQ(pad->GetName(), "XInput Controller 1");
    EXPECT_TRUE(removed.indices.empty());

    // This Update completes the removal, taking the device off the list and making the callback on
    // this thread.
    m_manager.Update();
    EXPECT_FALSE(m_manager.DeviceExists(1));
    EXPECT_EQ(removed.indices, std::vector<int>{1});
    EXPECT_EQ(removed.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(InputManagerTest, GamepadFoundOnAnotherThreadIsAnnouncedOnTheMainThread)
{
    CallbackLog added;
    ASSERT_TRUE(m_manager.AddDeviceAddedCallback(&CallbackLog::Record, &added));
    m_platform.PlugStandardPad();
    m_manager.Update();
    std::thread detector([&] { m_manager.RunDetection(); });
    detector.join();
    // The pass has finished, yet the pad is neither listed nor announced. Both happen in the next
    // Update, so callbacks needn't guard against running on the detection thread.
    EXPECT_FALSE(m_manager.DeviceExists(1));
    EXPECT_TRUE(added.indices.empty());

    m_manager.Update();
    EXPECT_TRUE(m_manager.DeviceExists(1));
    EXPECT_EQ(added.indices, std::vector<int>{1});
    EXPECT_EQ(added.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

// Leaves the real detection thread running, unlike the fixture tests, and checks that Init starts
// it and StopDetection ends it.
TEST(InputManagerThreadTest, DetectionThreadAttachesPluggedPads)
{
    ScriptedInputPlatform platform;
    Manager manager;
    manager.SetInputPlatform(&platform);
    ASSERT_TRUE(manager.Init());
    EXPECT_TRUE(manager.IsDetectionRunning());
    platform.PlugStandardPad();
    // Thread timing varies, so the loop polls and leaves as soon as the pad appears; ten seconds
    // only bounds a failing run. Update must be called inside it, because a pad found by the
    // thread is listed there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!manager.DeviceExists(1) && std::chrono::steady_clock::now() < deadline)
    {
        manager.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(manager.DeviceExists(1));
    manager.StopDetection();
    EXPECT_FALSE(manager.IsDetectionRunning());
    manager.Shutdown();
    // Shutdown drops the keyboard too. Update and queries may still be called afterwards and find
    // no device.
    EXPECT_FALSE(manager.DeviceExists(0));
    manager.Update();
    EXPECT_FALSE(manager.IsActionPressed(9, -1));
}

// Init attaches pads that are already plugged in, with no Update or detection pass by the caller.
// Indices follow plugging order here: the standard pad is 1 and gets a numbered name, the stick is
// 2 and keeps its own.
TEST(InputManagerThreadTest, PadsPresentAtInitAreAttachedAtOnce)
{
    ScriptedInputPlatform platform;
    platform.PlugStandardPad();
    platform.Plug("Homemade Stick", false, 2, 4);
    Manager manager;
    manager.SetInputPlatform(&platform);
    ASSERT_TRUE(manager.Init());
    EXPECT_STREQ(manager.GetDeviceName(1), "XInput Controller 1");
    EXPECT_STREQ(manager.GetDeviceName(2), "Homemade Stick");
    manager.Shutdown();
}

} // namespace
