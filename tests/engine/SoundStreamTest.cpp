/*
 * Plays streams through g_SoundManager on a test device and watches them from the main thread,
 * while the manager's update thread refills them. Because that work runs in the background, the
 * tests either poll with WaitFor or sleep for longer than the sound lasts. Each test creates its
 * SoundTestDevice before it loads anything. One test also takes back the sound that was played and
 * measures its level and pitch. Others write damaged files or odd songs, to see that a load
 * refuses them or that the thread keeps going.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

#include "CapturedLog.h"
#include "Sound/Manager.h"
#include "Sound/SoundSourceBase.h"
#include "Sound/StreamSourceBase.h"
#include "SoundTestSupport.h"
#include "TempDir.h"

namespace {

using ZIRK::Sound::g_SoundManager;
using ZIRK::Sound::SoundHandle;
using ZIRK::Sound::StreamSourceBase;

// The cast is not checked at run time, so the handle has to hold a stream, as those from
// LoadStream do, and not a sample.
StreamSourceBase* AsStream(const SoundHandle& handle)
{
    return static_cast<StreamSourceBase*>(handle.Get());
}

// Both halves are needed: a paused stream is not playing either, but the manager still counts it
// as active. The handle must not be empty, because it is dereferenced.
bool HasFinished(const SoundHandle& handle)
{
    return !g_SoundManager.IsStreamActive(AsStream(handle)) && !handle->IsPlaying();
}

// Blocks only the calling thread, so the update thread goes on working meanwhile. This is not the
// Pause method of a sound.
void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SoundStreamTest : public ::testing::Test
{
protected:
    TempDir m_dir;
};

TEST_F(SoundStreamTest, UpdateThreadRefillsAStreamUntilItFinishes)
{
    // 45 steps of 8820 bytes: six 64 KB blocks, two more than a load decodes.
    OrgBuilder song;
    song.tracks[0].notes = {{0, 45, 45, 100, 6}};
    song.loopEnd = 45;
    m_dir.WriteFile("long.org", song.Bytes());

    SoundTestDevice device;
    SoundHandle stream = g_SoundManager.LoadStream((m_dir / "long.org").c_str());
    ASSERT_TRUE(stream);
    // The load has decoded only part of the song, so what follows can reach the end only through
    // refills.
    EXPECT_FALSE(AsStream(stream)->IsEndOfData());
    // Eight times the speed shortens the 4.5 s song to about 0.6 s.
    stream->SetPitch(8.0f);
    stream->Play();
    EXPECT_TRUE(g_SoundManager.IsStreamActive(AsStream(stream)));
    EXPECT_TRUE(stream->IsPlaying());

    EXPECT_TRUE(WaitFor([&] { return HasFinished(stream); }));
    EXPECT_TRUE(AsStream(stream)->IsEndOfData());
    EXPECT_TRUE(AsStream(stream)->IsFinished());
}

TEST_F(SoundStreamTest, OggStreamWithNothingQueuedFinishes)
{
    const std::string path = CopySoundFixture(m_dir.Path(), "tone_short.ogg");
    SoundTestDevice device;
    SoundHandle stream = g_SoundManager.LoadStream(path.c_str());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetChannels(), 2);
    EXPECT_EQ(stream->GetSampleRate(), 22050);
    stream->Play();
    // With no queued file to move on to and no loop flag, the end of the data has to end the
    // stream.
    EXPECT_TRUE(WaitFor([&] { return HasFinished(stream); }));
}

// Root mean square of 10 ms windows.
std::vector<float> WindowLevels(const std::vector<float>& frames, size_t first, size_t count, int rate)
{
    const size_t window = static_cast<size_t>(rate / 100);
    std::vector<float> levels;
    // Stops at the end of the range or of the recording, whichever comes first. A last piece
    // shorter than a window is dropped, because its level would not compare with the others.
    for (size_t start = first; start + window <= first + count && start + window <= frames.size(); start += window)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += frames[i] * frames[i];
        levels.push_back(static_cast<float>(std::sqrt(sum / window)));
    }
    return levels;
}

// Upward zero crossings a second.
double Frequency(const std::vector<float>& frames, size_t first, size_t count, int rate)
{
    int crossings = 0;
    // Starts one frame late because each step looks back at the frame before. A tone crosses
    // upward once a cycle, so 176 crossings in 0.4 s mean 440 Hz.
    for (size_t i = first + 1; i < first + count && i < frames.size(); ++i)
    {
        if (frames[i - 1] < 0.0f && frames[i] >= 0.0f)
            ++crossings;
    }
    // Divides by the full count even if the recording stopped the loop early, so the range has to
    // lie inside the recording or the result comes out too low.
    return crossings * static_cast<double>(rate) / static_cast<double>(count);
}

TEST_F(SoundStreamTest, IntroRunsIntoTheQueuedLoopingBodyWithoutAGap)
{
    const std::string intro = CopySoundFixture(m_dir.Path(), "tone_intro.ogg");
    const std::string body = CopySoundFixture(m_dir.Path(), "tone_body.ogg");
    CapturedLog log;
    SoundTestDevice device;
    SoundHandle stream = g_SoundManager.LoadStream(intro.c_str());
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->IsLooping());
    ASSERT_TRUE(stream->QueueFile(body.c_str(), true));
    EXPECT_TRUE(stream->HasQueuedPath());
    stream->Play();

    // Intro 0.5 s at 440 Hz, then the body, 0.5 s at 660 Hz, over and over.
    EXPECT_TRUE(WaitFor([&] { return stream->IsLooping(); }));
    // Longer than the 1.2 s that are measured below.
    Pause(1300);
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_TRUE(g_SoundManager.IsStreamActive(AsStream(stream)));
    EXPECT_FALSE(stream->HasQueuedPath());
    EXPECT_TRUE(log.Contains("Queued Path " + body));
    stream = SoundHandle();

    const SoundTestDevice::Output output = SoundTestDevice::CloseAndReadOutput();
    ASSERT_GT(output.rate, 0);
    size_t start = 0;
    // The recording may open with silence from before the sound began. Times below count from the
    // first frame that is clearly not silent.
    while (start < output.frames.size() && std::fabs(output.frames[start]) < 0.01f)
        ++start;
    const size_t rate = static_cast<size_t>(output.rate);
    // 1.2 s cover the intro up to 0.5 s, the body up to 1.0 s and the start of its repeat. The
    // checks below index that far, so a shorter recording ends the test.
    ASSERT_GE(output.frames.size(), start + rate * 12 / 10) << "the device did not play long enough";

    // Every 10 ms of the intro, the join and the body's first repeat carry sound.
    const std::vector<float> levels = WindowLevels(output.frames, start, rate * 12 / 10, output.rate);
    const float loud = *std::max_element(levels.begin(), levels.end());
    // The limit follows the loudest window, so the device's volume does not matter. A gap that
    // fills a window would bring its level close to zero.
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_GT(levels[i], loud * 0.4f) << "quiet at " << i * 10 << " ms";
    // Measures from 0.05 to 0.45 s, clear of the start and of the join at 0.5 s. One crossing more
    // or less shifts the result by 2.5 Hz, well inside the 15 allowed.
    EXPECT_NEAR(Frequency(output.frames, start + rate / 20, rate * 4 / 10, output.rate), 440.0, 15.0);
    // The same for the body, from 0.55 to 0.95 s, before it repeats at 1.0 s.
    EXPECT_NEAR(Frequency(output.frames, start + rate * 11 / 20, rate * 4 / 10, output.rate), 660.0, 15.0);
}

TEST_F(SoundStreamTest, OnlyATruncatedOggEndsWithAMessage)
{
    const std::string wholePath = CopySoundFixture(m_dir.Path(), "tone_intro.ogg");
    // ReadFile takes a name inside the directory, so the directory's own path is cut off the
    // front.
    const std::string whole = m_dir.ReadFile(wholePath.substr(m_dir.Path().size()));
    m_dir.WriteFile("cut.ogg", whole.substr(0, whole.size() - 500));
    CapturedLog log;
    SoundTestDevice device;
    ASSERT_TRUE(g_SoundManager.LoadSample(wholePath.c_str(), false));
    // A stream learns the file's length by seeking to its end.
    SoundHandle wholeStream = g_SoundManager.LoadStream(wholePath.c_str());
    ASSERT_TRUE(wholeStream);
    wholeStream->Play();
    EXPECT_TRUE(WaitFor([&] { return HasFinished(wholeStream); }));
    // This has to come before the cut file is loaded: both share one log, and the cut file adds
    // that very message.
    EXPECT_FALSE(log.Contains("ended early")) << log.Text();

    SoundHandle stream = g_SoundManager.LoadStream((m_dir / "cut.ogg").c_str());
    ASSERT_TRUE(stream);
    stream->Play();
    EXPECT_TRUE(WaitFor([&] { return HasFinished(stream); }));
    EXPECT_TRUE(log.Contains("Ogg file " + (m_dir / "cut.ogg") + " ended early")) << log.Text();

    // A sample of the cut file keeps what could be decoded up to the cut instead of failing.
    SoundHandle sample = g_SoundManager.LoadSample((m_dir / "cut.ogg").c_str(), false);
    ASSERT_TRUE(sample);
    EXPECT_GT(sample->GetBufferSize(), 0u);
}

std::string FromHex(const char* hex)
{
    std::string bytes;
    // Looks at both digits before it takes a pair, so an odd digit at the end is dropped.
    for (const char* p = hex; p[0] != '\0' && p[1] != '\0'; p += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

// Recomputes the checksum of the Ogg page at start after a test edited it.
void ResealOggPage(std::string& file, size_t start)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(file[start + i]); };
    // A page is 27 fixed bytes, a table with byte(26) entries and a body as long as the entries'
    // sum. One entry of 30 gives 27 + 1 + 30 = 58, where the second page of the test's tone
    // starts.
    size_t length = 27u + byte(26);
    for (size_t i = 0; i < byte(26); ++i)
        length += byte(27 + i);
    // The checksum is defined over the page with its own four bytes set to zero, so they are
    // cleared before the sum.
    file.replace(start + 22, 4, 4, '\0');
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= static_cast<uint32_t>(byte(i)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // Stored with the lowest byte first.
    for (size_t i = 0; i < 4; ++i)
        file[start + 22 + i] = static_cast<char>(crc >> (8 * i));
}

TEST_F(SoundStreamTest, DamagedOggFailsToOpen)
{
    const std::string tone = m_dir.ReadFile(CopySoundFixture(m_dir.Path(), "tone_short.ogg").substr(m_dir.Path().size()));
    // The comment header's page starts at byte 58; its vendor length lies at byte 107.
    std::string negativeVendor = tone;
    // Read with the lowest byte first, these four bytes are 0xFFFFFFF0, or -16 as a signed number.
    negativeVendor.replace(107, 4, "\xf0\xff\xff\xff");
    // Without a matching checksum the page itself would be rejected, and the vendor length would
    // not be reached.
    ResealOggPage(negativeVendor, 58);
    std::string garbageBeforeSecondPage = tone;
    garbageBeforeSecondPage.insert(58, "junk");
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"no Ogg page at all", std::string(3000, 'x'), "bytes that are not a whole Ogg page precede its headers"},
        // A negative vendor length once made the decoder write to a wild address.
        {"crafted comment lengths",
         FromHex("4f676753000200000100000000004b5a000000000000cb33d17a011e01766f7262697300000000012256000000000000ec76"
                 "000000000000a9014f676753000000000000005278020a5a000001000000b853d8520e44ffffffffffffffffffffffffc5"
                 "03766f72626973656e74ff"),
         "is refused"},
        {"negative vendor length", negativeVendor, "a Vorbis header is malformed"},
        {"bytes between header pages", garbageBeforeSecondPage, "bytes that are not a whole Ogg page precede its headers"},
        {"cut inside its headers", tone.substr(0, 100), "it ends inside its headers"},
    };
    SoundTestDevice device;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_dir.WriteFile("bad.ogg", c.bytes);
        // A new log for each case, so a message from the case before cannot satisfy the checks.
        CapturedLog log;
        EXPECT_FALSE(g_SoundManager.LoadStream((m_dir / "bad.ogg").c_str()));
        EXPECT_TRUE(log.Contains("Ogg file " + (m_dir / "bad.ogg") + " is refused")) << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        // The same bytes have to fail as a sample too, which logs a message of its own.
        EXPECT_FALSE(g_SoundManager.LoadSample((m_dir / "bad.ogg").c_str(), false));
        EXPECT_TRUE(log.Contains("Could not decode OGG file " + (m_dir / "bad.ogg")));
    }
}

TEST_F(SoundStreamTest, ShortStreamLoopsWhenTheLoopIsTurnedOnAfterItsLoad)
{
    // The whole half second is decoded by the load, before the loop flag is set.
    const std::string path = CopySoundFixture(m_dir.Path(), "tone_body.ogg");
    SoundTestDevice device;
    SoundHandle stream = g_SoundManager.LoadStream(path.c_str());
    ASSERT_TRUE(stream);
    // No data is left to decode at this point, so turning the loop on has to start the decoding
    // again.
    EXPECT_TRUE(AsStream(stream)->IsEndOfData());
    stream->SetLooping(true);
    stream->Play();
    // Longer than two passes of the 0.5 s tone, so a stream that played just once would have
    // stopped.
    Pause(1200);
    EXPECT_TRUE(stream->IsPlaying());
}

TEST_F(SoundStreamTest, PausedStreamStaysPausedWhileUpdated)
{
    const std::string path = CopySoundFixture(m_dir.Path(), "tone_body.ogg");
    SoundTestDevice device;
    SoundHandle stream = g_SoundManager.LoadStream(path.c_str());
    ASSERT_TRUE(stream);
    stream->SetLooping(true);
    stream->Play();
    Pause(100);
    stream->Pause();
    // Longer than the whole tone. An update that restarted a stream because it is not playing
    // would show in the next check.
    Pause(600);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_TRUE(g_SoundManager.IsStreamActive(AsStream(stream)));
    stream->Resume();
    EXPECT_TRUE(stream->IsPlaying());
}

TEST_F(SoundStreamTest, WavStreamStartsOverAfterItsEndWithoutLoopFlag)
{
    // 0.1 s of 8-bit sound: every block is one short read that rewinds.
    m_dir.WriteFile("short.wav", WavBuilder().Format(1, 8000, 8).Data(std::string(800, '\x60')).Bytes());
    SoundTestDevice device;
    SoundHandle stream = g_SoundManager.LoadStream((m_dir / "short.wav").c_str());
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->IsLooping());
    stream->Play();
    // Time for about six passes of 0.1 s.
    Pause(600);
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_FALSE(AsStream(stream)->IsEndOfData());
}

TEST_F(SoundStreamTest, ForcedStreamLoadCannotCloneAndLoadsAnew)
{
    const std::string path = CopySoundFixture(m_dir.Path(), "tone_short.ogg");
    CapturedLog log;
    SoundTestDevice device;
    SoundHandle first = g_SoundManager.LoadStream(path.c_str());
    // Asks for a separate source although the first handle still holds the same file. The stream
    // cannot be cloned, so the request ends in a second load and a different object.
    SoundHandle second = g_SoundManager.CreateSource(path.c_str(), ZIRK::Sound::SoundSourceBase::KIND_STREAM, true);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(log.Contains("Cloning sound streams is not currently supported"));
}

TEST_F(SoundStreamTest, SongStreamsWithHostileHeadersKeepTheThreadRunning)
{
    OrgBuilder silent;
    // A wait of 0 makes a step without frames. With the loop flag set, a refill that kept trying
    // until its block was full would not come back.
    silent.wait = 0;
    silent.tracks[0].notes = {{0, 45, 4, 100, 6}};
    m_dir.WriteFile("wait0.org", silent.Bytes());
    OrgBuilder wild;
    // The loop starts far behind its end, and the tracks use waves and keys beyond the usual
    // range.
    wild.loopStart = 1 << 30;
    wild.loopEnd = 1;
    wild.wait = 1;
    for (int track = 0; track < 16; ++track)
    {
        wild.tracks[track].wave = 255;
        wild.tracks[track].notes = {{0, 254, 255, 254, 200}};
    }
    m_dir.WriteFile("wild.org", wild.Bytes());

    SoundTestDevice device;
    SoundHandle looping = g_SoundManager.LoadStream((m_dir / "wait0.org").c_str());
    SoundHandle other = g_SoundManager.LoadStream((m_dir / "wild.org").c_str());
    ASSERT_TRUE(looping);
    ASSERT_TRUE(other);
    looping->SetLooping(true);
    other->SetLooping(true);
    looping->Play();
    other->Play();
    Pause(200);
    // The update thread is still turning over: the main thread gets the locks.
    const auto start = std::chrono::steady_clock::now();
    g_SoundManager.Update();
    // A thread that kept the locks would hold up Update, so the time it takes is what is tested.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(other->IsPlaying());

    // A song of wait 0 that does not loop has no data and ends at once.
    m_dir.WriteFile("once.org", silent.Bytes());
    SoundHandle once = g_SoundManager.LoadStream((m_dir / "once.org").c_str());
    ASSERT_TRUE(once);
    // The end is known right after the load, before Play is called.
    EXPECT_TRUE(AsStream(once)->IsEndOfData());
}

} // namespace
