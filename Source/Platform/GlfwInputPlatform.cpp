/*
 * Reads joystick slots through GLFW into JoystickState records. Init must succeed first: m_ready
 * gates event pumping and every slot read. GLFW's joystick callback carries only a slot and an
 * event, so it reaches the connection counters through g_connections, and ReadJoysticks copies
 * them into the records. Each present slot is tried as a mapped pad first and read raw when that
 * fails.
 */
#include "Platform/GlfwInputPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "System/Log.h"

namespace ZIRK::Platform {

namespace {

GlfwInputPlatform g_systemPlatform;
// The m_connections of the instance last initialised; null after Shutdown, when OnJoystickEvent
// counts nothing.
uint32_t* g_connections = nullptr;

// Standard pad button order, as window-library pad buttons.
constexpr int kStandardButtons[] = {
    GLFW_GAMEPAD_BUTTON_DPAD_UP,     GLFW_GAMEPAD_BUTTON_DPAD_DOWN,  GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
    GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,  GLFW_GAMEPAD_BUTTON_START,      GLFW_GAMEPAD_BUTTON_BACK,
    GLFW_GAMEPAD_BUTTON_LEFT_THUMB,  GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER,
    GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, GLFW_GAMEPAD_BUTTON_A,         GLFW_GAMEPAD_BUTTON_B,
    GLFW_GAMEPAD_BUTTON_X,           GLFW_GAMEPAD_BUTTON_Y,          GLFW_GAMEPAD_BUTTON_GUIDE,
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Little-endian 16-bit word at byte offset of a hexadecimal device GUID, -1 when absent.
int GuidWord(const char* guid, size_t byteOffset)
{
    // A word takes four digits: offset 4 reads characters 8 to 11, so at least 12 are needed.
    if (guid == nullptr || std::strlen(guid) < (byteOffset + 2) * 2)
        return -1;
    int value = 0;
    for (int i = 0; i < 2; ++i)
    {
        const int high = HexDigit(guid[(byteOffset + i) * 2]);
        const int low = HexDigit(guid[(byteOffset + i) * 2 + 1]);
        if (high < 0 || low < 0)
            return -1;
        // The low byte comes first: the digits "3412" give 0x34 | 0x12 << 8 = 0x1234.
        value |= (high * 16 + low) << (8 * i);
    }
    return value;
}

void CopyName(const char* name, JoystickState& out)
{
    // A longer name is cut to fit and still terminated.
    std::snprintf(out.name, sizeof(out.name), "%s", name != nullptr ? name : "");
}

} // namespace

InputPlatform& GetSystemInputPlatform()
{
    return g_systemPlatform;
}

bool GlfwInputPlatform::Init()
{
    if (glfwInit() != GLFW_TRUE)
    {
        Log(LOG_INFO, "Gamepads are unavailable: the window system did not start\n");
        return false;
    }
    // Mappings can be added only once GLFW is initialised. The counters are then hooked up before
    // the callback that uses them.
    AddEnvironmentMappings();
    g_connections = m_connections;
    glfwSetJoystickCallback(OnJoystickEvent);
    m_ready = true;
    return true;
}

void GlfwInputPlatform::Shutdown()
{
    if (!m_ready)
        return;
    glfwSetJoystickCallback(nullptr);
    g_connections = nullptr;
    // The counters are not reset, so a later Init goes on counting from the old values.
    m_ready = false;
}

void GlfwInputPlatform::PumpEvents()
{
    if (m_ready)
        glfwPollEvents();
}

void GlfwInputPlatform::AddEnvironmentMappings()
{
    const char* mappings = std::getenv("SDL_GAMECONTROLLERCONFIG");
    if (mappings == nullptr || *mappings == '\0')
        return;
    if (glfwUpdateGamepadMappings(mappings) == GLFW_TRUE)
        Log(LOG_INFO, "Added gamepad mappings from SDL_GAMECONTROLLERCONFIG\n");
    else
        Log(LOG_WARN, "The gamepad mappings in SDL_GAMECONTROLLERCONFIG were refused\n");
}

// Connecting and disconnecting both count, so a swap between two reads adds 2 even though the slot
// looks present both times.
void GlfwInputPlatform::OnJoystickEvent(int jid, int)
{
    if (g_connections != nullptr && jid >= 0 && jid < kMaxJoysticks)
        ++g_connections[jid];
}

void GlfwInputPlatform::ReadJoysticks(JoystickState (&out)[kMaxJoysticks])
{
    for (int jid = 0; jid < kMaxJoysticks; ++jid)
    {
        JoystickState& state = out[jid];
        // For an absent slot only this field is written; the others keep what the caller's array
        // held.
        state.present = m_ready && glfwJoystickPresent(jid) == GLFW_TRUE;
        if (!state.present)
            continue;
        state.connection = m_connections[jid];
        ReadIds(jid, state);
        state.standardLayout = ReadStandardPad(jid, state);
        if (!state.standardLayout)
            ReadRawJoystick(jid, state);
    }
}

void GlfwInputPlatform::ReadIds(int jid, JoystickState& out)
{
    const char* guid = glfwGetJoystickGUID(jid);
    // An absent word (-1) becomes 0.
    out.vendorId = std::max(GuidWord(guid, 4), 0);
    out.productId = std::max(GuidWord(guid, 8), 0);
}

bool GlfwInputPlatform::ReadStandardPad(int jid, JoystickState& out)
{
    GLFWgamepadstate pad;
    // The second call can still fail if the pad has just been unplugged; the slot is then read
    // raw.
    if (glfwJoystickIsGamepad(jid) != GLFW_TRUE || glfwGetGamepadState(jid, &pad) != GLFW_TRUE)
        return false;
    CopyName(glfwGetGamepadName(jid), out);
    out.buttonCount = static_cast<int>(std::size(kStandardButtons));
    for (int i = 0; i < out.buttonCount; ++i)
        out.buttons[i] = pad.buttons[kStandardButtons[i]] == GLFW_PRESS;
    out.axisCount = 6;
    out.axes[0] = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    // GLFW reports stick Y as positive down, so a stick pushed fully up turns from -1 into 1.
    out.axes[1] = -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    out.axes[2] = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X];
    out.axes[3] = -pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
    // Triggers keep GLFW's range: -1 at rest, 1 fully pressed.
    out.axes[4] = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER];
    out.axes[5] = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER];
    return true;
}

void GlfwInputPlatform::ReadRawJoystick(int jid, JoystickState& out)
{
    CopyName(glfwGetJoystickName(jid), out);
    int axisCount = 0;
    const float* axes = glfwGetJoystickAxes(jid, &axisCount);
    // GLFW returns null when the joystick is gone, and that counts as no axes.
    out.axisCount = axes != nullptr ? std::clamp(axisCount, 0, JoystickState::kMaxAxes) : 0;
    for (int i = 0; i < out.axisCount; ++i)
        out.axes[i] = std::clamp(axes[i], -1.0f, 1.0f);

    int hatCount = 0;
    const unsigned char* hats = glfwGetJoystickHats(jid, &hatCount);
    // A hat needs two free axes, so a pair is never split. With 6 axes the first hat becomes axes
    // 6 and 7; with 15 no hat fits.
    for (int i = 0; hats != nullptr && i < hatCount && out.axisCount + 2 <= JoystickState::kMaxAxes; ++i)
    {
        const unsigned char hat = hats[i];
        // Hat bits combine on diagonals: right and up together give 1 and then -1. Up is negative
        // here, unlike in the standard layout.
        out.axes[out.axisCount++] = (hat & GLFW_HAT_LEFT) ? -1.0f : (hat & GLFW_HAT_RIGHT) ? 1.0f : 0.0f;
        out.axes[out.axisCount++] = (hat & GLFW_HAT_UP) ? -1.0f : (hat & GLFW_HAT_DOWN) ? 1.0f : 0.0f;
    }

    int buttonCount = 0;
    const unsigned char* buttons = glfwGetJoystickButtons(jid, &buttonCount);
    out.buttonCount = buttons != nullptr ? std::clamp(buttonCount, 0, JoystickState::kMaxButtons) : 0;
    for (int i = 0; i < out.buttonCount; ++i)
        out.buttons[i] = buttons[i] == GLFW_PRESS;
}

} // namespace ZIRK::Platform
