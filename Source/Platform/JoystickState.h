#pragma once

#include <cstdint>

namespace ZIRK::Platform {

// What the platform reads of one joystick slot in one frame.
struct JoystickState
{
    static constexpr int kMaxAxes = 16;
    static constexpr int kMaxButtons = 32;
    static constexpr int kNameSize = 128;

    bool present = false;
    // Changes whenever a controller is plugged into or pulled from this slot,
    // so a quick swap is still seen as a new controller.
    uint32_t connection = 0;
    // Buttons and axes already in the standard pad order: buttons 0 pad up,
    // 1 pad down, 2 pad left, 3 pad right, 4 Start, 5 Back, 6 and 7 stick
    // presses, 8 and 9 shoulders, 10 A, 11 B, 12 X, 13 Y, 14 guide; axes
    // left X, left Y (positive up), right X, right Y, left and right trigger.
    bool standardLayout = false;
    char name[kNameSize] = {};
    int vendorId = 0;
    int productId = 0;
    int axisCount = 0;
    float axes[kMaxAxes] = {};
    int buttonCount = 0;
    bool buttons[kMaxButtons] = {};
};

} // namespace ZIRK::Platform
