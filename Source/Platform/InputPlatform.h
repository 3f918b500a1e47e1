#pragma once

#include "Platform/JoystickState.h"

namespace ZIRK::Platform {

// The window system's event pump and joystick slots, as the input manager
// sees them. Every call comes from the main thread.
class InputPlatform
{
public:
    static constexpr int kMaxJoysticks = 16;

    virtual ~InputPlatform() = default;
    // False when no joystick can be read; the game then runs on the keyboard.
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    // Delivers pending window events (keys reach the keyboard here).
    virtual void PumpEvents() = 0;
    virtual void ReadJoysticks(JoystickState (&out)[kMaxJoysticks]) = 0;
};

// The platform of the running game (window system joysticks).
InputPlatform& GetSystemInputPlatform();

} // namespace ZIRK::Platform
