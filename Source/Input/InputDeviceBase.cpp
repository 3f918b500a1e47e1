/*
 * Holds the button, stick, touch, action and vibration state common to input devices and answers
 * queries about it. Update runs one step: it moves the current state to the previous one, clears
 * the current, lets Poll fill it, then derives stick directions, completes a pending rebind and
 * advances vibration. Pressed queries look at the current state; triggered ones for buttons and
 * actions also need the previous state to be up. SetDefaultList must come before Init, which
 * builds the bindings from that list.
 */
#include "Input/InputDeviceBase.h"

#include <algorithm>

namespace ZIRK::Input {

namespace {

constexpr const char* kStickNames[8] = {
    "Left Stick Left", "Left Stick Right", "Left Stick Up", "Left Stick Down",
    "Right Stick Left", "Right Stick Right", "Right Stick Up", "Right Stick Down",
};

// Valid for stick codes only, whose offset below 64 keeps the shift defined; callers test
// IsStickButton first.
uint64_t StickBit(InputButton button) { return uint64_t(1) << (button - kStickBase); }

} // namespace

bool InputDeviceBase::Init()
{
    m_actionCount = 0;
    // The count is one more than the highest action listed: the keyboard's list, which ends at 26,
    // gives 27, and an empty list gives 0.
    for (int i = 0; i < m_defaultCount; ++i)
        m_actionCount = std::max(m_actionCount, m_defaults[i].action + 1);
    m_actionCount = std::min(m_actionCount, kActionCount);
    ResetBindings();
    m_enabled = true;
    return true;
}

void InputDeviceBase::Shutdown()
{
    m_rebindAction = -1;
    m_rebindSlot = -1;
    StopVibration();
}

void InputDeviceBase::SetDefaultList(const ActionDefault* pairs, int count)
{
    // Only the pointer is kept, so the array must outlive the device's use of it.
    m_defaults = pairs;
    m_defaultCount = count;
}

const char* InputDeviceBase::GetButtonName(InputButton button) const
{
    if (IsStickButton(button) && button - kStickBase < 8)
        return kStickNames[button - kStickBase];
    if (button == kTouchPrimary)
        return "Touch Panel Primary";
    if (button == kTouchSecondary)
        return "Touch Panel Secondary";
    return "Unknown";
}

// Turns a plain button code into bits of m_buttons. With m_bitmaskMode on, the code is a bit
// number: 5 gives 32, while 32 or more gives 0, which never reads as pressed. With it off, the
// code already is the mask, so 32 stands for that same bit.
uint32_t InputDeviceBase::PlainMask(InputButton button) const
{
    if (!m_bitmaskMode)
        return button;
    return button < 32 ? 1u << button : 0;
}

const TouchRecord* InputDeviceBase::FindTouch(InputButton button, int phase) const
{
    for (int i = 0; i < m_touchCount; ++i)
    {
        const TouchRecord& touch = m_touches[i];
        // Subtracting kTouchAny turns a touch code into an id, so kTouchPrimary matches id 1.
        const bool idMatches = button == kTouchAny || static_cast<InputButton>(touch.id) == button - kTouchAny;
        if (idMatches && touch.phase == phase)
            return &touch;
    }
    return nullptr;
}

bool InputDeviceBase::IsButtonPressed(InputButton button) const
{
    if (!m_enabled || button == kButtonNone)
        return false;
    // A touch that has just begun counts as triggered but not as pressed; it becomes held when a
    // later SetTouches reports the same id.
    if (IsTouchButton(button))
        return FindTouch(button, TouchRecord::PHASE_HELD) != nullptr;
    if (IsStickButton(button))
        return (m_sticks & StickBit(button)) != 0;
    if (IsPlainButton(button))
        return (m_buttons & PlainMask(button)) != 0;
    return false;
}

bool InputDeviceBase::IsButtonTriggered(InputButton button) const
{
    if (!m_enabled || button == kButtonNone)
        return false;
    if (IsTouchButton(button))
        return FindTouch(button, TouchRecord::PHASE_BEGAN) != nullptr;
    if (IsStickButton(button))
        return (m_sticks & StickBit(button)) != 0 && (m_previousSticks & StickBit(button)) == 0;
    if (IsPlainButton(button))
    {
        const uint32_t mask = PlainMask(button);
        return (m_buttons & mask) != 0 && (m_previousButtons & mask) == 0;
    }
    return false;
}

float InputDeviceBase::GetButtonValue(InputButton button) const
{
    if (!m_enabled)
        return 0.0f;
    if (IsStickButton(button))
    {
        // Stick codes cover 64 directions, but only the first kStickValueCount carry an analog
        // value; the others read 0 even while their bit is set.
        const uint32_t direction = button - kStickBase;
        return direction < kStickValueCount ? m_stickValues[direction] : 0.0f;
    }
    return IsButtonPressed(button) ? 1.0f : 0.0f;
}

bool InputDeviceBase::IsActionPressed(int action) const
{
    if (!m_enabled || !IsValidAction(action))
        return false;
    return IsButtonPressed(m_bindings[action][0]) || IsButtonPressed(m_bindings[action][1]) ||
           m_actionValues[action] > kPressThreshold;
}

bool InputDeviceBase::IsActionTriggered(int action) const
{
    if (!m_enabled || !IsValidAction(action))
        return false;
    // A value set directly has no button edge, so the trigger is its crossing of the threshold: 0
    // in the last step and 1 now fires once, and staying at 1 does not fire again.
    const bool valueRose = m_actionValues[action] > kPressThreshold && m_previousActionValues[action] <= kPressThreshold;
    return IsButtonTriggered(m_bindings[action][0]) || IsButtonTriggered(m_bindings[action][1]) || valueRose;
}

float InputDeviceBase::GetActionValue(int action) const
{
    if (!m_enabled || !IsValidAction(action))
        return 0.0f;
    return std::max({GetButtonValue(m_bindings[action][0]), GetButtonValue(m_bindings[action][1]), m_actionValues[action]});
}

InputButton InputDeviceBase::GetPressedButton() const
{
    if (!m_enabled)
        return kButtonNone;
    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        // Yields the code that PlainMask maps to this bit: bit 5 is code 5 with m_bitmaskMode on
        // and code 32 with it off.
        const InputButton button = m_bitmaskMode ? bit : 1u << bit;
        if (IsButtonTriggered(button))
            return button;
    }
    for (uint32_t direction = 0; direction < 32; ++direction)
    {
        if (IsButtonTriggered(StickButton(direction)))
            return StickButton(direction);
    }
    return kButtonNone;
}

void InputDeviceBase::SetButtonState(InputButton button, bool pressed)
{
    SetButtonValue(button, pressed ? 1.0f : 0.0f);
}

void InputDeviceBase::SetButtonValue(InputButton button, float value)
{
    const bool pressed = value > kPressThreshold;
    if (IsStickButton(button))
    {
        if (pressed)
            m_sticks |= StickBit(button);
        else
            m_sticks &= ~StickBit(button);
        const uint32_t direction = button - kStickBase;
        if (direction < kStickValueCount)
            m_stickValues[direction] = value;
    }
    else if (IsPlainButton(button))
    {
        if (pressed)
            m_buttons |= PlainMask(button);
        else
            m_buttons &= ~PlainMask(button);
    }
}

void InputDeviceBase::SetActionState(int action, bool pressed)
{
    SetActionValue(action, pressed ? 1.0f : 0.0f);
}

void InputDeviceBase::SetActionValue(int action, float value)
{
    if (IsValidAction(action))
        m_actionValues[action] = value;
}

void InputDeviceBase::ConsumeButton(InputButton button)
{
    // Setting the previous bit hides the press edge, while the button still reads as pressed. The
    // next Update overwrites the mark with the real state.
    if (IsStickButton(button))
        m_previousSticks |= StickBit(button);
    else if (IsPlainButton(button))
        m_previousButtons |= PlainMask(button);
}

void InputDeviceBase::ConsumeAction(int action)
{
    if (!IsValidAction(action))
        return;
    ConsumeButton(m_bindings[action][0]);
    ConsumeButton(m_bindings[action][1]);
    m_previousActionValues[action] = 0.0f;
}

Math::Vector2 InputDeviceBase::GetStick(int) const
{
    return Math::Vector2();
}

const TouchRecord* InputDeviceBase::GetTouch(int id) const
{
    if (!m_enabled)
        return nullptr;
    for (int i = 0; i < m_touchCount; ++i)
    {
        if (m_touches[i].id == id)
            return &m_touches[i];
    }
    return nullptr;
}

const TouchRecord* InputDeviceBase::GetTouches(int& count) const
{
    count = m_enabled ? m_touchCount : 0;
    return m_touches;
}

int InputDeviceBase::GetCursorX() const
{
    return 0;
}

int InputDeviceBase::GetCursorY() const
{
    return 0;
}

Math::Vector2 InputDeviceBase::GetCursor() const
{
    return Math::Vector2(static_cast<float>(GetCursorX()), static_cast<float>(GetCursorY()));
}

bool InputDeviceBase::HasInput() const
{
    if (!m_enabled)
        return false;
    if (m_buttons != 0 || m_sticks != 0)
        return true;
    // Any stick deflection counts here, even one too small to set a direction bit.
    if (GetStick(0) != Math::Vector2() || GetStick(1) != Math::Vector2())
        return true;
    for (int action = 0; action < m_actionCount; ++action)
    {
        if (m_actionValues[action] > kPressThreshold)
            return true;
    }
    return FindTouch(kTouchAny, TouchRecord::PHASE_BEGAN) != nullptr ||
           FindTouch(kTouchAny, TouchRecord::PHASE_HELD) != nullptr;
}

bool InputDeviceBase::HasNewInput() const
{
    if (!m_enabled)
        return false;
    // Buttons and sticks count as new only if none was down before: a second button pressed while
    // the first is held does not qualify.
    if ((m_buttons != 0 || m_sticks != 0) && m_previousButtons == 0 && m_previousSticks == 0)
        return true;
    for (int action = 0; action < m_actionCount; ++action)
    {
        if (m_actionValues[action] > kPressThreshold && m_previousActionValues[action] <= kPressThreshold)
            return true;
    }
    return FindTouch(kTouchAny, TouchRecord::PHASE_BEGAN) != nullptr;
}

void InputDeviceBase::Disable()
{
    m_enabled = false;
}

void InputDeviceBase::Enable()
{
    m_enabled = true;
}

void InputDeviceBase::ClearBindings()
{
    for (auto& slots : m_bindings)
        slots[0] = slots[1] = kButtonNone;
}

void InputDeviceBase::ResetBindings()
{
    // Clearing first discards changed bindings and lets list order pick the slots: for the
    // keyboard's action 14, Space takes slot 0 and Enter slot 1.
    ClearBindings();
    for (int i = 0; i < m_defaultCount; ++i)
    {
        const ActionDefault& pair = m_defaults[i];
        if (!IsValidAction(pair.action))
            continue;
        InputButton* slots = m_bindings[pair.action];
        if (slots[0] == kButtonNone)
            slots[0] = pair.button;
        else if (slots[1] == kButtonNone)
            slots[1] = pair.button;
    }
}

InputButton InputDeviceBase::GetFirstBinding(int action) const
{
    if (!IsValidAction(action))
        return kButtonNone;
    return m_bindings[action][0] != kButtonNone ? m_bindings[action][0] : m_bindings[action][1];
}

void InputDeviceBase::GetActionBindings(int action, InputButton out[2]) const
{
    // For an invalid action, out keeps whatever the caller put there.
    if (!IsValidAction(action))
        return;
    out[0] = m_bindings[action][0];
    out[1] = m_bindings[action][1];
}

void InputDeviceBase::SetActionBinding(int action, int slot, InputButton button)
{
    if (IsValidAction(action) && (slot == 0 || slot == 1))
        m_bindings[action][slot] = button;
}

void InputDeviceBase::BeginRebind(int action, int slot)
{
    if (!IsValidAction(action) || (slot != 0 && slot != 1))
        return;
    m_rebindAction = action;
    m_rebindSlot = slot;
}

void InputDeviceBase::SetMotor(float, float)
{
}

void InputDeviceBase::SetTouches(const TouchRecord* records, int count)
{
    count = std::clamp(count, 0, kMaxTouches);
    // Built in a separate buffer because GetTouch must still search the old list while phases are
    // chosen. If that list held id 1 and the new one holds 1 and 2, they become held and began.
    // The phase passed in by the caller is overwritten.
    TouchRecord updated[kMaxTouches];
    for (int i = 0; i < count; ++i)
    {
        updated[i] = records[i];
        updated[i].phase = GetTouch(records[i].id) != nullptr ? TouchRecord::PHASE_HELD : TouchRecord::PHASE_BEGAN;
    }
    std::copy(updated, updated + count, m_touches);
    m_touchCount = count;
}

bool InputDeviceBase::Update(uint32_t nowMs)
{
    // Saved and cleared before Poll, so a button that Poll does not set again reads as released
    // and its edge can be seen.
    m_previousButtons = m_buttons;
    m_previousSticks = m_sticks;
    m_buttons = 0;
    m_sticks = 0;
    std::copy(m_actionValues, m_actionValues + kActionCount, m_previousActionValues);
    std::fill(m_actionValues, m_actionValues + kActionCount, 0.0f);

    // On failure a pending rebind stays pending and vibration is not stepped; the next successful
    // poll takes the whole elapsed time off the duration.
    if (!Poll())
        return false;
    // Must precede CaptureRebind, so that a stick push can be captured as a binding.
    SetStickDirectionsFromSticks();
    CaptureRebind();
    StepVibration(nowMs);
    return true;
}

void InputDeviceBase::SetStickDirectionsFromSticks()
{
    for (int stick = 0; stick < 2; ++stick)
    {
        const Math::Vector2 v = GetStick(stick);
        // Directions are numbered four to a stick: stick 1 with X above the threshold sets 4 + 1 =
        // 5, the offset of RIGHT_STICK_RIGHT. Negative Y is up.
        const uint32_t first = stick * 4;
        if (v.X < -kPressThreshold)
            SetStickBit(first + 0);
        if (v.X > kPressThreshold)
            SetStickBit(first + 1);
        if (v.Y < -kPressThreshold)
            SetStickBit(first + 2);
        if (v.Y > kPressThreshold)
            SetStickBit(first + 3);
    }
}

void InputDeviceBase::CaptureRebind()
{
    if (m_rebindAction < 0)
        return;
    // Only a fresh press is taken, so a button already held when BeginRebind was called must be
    // released and pressed again. Until a press comes, the request stays armed.
    const InputButton pressed = GetPressedButton();
    if (pressed == kButtonNone)
        return;
    SetActionBinding(m_rebindAction, m_rebindSlot, pressed);
    m_rebindAction = -1;
    m_rebindSlot = -1;
}

// A positive duration counts down in seconds, a negative one runs until it is stopped or replaced,
// and zero leaves later steps idle.
void InputDeviceBase::StartVibration(float duration, float strength, uint32_t nowMs)
{
    m_vibrationDuration = duration;
    m_vibrationStrength = strength;
    m_vibrationClock = nowMs;
    SetMotor(duration, strength);
}

void InputDeviceBase::StopVibration()
{
    m_vibrationDuration = 0.0f;
    m_vibrationStrength = 0.0f;
    SetMotor(0.0f, 0.0f);
}

void InputDeviceBase::PauseVibration(bool paused, uint32_t nowMs)
{
    m_vibrationPaused = paused;
    // Resuming restarts the clock, so the time spent paused is not taken off the duration.
    if (paused)
        SetMotor(0.0f, 0.0f);
    else
        m_vibrationClock = nowMs;
}

void InputDeviceBase::StepVibration(uint32_t nowMs)
{
    if (m_vibrationPaused)
        return;
    if (m_vibrationDuration > 0.0f)
    {
        // Converts milliseconds to seconds: with 0.5 left and 100 ms passed since the last step,
        // 0.4 remains.
        m_vibrationDuration -= static_cast<float>(nowMs - m_vibrationClock) / 1000.0f;
        float strength = m_vibrationStrength;
        if (m_vibrationDuration <= 0.0f)
        {
            // Set to exactly zero, because a negative remainder would be taken for the endless
            // case below at the next step.
            m_vibrationDuration = 0.0f;
            strength = 0.0f;
        }
        SetMotor(m_vibrationDuration, strength);
        m_vibrationClock = nowMs;
    }
    else if (m_vibrationDuration < 0.0f)
    {
        SetMotor(m_vibrationDuration, m_vibrationStrength);
    }
}

} // namespace ZIRK::Input
