/*
 * Keeps a list of attached controllers in step with platform readings and reports arrivals and
 * removals through callbacks. ProcessEvents reads the platform into m_reading, copies that to
 * m_latest under m_recordsMutex and refreshes or drops records; DetectDevices works from m_latest
 * and is the step that attaches. m_records and m_attachments are parallel arrays whose first
 * m_count entries are live. SetPlatform must come before Init, and so must SetCallbacks if
 * controllers already present are to be reported.
 */
#include "Input/GamepadBackend.h"

#include <algorithm>
#include <cstdio>

namespace ZIRK::Input {

void GamepadBackend::SetCallbacks(DeviceCallback attach, DeviceCallback detach, void* user)
{
    m_attach = attach;
    m_detach = detach;
    m_user = user;
}

void GamepadBackend::Init()
{
    m_recordsMutex.Init();
    {
        System::MutexLock lock(m_recordsMutex);
        m_count = 0;
        m_nextId = 0;
        std::fill(std::begin(m_latest), std::end(m_latest), Platform::JoystickState());
    }
    m_platformReady = m_platform != nullptr && m_platform->Init();
    if (!m_platformReady)
        return;
    // Read into scratch outside the lock, so the mutex is held only for the copy.
    m_platform->ReadJoysticks(m_reading);
    {
        System::MutexLock lock(m_recordsMutex);
        std::copy(std::begin(m_reading), std::end(m_reading), m_latest);
    }
    DetectDevices();
}

void GamepadBackend::DetectDevices()
{
    Records vanished;
    Records attached;
    int vanishedCount = 0;
    int attachedCount = 0;
    {
        System::MutexLock lock(m_recordsMutex);
        // Removal comes first, so a slot whose connection number changed is detached and attached
        // again in one pass, and the old place and pad number are free for reuse.
        vanishedCount = TakeVanishedRecords(vanished);
        attachedCount = AttachNewRecords(attached);
    }
    ReportDetached(vanished, vanishedCount);
    for (int i = 0; i < attachedCount && m_attach != nullptr; ++i)
        m_attach(attached[i], m_user);
}

void GamepadBackend::ProcessEvents()
{
    if (!m_platformReady)
        return;
    m_platform->ReadJoysticks(m_reading);
    Records vanished;
    int vanishedCount = 0;
    {
        System::MutexLock lock(m_recordsMutex);
        std::copy(std::begin(m_reading), std::end(m_reading), m_latest);
        for (int i = 0; i < m_count; ++i)
        {
            // A vanished controller is not refreshed, so the detach callback receives its last
            // good reading.
            if (IsStillConnected(m_attachments[i]))
                FillRecord(m_records[i], m_latest[m_attachments[i].slot]);
        }
        vanishedCount = TakeVanishedRecords(vanished);
    }
    ReportDetached(vanished, vanishedCount);
}

void GamepadBackend::Shutdown()
{
    Records detached;
    int detachedCount = 0;
    // Without an earlier Init there is no usable mutex and no record to report.
    if (m_recordsMutex.IsInitialized())
    {
        System::MutexLock lock(m_recordsMutex);
        detachedCount = m_count;
        std::copy(m_records, m_records + m_count, detached);
        // Emptied before the callbacks run, so a second Shutdown does not report the same
        // controllers again.
        m_count = 0;
    }
    ReportDetached(detached, detachedCount);
    if (m_platformReady)
        m_platform->Shutdown();
    m_platformReady = false;
}

void GamepadBackend::PumpWindowEvents()
{
    if (m_platformReady)
        m_platform->PumpEvents();
}

bool GamepadBackend::CopyDevice(int id, GamepadDevice& out) const
{
    System::MutexLock lock(m_recordsMutex);
    for (int i = 0; i < m_count; ++i)
    {
        if (m_records[i].id == id)
        {
            out = m_records[i];
            return true;
        }
    }
    return false;
}

int GamepadBackend::GetDeviceCount() const
{
    System::MutexLock lock(m_recordsMutex);
    return m_count;
}

bool GamepadBackend::IsStillConnected(const Attachment& attachment) const
{
    const Platform::JoystickState& state = m_latest[attachment.slot];
    // Presence alone is not enough, because a slot can be reused: a different connection number
    // means the attached controller is gone.
    return state.present && state.connection == attachment.connection;
}

bool GamepadBackend::IsAttached(int slot, uint32_t connection) const
{
    for (int i = 0; i < m_count; ++i)
    {
        if (m_attachments[i].slot == slot && m_attachments[i].connection == connection)
            return true;
    }
    return false;
}

int GamepadBackend::LowestFreePadNumber() const
{
    // With pads 1 and 3 attached the result is 2. Raw controllers hold 0 and never match, and at
    // most m_count numbers are taken, so the loop ends.
    for (int number = 1;; ++number)
    {
        const bool taken = std::any_of(m_attachments, m_attachments + m_count,
                                       [number](const Attachment& a) { return a.padNumber == number; });
        if (!taken)
            return number;
    }
}

void GamepadBackend::FillRecord(GamepadDevice& record, const Platform::JoystickState& state) const
{
    record.vendorId = state.vendorId;
    record.productId = state.productId;
    // The clamped counts bound the writes into the fixed arrays. Id and description stay
    // untouched, so a refresh keeps the record's identity.
    record.axisCount = std::clamp(state.axisCount, 0, GamepadDevice::kMaxAxes);
    record.buttonCount = std::clamp(state.buttonCount, 0, GamepadDevice::kMaxButtons);
    for (int i = 0; i < record.axisCount; ++i)
        record.axes[i] = std::clamp(state.axes[i], -1.0f, 1.0f);
    std::copy(state.buttons, state.buttons + record.buttonCount, record.buttons);
}

int GamepadBackend::TakeVanishedRecords(Records& out)
{
    int count = 0;
    for (int i = 0; i < m_count;)
    {
        if (IsStillConnected(m_attachments[i]))
        {
            ++i;
            continue;
        }
        out[count++] = m_records[i];
        // The next entry moves into position i, so i is not advanced here.
        RemoveRecordAt(i);
    }
    return count;
}

int GamepadBackend::AttachNewRecords(Records& out)
{
    int count = 0;
    for (int slot = 0; slot < kMaxDevices && m_count < kMaxDevices; ++slot)
    {
        const Platform::JoystickState& state = m_latest[slot];
        if (!state.present || IsAttached(slot, state.connection))
            continue;
        Attachment& attachment = m_attachments[m_count];
        attachment = {slot, state.connection, state.standardLayout ? LowestFreePadNumber() : 0};
        GamepadDevice& record = m_records[m_count];
        // Wipes what a removed controller left at this position, since FillRecord writes only the
        // axes and buttons that are reported.
        record = GamepadDevice();
        record.id = m_nextId++;
        if (attachment.padNumber != 0)
            std::snprintf(record.description, sizeof(record.description), "XInput Controller %d", attachment.padNumber);
        else
            std::snprintf(record.description, sizeof(record.description), "%.*s", static_cast<int>(sizeof(state.name) - 1), state.name);
        FillRecord(record, state);
        ++m_count;
        out[count++] = record;
    }
    return count;
}

void GamepadBackend::RemoveRecordAt(int position)
{
    // Both arrays shift together so that an index keeps naming the same controller in each. The
    // overlap is allowed for std::copy because the target starts before the source.
    std::copy(m_records + position + 1, m_records + m_count, m_records + position);
    std::copy(m_attachments + position + 1, m_attachments + m_count, m_attachments + position);
    --m_count;
}

void GamepadBackend::ReportDetached(const Records& records, int count) const
{
    for (int i = 0; i < count && m_detach != nullptr; ++i)
        m_detach(records[i], m_user);
}

} // namespace ZIRK::Input
