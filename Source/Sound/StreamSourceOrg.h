#pragma once

#include "Sound/OrgSong.h"
#include "Sound/StreamSourceBase.h"

namespace ZIRK::Sound {

// A tracker song synthesised step by step into the stream's blocks, looping
// between its loop points while the stream loops.
class StreamSourceOrg : public StreamSourceBase
{
public:
    ~StreamSourceOrg() override;

    bool Load(const char* path) override;
    void Unload() override;
    int32_t Decode(uint8_t* block) override;
    int GetChannels() override { return OrgSong::kChannels; }
    int GetSampleFormat() override { return 1; }
    int GetSampleRate() override { return OrgSong::kSampleRate; }

private:
    // Copies what is left of the last step into block at filled; returns the new fill.
    uint32_t CopyPendingStep(uint8_t* block, uint32_t filled);

    OrgSong m_song;
    // Bytes of the last step already handed out; the step's size when none are left.
    uint32_t m_stepSent = 0;
};

} // namespace ZIRK::Sound
