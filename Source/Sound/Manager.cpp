#include "Sound/Manager.h"

#include <chrono>
#include <thread>

#include "Sound/ActiveStreams.h"
#include "Sound/VoicePool.h"
#include "System/Log.h"

namespace ZIRK::Sound {

// Voices and streams go first so they outlive the manager's shutdown at exit.
VoicePool g_SoundVoices;
ActiveStreams g_SoundStreams;
Manager g_SoundManager;

namespace {

constexpr uint32_t kThreadStackSize = 4096;

} // namespace

Manager::~Manager()
{
    Manager::Shutdown();
}

bool Manager::OpenDevice()
{
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr)
    {
        Log(LOG_INFO, "alcOpenDevice failed.\n");
        return false;
    }
    m_context = alcCreateContext(m_device, nullptr);
    if (m_context == nullptr)
    {
        Log(LOG_INFO, "alcCreateContext failed.\n");
        return false;
    }
    if (!alcMakeContextCurrent(m_context))
    {
        Log(LOG_INFO, "alcMakeContextCurrent failed.\n");
        return false;
    }
    alcProcessContext(m_context);
    return true;
}

bool Manager::Init()
{
    if (!OpenDevice())
        return false;
    g_SoundVoices.Create();
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
    {
        Log(LOG_INFO, "OpenAL error: %d.\n", error);
        return false;
    }
    if (!ManagerBase::Init())
    {
        Log(LOG_INFO, "SoundManagerBase Initialize failed.\n");
        return false;
    }
    if (!m_thread.Start(&Manager::RunUpdateThread, ZIRK::System::THREAD_PRIORITY_ABOVE_NORMAL, kThreadStackSize,
                        this))
    {
        Log(LOG_INFO, "Failed to start update thread for SoundManager.\n");
        return false;
    }
    return true;
}

void Manager::RunUpdateThread(void* argument)
{
    Manager* manager = static_cast<Manager*>(argument);
    while (manager->IsInitialised())
    {
        manager->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(kUpdateIntervalMs));
    }
}

void Manager::Shutdown()
{
    ManagerBase::Shutdown();
    m_thread.Stop();
    g_SoundVoices.Destroy(m_context != nullptr);
    if (m_context != nullptr)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
    }
    if (m_device != nullptr)
        alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
}

void Manager::ReleaseSource(SoundSourceBase* source)
{
    g_SoundVoices.Release(source);
    ManagerBase::ReleaseSource(source);
}

} // namespace ZIRK::Sound
