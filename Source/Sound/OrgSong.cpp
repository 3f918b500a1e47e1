/*
 * Turns tracker song data into 16-bit stereo sound, one step at a time. Read fills the tracks,
 * finds their loop notes and sizes the two step buffers; it has to come before Step, which returns
 * false while the step size is 0. Step lets every track take its due note event, adds the sounding
 * tracks into a 32-bit mix and clamps that into the values GetStepValues points to, which the next
 * step overwrites. Position, volume and phase stay in the tracks, so a note runs on smoothly from
 * step to step.
 */
#include "Sound/OrgSong.h"

#include <algorithm>
#include <cmath>

#include "Filesys/StreamBase.h"
#include "Sound/OrgBank.h"
#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

constexpr int kFrequency[12] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};
constexpr int kOctaveFactor[8] = {1, 2, 4, 8, 16, 32, 64, 128};

// Little-endian reads that give 0 for bytes past the end of the stream.
template <typename T>
T ReadValue(ZIRK::Filesys::StreamBase& file)
{
    uint8_t bytes[sizeof(T)] = {};
    file.Read(bytes, 1, sizeof(T));
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

struct Gains
{
    float left;
    float right;
};

Gains TrackGains(const OrgTrack& track)
{
    // The default volume of 200 gives a gain of about 0.62.
    const float v = track.volume / 322.0f;
    Gains gains{v, v};
    if (track.pan < 6)
        gains.right = (6 - track.pan) / 6.0f * v;
    else if (track.pan > 6)
        gains.left = (12 - track.pan) / 6.0f * v;
    return gains;
}

} // namespace

void OrgSong::Read(ZIRK::Filesys::StreamBase& file)
{
    Free();
    uint8_t tag[6];
    file.Read(tag, 1, sizeof(tag));
    m_wait = ReadValue<uint16_t>(file);
    m_beatsPerMeasure = ReadValue<uint8_t>(file);
    m_stepsPerBeat = ReadValue<uint8_t>(file);
    m_loopStart = ReadValue<int32_t>(file);
    m_loopEnd = ReadValue<int32_t>(file);
    // The note lists follow the headers of all 16 tracks, so every note count has to be known
    // before the first list is read.
    ReadTrackHeaders(file);
    for (int i = 0; i < kTrackCount; ++i)
        ReadNotes(file, m_tracks[i], i);
    PrepareLoopNotes();

    m_currentStep = 0;
    // The wait is in milliseconds and cut to whole frames: 125 gives 125 * 22050 / 1000 = 2756
    // frames, or 11024 bytes at 4 bytes a frame. A wait of 0 gives 0 bytes, which Step refuses.
    m_bytesPerStep = static_cast<uint32_t>(m_wait * kSampleRate / 1000) * 4;
    m_mix.assign(m_bytesPerStep / 2, 0);
    m_stepValues.assign(m_bytesPerStep / 2, 0);
}

void OrgSong::ReadTrackHeaders(ZIRK::Filesys::StreamBase& file)
{
    for (OrgTrack& track : m_tracks)
    {
        track = OrgTrack();
        track.fineTune = ReadValue<uint16_t>(file);
        track.wave = ReadValue<uint8_t>(file);
        track.pipi = ReadValue<uint8_t>(file);
        track.noteCount = ReadValue<uint16_t>(file);
    }
}

// The notes are stored field by field: all positions, then all keys, lengths,
// volumes and pans. A track whose notes run past the end of the file keeps none.
void OrgSong::ReadNotes(ZIRK::Filesys::StreamBase& file, OrgTrack& track, int index)
{
    const size_t count = track.noteCount;
    const uint32_t length = file.GetLength();
    const uint32_t position = file.Tell();
    const size_t left = length > position ? length - position : 0;
    // A note takes 8 bytes: four for its position and one each for key, length, volume and pan.
    if (count * 8 > left)
    {
        if (count > 0)
            Log(LOG_WARN, "ORG track %d claims %zu notes, more than the file holds; it is left empty.\n", index, count);
        track.noteCount = 0;
        track.notes.clear();
        // Moving to the end keeps the following tracks from reading this track's bytes as their
        // own notes.
        file.Seek(0, 2);
        return;
    }
    std::vector<uint8_t> raw(count * 8, 0);
    file.Read(raw.data(), 1, static_cast<uint32_t>(raw.size()));
    track.notes.assign(count, OrgNote());
    // With 3 notes the positions fill bytes 0 to 11, the keys start at 12, the lengths at 15, the
    // volumes at 18 and the pans at 21.
    const uint8_t* keys = raw.data() + count * 4;
    for (size_t i = 0; i < count; ++i)
    {
        OrgNote& note = track.notes[i];
        const uint8_t* position = raw.data() + i * 4;
        note.position = static_cast<uint32_t>(position[0]) | static_cast<uint32_t>(position[1]) << 8 |
                        static_cast<uint32_t>(position[2]) << 16 | static_cast<uint32_t>(position[3]) << 24;
        note.key = keys[i];
        note.length = keys[count + i];
        note.volume = keys[count * 2 + i];
        note.pan = keys[count * 3 + i];
    }
}

// The wrap needs the first note at or after the loop start; the notes never
// change, so it is found once instead of on every pass.
void OrgSong::PrepareLoopNotes()
{
    for (OrgTrack& track : m_tracks)
    {
        // A track with no note at or after the loop start keeps its note count here, so it has no
        // more events after a wrap.
        track.loopNote = track.noteCount;
        for (uint32_t i = 0; i < track.noteCount; ++i)
        {
            if (static_cast<int64_t>(track.notes[i].position) >= m_loopStart)
            {
                track.loopNote = i;
                break;
            }
        }
    }
}

void OrgSong::Free()
{
    for (OrgTrack& track : m_tracks)
        track = OrgTrack();
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<int32_t>().swap(m_mix);
    std::vector<int16_t>().swap(m_stepValues);
    m_bytesPerStep = 0;
    m_currentStep = 0;
}

// Cuts off the notes still sounding, while each track's volume and pan carry over into the next
// pass.
void OrgSong::WrapToLoopStart()
{
    m_currentStep = m_loopStart;
    for (OrgTrack& track : m_tracks)
    {
        track.nextNote = track.loopNote;
        track.remaining = 0;
    }
}

bool OrgSong::Step(bool wrap, bool loop)
{
    // Steps without sound data would never fill a block.
    if (m_bytesPerStep == 0)
        return false;
    // The test comes before the events, so the loop end step itself is not played: a loop from 16
    // to 64 repeats steps 16 to 63.
    if (wrap && m_currentStep >= m_loopEnd)
    {
        if (!loop)
            return false;
        WrapToLoopStart();
    }

    bool sounding[kTrackCount];
    // Silent tracks run their events too; otherwise they would miss the step of their next note.
    for (int i = 0; i < kTrackCount; ++i)
        sounding[i] = RunEvents(m_tracks[i], i >= kMelodyTracks);

    std::fill(m_mix.begin(), m_mix.end(), 0);
    for (int i = 0; i < kTrackCount; ++i)
    {
        if (!sounding[i])
            continue;
        if (i < kMelodyTracks)
            MixWave(m_tracks[i]);
        else
            MixDrum(m_tracks[i]);
    }
    ConvertMix();
    ++m_currentStep;
    return true;
}

// Returns whether the track sounds in this step. Only the next note is looked at and at most one
// is taken per step, so the positions in a track have to rise strictly. A note that keeps the key
// changes volume or pan and lets the running note go on.
bool OrgSong::RunEvents(OrgTrack& track, bool drum)
{
    if (track.nextNote < track.noteCount)
    {
        const OrgNote& note = track.notes[track.nextNote];
        if (static_cast<int64_t>(note.position) == m_currentStep)
        {
            ++track.nextNote;
            if (note.pan != OrgTrack::kKeep)
                track.pan = note.pan;
            if (note.volume != OrgTrack::kKeep)
                track.volume = note.volume;
            if (note.key != OrgTrack::kKeep)
            {
                // The starting step returns early without counting down, so a length of 4 sounds
                // for exactly 4 steps.
                track.remaining = track.pipi ? 1 : note.length;
                track.key = note.key;
                track.phase = 0;
                if (drum)
                {
                    const OrgBank::Drum sample = OrgBank::Get().GetSlot(OrgBank::DrumSlotForWave(track.wave));
                    // Drums ignore the note's length. The sample length stands in as a step count,
                    // and MixDrum clears it once the sample has run out.
                    track.remaining = static_cast<uint16_t>(sample.length);
                }
                return true;
            }
        }
    }
    if (track.remaining > 0)
        --track.remaining;
    return track.remaining > 0;
}

void OrgSong::MixWave(OrgTrack& track)
{
    // Keys and waves past the tables are held to their last entries.
    const int key = std::min<int>(track.key, kKeyCount - 1);
    // Wave numbers from 100 up wrap round, so 103 plays wave 3.
    const int8_t* wave = OrgBank::Get().GetWave(track.wave % OrgBank::kWaveCount);
    const int octave = key / 12;
    // Phase units of 1/4096 sample to move per frame. Key 45 with a fine tune of 1000 gives 440 *
    // 8 * 32 = 112640 samples a second, which is 440 cycles of 256 samples, and a step of 20923.
    const uint32_t step = static_cast<uint32_t>(static_cast<int64_t>(
        (kFrequency[key % 12] * kOctaveFactor[octave] * 32.0 + track.fineTune - 1000.0) / 22050.0 * 4096.0));
    // High octaves use fewer points of the waveform: every sample up to octave 2, every 2nd in
    // octave 3, every 32nd in octave 7.
    const int h = 1 << std::max(octave - 2, 0);
    const int64_t span = static_cast<int64_t>(h) * 4096;
    const Gains gains = TrackGains(track);

    const uint32_t frames = m_bytesPerStep / 4;
    int32_t* out = m_mix.data();
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        // The mask is 256 samples times 4096, so the phase wraps at the end of one cycle.
        track.phase = (track.phase + step) & 0xFFFFF;
        const int index = static_cast<int>(track.phase >> 12);
        const int base = index - index % h;
        const int64_t s0 = wave[base] * 128;
        const int64_t r = track.phase % span;
        int64_t s = s0;
        // Blends between two used points. With h of 4, index 10 lies between samples 8 and 12; the
        // mask with 255 joins the last point to the first.
        if (r != 0)
            s = s0 + (wave[(base + h) & 255] * 128 - s0) * r / span;
        const int16_t sample = static_cast<int16_t>(s);
        out[frame * 2] += static_cast<int32_t>(sample * gains.left);
        out[frame * 2 + 1] += static_cast<int32_t>(sample * gains.right);
    }
}

void OrgSong::MixDrum(OrgTrack& track)
{
    const OrgBank::Drum drum = OrgBank::Get().GetSlot(OrgBank::DrumSlotForWave(track.wave));
    // Key 27 gives 21700 samples a second and a step of 4030, just under one sample per frame.
    const uint32_t step = static_cast<uint32_t>((track.key * 800 + 100) / 22050.0f * 4096.0f);
    const Gains gains = TrackGains(track);

    const uint32_t frames = m_bytesPerStep / 4;
    int32_t* out = m_mix.data();
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        track.phase += step;
        // Checked before the read, so an empty slot, whose length is 0, never has its null data
        // touched.
        if ((track.phase >> 12) >= drum.length)
            break;
        const int32_t s = drum.data[track.phase >> 12] * 128;
        out[frame * 2] += static_cast<int32_t>(s * gains.left);
        out[frame * 2 + 1] += static_cast<int32_t>(s * gains.right);
    }
    if ((track.phase >> 12) >= drum.length)
    {
        track.phase = 0;
        // With nothing remaining, RunEvents reports the drum silent until its next note.
        track.remaining = 0;
    }
}

void OrgSong::ConvertMix()
{
    const size_t count = m_mix.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Seven tracks at volume 200 that all reach a sample of 64 add 5088 each, 35616 together,
        // which is held at 32767.
        int32_t value = m_mix[i];
        if (value > 32767)
        {
            value = 32767;
            ++m_overflows;
        }
        else if (value < -32768)
        {
            value = -32768;
            ++m_underflows;
        }
        m_stepValues[i] = static_cast<int16_t>(value);
    }
}

// A clipping song would otherwise log thousands of lines a second.
void OrgSong::ReportClamping()
{
    if (m_overflows > 0)
        Log(LOG_INFO, "ORG mixing overflow!\n");
    if (m_underflows > 0)
        Log(LOG_INFO, "ORG mixing underflow!\n");
    m_overflows = 0;
    m_underflows = 0;
}

} // namespace ZIRK::Sound
