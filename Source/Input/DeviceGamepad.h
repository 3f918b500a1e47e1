/*
 * Presents one controller of the back end through the common input-device interface. Its identity
 * is a back-end record id plus a description buffer of its own, and a pointer to a
 * known-controller entry decides which kind it reports, with null meaning an unknown controller.
 */
#pragma once

#include <span>

#include "Input/GamepadDevice.h"
#include "Input/InputDeviceBase.h"

namespace ZIRK::Input {

class GamepadBackend;

// One controller of the gamepad back end. Known controllers have their raw
// buttons and axes remapped onto sixteen logical buttons and eight stick
// directions; others report raw button and axis-direction numbers.
class DeviceGamepad : public InputDeviceBase
{
public:
    static constexpr int kRemapPairCount = 24;
    static constexpr int kUnknownControllerKind = 5;

    struct RemapPair
    {
        InputButton logical;
        InputButton device;
    };
    struct KnownController
    {
        const char* name;
        int kind;
        RemapPair pairs[kRemapPairCount];
    };

    DeviceGamepad(int index, const GamepadBackend& backend);

    using InputDeviceBase::Init;
    // An overload of the base Init(), not an override; the using-declaration above keeps the
    // no-argument form from being hidden.
    bool Init(const GamepadDevice& record);
    const char* GetName() const override { return m_description; }
    const char* GetButtonName(InputButton button) const override;
    float GetButtonValue(InputButton button) const override;
    Math::Vector2 GetStick(int index) const override;
    bool Poll() override;
    virtual void PollAxes(const GamepadDevice& record);

    int GetBackendId() const { return m_backendId; }
    bool IsKnownController() const { return m_known != nullptr; }
    int GetControllerKind() const { return m_known != nullptr ? m_known->kind : kUnknownControllerKind; }

    static std::span<const ActionDefault> DefaultBindings();

private:
    const RemapPair* FindByDevice(InputButton device) const;
    const RemapPair* FindByLogical(InputButton logical) const;
    static bool SensesUpward(InputButton logical);

    // Held by reference, so the back end must outlive this device.
    const GamepadBackend& m_backend;
    // The back end numbers attachments from 0, so -1 matches no record.
    int m_backendId = -1;
    char m_description[GamepadDevice::kDescriptionSize] = {};
    const KnownController* m_known = nullptr;
    float m_rest[kStickValueCount] = {};
    bool m_firstPoll = true;
};

} // namespace ZIRK::Input
