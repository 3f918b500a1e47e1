#pragma once

#include <cstdint>

namespace ZIRK::Input {

// One number names every key, button, stick direction and touch of every device.
using InputButton = uint32_t;

constexpr InputButton kButtonNone = 0xFFFFFFFFu;
// Stick directions: kStickBase + n, n < kStickDirectionCount.
constexpr InputButton kStickBase = 0xABAB0000u;
constexpr uint32_t kStickDirectionCount = 64;
// Touch codes: any touch, then touch ids 1 (primary) and 2 (secondary).
constexpr InputButton kTouchAny = 0xCDCD0000u;
constexpr InputButton kTouchPrimary = 0xCDCD0001u;
constexpr InputButton kTouchSecondary = 0xCDCD0002u;

constexpr int kActionCount = 27;

// Logical buttons of known gamepads.
enum GamepadButton : InputButton
{
    PAD_LEFT = 0,
    PAD_RIGHT = 1,
    PAD_UP = 2,
    PAD_DOWN = 3,
    PAD_A = 4,
    PAD_B = 5,
    PAD_X = 6,
    PAD_Y = 7,
    PAD_LB = 8,
    PAD_LT = 9,
    PAD_L3 = 10,
    PAD_RB = 11,
    PAD_RT = 12,
    PAD_R3 = 13,
    PAD_BACK = 14,
    PAD_START = 15,
};

enum StickDirection : InputButton
{
    LEFT_STICK_LEFT = kStickBase + 0,
    LEFT_STICK_RIGHT = kStickBase + 1,
    LEFT_STICK_UP = kStickBase + 2,
    LEFT_STICK_DOWN = kStickBase + 3,
    RIGHT_STICK_LEFT = kStickBase + 4,
    RIGHT_STICK_RIGHT = kStickBase + 5,
    RIGHT_STICK_UP = kStickBase + 6,
    RIGHT_STICK_DOWN = kStickBase + 7,
};

constexpr InputButton StickButton(uint32_t direction) { return kStickBase + direction; }
constexpr bool IsPlainButton(InputButton button) { return button < kStickBase; }
constexpr bool IsStickButton(InputButton button)
{
    return button >= kStickBase && button - kStickBase < kStickDirectionCount;
}
constexpr bool IsTouchButton(InputButton button) { return button >= kTouchAny && button != kButtonNone; }

} // namespace ZIRK::Input
