/*
 * Runs the input service: a back end reports gamepads, callbacks turn the reports into devices,
 * and ManagerBase keeps and updates them. A background thread looks for changes about every 100
 * ms, while Update processes events on its caller's thread; m_detectionMutex keeps these two steps
 * apart. Init has to precede Update, and Shutdown stops the thread before it takes down what the
 * thread uses.
 */
#include "Input/Manager.h"

#include <new>

#include "Input/DeviceGamepad.h"
#include "Platform/Clock.h"
#include "System/Log.h"

namespace ZIRK::Input {

Manager g_InputManager;

namespace {

constexpr uint32_t kDetectionStackSize = 4096;
constexpr uint32_t kStopCheckMs = 10;

} // namespace

Manager::Manager() : m_platform(&Platform::GetSystemInputPlatform())
{
}

Manager::~Manager()
{
    Manager::Shutdown();
}

bool Manager::Init()
{
    // The base comes first: its device mutex and list must be ready before an attach callback can
    // add a gamepad.
    if (!ManagerBase::Init())
        return false;
    if (!m_detectionMutex.Init())
        return false;
    m_stopDetection = false;
    m_backend.SetPlatform(m_platform);
    m_backend.SetCallbacks(OnGamepadAttached, OnGamepadDetached, this);
    {
        System::MutexLock lock(m_detectionMutex);
        m_backend.Init();
    }
    if (!m_detectionThread.Start(DetectionThreadMain, System::THREAD_PRIORITY_NORMAL, kDetectionStackSize, this))
        Log(LOG_WARN, "The gamepad detection thread did not start; gamepads are not hot-plugged\n");
    return true;
}

void Manager::Shutdown()
{
    if (!IsInitialized())
        return;
    // The thread stops first so that no pass adds devices during the teardown, and the gamepads go
    // before the back end they were built with.
    StopDetection();
    ManagerBase::Shutdown();
    System::MutexLock lock(m_detectionMutex);
    m_backend.Shutdown();
}

void Manager::Update()
{
    if (!IsInitialized())
        return;
    m_backend.PumpWindowEvents();
    {
        System::MutexLock lock(m_detectionMutex);
        m_backend.ProcessEvents();
    }
    ManagerBase::Update();
}

void Manager::RunDetection()
{
    System::MutexLock lock(m_detectionMutex);
    m_backend.DetectDevices();
}

void Manager::StopDetection()
{
    m_stopDetection = true;
    m_detectionThread.Stop();
}

void Manager::DetectionThreadMain(void* argument)
{
    Manager* manager = static_cast<Manager*>(argument);
    while (!manager->m_stopDetection)
    {
        manager->RunDetection();
        // Short naps so that a stop request is answered at once.
        for (uint32_t slept = 0; slept < kDetectionPeriodMs && !manager->m_stopDetection; slept += kStopCheckMs)
            Platform::SleepMilliseconds(kStopCheckMs);
    }
}

void Manager::OnGamepadAttached(const GamepadDevice& record, void* user)
{
    Manager* manager = static_cast<Manager*>(user);
    Log(LOG_INFO, "New gamepad attached:\n");
    Log(LOG_INFO, "Description: %s\n", record.description);
    Log(LOG_INFO, "Vendor ID: %d\n", record.vendorId);
    Log(LOG_INFO, "Product ID: %d\n", record.productId);
    Log(LOG_INFO, "Number of axes: %d\n", record.axisCount);
    Log(LOG_INFO, "Number of buttons: %d\n", record.buttonCount);
    DeviceGamepad* gamepad = new (std::nothrow) DeviceGamepad(manager->NextDeviceIndex(), manager->m_backend);
    if (gamepad == nullptr)
        return;
    if (!gamepad->Init(record))
    {
        delete gamepad;
        return;
    }
    // AddDevice takes ownership and destroys the gamepad itself when there is no room for it.
    manager->AddDevice(gamepad);
}

void Manager::OnGamepadDetached(const GamepadDevice& record, void* user)
{
    Log(LOG_INFO, "Gamepad disconnected:\n");
    Log(LOG_INFO, "Description: %s\n", record.description);
    // Only marks the device, since this may run on the detection thread; ManagerBase::Update
    // removes it later.
    static_cast<Manager*>(user)->RequestGamepadRemoval(record.id);
}

} // namespace ZIRK::Input
