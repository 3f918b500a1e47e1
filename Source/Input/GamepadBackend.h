#pragma once

#include <cstdint>

#include "Input/GamepadDevice.h"
#include "Platform/InputPlatform.h"
#include "System/Mutex.h"

namespace ZIRK::Input {

// Finds controllers, tells its owner when one is attached or removed, and
// keeps a record of each with its current buttons and axes. Controllers in
// the standard pad order are described as "XInput Controller N" so that
// the known-controller table remaps them.
//
// The platform is read on the main thread only (ProcessEvents); the
// detection pass compares the latest reading with the attached records and
// may run on another thread. Callers serialise DetectDevices, ProcessEvents
// and Shutdown with one lock; callbacks run on the caller's thread with no
// lock of the back end held and receive a copy of the record.
class GamepadBackend
{
public:
    static constexpr int kMaxDevices = Platform::InputPlatform::kMaxJoysticks;
    using DeviceCallback = void (*)(const GamepadDevice& record, void* user);

    GamepadBackend() = default;
    GamepadBackend(const GamepadBackend&) = delete;
    GamepadBackend& operator=(const GamepadBackend&) = delete;

    void SetPlatform(Platform::InputPlatform* platform) { m_platform = platform; }
    void SetCallbacks(DeviceCallback attach, DeviceCallback detach, void* user);

    // Starts the platform and attaches the controllers already present.
    void Init();
    void DetectDevices();
    // Reads every attached controller; one that can no longer be read is removed.
    void ProcessEvents();
    void Shutdown();
    void PumpWindowEvents();

    // Copies the record with this id; false when no such controller is attached.
    bool CopyDevice(int id, GamepadDevice& out) const;
    int GetDeviceCount() const;

private:
    struct Attachment
    {
        int slot;
        uint32_t connection;
        // N of "XInput Controller N", 0 for controllers read raw.
        int padNumber;
    };
    using Records = GamepadDevice[kMaxDevices];

    bool IsStillConnected(const Attachment& attachment) const;
    bool IsAttached(int slot, uint32_t connection) const;
    int LowestFreePadNumber() const;
    void FillRecord(GamepadDevice& record, const Platform::JoystickState& state) const;
    int TakeVanishedRecords(Records& out);
    int AttachNewRecords(Records& out);
    void RemoveRecordAt(int position);
    void ReportDetached(const Records& records, int count) const;

    Platform::InputPlatform* m_platform = nullptr;
    DeviceCallback m_attach = nullptr;
    DeviceCallback m_detach = nullptr;
    void* m_user = nullptr;
    bool m_platformReady = false;

    // Main-thread scratch for one platform reading.
    Platform::JoystickState m_reading[kMaxDevices];

    mutable System::Mutex m_recordsMutex;
    Platform::JoystickState m_latest[kMaxDevices];
    GamepadDevice m_records[kMaxDevices];
    Attachment m_attachments[kMaxDevices] = {};
    int m_count = 0;
    int m_nextId = 0;
};

} // namespace ZIRK::Input
