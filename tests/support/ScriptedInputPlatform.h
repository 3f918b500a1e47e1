#pragma once

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "Platform/InputPlatform.h"

// Joystick slots a test plugs controllers into, presses and tilts; the
// input platform seen by the gamepad back end in tests.
class ScriptedInputPlatform : public ZIRK::Platform::InputPlatform
{
public:
    using JoystickState = ZIRK::Platform::JoystickState;

    bool Init() override { return true; }
    void Shutdown() override {}
    void PumpEvents() override {}
    void ReadJoysticks(JoystickState (&out)[kMaxJoysticks]) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::copy(std::begin(m_slots), std::end(m_slots), out);
    }

    // A controller in the standard pad order (15 buttons, 6 axes, triggers at rest).
    int PlugStandardPad() { return Plug("Standard Pad", true, 6, 15); }
    // Plugs a controller into the first free slot; returns the slot.
    int Plug(const char* name, bool standardLayout, int axisCount, int buttonCount)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int slot = 0; slot < kMaxJoysticks; ++slot)
        {
            JoystickState& state = m_slots[slot];
            if (state.present)
                continue;
            const uint32_t connection = state.connection + 1;
            state = JoystickState();
            state.present = true;
            state.connection = connection;
            state.standardLayout = standardLayout;
            std::snprintf(state.name, sizeof(state.name), "%s", name);
            state.axisCount = axisCount;
            state.buttonCount = buttonCount;
            if (standardLayout)
                state.axes[4] = state.axes[5] = -1.0f;
            return slot;
        }
        return -1;
    }
    void Unplug(int slot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slots[slot].present = false;
        ++m_slots[slot].connection;
    }
    void SetButton(int slot, int button, bool down)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slots[slot].buttons[button] = down;
    }
    void SetAxis(int slot, int axis, float value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slots[slot].axes[axis] = value;
    }

private:
    std::mutex m_mutex;
    JoystickState m_slots[kMaxJoysticks];
};
