/*
 * Declares the common base of the input devices, together with small records for default bindings
 * and touches. A device kind derives from the class, supplies GetName and Poll, and writes through
 * the protected setters, since the state itself is private. ManagerBase holds devices by base
 * pointer, calls Update on each of them with a millisecond clock, and drops a device once Update
 * returns false.
 */
#pragma once

#include <cstdint>

#include "Input/InputButton.h"
#include "Math/Vector2.h"

namespace ZIRK::Input {

// One default binding of a device kind: the action and the button bound to it.
struct ActionDefault
{
    // KeyConfigs uses this unchecked as a row of its binding table, so it must lie in 0 to
    // kActionCount - 1.
    int action;
    InputButton button;
};

struct TouchRecord
{
    enum Phase : int { PHASE_BEGAN = 1, PHASE_HELD = 2 };
    int id = 0;
    Math::Vector2 position;
    Math::Vector2 previousPosition;
    int phase = PHASE_BEGAN;
};

// State every input device keeps: this frame's and the previous frame's
// buttons and stick directions, the 27 actions with two bindings each,
// per-action values the game sets, rebind capture and vibration bookkeeping.
class InputDeviceBase
{
public:
    static constexpr float kPressThreshold = 0.5f;
    static constexpr int kStickValueCount = 32;
    static constexpr int kMaxTouches = 16;

    // m_bindings has no initialiser of its own, so the constructor clears it before anything can
    // read it.
    explicit InputDeviceBase(int index) : m_index(index) { ClearBindings(); }
    // ManagerBase tells devices apart by address, so a copy would be a device that no list knows.
    InputDeviceBase(const InputDeviceBase&) = delete;
    InputDeviceBase& operator=(const InputDeviceBase&) = delete;
    virtual ~InputDeviceBase() = default;

    // Takes the default list set by the device kind and binds it.
    virtual bool Init();
    // ManagerBase calls this just before the delete, while the overrides of the device kind can
    // still run.
    virtual void Shutdown();
    virtual const char* GetName() const = 0;
    virtual const char* GetButtonName(InputButton button) const;
    virtual bool IsButtonPressed(InputButton button) const;
    virtual bool IsButtonTriggered(InputButton button) const;
    virtual float GetButtonValue(InputButton button) const;
    virtual bool IsActionPressed(int action) const;
    virtual bool IsActionTriggered(int action) const;
    virtual float GetActionValue(int action) const;
    virtual InputButton GetPressedButton() const;
    virtual void SetButtonState(InputButton button, bool pressed);
    virtual void SetButtonValue(InputButton button, float value);
    virtual void SetActionState(int action, bool pressed);
    virtual void SetActionValue(int action, float value);
    virtual void ConsumeButton(InputButton button);
    virtual void ConsumeAction(int action);
    virtual Math::Vector2 GetStick(int index) const;
    virtual const TouchRecord* GetTouch(int id) const;
    virtual const TouchRecord* GetTouches(int& count) const;
    virtual int GetCursorX() const;
    virtual int GetCursorY() const;
    virtual Math::Vector2 GetCursor() const;
    virtual bool HasInput() const;
    virtual bool HasNewInput() const;
    virtual void Disable();
    virtual void Enable();
    virtual void ResetBindings();
    virtual InputButton GetFirstBinding(int action) const;
    virtual void GetActionBindings(int action, InputButton out[2]) const;
    virtual void SetActionBinding(int action, int slot, InputButton button);
    virtual void BeginRebind(int action, int slot);
    // Reads the hardware; false once the device is gone.
    virtual bool Poll() = 0;
    virtual void SetMotor(float duration, float strength);
    virtual void SetTouches(const TouchRecord* records, int count);

    // The per-frame step; false once the device is gone.
    bool Update(uint32_t nowMs);

    // duration in seconds, negative until stopped.
    void StartVibration(float duration, float strength, uint32_t nowMs);
    void StopVibration();
    void PauseVibration(bool paused, uint32_t nowMs);
    float GetVibrationDuration() const { return m_vibrationDuration; }
    float GetVibrationStrength() const { return m_vibrationStrength; }

    // Callers name a device by this number. ManagerBase reads -1 as "any device" in several calls,
    // so no device should carry it.
    int GetIndex() const { return m_index; }
    bool HasPlayerSlot() const { return m_hasPlayerSlot; }
    // ManagerBase changes this under its device mutex in step with its player slot table; changing
    // one without the other leaves them disagreeing.
    void SetHasPlayerSlot(bool has) { m_hasPlayerSlot = has; }
    bool IsEnabled() const { return m_enabled; }
    int GetActionCount() const { return m_actionCount; }

protected:
    void SetDefaultList(const ActionDefault* pairs, int count);
    void SetBitmaskMode(bool on) { m_bitmaskMode = on; }
    // m_actionCount starts at 0, so no action passes before it is set.
    bool IsValidAction(int action) const { return action >= 0 && action < m_actionCount; }
    // The mask bits a plain code stands for.
    uint32_t PlainMask(InputButton button) const;
    // The 1 is widened to 64 bits first, because shifting a 32-bit value by 32 or more is
    // undefined. Direction 3 sets the value 8; directions must stay below 64.
    void SetStickBit(uint32_t direction) { m_sticks |= uint64_t(1) << direction; }
    void SetButtonBit(uint32_t bit) { m_buttons |= 1u << bit; }
    // Neither this nor the getter checks the range: direction must be 0 to 31.
    void SetStickValue(int direction, float value) { m_stickValues[direction] = value; }
    float GetStickValue(int direction) const { return m_stickValues[direction]; }
    // Only the count is reset. Old records stay in m_touches, so nothing at or past the count may
    // be read.
    void ClearTouches() { m_touchCount = 0; }

private:
    void ClearBindings();
    const TouchRecord* FindTouch(InputButton button, int phase) const;
    void SetStickDirectionsFromSticks();
    void CaptureRebind();
    void StepVibration(uint32_t nowMs);

    int m_index;
    bool m_hasPlayerSlot = false;
    bool m_enabled = true;
    // A borrowed pointer, not a copy: the list has to stay alive as long as it is used here.
    const ActionDefault* m_defaults = nullptr;
    int m_defaultCount = 0;
    int m_actionCount = 0;
    InputButton m_bindings[kActionCount][2];
    bool m_bitmaskMode = false;
    uint32_t m_buttons = 0;
    uint32_t m_previousButtons = 0;
    uint64_t m_sticks = 0;
    uint64_t m_previousSticks = 0;
    float m_stickValues[kStickValueCount] = {};
    float m_actionValues[kActionCount] = {};
    float m_previousActionValues[kActionCount] = {};
    TouchRecord m_touches[kMaxTouches];
    int m_touchCount = 0;
    int m_rebindAction = -1;
    int m_rebindSlot = -1;
    float m_vibrationDuration = 0.0f;
    float m_vibrationStrength = 0.0f;
    uint32_t m_vibrationClock = 0;
    bool m_vibrationPaused = false;
};

} // namespace ZIRK::Input
