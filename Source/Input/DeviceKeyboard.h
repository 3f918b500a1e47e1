#pragma once

#include <cstdint>
#include <span>

#include "Input/InputDeviceBase.h"

namespace ZIRK::Input {

// The keyboard, fed by the window's key and cursor events.
class DeviceKeyboard : public InputDeviceBase
{
public:
    static constexpr int kKeyCount = 349;

    DeviceKeyboard() : InputDeviceBase(0) {}

    bool Init() override;
    const char* GetName() const override { return "Keyboard"; }
    const char* GetButtonName(InputButton button) const override;
    bool IsButtonPressed(InputButton button) const override;
    bool IsButtonTriggered(InputButton button) const override;
    InputButton GetPressedButton() const override;
    void ConsumeButton(InputButton button) override;
    int GetCursorX() const override { return m_cursorX; }
    int GetCursorY() const override { return m_cursorY; }
    bool HasInput() const override;
    bool Poll() override;

    // The window's key callback: a press (1) or release (0) of a window-library
    // key code; repeats (2) and codes outside the table are ignored.
    void OnKey(int key, int action);
    // The window's cursor callback, in window coordinates.
    void OnCursorPos(double x, double y);

    static std::span<const ActionDefault> DefaultBindings();

private:
    static bool IsKey(InputButton button) { return button < kKeyCount; }

    uint8_t m_current[kKeyCount] = {};
    uint8_t m_previous[kKeyCount] = {};
    uint8_t m_pending[kKeyCount] = {};
    // Keys pressed since the last poll, whether or not they are still down.
    uint8_t m_tapped[kKeyCount] = {};
    int m_cursorX = 0;
    int m_cursorY = 0;
};

} // namespace ZIRK::Input
