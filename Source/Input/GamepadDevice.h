#pragma once

#include "Platform/JoystickState.h"

namespace ZIRK::Input {

// One attached controller as the gamepad back end reports it.
struct GamepadDevice
{
    static constexpr int kMaxAxes = Platform::JoystickState::kMaxAxes;
    static constexpr int kMaxButtons = Platform::JoystickState::kMaxButtons;
    static constexpr int kDescriptionSize = Platform::JoystickState::kNameSize;

    // Unique per attachment; not the input manager's device index.
    int id = -1;
    char description[kDescriptionSize] = {};
    int vendorId = 0;
    int productId = 0;
    int axisCount = 0;
    int buttonCount = 0;
    // -1..1 each.
    float axes[kMaxAxes] = {};
    bool buttons[kMaxButtons] = {};
};

} // namespace ZIRK::Input
