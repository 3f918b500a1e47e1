/*
 * Drives the global sound manager through loading, sharing, playing and shutting down. The manager
 * keeps its own handle to each loaded source, so tests that count handles reckon with one more
 * than they hold. A SoundTestDevice must be in scope before anything loads, and its end brings on
 * the shutdown that reports leftovers. Sources compete for 16 voices, which the voice tests fill
 * on purpose. The tests of the terminal message run in child processes, because the audio library
 * reads its environment only once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <AL/alc.h>
#include <AL/efx.h>

#include "CapturedLog.h"
#include "Sound/Manager.h"
#include "Sound/SampleSourceBase.h"
#include "Sound/SoundInstance.h"
#include "Sound/SoundSourceBase.h"
#include "SoundTestSupport.h"
#include "TempDir.h"

namespace {

using ZIRK::Sound::g_SoundManager;
using ZIRK::Sound::SoundHandle;
using ZIRK::Sound::SoundSourceBase;

class SoundManagerTest : public ::testing::Test
{
protected:
    // Each test gets its own directory and tone, so files added by one test are not seen by
    // another.
    SoundManagerTest()
    {
        // One second of a quiet 16-bit tone at 22050 Hz.
        m_dir.WriteFile("tone.wav", WavBuilder().Format(1, 22050, 16).Data(SineBytes(22050, 1, 0.02, 3000)).Bytes());
        m_tone = m_dir / "tone.wav";
    }

    TempDir m_dir;
    std::string m_tone;
};

TEST_F(SoundManagerTest, SamePathGivesOneSharedSource)
{
    SoundTestDevice device;
    ASSERT_TRUE(g_SoundManager.IsInitialised());
    SoundHandle first = g_SoundManager.LoadSample(m_tone.c_str(), false);
    SoundHandle second = g_SoundManager.LoadSample(m_tone.c_str(), false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());

    // Holders share the source's settings.
    ZIRK::Sound::SoundInstance instance;
    // The settings go in through one handle and are read back through the other, which works only
    // because both point to the same source.
    instance.handle = first;
    instance.volume = 0.25f;
    instance.pitch = 1.5f;
    instance.loop = 1;
    instance.Apply();
    EXPECT_FLOAT_EQ(second->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(second->GetPitch(), 1.5f);
    EXPECT_TRUE(second->IsLooping());

    // A stream of the same path is another source.
    SoundHandle stream = g_SoundManager.LoadStream(m_tone.c_str());
    ASSERT_TRUE(stream);
    // The path alone does not identify a source; its kind counts too, so the stream does not reuse
    // the loaded sample.
    EXPECT_NE(stream.Get(), first.Get());
    EXPECT_EQ(stream->GetKind(), SoundSourceBase::KIND_STREAM);
}

TEST_F(SoundManagerTest, ForcedLoadClonesAndFindReturnsTheOlder)
{
    SoundTestDevice device;
    SoundHandle first = g_SoundManager.LoadSample(m_tone.c_str(), false);
    // The second argument forces a new source even though the path is already loaded. A later
    // lookup by path still finds the first one.
    SoundHandle clone = g_SoundManager.LoadSample(m_tone.c_str(), true);
    ASSERT_TRUE(clone);
    EXPECT_NE(first.Get(), clone.Get());
    EXPECT_EQ(clone->GetBufferSize(), first->GetBufferSize());
    EXPECT_EQ(g_SoundManager.FindSource(m_tone.c_str(), SoundSourceBase::KIND_SAMPLE).Get(), first.Get());
}

TEST_F(SoundManagerTest, LastOutsideHandleRemovesTheSource)
{
    SoundTestDevice device;
    SoundHandle handle = g_SoundManager.LoadSample(m_tone.c_str(), false);
    SoundHandle copy = handle;
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.GetStrongCount(), 3); // two here, one in the registry

    handle = SoundHandle();
    // The copy still holds the source here, so dropping one of two outside handles must not remove
    // it. The handle returned by FindSource is temporary and gone before the next line.
    EXPECT_TRUE(g_SoundManager.FindSource(m_tone.c_str(), SoundSourceBase::KIND_SAMPLE));
    copy = SoundHandle();
    // With copy gone only the registry's handle was left, and that release made the manager drop
    // the source.
    EXPECT_FALSE(g_SoundManager.FindSource(m_tone.c_str(), SoundSourceBase::KIND_SAMPLE));

    SoundHandle again = g_SoundManager.LoadSample(m_tone.c_str(), false);
    ASSERT_TRUE(again);
    // A count of 2, this handle and the registry's, shows that the reload started afresh.
    EXPECT_EQ(again.GetStrongCount(), 2);
}

TEST_F(SoundManagerTest, SeventeenthSampleStaysSilentAndVoicesAreTakenOver)
{
    SoundTestDevice device;
    std::vector<SoundHandle> samples;
    // Forced loads are needed, since plain loads of one path would all return the same source.
    // Looping keeps the one-second tone from ending by itself and freeing a voice in the middle of
    // the test.
    for (int i = 0; i < 18; ++i)
    {
        samples.push_back(g_SoundManager.LoadSample(m_tone.c_str(), true));
        ASSERT_TRUE(samples.back());
        samples.back()->SetLooping(true);
    }
    for (int i = 0; i < 16; ++i)
        samples[i]->Play();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(samples[i]->IsPlaying()) << i;

    // All 16 voices are playing, so there is none to take and the call leaves this sample silent.
    samples[16]->Play();
    EXPECT_FALSE(samples[16]->IsPlaying());

    // A stopped voice goes to the next sample; its old owner no longer reaches it.
    samples[3]->Stop();
    samples[16]->Play();
    EXPECT_TRUE(samples[16]->IsPlaying());
    // The cast reaches GetALSource, which is needed to see the voice itself. A result of 0 means
    // that samples[3] lost its voice when samples[16] took it.
    auto* third = static_cast<ZIRK::Sound::SampleSourceBase*>(samples[3].Get());
    EXPECT_EQ(third->GetALSource(), 0u);

    // A paused voice is never taken.
    samples[5]->Pause();
    samples[17]->Play();
    EXPECT_FALSE(samples[17]->IsPlaying());
    samples[5]->Resume();
    EXPECT_TRUE(samples[5]->IsPlaying());
}

TEST_F(SoundManagerTest, StoppedSampleStillReachesItsVoiceUntilTakenOver)
{
    SoundTestDevice device;
    SoundHandle sample = g_SoundManager.LoadSample(m_tone.c_str(), false);
    ASSERT_TRUE(sample);
    sample->Play();
    sample->Stop();
    auto* source = static_cast<ZIRK::Sound::SampleSourceBase*>(sample.Get());
    // Stop leaves the voice attached, so it is still nonzero and a volume change must arrive at
    // the AL source at once. The gain is read from the library rather than from the sample, which
    // would only repeat its own setting.
    const ALuint voice = source->GetALSource();
    ASSERT_NE(voice, 0u);
    sample->SetVolume(0.5f);
    ALfloat gain = 0.0f;
    alGetSourcef(voice, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

TEST_F(SoundManagerTest, SourceKindFollowsTheFirstExtensionInThePath)
{
    SoundTestDevice device;
    CapturedLog log;
    m_dir.WriteFile("both.ogg.wav", m_dir.ReadFile("tone.wav"));
    m_dir.WriteFile("music.oggwav.wav", m_dir.ReadFile("tone.wav"));
    EXPECT_TRUE(g_SoundManager.LoadSample((m_dir / "both.ogg.wav").c_str(), false));

    // No tone.mp3 exists, yet the message speaks of creating the source object and not of opening
    // a file: the extension is turned down before the file is looked for.
    EXPECT_FALSE(g_SoundManager.LoadSample((m_dir / "tone.mp3").c_str(), false));
    EXPECT_TRUE(log.Contains("Failed to create sound source object for \"" + (m_dir / "tone.mp3") + "\""));

    EXPECT_FALSE(g_SoundManager.LoadStream((m_dir / "absent.ogg").c_str()));
    EXPECT_TRUE(log.Contains("Failed to open stream \"" + (m_dir / "absent.ogg") + "\""));
    EXPECT_FALSE(g_SoundManager.LoadSample((m_dir / "absent.wav").c_str(), false));
    EXPECT_TRUE(log.Contains("Failed to open sample \"" + (m_dir / "absent.wav") + "\""));
}

TEST_F(SoundManagerTest, NothingLoadsWithoutInit)
{
    // The tone file does exist, so the empty handles below are due to the missing initialisation
    // alone.
    EXPECT_FALSE(g_SoundManager.IsInitialised());
    EXPECT_FALSE(g_SoundManager.LoadSample(m_tone.c_str(), false));
    EXPECT_FALSE(g_SoundManager.LoadStream(m_tone.c_str()));
}

// The game applies no effects: the context holds no effect sends, which would otherwise cost
// mixing state on every one of the library's voices.
TEST_F(SoundManagerTest, ContextAsksForNoEffectSends)
{
    SoundTestDevice device;
    ASSERT_TRUE(g_SoundManager.IsInitialised());
    ALCdevice* openDevice = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(openDevice, nullptr);
    // Starts at -1 so that a query which writes nothing fails the test instead of passing as zero.
    ALCint sends = -1;
    alcGetIntegerv(openDevice, ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    EXPECT_EQ(sends, 0);
}

TEST_F(SoundManagerTest, ShutdownReportsSourcesStillHeld)
{
    CapturedLog log;
    // Declared outside the inner block so that they outlive the device; its end then finds them
    // still held. The reported numbers leave out the registry's own handle: held and twice make 2,
    // other makes 1.
    SoundHandle held, twice, other;
    {
        SoundTestDevice device;
        held = g_SoundManager.LoadSample(m_tone.c_str(), false);
        twice = held;
        m_dir.WriteFile("other.wav", m_dir.ReadFile("tone.wav"));
        other = g_SoundManager.LoadSample((m_dir / "other.wav").c_str(), false);
    }
    EXPECT_TRUE(log.Contains("Sound '" + m_tone + "' still has 2 references!"));
    EXPECT_TRUE(log.Contains("Sound '" + (m_dir / "other.wav") + "' still has 1 reference!"));
    EXPECT_TRUE(log.Contains("One or more sounds still have references!"));
}

// Opens the sound device twice with the library's output chosen by name, as a fresh process
// must: the library reads its settings once, at its first call.
void OpenSoundDeviceTwice(const char* drivers, const char* logLevel)
{
    setenv("ALSOFT_DRIVERS", drivers, 1);
    // A configuration file named in the user's environment could otherwise change the outcome.
    unsetenv("ALSOFT_CONF");
    if (logLevel != nullptr)
        setenv("ALSOFT_LOGLEVEL", logLevel, 1);
    else
        unsetenv("ALSOFT_LOGLEVEL");
    // The second round shows that the message is not repeated, since the callers match the whole
    // error output against a single line.
    for (int opening = 0; opening < 2; ++opening)
    {
        g_SoundManager.Init();
        g_SoundManager.Shutdown();
    }
    const char* level = std::getenv("ALSOFT_LOGLEVEL");
    // Exits with 0 only if the level is set and as expected: "0" when the caller gave none,
    // otherwise the caller's own value. An unset variable counts as failure.
    std::exit(level != nullptr && std::string(level) == (logLevel != nullptr ? logLevel : "0") ? 0 : 1);
}

TEST(SoundOffTest, WithoutASoundDeviceTheTerminalHearsOneLineInTheGamesWords)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* Drivers;
        const char* Said;
    };
    const Case cases[] = {
        {"null", "^Sound is off: the sound library's silent output is in use\\.\n$"},
        {"none", "^Sound is off: no sound device could be opened, so the game runs silent\\.\n$"},
        // Without a sound card both libraries print errors of their own unless quietened.
        {"alsa", "^Sound is off: no sound device could be opened, so the game runs silent\\.\n$"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Drivers);
        // With sound hardware present the device might open, and the expected message would not
        // appear.
        if (std::string(c.Drivers) == "alsa" && std::filesystem::exists("/dev/snd"))
            continue;
        EXPECT_EXIT(OpenSoundDeviceTwice(c.Drivers, nullptr), ::testing::ExitedWithCode(0), c.Said);
    }
    // A log level the user chose stays.
    EXPECT_EXIT(OpenSoundDeviceTwice("null", "2"), ::testing::ExitedWithCode(0), "Sound is off");
}

} // namespace
