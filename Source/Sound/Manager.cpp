#include "Sound/Manager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>

#include <AL/efx.h>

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
// The device name of the sound library's silent output.
constexpr const char* kSilentDeviceName = "No Output";

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound library opens the system's sound library itself, and without a sound card that
// one prints its own errors too; the handler set here is the one the library's copy uses.
void SilenceAlsaErrors()
{
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr)
        return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
        setHandler(&IgnoreAlsaError);
}

// Without a sound device the libraries print errors a player takes for a fault; the game says
// it in its own words instead. A user who set the library's log level keeps its messages.
void QuietenSoundLibraries()
{
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr)
        return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    SilenceAlsaErrors();
}

// The game applies no effects, so its voices need no effect sends; the library sets aside mixing
// state for two sends on each of its voices unless asked for none.
constexpr ALCint kContextAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

// Logged at every opening; the terminal hears it once per process.
void ReportSoundOff(const char* reason)
{
    static bool told = false;
    Log(LOG_WARN, "Sound is off: %s.\n", reason);
    if (!told)
        std::fprintf(stderr, "Sound is off: %s.\n", reason);
    told = true;
}

} // namespace

Manager::~Manager()
{
    Manager::Shutdown();
}

bool Manager::OpenDevice()
{
    QuietenSoundLibraries();
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr)
    {
        Log(LOG_INFO, "alcOpenDevice failed.\n");
        ReportSoundOff("no sound device could be opened, so the game runs silent");
        return false;
    }
    // The plain specifier of a default device names the library; the full one names the output.
    const ALCchar* deviceName = alcGetString(m_device, ALC_ALL_DEVICES_SPECIFIER);
    if (deviceName != nullptr && std::strcmp(deviceName, kSilentDeviceName) == 0)
        ReportSoundOff("the sound library's silent output is in use");
    m_context = alcCreateContext(m_device, kContextAttributes);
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
