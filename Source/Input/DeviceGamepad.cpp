/*
 * Turns the raw buttons and axes that a gamepad backend reports into the input codes the game
 * binds actions to. Init looks the device's description up in a table of known controllers: a
 * match supplies a remap and real default bindings, while any other device keeps its raw numbers
 * and starts unbound. Poll then fetches a fresh record, sets button bits and passes the axes to
 * PollAxes. The first poll after Init also stores its stick values in m_rest, which later polls
 * add to the raw axes.
 */
#include "Input/DeviceGamepad.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "Input/GamepadBackend.h"

namespace ZIRK::Input {

namespace {

constexpr InputButton S(uint32_t direction) { return StickButton(direction); }

// Each entry pairs an action number with a button. An action may appear twice, as 0 does for pad
// and stick, and a button may serve several actions, as PAD_LB does for 8 and 24.
constexpr ActionDefault kGamepadDefaults[] = {
    {0, PAD_LEFT},  {0, LEFT_STICK_LEFT},   {1, PAD_RIGHT}, {1, LEFT_STICK_RIGHT},
    {2, PAD_UP},    {2, LEFT_STICK_UP},     {3, PAD_DOWN},  {3, LEFT_STICK_DOWN},
    {4, PAD_X},     {4, RIGHT_STICK_LEFT},  {5, PAD_B},     {5, RIGHT_STICK_RIGHT},
    {6, PAD_Y},     {6, RIGHT_STICK_UP},    {7, PAD_A},     {7, RIGHT_STICK_DOWN},
    {8, PAD_LB},    {9, PAD_LT},            {10, PAD_RB},   {11, PAD_RT},
    {12, PAD_START}, {13, PAD_BACK},        {14, PAD_A},    {15, PAD_B},
    {19, PAD_START}, {20, PAD_LEFT},        {20, LEFT_STICK_LEFT}, {21, PAD_RIGHT},
    {21, LEFT_STICK_RIGHT}, {22, PAD_UP},   {22, LEFT_STICK_UP}, {23, PAD_DOWN},
    {23, LEFT_STICK_DOWN}, {24, PAD_LB},    {25, PAD_RB},   {26, PAD_X},
};

// Unknown controllers know the same actions and start with none bound.
constexpr auto kUnboundDefaults = [] {
    // Sized from the table above, so the two lists cannot drift apart in length.
    std::array<ActionDefault, std::size(kGamepadDefaults)> unbound{};
    for (size_t i = 0; i < unbound.size(); ++i)
        unbound[i] = {kGamepadDefaults[i].action, kButtonNone};
    return unbound;
}();

constexpr InputButton kStickLogical[8] = {S(0), S(1), S(2), S(3), S(4), S(5), S(6), S(7)};

// Device codes for the logical codes Left .. Start, then stick directions 0..7.
constexpr DeviceGamepad::KnownController MakeController(const char* name, int kind, const InputButton (&device)[24])
{
    DeviceGamepad::KnownController controller{name, kind, {}};
    // The position in the device list decides the logical code: 0 to 15 are plain buttons, 16 to
    // 23 stick directions 0 to 7. In kStandardRemap the first entry is 2, so device button 2
    // becomes logical 0, Left.
    for (int i = 0; i < DeviceGamepad::kRemapPairCount; ++i)
        controller.pairs[i] = {i < 16 ? static_cast<InputButton>(i) : kStickLogical[i - 16], device[i]};
    return controller;
}

// S(8) and S(10) stand in the LT and RT positions, so on these controllers the triggers are read
// from axes.
constexpr InputButton kStandardRemap[24] = {2, 3, 0, 1, 10, 11, 12, 13, 8, S(8), 6, 9, S(10), 7, 5, 4,
                                            S(0), S(1), S(2), S(3), S(4), S(5), S(6), S(7)};
constexpr InputButton kDualActionRemap[24] = {S(8), S(9), S(10), S(11), 1, 2, 0, 3, 4, 6, 10, 5, 7, 11, 8, 9,
                                              S(6), S(7), S(5), S(4), S(2), S(3), S(1), S(0)};
constexpr InputButton kVirtualDs3Remap[24] = {7, 5, 4, 6, 14, 13, 15, 12, 10, 8, 1, 11, 9, 2, 0, 3,
                                              S(6), S(7), S(5), S(4), S(2), S(3), S(1), S(0)};
constexpr InputButton kVirtualPadRemap[24] = {S(0), S(1), S(2), S(3), 2, 1, 3, 0, 4, 6, 9, 5, 7, 10, 8, 11,
                                              S(18), S(19), S(17), S(16), S(12), S(13), S(11), S(10)};

constexpr DeviceGamepad::KnownController kKnownControllers[] = {
    MakeController("XInput Controller 1", 0, kStandardRemap),
    MakeController("XInput Controller 2", 0, kStandardRemap),
    MakeController("XInput Controller 3", 0, kStandardRemap),
    MakeController("XInput Controller 4", 0, kStandardRemap),
    MakeController("XInput Controller 5", 0, kStandardRemap),
    MakeController("XInput Controller 6", 0, kStandardRemap),
    MakeController("XInput Controller 7", 0, kStandardRemap),
    MakeController("XInput Controller 8", 0, kStandardRemap),
    MakeController("Logitech Dual Action", 0, kDualActionRemap),
    MakeController("MotioninJoy Virtual DS3", 2, kVirtualDs3Remap),
    MakeController("MotioninJoy Virtual Game Controller", 2, kVirtualPadRemap),
    MakeController("Wireless Controller", 3, kDualActionRemap),
};

// Indexed by plain logical code, so the order must match the first sixteen positions of the remap
// tables.
constexpr const char* kLogicalNames[16] = {"Left", "Right", "Up", "Down", "A",  "B",  "X",    "Y",
                                           "LB",   "LT",    "L3", "RB",   "RT", "R3", "Back", "Start"};
constexpr const char* kKnownStickNames[12] = {
    "Left Joystick X-",  "Left Joystick X+",  "Left Joystick Y-",  "Left Joystick Y+",
    "Right Joystick X-", "Right Joystick X+", "Right Joystick Y-", "Right Joystick Y+",
    "",                  "LT",                "",                  "RT",
};

// "Btn 1" .. "Btn 32" and "Axis 1-" .. "Axis 16+" for controllers read raw.
struct RawNameTable
{
    // The longest texts, "Btn 32" and "Axis 16+", fit with their terminators.
    char buttons[32][8];
    char axes[32][10];

    RawNameTable()
    {
        for (int i = 0; i < 32; ++i)
        {
            std::snprintf(buttons[i], sizeof(buttons[i]), "Btn %d", i + 1);
            // Two directions share an axis number: i = 0 gives "Axis 1-", i = 1 "Axis 1+", and i =
            // 31 "Axis 16+".
            std::snprintf(axes[i], sizeof(axes[i]), "Axis %d%c", i / 2 + 1, i % 2 == 0 ? '-' : '+');
        }
    }
};

const RawNameTable& RawNames()
{
    // Built once on first use and kept until the program ends, so GetButtonName can return
    // pointers into it.
    static const RawNameTable table;
    return table;
}

// Stretches the range above the 0.2 dead zone to start at 0: 0.6 becomes 0.5 and 1.0 stays 1.0.
// The caller handles smaller values.
float PressValue(float over) { return (over - 0.2f) * 1.25f; }

} // namespace

std::span<const ActionDefault> DeviceGamepad::DefaultBindings()
{
    return kGamepadDefaults;
}

DeviceGamepad::DeviceGamepad(int index, const GamepadBackend& backend) : InputDeviceBase(index), m_backend(backend)
{
    SetBitmaskMode(true);
}

bool DeviceGamepad::Init(const GamepadDevice& record)
{
    m_backendId = record.id;
    // The precision caps how much is read, so a description that fills its field without a
    // terminator is not read past its end.
    std::snprintf(m_description, sizeof(m_description), "%.*s", static_cast<int>(sizeof(record.description) - 1),
                  record.description);
    m_known = nullptr;
    for (const KnownController& controller : kKnownControllers)
    {
        // The match is exact, including case; any difference makes the controller an unknown one.
        if (std::strcmp(controller.name, m_description) == 0)
            m_known = &controller;
    }
    m_firstPoll = true;
    if (m_known != nullptr)
        SetDefaultList(kGamepadDefaults, static_cast<int>(std::size(kGamepadDefaults)));
    else
        SetDefaultList(kUnboundDefaults.data(), static_cast<int>(kUnboundDefaults.size()));
    return InputDeviceBase::Init();
}

// Requires m_known to be set; callers test it first. Polling uses this direction of the lookup,
// from device code to logical code.
const DeviceGamepad::RemapPair* DeviceGamepad::FindByDevice(InputButton device) const
{
    for (const RemapPair& pair : m_known->pairs)
    {
        if (pair.device == device)
            return &pair;
    }
    return nullptr;
}

// The reverse lookup, used when a value is asked for by logical code. It needs m_known as well.
const DeviceGamepad::RemapPair* DeviceGamepad::FindByLogical(InputButton logical) const
{
    for (const RemapPair& pair : m_known->pairs)
    {
        if (pair.logical == logical)
            return &pair;
    }
    return nullptr;
}

const char* DeviceGamepad::GetButtonName(InputButton button) const
{
    if (button == kButtonNone)
        return "None";
    if (m_known != nullptr)
    {
        // The limits here and below are the sizes of the name tables; codes outside them go to the
        // base class.
        if (button < 16)
            return kLogicalNames[button];
        if (IsStickButton(button) && button - kStickBase < 12)
            return kKnownStickNames[button - kStickBase];
    }
    else
    {
        if (button < 32)
            return RawNames().buttons[button];
        if (IsStickButton(button) && button - kStickBase < 32)
            return RawNames().axes[button - kStickBase];
    }
    return InputDeviceBase::GetButtonName(button);
}

float DeviceGamepad::GetButtonValue(InputButton button) const
{
    if (m_known == nullptr)
        return InputDeviceBase::GetButtonValue(button);
    if (!IsEnabled())
        return 0.0f;
    // Stick values are stored by device direction, not by logical code, so the remap has to be
    // walked backwards. On a standard controller logical 9, LT, leads to device direction 8 and
    // gives an analogue value.
    const RemapPair* pair = FindByLogical(button);
    if (pair == nullptr)
        return 0.0f;
    // A device button has no range, so it reads as fully on or off.
    if (IsPlainButton(pair->device))
        return IsButtonPressed(button) ? 1.0f : 0.0f;
    const uint32_t direction = pair->device - kStickBase;
    return direction < kStickValueCount ? GetStickValue(static_cast<int>(direction)) : 0.0f;
}

Math::Vector2 DeviceGamepad::GetStick(int index) const
{
    // An unknown controller has no remap to say which axes form a stick, so it reports a centred
    // one.
    if (m_known == nullptr || (index != 0 && index != 1))
        return Math::Vector2();
    const uint32_t first = static_cast<uint32_t>(index) * 4;
    const float left = GetButtonValue(StickButton(first + 0));
    const float right = GetButtonValue(StickButton(first + 1));
    const float up = GetButtonValue(StickButton(first + 2));
    const float down = GetButtonValue(StickButton(first + 3));
    // The stronger side of each axis wins, with left and up negative: left 0.5 against right 0
    // gives X = -0.5. The second stick uses directions 4 to 7.
    return Math::Vector2(left > right ? -left : right, up > down ? -up : down);
}

bool DeviceGamepad::Poll()
{
    GamepadDevice record;
    // False tells the caller that the backend gave no record for this id; no state has been
    // changed by then.
    if (!m_backend.CopyDevice(m_backendId, record))
        return false;
    const int buttonCount = std::min(record.buttonCount, 32);
    for (int raw = 0; raw < buttonCount; ++raw)
    {
        if (!record.buttons[raw])
            continue;
        if (m_known == nullptr)
            SetButtonBit(static_cast<uint32_t>(raw));
        else if (const RemapPair* pair = FindByDevice(static_cast<InputButton>(raw)))
            SetButtonBit(pair->logical);
    }
    PollAxes(record);
    return true;
}

// Tells PollAxes for which logical codes to swap the half of the axis it reads. Both up and down
// are listed, so the two halves trade places together.
bool DeviceGamepad::SensesUpward(InputButton logical)
{
    return logical == PAD_LT || logical == PAD_RT || logical == LEFT_STICK_UP || logical == LEFT_STICK_DOWN ||
           logical == RIGHT_STICK_UP || logical == RIGHT_STICK_DOWN;
}

void DeviceGamepad::PollAxes(const GamepadDevice& record)
{
    // Each axis counts as two directions, so three axes give six. A negative count becomes 0, and
    // the upper limit keeps j within the stored stick values.
    const int directions = std::min(std::max(record.axisCount, 0) * 2, static_cast<int>(kStickValueCount));
    for (int j = 0; j < directions; ++j)
    {
        const float a = record.axes[j / 2] + m_rest[j];
        const RemapPair* pair = m_known != nullptr ? FindByDevice(StickButton(static_cast<uint32_t>(j))) : nullptr;
        // Even directions read the negative half of axis j / 2 and odd ones the positive half.
        bool negative = j % 2 == 0;
        // Without the swap, logical up on device direction 2 would answer to axis 1 going
        // negative; with it, up answers to the positive half.
        if (pair != nullptr && SensesUpward(pair->logical))
            negative = !negative;

        // Positive when the axis leans in this direction. With no rest offset, an axis at -0.6
        // gives direction 0 a value of 0.5 and direction 1 a value of 0.
        const float over = negative ? -a : a;
        // A press needs more travel than a value does: at 0.25 the value is already 0.0625 but
        // nothing counts as pressed.
        const bool pressed = over > 0.3f;
        const float value = over > 0.2f ? PressValue(over) : 0.0f;
        if (pressed && m_known == nullptr)
            SetStickBit(static_cast<uint32_t>(j));
        else if (pressed && pair != nullptr && IsPlainButton(pair->logical))
        {
            SetStickBit(pair->logical);
            // A trigger that arrives as an axis also sets its button bit, as one that arrives as a
            // device button does in Poll.
            if (pair->logical == PAD_LT || pair->logical == PAD_RT)
                SetButtonBit(pair->logical);
        }
        // Stored even when 0, so a released stick loses its old value. The index is the device
        // direction that GetButtonValue looks up.
        SetStickValue(j, value);
    }
    // Runs after the loop because it copies the stick values the loop has just stored.
    if (m_firstPoll)
    {
        for (int j = 0; j < directions; ++j)
            m_rest[j] = GetStickValue(j);
        m_firstPoll = false;
    }
}

} // namespace ZIRK::Input
