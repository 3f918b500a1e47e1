#pragma once

#include <cstdint>

// The fade state of one music channel.
struct MusicChannel
{
    float volume = 1.0f;
    float targetVolume = 1.0f;
};

// Least form of the music manager: no tracks; it keeps the mute flag and the channel volumes.
class Music
{
public:
    bool LoadXml(const char*, bool) { return false; }
    void Crossfade(int) {}
    void Update() {}

    MusicChannel& GetCurrentChannel() { return m_channels[m_current]; }

    // Music on (1) or muted (0).
    uint8_t enabled = 1;

private:
    int m_current = 0;
    MusicChannel m_channels[2];
};
