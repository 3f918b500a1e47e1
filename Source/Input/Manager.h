#pragma once

#include <atomic>

#include "Input/GamepadBackend.h"
#include "Input/ManagerBase.h"
#include "Platform/InputPlatform.h"
#include "System/Mutex.h"
#include "System/Thread.h"

namespace ZIRK::Input {

// The input service of the engine: the devices of ManagerBase, the gamepad
// back end and the thread that looks for attached and removed gamepads.
class Manager : public ManagerBase
{
public:
    static constexpr uint32_t kDetectionPeriodMs = 100;

    Manager();
    ~Manager() override;

    bool Init() override;
    void Shutdown() override;
    void Update() override;

    // Chooses where window events and joysticks come from; before Init.
    void SetInputPlatform(Platform::InputPlatform* platform) { m_platform = platform; }
    // One pass of the detection thread.
    void RunDetection();
    // Stops looking for gamepads (the hot-plug option turned off).
    void StopDetection();
    bool IsDetectionRunning() const { return m_detectionThread.IsRunning(); }

private:
    static void DetectionThreadMain(void* argument);
    static void OnGamepadAttached(const GamepadDevice& record, void* user);
    static void OnGamepadDetached(const GamepadDevice& record, void* user);

    Platform::InputPlatform* m_platform;
    GamepadBackend m_backend;
    System::Thread m_detectionThread;
    System::Mutex m_detectionMutex;
    std::atomic<bool> m_stopDetection{false};
};

extern Manager g_InputManager;

} // namespace ZIRK::Input
