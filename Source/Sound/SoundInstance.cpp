/*
 * Keeps one owner's wanted sound parameters beside a counted handle. The setters store a value
 * even without a source, and Apply pushes the stored values once a handle is there.
 */
#include "Sound/SoundInstance.h"

#include "Sound/SoundSourceBase.h"

namespace ZIRK::Sound {

// The paused flag is not copied and starts at 0.
SoundInstance::SoundInstance(const SoundInstance& other)
    : handle(other.handle), loop(other.loop), volume(other.volume), pan(other.pan), pitch(other.pitch)
{
}

// The target keeps its own paused flag.
SoundInstance& SoundInstance::operator=(const SoundInstance& other)
{
    handle = other.handle;
    loop = other.loop;
    volume = other.volume;
    pan = other.pan;
    pitch = other.pitch;
    return *this;
}

bool SoundInstance::IsPlaying() const
{
    return handle && handle->IsPlaying();
}

void SoundInstance::SetVolume(float value)
{
    volume = value;
    if (handle)
        handle->SetVolume(value);
}

void SoundInstance::SetPitch(float value)
{
    pitch = value;
    if (handle)
        handle->SetPitch(value);
}

void SoundInstance::Apply()
{
    if (!handle)
        return;
    handle->SetLooping(loop != 0);
    handle->SetVolume(volume);
    handle->SetPan(pan);
    handle->SetPitch(pitch);
}

void SoundInstance::Reset()
{
    handle = SoundHandle();
    loop = 0;
    paused = 0;
    volume = 1.0f;
    pan = 0.0f;
    pitch = 1.0f;
}

} // namespace ZIRK::Sound
