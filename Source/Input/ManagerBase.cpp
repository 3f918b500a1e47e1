/*
 * Owns the input devices and routes queries and commands to them by device index. Devices added on
 * the main thread go straight into m_devices; those from other threads wait in m_pending until
 * Update adopts them. A removal asked for by another thread likewise only sets a flag that Update
 * acts on. m_deviceMutex guards both lists and the player slots, and is not held while callbacks
 * run. Init must come first, on the thread that later calls Update.
 */
#include "Input/ManagerBase.h"

#include <algorithm>
#include <new>

#include "Input/DeviceGamepad.h"
#include "Input/DeviceKeyboard.h"
#include "Platform/Clock.h"
#include "System/Log.h"

namespace ZIRK::Input {

namespace {

constexpr const char* kOutOfRange = "Out Of Range";

} // namespace

ManagerBase::~ManagerBase()
{
    ManagerBase::Shutdown();
}

bool ManagerBase::Init()
{
    // AddDevice and RemoveDevice depend on this thread to decide between acting at once and
    // leaving the work to Update.
    m_mainThread = std::this_thread::get_id();
    std::fill(std::begin(m_playerSlots), std::end(m_playerSlots), nullptr);
    if (!m_deviceMutex.Init())
        return false;
    m_nextDeviceIndex = 1;

    DeviceKeyboard* keyboard = new (std::nothrow) DeviceKeyboard();
    if (keyboard == nullptr || !keyboard->Init())
    {
        delete keyboard;
        return false;
    }
    // A second, borrowed pointer for key and cursor events; the device list owns the keyboard.
    // AddDevice works before m_initialized is set because it checks only the mutex.
    m_keyboard = keyboard;
    AddDevice(keyboard);
    m_initialized = true;
    return true;
}

void ManagerBase::Shutdown()
{
    if (!m_deviceMutex.IsInitialized())
        return;
    // Devices are taken out of the lists under the lock and destroyed after it, so other threads
    // find empty lists rather than dying devices. No removed callbacks run here.
    DeviceEntry devices[kMaxDevices + kMaxPendingDevices];
    int count = 0;
    {
        System::MutexLock lock(m_deviceMutex);
        // std::copy returns the end of what it wrote, so subtracting the start gives the count:
        // two listed devices and one pending make 2, then 3.
        count = std::copy(m_devices, m_devices + m_deviceCount, devices) - devices;
        count = std::copy(m_pending, m_pending + m_pendingCount, devices + count) - devices;
        m_deviceCount = 0;
        m_pendingCount = 0;
        std::fill(std::begin(m_playerSlots), std::end(m_playerSlots), nullptr);
    }
    for (int i = 0; i < count; ++i)
        DestroyDevice(devices[i].device);
    m_keyboard = nullptr;
    m_initialized = false;
}

void ManagerBase::AddActionDefault(int action, InputButton button, int slot)
{
    if (m_actionDefaultCount == kMaxActionDefaults)
    {
        Log(LOG_WARN, "Too many default actions; action %d is not added\n", action);
        return;
    }
    m_actionDefaults[m_actionDefaultCount++] = {action, button, slot};
}

// Callers use the pointer after the lock is released. This relies on the main thread, where listed
// devices are deleted; other threads can only ask for a removal.
InputDeviceBase* ManagerBase::FindDevice(int index) const
{
    if (!m_deviceMutex.IsInitialized())
        return nullptr;
    System::MutexLock lock(m_deviceMutex);
    for (int i = 0; i < m_deviceCount; ++i)
    {
        if (m_devices[i].device->GetIndex() == index)
            return m_devices[i].device;
    }
    return nullptr;
}

// Positions close up when a device is removed, while indexes stay: with indexes 4, 5 and 6,
// removing 5 moves 6 from position 2 to position 1.
int ManagerBase::GetDeviceIndexAt(int position) const
{
    if (!m_deviceMutex.IsInitialized())
        return -1;
    System::MutexLock lock(m_deviceMutex);
    if (position < 0 || position >= m_deviceCount)
        return -1;
    return m_devices[position].device->GetIndex();
}

// Asks the devices in list order and stops at the first yes, so out names that device; it is
// untouched when none agrees. The query runs with the mutex held and should stay on the device it
// is given.
template <typename Query>
bool ManagerBase::AskAnyDevice(Query query, int* out) const
{
    if (!m_deviceMutex.IsInitialized())
        return false;
    System::MutexLock lock(m_deviceMutex);
    for (int i = 0; i < m_deviceCount; ++i)
    {
        const InputDeviceBase& device = *m_devices[i].device;
        if (query(device))
        {
            if (out != nullptr)
                *out = device.GetIndex();
            return true;
        }
    }
    return false;
}

template <typename Query>
bool ManagerBase::AskDevice(int device, Query query, int* out) const
{
    if (device == -1)
        return AskAnyDevice(query, out);
    const InputDeviceBase* found = FindDevice(device);
    if (found == nullptr || !query(*found))
        return false;
    if (out != nullptr)
        *out = device;
    return true;
}

// With -1 the action runs on the listed devices while the mutex is held and the list is walked, so
// it must not add or remove devices.
template <typename Action>
void ManagerBase::ForDevices(int device, Action action)
{
    if (device != -1)
    {
        if (InputDeviceBase* found = FindDevice(device))
            action(*found);
        return;
    }
    if (!m_deviceMutex.IsInitialized())
        return;
    System::MutexLock lock(m_deviceMutex);
    for (int i = 0; i < m_deviceCount; ++i)
        action(*m_devices[i].device);
}

const char* ManagerBase::GetDeviceName(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetName() : nullptr;
}

const char* ManagerBase::GetButtonName(InputButton button, int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetButtonName(button) : kOutOfRange;
}

const char* ManagerBase::GetBindingName(int action, int slot, int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    if (found == nullptr || action < 0 || action >= found->GetActionCount() || slot < 0 || slot > 1)
        return kOutOfRange;
    InputButton bindings[2] = {kButtonNone, kButtonNone};
    found->GetActionBindings(action, bindings);
    if (bindings[slot] == kButtonNone)
        return "None";
    return found->GetButtonName(bindings[slot]);
}

void ManagerBase::Update()
{
    if (!m_initialized)
        return;
    const uint32_t now = Platform::GetMilliseconds();
    InputDeviceBase* adopted[kMaxPendingDevices];
    // Filled under the lock and handled after it: RemoveDeviceNow takes the mutex itself and
    // shifts m_devices, which would upset the loop.
    InputDeviceBase* gone[kMaxDevices];
    int adoptedCount = 0;
    int goneCount = 0;
    {
        System::MutexLock lock(m_deviceMutex);
        // Adopting first lets a new device be updated in this same call.
        adoptedCount = AdoptPendingDevicesLocked(adopted);
        for (int i = 0; i < m_deviceCount; ++i)
        {
            DeviceEntry& entry = m_devices[i];
            // A device marked for removal is not updated again. One marked while still pending is
            // adopted with its mark, so its added callbacks are followed by its removed callbacks
            // in the same call.
            if (entry.removalRequested || !entry.device->Update(now))
                gone[goneCount++] = entry.device;
            else if (entry.device->HasInput() && !entry.device->HasPlayerSlot())
                TakePlayerSlotLocked(entry.device);
        }
    }
    for (int i = 0; i < adoptedCount; ++i)
        Notify(m_addedCallbacks, m_addedCallbackCount, adopted[i]->GetIndex());
    for (int i = 0; i < goneCount; ++i)
        RemoveDeviceNow(gone[i]);
}

int ManagerBase::AdoptPendingDevicesLocked(InputDeviceBase* (&adopted)[kMaxPendingDevices])
{
    int count = 0;
    for (int i = 0; i < m_pendingCount; ++i)
    {
        if (m_deviceCount == kMaxDevices)
        {
            Log(LOG_WARN, "Too many input devices; %s is ignored\n", m_pending[i].device->GetName());
            DestroyDevice(m_pending[i].device);
            continue;
        }
        m_devices[m_deviceCount++] = m_pending[i];
        adopted[count++] = m_pending[i].device;
    }
    m_pendingCount = 0;
    return count;
}

void ManagerBase::TakePlayerSlotLocked(InputDeviceBase* device)
{
    // Takes the first free slot; the reference makes the assignment change the table itself. With
    // no slot free the device goes without and tries again in a later update that finds it with
    // input.
    for (InputDeviceBase*& slot : m_playerSlots)
    {
        if (slot == nullptr)
        {
            slot = device;
            device->SetHasPlayerSlot(true);
            return;
        }
    }
}

// Clears the table entry and the device's flag together, so the two stay in step. The caller must
// hold m_deviceMutex.
void ManagerBase::ReleasePlayerSlotLocked(InputDeviceBase* device)
{
    for (InputDeviceBase*& slot : m_playerSlots)
    {
        if (slot == device)
            slot = nullptr;
    }
    device->SetHasPlayerSlot(false);
}

bool ManagerBase::IsButtonPressed(InputButton button, int device, int* out) const
{
    return AskDevice(device, [button](const InputDeviceBase& d) { return d.IsButtonPressed(button); }, out);
}

bool ManagerBase::IsButtonTriggered(InputButton button, int device, int* out) const
{
    return AskDevice(device, [button](const InputDeviceBase& d) { return d.IsButtonTriggered(button); }, out);
}

// Tells a state, not a change: true whenever no asked device holds the button, even when the named
// device does not exist. out is filled by IsButtonPressed, so only when the result here is false.
bool ManagerBase::IsButtonReleased(InputButton button, int device, int* out) const
{
    return !IsButtonPressed(button, device, out);
}

// With -1 the first device that counts the button as pressed is picked, then its value is read. A
// value of 0.3 on a device that does not count as pressed thus reads as 0 with -1, but as 0.3 when
// that device is named.
float ManagerBase::GetButtonValue(InputButton button, int device, int* out) const
{
    float value = 0.0f;
    int answered = -1;
    if (device == -1)
        AskAnyDevice([button](const InputDeviceBase& d) { return d.IsButtonPressed(button); }, &answered);
    else
        answered = device;
    if (const InputDeviceBase* found = answered != -1 ? FindDevice(answered) : nullptr)
        value = found->GetButtonValue(button);
    if (value != 0.0f && out != nullptr)
        *out = answered;
    return value;
}

bool ManagerBase::IsActionPressed(int action, int device, int* out) const
{
    return AskDevice(device, [action](const InputDeviceBase& d) { return d.IsActionPressed(action); }, out);
}

bool ManagerBase::IsActionTriggered(int action, int device, int* out) const
{
    return AskDevice(device, [action](const InputDeviceBase& d) { return d.IsActionTriggered(action); }, out);
}

bool ManagerBase::IsActionReleased(int action, int device, int* out) const
{
    return !IsActionPressed(action, device, out);
}

// Picks and reads in the same two steps as GetButtonValue, so with -1 an action that no device
// reports as pressed yields 0.
float ManagerBase::GetActionValue(int action, int device, int* out) const
{
    float value = 0.0f;
    int answered = -1;
    if (device == -1)
        AskAnyDevice([action](const InputDeviceBase& d) { return d.IsActionPressed(action); }, &answered);
    else
        answered = device;
    if (const InputDeviceBase* found = answered != -1 ? FindDevice(answered) : nullptr)
        value = found->GetActionValue(action);
    if (value != 0.0f && out != nullptr)
        *out = answered;
    return value;
}

InputButton ManagerBase::GetPressedButton(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetPressedButton() : kButtonNone;
}

// This setter and those after it act on one named device. They have no any-device form, and do
// nothing when the device is not found.
void ManagerBase::SetButtonState(InputButton button, int device, bool pressed)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->SetButtonState(button, pressed);
}

void ManagerBase::SetButtonValue(InputButton button, int device, float value)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->SetButtonValue(button, value);
}

void ManagerBase::SetActionState(int action, int device, bool pressed)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->SetActionState(action, pressed);
}

void ManagerBase::SetActionValue(int action, int device, float value)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->SetActionValue(action, value);
}

void ManagerBase::ConsumeButton(InputButton button, int device)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->ConsumeButton(button);
}

void ManagerBase::ConsumeAction(int action, int device)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->ConsumeAction(action);
}

Math::Vector2 ManagerBase::GetStick(int device, int stick) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetStick(stick) : Math::Vector2();
}

const TouchRecord* ManagerBase::GetTouch(int id, int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetTouch(id) : nullptr;
}

const TouchRecord* ManagerBase::GetTouches(int& count, int device) const
{
    // Cleared first so that a missing device gives null together with a count of 0.
    count = 0;
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetTouches(count) : nullptr;
}

int ManagerBase::GetCursorX(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetCursorX() : 0;
}

int ManagerBase::GetCursorY(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetCursorY() : 0;
}

Math::Vector2 ManagerBase::GetCursor(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetCursor() : Math::Vector2();
}

bool ManagerBase::DeviceExists(int device) const
{
    return FindDevice(device) != nullptr;
}

bool ManagerBase::HasPlayerSlot(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr && found->HasPlayerSlot();
}

void ManagerBase::ReleasePlayerSlot(int device)
{
    InputDeviceBase* found = FindDevice(device);
    if (found == nullptr)
        return;
    // Taken only now because FindDevice locks the same mutex. The device can get a slot again in
    // the next update if it has input.
    System::MutexLock lock(m_deviceMutex);
    ReleasePlayerSlotLocked(found);
}

bool ManagerBase::HasInput(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr && found->HasInput();
}

bool ManagerBase::HasNewInput(int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr && found->HasNewInput();
}

void ManagerBase::Disable(int device)
{
    ForDevices(device, [](InputDeviceBase& d) { d.Disable(); });
}

void ManagerBase::Enable(int device)
{
    ForDevices(device, [](InputDeviceBase& d) { d.Enable(); });
}

void ManagerBase::ResetBindings(int device)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->ResetBindings();
}

InputButton ManagerBase::GetFirstBinding(int action, int device) const
{
    const InputDeviceBase* found = FindDevice(device);
    return found != nullptr ? found->GetFirstBinding(action) : kButtonNone;
}

void ManagerBase::GetActionBindings(int action, int device, InputButton out[2]) const
{
    // out is left as it was when the device is missing, so callers should fill it beforehand.
    if (const InputDeviceBase* found = FindDevice(device))
        found->GetActionBindings(action, out);
}

void ManagerBase::SetActionBinding(int action, int slot, InputButton button, int device)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->SetActionBinding(action, slot, button);
}

void ManagerBase::BeginRebind(int action, int slot, int device)
{
    if (InputDeviceBase* found = FindDevice(device))
        found->BeginRebind(action, slot);
}

void ManagerBase::Vibrate(float duration, float strength, int device)
{
    // A zero is ignored rather than taken as a stop, so a running vibration goes on; StopVibration
    // ends it. A negative duration passes, meaning until stopped.
    if (duration == 0.0f || strength == 0.0f)
        return;
    const uint32_t now = Platform::GetMilliseconds();
    ForDevices(device, [=](InputDeviceBase& d) { d.StartVibration(duration, strength, now); });
}

void ManagerBase::PauseVibration(bool paused, int device)
{
    const uint32_t now = Platform::GetMilliseconds();
    ForDevices(device, [=](InputDeviceBase& d) { d.PauseVibration(paused, now); });
}

void ManagerBase::StopVibration(int device)
{
    ForDevices(device, [](InputDeviceBase& d) { d.StopVibration(); });
}

// Takes ownership in each case: the device ends up listed, pending or destroyed. The caller must
// not delete it, nor count on it still existing afterwards.
void ManagerBase::AddDevice(InputDeviceBase* device)
{
    if (device == nullptr || !m_deviceMutex.IsInitialized())
    {
        DestroyDevice(device);
        return;
    }
    // Added callbacks belong to the main thread, so a device from another thread goes to the
    // pending queue and is announced by Update.
    const bool announceNow = IsMainThread();
    bool added = false;
    {
        System::MutexLock lock(m_deviceMutex);
        if (announceNow && m_deviceCount < kMaxDevices)
        {
            m_devices[m_deviceCount++] = {device, false};
            added = true;
        }
        else if (!announceNow && m_pendingCount < kMaxPendingDevices)
        {
            m_pending[m_pendingCount++] = {device, false};
            added = true;
        }
    }
    if (!added)
    {
        Log(LOG_WARN, "Too many input devices; %s is ignored\n", device->GetName());
        DestroyDevice(device);
        return;
    }
    // Runs after the lock is released, so callbacks can look devices up.
    if (announceNow)
        Notify(m_addedCallbacks, m_addedCallbackCount, device->GetIndex());
}

void ManagerBase::RemoveDevice(InputDeviceBase* device)
{
    if (device == nullptr || !m_deviceMutex.IsInitialized())
        return;
    bool listed = false;
    bool pending = false;
    {
        System::MutexLock lock(m_deviceMutex);
        const int entry = FindEntryLocked(device);
        const int queued = FindPendingLocked(device);
        // Other threads only mark the entry, and a later Update deletes the device, so it still
        // exists when this call returns.
        if (!IsMainThread())
        {
            if (entry >= 0)
                m_devices[entry].removalRequested = true;
            if (queued >= 0)
                m_pending[queued].removalRequested = true;
            return;
        }
        listed = entry >= 0;
        // A pending device was never announced, so it leaves the queue without removed callbacks.
        if (queued >= 0)
        {
            std::copy(m_pending + queued + 1, m_pending + m_pendingCount, m_pending + queued);
            --m_pendingCount;
            pending = true;
        }
    }
    if (listed)
        RemoveDeviceNow(device);
    else if (pending)
        DestroyDevice(device);
}

void ManagerBase::RequestGamepadRemoval(int backendId)
{
    if (!m_deviceMutex.IsInitialized())
        return;
    System::MutexLock lock(m_deviceMutex);
    auto request = [backendId](DeviceEntry& entry) {
        // The cast gives null for devices of other kinds, which are left alone whatever number is
        // asked for.
        const auto* gamepad = dynamic_cast<const DeviceGamepad*>(entry.device);
        if (gamepad != nullptr && gamepad->GetBackendId() == backendId)
            entry.removalRequested = true;
    };
    std::for_each(m_devices, m_devices + m_deviceCount, request);
    // Covers a gamepad that was attached and detached again before an update adopted it.
    std::for_each(m_pending, m_pending + m_pendingCount, request);
}

void ManagerBase::RemoveDeviceNow(InputDeviceBase* device)
{
    // Callbacks come first, while the device is still listed and can be queried by its index.
    Notify(m_removedCallbacks, m_removedCallbackCount, device->GetIndex());
    {
        System::MutexLock lock(m_deviceMutex);
        ReleasePlayerSlotLocked(device);
        const int entry = FindEntryLocked(device);
        if (entry >= 0)
        {
            // Closing the gap keeps the order of the rest, which decides who answers first in
            // AskAnyDevice.
            std::copy(m_devices + entry + 1, m_devices + m_deviceCount, m_devices + entry);
            --m_deviceCount;
        }
    }
    // Otherwise OnKeyEvent and OnCursorPos would call into a deleted device.
    if (device == m_keyboard)
        m_keyboard = nullptr;
    DestroyDevice(device);
}

// Call with m_deviceMutex held; the position is good only until the mutex is released.
int ManagerBase::FindEntryLocked(const InputDeviceBase* device) const
{
    for (int i = 0; i < m_deviceCount; ++i)
    {
        if (m_devices[i].device == device)
            return i;
    }
    return -1;
}

int ManagerBase::FindPendingLocked(const InputDeviceBase* device) const
{
    for (int i = 0; i < m_pendingCount; ++i)
    {
        if (m_pending[i].device == device)
            return i;
    }
    return -1;
}

void ManagerBase::DestroyDevice(InputDeviceBase* device)
{
    if (device == nullptr)
        return;
    // Shutdown comes before the destructor so that the overrides of the device kind still run.
    device->Shutdown();
    delete device;
}

// The same pair can be added twice and is then called twice; a null callback or a full table is
// refused.
bool ManagerBase::AddDeviceAddedCallback(DeviceCallback callback, void* user)
{
    if (callback == nullptr || m_addedCallbackCount == kMaxCallbacks)
        return false;
    m_addedCallbacks[m_addedCallbackCount++] = {callback, user};
    return true;
}

// Removes the first entry where both callback and user match, so a pair added twice needs two
// calls. The rest keep their order.
void ManagerBase::RemoveDeviceAddedCallback(DeviceCallback callback, void* user)
{
    for (int i = 0; i < m_addedCallbackCount; ++i)
    {
        if (m_addedCallbacks[i].callback != callback || m_addedCallbacks[i].user != user)
            continue;
        for (int j = i + 1; j < m_addedCallbackCount; ++j)
            m_addedCallbacks[j - 1] = m_addedCallbacks[j];
        --m_addedCallbackCount;
        return;
    }
}

bool ManagerBase::AddDeviceRemovedCallback(DeviceCallback callback, void* user)
{
    if (callback == nullptr || m_removedCallbackCount == kMaxCallbacks)
        return false;
    m_removedCallbacks[m_removedCallbackCount++] = {callback, user};
    return true;
}

// count is a copy, so a callback added during a round is first called in the next one.
void ManagerBase::Notify(const CallbackEntry* callbacks, int count, int deviceIndex) const
{
    for (int i = 0; i < count; ++i)
        callbacks[i].callback(deviceIndex, callbacks[i].user);
}

void ManagerBase::OnKeyEvent(int key, int action)
{
    if (m_keyboard != nullptr)
        m_keyboard->OnKey(key, action);
}

void ManagerBase::OnCursorPos(double x, double y)
{
    if (m_keyboard != nullptr)
        m_keyboard->OnCursorPos(x, y);
}

} // namespace ZIRK::Input
