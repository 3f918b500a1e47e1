/*
 * Turns window key and cursor events into per-poll keyboard state, and supplies key names and
 * default bindings. OnKey collects events in m_pending and m_tapped; Poll moves the last state to
 * m_previous and rebuilds m_current, and the button queries compare those two arrays. A key press
 * therefore becomes visible at the next poll, not when its event arrives.
 */
#include "Input/DeviceKeyboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace ZIRK::Input {

namespace {

// Pairs of action and key. An action may appear twice, as 14 does with Space and Enter, to fill
// both binding slots; a third entry for it would be dropped.
constexpr ActionDefault kKeyboardDefaults[] = {
    {0, GLFW_KEY_A},
    {1, GLFW_KEY_D},
    {2, GLFW_KEY_W},
    {3, GLFW_KEY_S},
    {4, GLFW_KEY_LEFT},
    {5, GLFW_KEY_RIGHT},
    {6, GLFW_KEY_UP},
    {7, GLFW_KEY_DOWN},
    {8, GLFW_KEY_E},
    {9, GLFW_KEY_SPACE},
    {10, GLFW_KEY_Q},
    {11, GLFW_KEY_LEFT_CONTROL},
    {12, GLFW_KEY_P},
    {13, GLFW_KEY_TAB},
    {14, GLFW_KEY_SPACE},
    {14, GLFW_KEY_ENTER},
    {15, GLFW_KEY_ESCAPE},
    {16, GLFW_KEY_R},
    {17, GLFW_KEY_F},
    {18, GLFW_KEY_M},
    {19, GLFW_KEY_ENTER},
    {20, GLFW_KEY_LEFT},
    {21, GLFW_KEY_RIGHT},
    {22, GLFW_KEY_UP},
    {23, GLFW_KEY_DOWN},
    {24, GLFW_KEY_Q},
    {25, GLFW_KEY_E},
    {26, GLFW_KEY_TAB},
};

constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kFunctionKeys[25] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",
                                           "F10", "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18",
                                           "F19", "F20", "F21", "F22", "F23", "F24", "F25"};
constexpr const char* kNumpadDigits[10] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                           "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};

struct KeyName
{
    int key;
    const char* name;
};

// Each code indexes the name table unchecked, so it must stay below kKeyCount; 348 is the highest
// that fits.
constexpr KeyName kSingleNames[] = {
    {32, "Space"},      {39, "Quote"},     {44, "Comma"},      {45, "Minus"},     {46, "Period"},
    {47, "Slash"},      {59, "Semicolon"}, {61, "Equals"},     {91, "L Curly"},   {92, "Backslash"},
    {93, "R Brace"},    {96, "Grave"},     {161, "SQUIGGLE!"}, {162, "World"},    {256, "Esc"},
    {257, "Enter"},     {258, "Tab"},      {259, "Backspace"}, {260, "Insert"},   {261, "Delete"},
    {262, "Right"},     {263, "Left"},     {264, "Down"},      {265, "Up"},       {266, "PgUp"},
    {267, "PgDn"},      {268, "Home"},     {269, "End"},       {280, "CAPS LOCK"}, {281, "Squirrel"},
    {282, "Num Lock"},  {283, "PRTSCN"},   {284, "Pause"},     {330, "Numpad ."}, {331, "Numpad /"},
    {332, "Numpad x"},  {333, "Numpad -"}, {334, "Numpad +"},  {335, "Num Enter"}, {336, "Numpad ="},
    {340, "L Shift"},   {341, "L Ctrl"},   {342, "L Alt"},     {343, "L OS Key"}, {344, "R Shift"},
    {345, "R Ctrl"},    {346, "R Alt"},    {347, "R OS Key"},  {348, "Menu"},
};

// Names indexed by key code, empty for keys without one.
struct KeyNameTable
{
    const char* names[DeviceKeyboard::kKeyCount];

    KeyNameTable()
    {
        std::fill(std::begin(names), std::end(names), "");
        for (int i = 0; i < 10; ++i)
        {
            names[GLFW_KEY_0 + i] = kDigits[i];
            names[GLFW_KEY_KP_0 + i] = kNumpadDigits[i];
        }
        for (int i = 0; i < 26; ++i)
            names[GLFW_KEY_A + i] = kLetters[i];
        for (int i = 0; i < 25; ++i)
            names[GLFW_KEY_F1 + i] = kFunctionKeys[i];
        for (const KeyName& entry : kSingleNames)
            names[entry.key] = entry.name;
    }
};

const KeyNameTable& KeyNames()
{
    static const KeyNameTable table;
    return table;
}

} // namespace

std::span<const ActionDefault> DeviceKeyboard::DefaultBindings()
{
    return kKeyboardDefaults;
}

bool DeviceKeyboard::Init()
{
    std::memset(m_current, 0, sizeof(m_current));
    std::memset(m_previous, 0, sizeof(m_previous));
    std::memset(m_pending, 0, sizeof(m_pending));
    std::memset(m_tapped, 0, sizeof(m_tapped));
    KeyNames();
    // Must precede the base Init, which derives the action count and the bindings from this list.
    SetDefaultList(kKeyboardDefaults, static_cast<int>(std::size(kKeyboardDefaults)));
    return InputDeviceBase::Init();
}

const char* DeviceKeyboard::GetButtonName(InputButton button) const
{
    // Tested first because kButtonNone lies outside the key range and the base class would name it
    // "Unknown".
    if (button == kButtonNone)
        return "None";
    if (!IsKey(button))
        return InputDeviceBase::GetButtonName(button);
    return KeyNames().names[button];
}

bool DeviceKeyboard::IsButtonPressed(InputButton button) const
{
    // IsKey guards the array index; it also rejects kButtonNone and the stick and touch codes,
    // which lie far above the table.
    return IsEnabled() && IsKey(button) && m_current[button] != 0;
}

bool DeviceKeyboard::IsButtonTriggered(InputButton button) const
{
    return IsButtonPressed(button) && m_previous[button] == 0;
}

InputButton DeviceKeyboard::GetPressedButton() const
{
    // The lowest key code wins: if Space (32) and A (65) go down in the same poll, Space is
    // returned.
    for (InputButton key = 0; key < kKeyCount; ++key)
    {
        if (IsButtonTriggered(key))
            return key;
    }
    return kButtonNone;
}

void DeviceKeyboard::ConsumeButton(InputButton button)
{
    // Marking the key as down in the last poll hides its press edge while IsButtonPressed stays
    // true; the next poll overwrites the mark.
    if (IsKey(button))
        m_previous[button] = 1;
}

bool DeviceKeyboard::HasInput() const
{
    if (!IsEnabled())
        return false;
    return std::any_of(std::begin(m_current), std::end(m_current), [](uint8_t down) { return down != 0; });
}

bool DeviceKeyboard::Poll()
{
    // Saved before m_current is rebuilt, since a trigger is a key that is down now and up in this
    // copy.
    std::memcpy(m_previous, m_current, sizeof(m_current));
    // A key let go again before this poll still counts as down for it, so a quick tap is seen.
    for (int key = 0; key < kKeyCount; ++key)
        m_current[key] = m_pending[key] | m_tapped[key];
    // A tap lasts one poll; after that only m_pending can keep the key down.
    std::memset(m_tapped, 0, sizeof(m_tapped));
    ClearTouches();
    return true;
}

void DeviceKeyboard::OnKey(int key, int action)
{
    // GLFW reports a key it cannot identify as -1, which must not reach the arrays.
    if (key < 0 || key >= kKeyCount)
        return;
    if (action == GLFW_PRESS)
    {
        m_pending[key] = 1;
        m_tapped[key] = 1;
    }
    else if (action == GLFW_RELEASE)
        m_pending[key] = 0;
}

void DeviceKeyboard::OnCursorPos(double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y))
    {
        // The clamp keeps the cast inside the int range, as converting a larger double is
        // undefined. NaN and infinity leave the old position. Fractions are cut, so 12.9 becomes
        // 12.
        m_cursorX = static_cast<int>(std::clamp(x, -1.0e9, 1.0e9));
        m_cursorY = static_cast<int>(std::clamp(y, -1.0e9, 1.0e9));
    }
}

} // namespace ZIRK::Input
