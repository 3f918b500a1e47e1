#pragma once

#include <cstdint>
#include <vector>

#include "Sound/OrgTrack.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Sound {

// A tracker song and its synthesis: eight melody tracks on the bank's waveforms
// and eight drum tracks on its percussion, rendered step by step to 16-bit
// stereo at 22050 Hz.
class OrgSong
{
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kChannels = 2;
    static constexpr int kTrackCount = 16;
    static constexpr int kMelodyTracks = 8;
    // The frequency tables cover eight octaves.
    static constexpr int kKeyCount = 96;

    // Reads every field as far as the stream gives bytes; missing header bytes read as 0.
    void Read(ZIRK::Filesys::StreamBase& file);
    void Free();

    // Runs one step into the step buffer. With wrap, a step at or past the loop
    // end jumps back to the loop start, or ends the song when it does not loop.
    // False when the song has ended or its steps hold no sound data.
    bool Step(bool wrap, bool loop);
    const int16_t* GetStepValues() const { return m_stepValues.data(); }
    uint32_t GetBytesPerStep() const { return m_bytesPerStep; }

    // Logs the clamping seen since the last report, one line per kind.
    void ReportClamping();

    uint16_t GetWait() const { return m_wait; }
    int32_t GetLoopStart() const { return m_loopStart; }
    int32_t GetLoopEnd() const { return m_loopEnd; }
    int64_t GetCurrentStep() const { return m_currentStep; }
    const OrgTrack& GetTrack(int index) const { return m_tracks[index]; }

private:
    void ReadTrackHeaders(ZIRK::Filesys::StreamBase& file);
    void ReadNotes(ZIRK::Filesys::StreamBase& file, OrgTrack& track, int index);
    void PrepareLoopNotes();
    void WrapToLoopStart();
    bool RunEvents(OrgTrack& track, bool drum);
    void MixWave(OrgTrack& track);
    void MixDrum(OrgTrack& track);
    void ConvertMix();

    uint16_t m_wait = 0;
    uint8_t m_beatsPerMeasure = 0;
    uint8_t m_stepsPerBeat = 0;
    int32_t m_loopStart = 0;
    int32_t m_loopEnd = 0;
    OrgTrack m_tracks[kTrackCount];
    int64_t m_currentStep = 0;
    uint32_t m_bytesPerStep = 0;

    std::vector<int32_t> m_mix;
    std::vector<int16_t> m_stepValues;
    uint32_t m_overflows = 0;
    uint32_t m_underflows = 0;
};

} // namespace ZIRK::Sound
