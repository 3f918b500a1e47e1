/*
 * Builds small ORG songs in memory, writes them to a temporary directory, reads them back through
 * OrgSong and checks the 16-bit values that come out. The fixture keeps one song object: Read
 * replaces its song and goes back to step 0, and each Step call moves on by one, so the order of
 * the Step calls decides which step a check sees. Two tests load such a file through
 * SampleSourceOrg instead and look at the size of the rendered buffer. The tests at the end need
 * no song and check the waves and drums of OrgBank directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Filesys/File.h"
#include "Sound/OrgBank.h"
#include "Sound/OrgSong.h"
#include "Sound/SampleSourceOrg.h"
#include "SoundTestSupport.h"
#include "TempDir.h"

namespace {

using ZIRK::Sound::OrgSong;

// A frame is one left and one right value, so such a step gives 4410 values or 8820 bytes.
constexpr int kFramesPerStep = 2205; // wait 100 at 22050 Hz

class SoundOrgTest : public ::testing::Test
{
protected:
    std::string Write(const OrgBuilder& song, const char* name = "song.org")
    {
        m_dir.WriteFile(name, song.Bytes());
        return m_dir / name;
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. A failed open leaves
    // just this helper, and the calling test goes on with the song that m_song held before.
    void Read(const OrgBuilder& song)
    {
        const std::string path = Write(song);
        ZIRK::Filesys::File file;
        ASSERT_TRUE(file.OpenRead(path.c_str()));
        m_song.Read(file);
    }
    // Runs one step and returns its 16-bit values.
    std::vector<int16_t> Step(bool wrap = false, bool loop = false)
    {
        // A song that has ended, or whose wait is 0, gives no step; the test then gets an empty
        // vector.
        if (!m_song.Step(wrap, loop))
            return {};
        const int16_t* values = m_song.GetStepValues();
        // A value takes two bytes, so the byte count is halved. Left and right alternate: frame n
        // lies at 2n and 2n + 1.
        return std::vector<int16_t>(values, values + m_song.GetBytesPerStep() / 2);
    }
    // Also true for an empty vector, so a check for silence passes when the song has ended, too.
    // Tests that must tell the two apart look at empty() instead.
    static bool IsSilent(const std::vector<int16_t>& values)
    {
        return std::all_of(values.begin(), values.end(), [](int16_t v) { return v == 0; });
    }
    // Takes the louder of the two sides, so a change of pan that quietens one side alone does not
    // show here.
    static int Peak(const std::vector<int16_t>& values)
    {
        int peak = 0;
        for (int16_t v : values)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }

    TempDir m_dir;
    OrgSong m_song;
};

// One square-wave note at 440 Hz, half volume, centred.
OrgBuilder SquareNote(uint8_t length)
{
    OrgBuilder song;
    song.tracks[0].wave = ZIRK::Sound::OrgBank::kSquareWave;
    // The numbers of a note are its position, key, length in steps, volume and pan. Volume 161 is
    // half of 322, the divisor that the key 255 test uses, and pan 6 is the middle.
    song.tracks[0].notes = {{0, 33, length, 161, 6}};
    return song;
}

TEST_F(SoundOrgTest, SquareNoteRendersTheExpectedSamples)
{
    Read(SquareNote(1));
    EXPECT_EQ(m_song.GetBytesPerStep(), kFramesPerStep * 4u);
    const std::vector<int16_t> values = Step();
    ASSERT_EQ(values.size(), kFramesPerStep * 2u);

    // Phase step 10461 (1/4096 samples a frame); the square is +64 for its first
    // 128 samples: 64 x 128 x 0.5 = 4096 on both sides.
    for (int frame = 0; frame < 49; ++frame)
    {
        // The phase moves on before a frame is taken: index 0 lies at 10461 / 4096 = 2.55 samples
        // and index 48 at 125.1, still inside the high half.
        EXPECT_EQ(values[frame * 2], 4096) << frame;
        EXPECT_EQ(values[frame * 2 + 1], 4096) << frame;
    }
    // Frame 50 lands at sample 127 + 2858/4096, between +8192 and -8192: -3240, halved.
    EXPECT_EQ(values[49 * 2], -1620);
    // 51 phase steps reach sample 130.25, where both neighbours are low, so nothing is mixed in.
    EXPECT_EQ(values[50 * 2], -4096);

    int high = 0, low = 0, between = 0;
    for (int frame = 0; frame < kFramesPerStep; ++frame)
    {
        const int16_t v = values[frame * 2];
        (v == 4096 ? high : v == -4096 ? low : between) += 1;
    }
    // 2205 frames cover about 5631 samples, which is 44 half waves of 128.
    EXPECT_LE(between, 45); // at most one frame at each of the ~44 edges
    // The allowed difference is 44 frames, a little less than the 50 frames that one half wave
    // lasts.
    EXPECT_NEAR(high, low, kFramesPerStep / 50);
}

TEST_F(SoundOrgTest, NoteSoundsForItsLengthInSteps)
{
    Read(SquareNote(3));
    for (int step = 0; step < 3; ++step)
        EXPECT_FALSE(IsSilent(Step())) << step;
    // Length 3 fills steps 0 to 2; this fourth call runs step 3.
    EXPECT_TRUE(IsSilent(Step()));
}

TEST_F(SoundOrgTest, PipiTrackPlaysEveryNoteForOneStep)
{
    OrgBuilder song = SquareNote(5);
    // Length 5 would sound up to step 4. With pipi set, step 1 is already silent.
    song.tracks[0].pipi = 1;
    Read(song);
    EXPECT_FALSE(IsSilent(Step()));
    EXPECT_TRUE(IsSilent(Step()));
}

TEST_F(SoundOrgTest, KeyOf255ChangesVolumeAndLetsTheNoteGoOn)
{
    OrgBuilder song = SquareNote(4);
    // The event lies at step 2, inside the note's steps 0 to 3. Its own length of 1 does not cut
    // the note short: step 3 still sounds and step 4 is silent.
    song.tracks[0].notes.push_back({2, 255, 1, 80, 255});
    Read(song);
    Step();
    // The call above used up step 0, so this is step 1, the last one before the event.
    const int before = Peak(Step());
    const int after = Peak(Step());
    EXPECT_EQ(before, 4096);
    // 8192 is the square at full volume, 64 x 128. 8192 x 80 / 322 is 2035.28, which the cast cuts
    // to 2035.
    EXPECT_EQ(after, static_cast<int>(8192 * (80 / 322.0f)));
    EXPECT_FALSE(IsSilent(Step()));
    EXPECT_TRUE(IsSilent(Step()));
}

TEST_F(SoundOrgTest, PanBelowTheMiddleQuietensTheRightSide)
{
    OrgBuilder song = SquareNote(1);
    song.tracks[0].notes[0].pan = 0; // pan 0 plays in the middle
    Read(song);
    std::vector<int16_t> values = Step();
    EXPECT_EQ(values[0], 4096);
    EXPECT_EQ(values[1], 4096);

    song.tracks[0].notes[0].pan = 3;
    // Reading again goes back to step 0; without it the next step would lie behind the note.
    Read(song);
    values = Step();
    EXPECT_EQ(values[0], 4096);
    // Pan 3 is half of the middle value 6, and the right side falls to half of 4096 while the left
    // stays as it was.
    EXPECT_EQ(values[1], 2048);
}

TEST_F(SoundOrgTest, LoopSkipsNotesBeforeTheLoopStart)
{
    OrgBuilder song = SquareNote(1);
    song.tracks[0].notes.push_back({4, 40, 1, 161, 6});
    song.loopStart = 2;
    song.loopEnd = 8;
    Read(song);
    std::vector<int> sounding;
    // Calls 0 to 7 play steps 0 to 7, and call 8 goes back to step 2. Call 10 therefore plays step
    // 4 a second time.
    for (int i = 0; i < 14; ++i)
    {
        if (!IsSilent(Step(true, true)))
            sounding.push_back(i);
    }
    // Steps 0..7, then 2..7 again: the note at step 0 plays only on the first pass.
    EXPECT_EQ(sounding, (std::vector<int>{0, 4, 10}));
}

TEST_F(SoundOrgTest, SongThatDoesNotLoopEndsAtItsLoopEnd)
{
    OrgBuilder song = SquareNote(1);
    song.loopEnd = 2;
    Read(song);
    EXPECT_FALSE(Step(true, false).empty());
    // Step 1 is silent but still has values. Only the third call, which stands at the loop end,
    // gives none.
    EXPECT_FALSE(Step(true, false).empty());
    EXPECT_TRUE(Step(true, false).empty());
}

TEST_F(SoundOrgTest, DrumOfAnUnlistedWaveSoundsLikeWaveZero)
{
    // Builds a new song for each wave, so that two renders differ in nothing but the wave number.
    // Three steps are joined because the drum of wave 0 runs into the third one.
    auto render = [this](uint8_t wave) {
        OrgBuilder song;
        song.tracks[8].wave = wave;
        song.tracks[8].notes = {{0, 30, 1, 200, 6}};
        Read(song);
        std::vector<int16_t> all;
        for (int step = 0; step < 3; ++step)
        {
            const std::vector<int16_t> values = Step();
            all.insert(all.end(), values.begin(), values.end());
        }
        return all;
    };
    const std::vector<int16_t> zero = render(0);
    EXPECT_FALSE(IsSilent(zero));
    EXPECT_EQ(render(3), zero);
    // Without this check the equality above would also hold if the wave number were ignored
    // altogether.
    EXPECT_NE(render(2), zero);
}

TEST_F(SoundOrgTest, DrumPlaysUntilItsSampleRunsOut)
{
    OrgBuilder song;
    song.tracks[8].wave = 5; // the 1000-sample slot
    song.tracks[8].notes = {{0, 30, 1, 200, 6}};
    Read(song);
    // Key 30 steps about 1.09 samples a frame: 1000 samples last under one step.
    EXPECT_FALSE(IsSilent(Step()));
    // 1000 samples last about 915 of the 2205 frames, so nothing is left for the second step.
    EXPECT_TRUE(IsSilent(Step()));
    EXPECT_EQ(m_song.GetTrack(8).remaining, 0);
}

TEST_F(SoundOrgTest, ALongDrumSoundsThroughWholeStepsUntilItsSampleRunsOut)
{
    OrgBuilder song;
    song.tracks[8].wave = 0; // the 5000-sample slot
    song.tracks[8].notes = {{0, 30, 1, 200, 6}};
    Read(song);
    // 4476 phase units a frame: the 5000th sample is reached at frame 4575, in the third step.
    const auto lastSounding = [](const std::vector<int16_t>& values) {
        // Stays -1 when no frame sounds, which tells a silent step from one that sounds in frame 0
        // alone.
        int last = -1;
        for (int frame = 0; frame < kFramesPerStep; ++frame)
            if (values[frame * 2] != 0 || values[frame * 2 + 1] != 0)
                last = frame;
        return last;
    };
    std::vector<int> lasts;
    for (int step = 0; step < 4; ++step)
        lasts.push_back(lastSounding(Step()));
    // Two steps hold 4410 frames, so the 4575th frame is the 165th of the third step, at index
    // 164. The note's length of 1 does not stop the drum.
    EXPECT_EQ(lasts, (std::vector<int>{2204, 2204, 164, -1}));
}

TEST_F(SoundOrgTest, NotePositionsAreReadFromAllFourBytes)
{
    // The first four values set one byte each, so a lost or swapped byte shows. The last two have
    // the top bit set, which a signed or narrowed position would spoil.
    const std::vector<uint32_t> positions = {1u, 0x100u, 0x10000u, 0x1000000u, 0x80000000u, 0xFFFFFFFFu};
    OrgBuilder song;
    for (uint32_t position : positions)
        song.tracks[0].notes.push_back({position, 33, 1, 161, 6});
    Read(song);
    ASSERT_EQ(m_song.GetTrack(0).notes.size(), positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(m_song.GetTrack(0).notes[i].position, positions[i]) << i;
}

TEST_F(SoundOrgTest, ClippingIsLoggedOncePerReport)
{
    CapturedLog log;
    OrgBuilder song;
    for (int track = 0; track < 8; ++track)
    {
        song.tracks[track].wave = ZIRK::Sound::OrgBank::kSquareWave;
        // Each track peaks at 8192 x 254 / 322, about 6462. Eight in phase reach about 51700,
        // beyond the 16-bit range in both directions.
        song.tracks[track].notes = {{0, 33, 2, 254, 6}};
    }
    Read(song);
    Step();
    Step();
    m_song.ReportClamping();
    const std::string text = log.Text();
    // Equal first and last finds mean a single message, but both are also npos when there is none,
    // so the next check is needed as well.
    EXPECT_EQ(text.find("ORG mixing overflow!"), text.rfind("ORG mixing overflow!"));
    EXPECT_NE(text.find("ORG mixing overflow!"), std::string::npos);
    EXPECT_NE(text.find("ORG mixing underflow!"), std::string::npos);
    m_song.ReportClamping();
    EXPECT_EQ(log.Text(), text) << "the counts start from zero after a report";
}

TEST_F(SoundOrgTest, HostileSongsNeverHangNorReadOutside)
{
    struct Case
    {
        const char* name;
        OrgBuilder song;
    };
    // One slot for each case below. Fields that a case does not set keep the builder's defaults.
    std::vector<Case> cases(5);
    cases[0].name = "wait 0";
    cases[0].song = SquareNote(1);
    cases[0].song.wait = 0;
    cases[1].name = "keys and waves out of range";
    for (int track = 0; track < 16; ++track)
    {
        // The wave numbers run from 100 to 235, so they still fit in a byte.
        cases[1].song.tracks[track].wave = static_cast<uint8_t>(100 + track * 9);
        // 254 is the highest key that is still a note, since 255 changes a sounding note instead.
        cases[1].song.tracks[track].notes = {{0, 254, 3, 254, 200}, {1, 96, 2, 10, 12}};
    }
    cases[2].name = "loop start past the loop end";
    cases[2].song = SquareNote(1);
    cases[2].song.loopStart = INT_MAX;
    cases[2].song.loopEnd = 1;
    cases[3].name = "huge negative loop";
    cases[3].song = SquareNote(1);
    cases[3].song.loopStart = INT_MIN;
    cases[3].song.loopEnd = INT_MAX;
    cases[4].name = "counts past the end of the file";
    cases[4].song = SquareNote(1);
    cases[4].song.tracks[3].claimedCount = 65535;
    cases[4].song.wait = 1;

    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Read(test.song);
        // The results are ignored: what counts is that 40 steps return, whether or not they give
        // sound.
        for (int step = 0; step < 40; ++step)
            m_song.Step(true, true);
    }
    Read(cases[0].song);
    EXPECT_FALSE(m_song.Step(true, true));
    CapturedLog log;
    Read(cases[4].song);
    // A track whose claimed count does not fit in the file loses its notes, while track 0 keeps
    // its own.
    EXPECT_EQ(m_song.GetTrack(3).noteCount, 0);
    EXPECT_EQ(m_song.GetTrack(0).noteCount, 1);
    EXPECT_TRUE(log.Contains("ORG track 3 claims 65535 notes")) << log.Text();
}

TEST_F(SoundOrgTest, SampleRendersFromTheFirstStepToTheLoopEnd)
{
    OrgBuilder song = SquareNote(1);
    song.loopEnd = 3;
    ZIRK::Sound::SampleSourceOrg sample;
    ASSERT_TRUE(sample.Load(Write(song).c_str()));
    // 3 steps of 2205 frames at 4 bytes each make 26460 bytes.
    EXPECT_EQ(sample.GetBufferSize(), 3u * kFramesPerStep * 4);
    EXPECT_EQ(sample.GetChannels(), 2);
    EXPECT_EQ(sample.GetSampleRate(), 22050);

    song.loopEnd = 0;
    ZIRK::Sound::SampleSourceOrg empty;
    // A song without steps still loads; it just has an empty buffer.
    ASSERT_TRUE(empty.Load(Write(song, "empty.org").c_str()));
    EXPECT_EQ(empty.GetBufferSize(), 0u);
}

TEST_F(SoundOrgTest, SampleOfAHugeLoopIsCut)
{
    CapturedLog log;
    OrgBuilder song = SquareNote(1);
    song.loopEnd = INT_MAX;
    song.wait = 1000;
    ZIRK::Sound::SampleSourceOrg sample;
    ASSERT_TRUE(sample.Load(Write(song).c_str()));
    // A step of wait 1000 takes 22050 x 4 = 88200 bytes, so 32 MB hold 380 whole steps. The load
    // succeeds with the shortened sound.
    EXPECT_LE(sample.GetBufferSize(), 32u << 20);
    EXPECT_TRUE(log.Contains("too long for a sample")) << log.Text();
}

} // namespace

namespace {

using ZIRK::Sound::OrgBank;

// Samples of the wave at or above zero.
int HighSamples(const int8_t* wave)
{
    // For a wave of two levels this is the length of its high part: a duty of 0.05 gives 0.05 x
    // 256 = 12.8, so 13 samples.
    return static_cast<int>(std::count_if(wave, wave + OrgBank::kWaveLength, [](int8_t v) { return v >= 0; }));
}

bool IsTwoLevel(const int8_t* wave)
{
    return std::all_of(wave, wave + OrgBank::kWaveLength, [](int8_t v) { return v == 64 || v == -64; });
}

bool IsPlainSine(const int8_t* wave)
{
    // A difference of 1 is let through, so the check does not depend on how the bank rounds.
    for (int i = 0; i < OrgBank::kWaveLength; ++i)
        if (std::abs(wave[i] - std::lround(64.0 * std::sin(6.283185307179586 * i / OrgBank::kWaveLength))) > 1)
            return false;
    return true;
}

// A wave whose second half mirrors its first with the sign turned, as every sum of sines does.
bool IsOddAroundItsMiddle(const int8_t* wave)
{
    // Samples 0 and 128 are left out: the first has no partner inside the wave, and the second
    // would be its own.
    for (int i = 1; i < OrgBank::kWaveLength / 2; ++i)
        if (std::abs(wave[i] + wave[OrgBank::kWaveLength - i]) > 1)
            return false;
    return true;
}

// The bank's families: basic waves, pulses of a widening duty, harmonic mixes, bent sines
// starting from a plain one, and noise; each checked on both sides of where it starts.
TEST(SoundOrgBankTest, EachFamilyStartsAtItsWave)
{
    // Each border is checked from both sides where the shapes allow it, such as 19 with two levels
    // and 20 without, so a family that moved by one wave would fail.
    const OrgBank& bank = OrgBank::Get();
    EXPECT_TRUE(IsPlainSine(bank.GetWave(0)));
    EXPECT_TRUE(IsTwoLevel(bank.GetWave(3)));
    EXPECT_EQ(HighSamples(bank.GetWave(3)), 128) << "the square";
    EXPECT_EQ(HighSamples(bank.GetWave(4)), 13) << "a duty of 0.05";
    EXPECT_EQ(HighSamples(bank.GetWave(19)), 229) << "a duty of 0.89375";
    EXPECT_TRUE(IsTwoLevel(bank.GetWave(19)));
    EXPECT_FALSE(IsTwoLevel(bank.GetWave(20))) << "the first harmonic mix";
    EXPECT_FALSE(IsPlainSine(bank.GetWave(59)));
    EXPECT_TRUE(IsOddAroundItsMiddle(bank.GetWave(59)));
    EXPECT_TRUE(IsPlainSine(bank.GetWave(60))) << "a bend of depth 0";
    EXPECT_FALSE(IsPlainSine(bank.GetWave(61)));
    EXPECT_TRUE(IsOddAroundItsMiddle(bank.GetWave(79)));
    EXPECT_FALSE(IsOddAroundItsMiddle(bank.GetWave(80))) << "noise";
}

// The thump and the tom are falling tones that open on a rising half wave; the snare, the hat
// and the wash are noise that changes sign at once.
TEST(SoundOrgBankTest, DrumsAreTonesOrNoiseBySlot)
{
    const struct
    {
        int Slot;
        bool Tone;
    } cases[] = {{150, true}, {151, false}, {152, false}, {153, true}, {154, false}};
    for (const auto& c : cases)
    {
        const OrgBank::Drum drum = OrgBank::Get().GetSlot(c.Slot);
        // The check below reads 60 samples, so a shorter drum has to end the test here.
        ASSERT_GE(drum.length, 60u) << c.Slot;
        const bool opensRising = std::all_of(drum.data, drum.data + 60, [](int8_t v) { return v >= 0; });
        EXPECT_EQ(opensRising, c.Tone) << "slot " << c.Slot;
    }
}

} // namespace
