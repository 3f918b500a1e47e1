#include "Sound/Manager.h"

#include <chrono>
#include <thread>

#include "Sound/SampleSourceBase.h"
#include "System/Log.h"

namespace ZIRK::Sound {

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
    alGenSources(kVoiceCount, m_voiceSource);
    alGenBuffers(kVoiceCount, m_voiceBuffer);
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
    for (int i = 0; i < kVoiceCount; ++i)
    {
        if (m_voiceOwner[i] != nullptr && m_voiceOwner[i]->GetALSource() == m_voiceSource[i])
            m_voiceOwner[i]->UnbindALSource();
        m_voiceOwner[i] = nullptr;
    }
    if (m_context != nullptr)
    {
        alDeleteSources(kVoiceCount, m_voiceSource);
        alDeleteBuffers(kVoiceCount, m_voiceBuffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
    }
    for (int i = 0; i < kVoiceCount; ++i)
    {
        m_voiceSource[i] = 0;
        m_voiceBuffer[i] = 0;
    }
    if (m_device != nullptr)
        alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
}

void Manager::ReleaseSource(SoundSourceBase* source)
{
    ReleaseVoices(source);
    ManagerBase::ReleaseSource(source);
}

void Manager::ReleaseVoices(const SoundSourceBase* source)
{
    for (SampleSourceBase*& owner : m_voiceOwner)
    {
        if (owner == source)
            owner = nullptr;
    }
}

bool Manager::AcquireALSource(SampleSourceBase* sample, ALuint& source, ALuint& buffer)
{
    if (m_context == nullptr)
        return false;
    int voice = 0;
    for (; voice < kVoiceCount; ++voice)
    {
        ALint state = AL_INITIAL;
        alGetSourcei(m_voiceSource[voice], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED)
            break;
    }
    if (voice == kVoiceCount)
        return false;
    alGetError();
    SampleSourceBase* previous = m_voiceOwner[voice];
    if (previous != nullptr && previous->GetALSource() == m_voiceSource[voice])
        previous->UnbindALSource();
    m_voiceOwner[voice] = sample;
    alSourceStop(m_voiceSource[voice]);
    alSourcei(m_voiceSource[voice], AL_BUFFER, 0);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
    {
        Log(LOG_INFO, "OpenAL error: %d\n", error);
        return false;
    }
    source = m_voiceSource[voice];
    buffer = m_voiceBuffer[voice];
    return true;
}

} // namespace ZIRK::Sound
