#pragma once

#include "Sound/OrgSong.h"
#include "Sound/SampleSourceBase.h"

namespace ZIRK::Sound {

// A tracker song rendered once, from its first step to its loop end.
class SampleSourceOrg : public SampleSourceBase
{
public:
    // Longer renders are cut here: about six minutes of sound.
    static constexpr uint32_t kMaxRenderBytes = 32u << 20;

    bool Load(const char* path) override;
    bool Clone(SoundSourceBase* target) override;
    void Unload() override;
    int GetChannels() override { return OrgSong::kChannels; }
    int GetSampleFormat() override { return 1; }
    int GetSampleRate() override { return OrgSong::kSampleRate; }

private:
    bool Render(const char* path);

    OrgSong m_song;
};

} // namespace ZIRK::Sound
