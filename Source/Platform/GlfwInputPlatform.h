#pragma once

#include <cstdint>

#include "Platform/InputPlatform.h"

namespace ZIRK::Platform {

// Joysticks through the window library. Controllers it has a pad mapping for
// (built in, or from SDL_GAMECONTROLLERCONFIG) are read in the standard pad
// order; others are read raw, each hat as two axes. The window library allows
// these calls on the main thread only.
class GlfwInputPlatform : public InputPlatform
{
public:
    bool Init() override;
    void Shutdown() override;
    void PumpEvents() override;
    void ReadJoysticks(JoystickState (&out)[kMaxJoysticks]) override;

private:
    static void OnJoystickEvent(int jid, int event);
    static void ReadIds(int jid, JoystickState& out);
    static bool ReadStandardPad(int jid, JoystickState& out);
    static void ReadRawJoystick(int jid, JoystickState& out);
    static void AddEnvironmentMappings();

    bool m_ready = false;
    uint32_t m_connections[kMaxJoysticks] = {};
};

} // namespace ZIRK::Platform
