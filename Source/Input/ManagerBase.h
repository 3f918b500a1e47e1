#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "Input/InputButton.h"
#include "Input/InputDeviceBase.h"
#include "Math/Vector2.h"
#include "System/Mutex.h"

namespace ZIRK::Input {

class DeviceKeyboard;

// The input devices, the four player slots and every button and action query,
// for one device (by device index) or for any device (-1).
//
// Queries, the update and every deletion of a device run on the main thread
// (the thread that called Init). Another thread may add or remove devices:
// its additions join the list and are announced at the next Update, and its
// removals are carried out there, so a device never disappears under a query.
class ManagerBase
{
public:
    static constexpr int kPlayerSlotCount = 4;
    static constexpr int kMaxDevices = 32;
    static constexpr int kMaxPendingDevices = 16;
    static constexpr int kMaxCallbacks = 8;
    static constexpr int kMaxActionDefaults = 64;

    using DeviceCallback = void (*)(int deviceIndex, void* user);

    struct ActionDefaultRecord
    {
        int action;
        InputButton button;
        int slot;
    };

    ManagerBase() = default;
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;
    virtual ~ManagerBase();

    virtual bool Init();
    virtual void Shutdown();
    virtual void AddActionDefault(int action, InputButton button, int slot);
    virtual const char* GetDeviceName(int device) const;
    virtual const char* GetButtonName(InputButton button, int device) const;
    virtual const char* GetBindingName(int action, int slot, int device) const;
    virtual void Update();
    virtual bool IsButtonPressed(InputButton button, int device, int* out = nullptr) const;
    virtual bool IsButtonTriggered(InputButton button, int device, int* out = nullptr) const;
    virtual bool IsButtonReleased(InputButton button, int device, int* out = nullptr) const;
    virtual float GetButtonValue(InputButton button, int device, int* out = nullptr) const;
    virtual bool IsActionPressed(int action, int device, int* out = nullptr) const;
    virtual bool IsActionTriggered(int action, int device, int* out = nullptr) const;
    virtual bool IsActionReleased(int action, int device, int* out = nullptr) const;
    virtual float GetActionValue(int action, int device, int* out = nullptr) const;
    virtual InputButton GetPressedButton(int device) const;
    virtual void SetButtonState(InputButton button, int device, bool pressed);
    virtual void SetButtonValue(InputButton button, int device, float value);
    virtual void SetActionState(int action, int device, bool pressed);
    virtual void SetActionValue(int action, int device, float value);
    virtual void ConsumeButton(InputButton button, int device);
    virtual void ConsumeAction(int action, int device);
    virtual Math::Vector2 GetStick(int device, int stick) const;
    virtual const TouchRecord* GetTouch(int id, int device) const;
    virtual const TouchRecord* GetTouches(int& count, int device) const;
    virtual int GetCursorX(int device) const;
    virtual int GetCursorY(int device) const;
    virtual Math::Vector2 GetCursor(int device) const;
    virtual bool DeviceExists(int device) const;
    virtual bool HasPlayerSlot(int device) const;
    virtual void ReleasePlayerSlot(int device);
    virtual bool HasInput(int device) const;
    virtual bool HasNewInput(int device) const;
    virtual void Disable(int device);
    virtual void Enable(int device);
    virtual void ResetBindings(int device);
    virtual InputButton GetFirstBinding(int action, int device) const;
    virtual void GetActionBindings(int action, int device, InputButton out[2]) const;
    virtual void SetActionBinding(int action, int slot, InputButton button, int device);
    virtual void BeginRebind(int action, int slot, int device);
    virtual void Vibrate(float duration, float strength, int device);
    virtual void PauseVibration(bool paused, int device);
    virtual void StopVibration(int device);
    // Takes ownership of the device.
    virtual void AddDevice(InputDeviceBase* device);
    virtual void RemoveDevice(InputDeviceBase* device);

    // Valid on the main thread until the next Update or RemoveDevice.
    InputDeviceBase* FindDevice(int index) const;
    // The index of the device at this list position, -1 past the end.
    int GetDeviceIndexAt(int position) const;

    bool AddDeviceAddedCallback(DeviceCallback callback, void* user);
    bool AddDeviceRemovedCallback(DeviceCallback callback, void* user);
    // An owner that goes away before the manager takes its callback back.
    void RemoveDeviceAddedCallback(DeviceCallback callback, void* user);

    // Entry points for the window's key and cursor callbacks.
    void OnKeyEvent(int key, int action);
    void OnCursorPos(double x, double y);

    bool IsInitialized() const { return m_initialized; }

protected:
    bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    int NextDeviceIndex() { return m_nextDeviceIndex.fetch_add(1); }
    // Marks a gamepad of the back end for removal at the next Update.
    void RequestGamepadRemoval(int backendId);

private:
    struct DeviceEntry
    {
        InputDeviceBase* device;
        bool removalRequested;
    };
    struct CallbackEntry
    {
        DeviceCallback callback;
        void* user;
    };

    template <typename Query>
    bool AskAnyDevice(Query query, int* out) const;
    template <typename Query>
    bool AskDevice(int device, Query query, int* out) const;
    template <typename Action>
    void ForDevices(int device, Action action);

    int FindEntryLocked(const InputDeviceBase* device) const;
    int FindPendingLocked(const InputDeviceBase* device) const;
    int AdoptPendingDevicesLocked(InputDeviceBase* (&adopted)[kMaxPendingDevices]);
    void TakePlayerSlotLocked(InputDeviceBase* device);
    void ReleasePlayerSlotLocked(InputDeviceBase* device);
    void RemoveDeviceNow(InputDeviceBase* device);
    void Notify(const CallbackEntry* callbacks, int count, int deviceIndex) const;
    static void DestroyDevice(InputDeviceBase* device);

    bool m_initialized = false;
    std::thread::id m_mainThread;
    std::atomic<int> m_nextDeviceIndex{1};
    DeviceKeyboard* m_keyboard = nullptr;

    mutable System::Mutex m_deviceMutex;
    DeviceEntry m_devices[kMaxDevices] = {};
    int m_deviceCount = 0;
    DeviceEntry m_pending[kMaxPendingDevices] = {};
    int m_pendingCount = 0;

    InputDeviceBase* m_playerSlots[kPlayerSlotCount] = {};
    CallbackEntry m_addedCallbacks[kMaxCallbacks] = {};
    int m_addedCallbackCount = 0;
    CallbackEntry m_removedCallbacks[kMaxCallbacks] = {};
    int m_removedCallbackCount = 0;
    ActionDefaultRecord m_actionDefaults[kMaxActionDefaults] = {};
    int m_actionDefaultCount = 0;
};

} // namespace ZIRK::Input
