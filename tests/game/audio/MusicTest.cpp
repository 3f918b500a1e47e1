/*
 * Drives Music over a test sound device with short tones, calling Update by hand in place of the
 * game loop. Play starts a track at full volume, Crossfade moves to the other of two channels, and
 * a layer can run beside them. Each Update moves the volumes towards their targets and passes them
 * on to the streams. A channel's own volume and that of its stream are kept apart, because muting
 * changes only the stream.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "CapturedLog.h"
#include "Sound/SoundSourceBase.h"
#include "SoundTestSupport.h"
#include "TempDir.h"
#include "app/Manager.h"

namespace {

constexpr float kVolume = 0.3f; // the MusicVolume option's default

class MusicTest : public ::testing::Test
{
protected:
    MusicTest()
    {
        CopySoundFixture(m_dir.Path(), "tone_intro.ogg");
        CopySoundFixture(m_dir.Path(), "tone_body.ogg");
        CopySoundFixture(m_dir.Path(), "tone_short.ogg");
        // The list covers the loader's edge cases: loop is spelt in three ways that count as true,
        // track 4 has no path, id 104 is the first one out of range, and an element with another
        // name is still read as a track.
        m_dir.WriteFile("music.xml",
                        "<music root=\"" + m_dir.Path() +
                            "\">\n"
                            "  <track id=\"1\" name=\"Loop\" path=\"tone_body.ogg\" loop=\"true\" />\n"
                            "  <track id=\"2\" name=\"Intro\" intro=\"tone_intro.ogg\" path=\"tone_body.ogg\" "
                            "loop=\"false\" />\n"
                            "  <track id=\"3\" name=\"Layered\" path=\"tone_body.ogg\" layer=\"tone_short.ogg\" "
                            "loop=\"1\" />\n"
                            "  <track id=\"4\" name=\"Silent\" />\n"
                            "  <track id=\"104\" name=\"Outside\" path=\"tone_body.ogg\" />\n"
                            "  <other id=\"5\" name=\"Other\" path=\"tone_short.ogg\" loop=\"True\" />\n"
                            "</music>\n");
        g_Manager = m_manager.get();
        // An EXPECT, because ASSERT returns from the function and a constructor does not allow
        // that.
        EXPECT_TRUE(MusicOf().LoadXml((m_dir / "music.xml").c_str(), false));
    }
    ~MusicTest() override { g_Manager = nullptr; }

    Music& MusicOf() { return m_manager->GetMusic(); }
    const MusicChannel& Channel(int index) { return MusicOf().GetChannel(index); }
    const MusicChannel& Current() { return Channel(MusicOf().GetCurrentChannel()); }
    // The volume set on the stream itself, after muting. The channel must hold a stream, since the
    // handle is not checked.
    static float StreamVolume(const MusicChannel& channel) { return channel.instance.handle->GetVolume(); }
    // Runs the updates back to back with no waiting, so fades move on while the streams hardly
    // play any further.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            MusicOf().Update();
    }
    // Manager updates at 60 a second while the streams play in real time.
    bool UpdateUntil(const std::function<bool()>& condition)
    {
        // The update runs before the condition, so each check sees the state that update left.
        return WaitFor([&] {
            MusicOf().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(11));
            return condition();
        });
    }

    // Destroyed from the bottom up: the Manager with its streams, then the device, then the folder
    // holding the files.
    TempDir m_dir;
    SoundTestDevice m_device;
    std::unique_ptr<Manager> m_manager = std::make_unique<Manager>();
};

TEST_F(MusicTest, LoadXmlFillsTracksByIdAndAppendsModTracks)
{
    // Ids 0 to 103 have a slot each. Track 104 falls outside and does not make the list longer.
    EXPECT_EQ(MusicOf().GetTrackCount(), 104);
    EXPECT_EQ(MusicOf().GetTrack(2).intro, m_dir / "tone_intro.ogg");
    EXPECT_EQ(MusicOf().GetTrack(2).path, m_dir / "tone_body.ogg");
    EXPECT_FALSE(MusicOf().GetTrack(2).loop);
    EXPECT_TRUE(MusicOf().GetTrack(3).loop);
    EXPECT_EQ(MusicOf().GetTrack(3).layerPath, m_dir / "tone_short.ogg");
    EXPECT_TRUE(MusicOf().GetTrack(5).loop);
    EXPECT_TRUE(MusicOf().GetTrack(4).path.empty());

    m_dir.WriteFile("mod.xml", "<music root=\"" + m_dir.Path() + "\"><track id=\"9\" name=\"Mod\" path=\"a.ogg\" /></music>");
    ASSERT_TRUE(MusicOf().LoadXml((m_dir / "mod.xml").c_str(), true));
    EXPECT_EQ(MusicOf().GetTrackCount(), 105);
    // The mod's own id of 9 is not used: the track goes to the end of the list, and its place
    // there becomes its id.
    EXPECT_EQ(MusicOf().GetTrack(104).name, "Mod");

    CapturedLog log;
    m_dir.WriteFile("wrong.xml", "<songs />");
    // A wrong root element and an absent file both make LoadXml return false.
    EXPECT_FALSE(MusicOf().LoadXml((m_dir / "wrong.xml").c_str(), false));
    EXPECT_TRUE(log.Contains("Could not find root node 'music' in " + (m_dir / "wrong.xml")));
    EXPECT_FALSE(MusicOf().LoadXml((m_dir / "absent.xml").c_str(), false));
}

TEST_F(MusicTest, PlayStartsTheCurrentChannelAndUpdateAppliesTheMute)
{
    MusicOf().Play(1);
    EXPECT_EQ(MusicOf().GetCurrentMusicID(), 1);
    EXPECT_TRUE(Current().active);
    EXPECT_TRUE(Current().instance.handle->IsPlaying());
    EXPECT_TRUE(Current().instance.handle->IsLooping());
    // Play sets the full volume at once, with no fade.
    EXPECT_FLOAT_EQ(Current().volume, kVolume);
    // Music is muted until the first update works out the mute factor.
    EXPECT_FLOAT_EQ(StreamVolume(Current()), 0.0f);
    Updates(1);
    EXPECT_FLOAT_EQ(StreamVolume(Current()), kVolume);

    MusicOf().Disable();
    Updates(1);
    EXPECT_FLOAT_EQ(StreamVolume(Current()), 0.0f);
    // Muting leaves the channel's volume alone, so Enable brings the sound back in one update
    // instead of fading it in.
    EXPECT_FLOAT_EQ(Current().volume, kVolume);
    MusicOf().Enable();
    Updates(1);
    EXPECT_FLOAT_EQ(StreamVolume(Current()), kVolume);
}

TEST_F(MusicTest, CrossfadeMovesToTheOtherChannelAndStopsTheSilentOne)
{
    MusicOf().Play(1);
    Updates(1);
    MusicOf().Crossfade(5);
    // Later checks expect the new track on channel 1 and the old one on channel 0, so the test
    // stops if the channels did not switch.
    ASSERT_EQ(MusicOf().GetCurrentChannel(), 1);
    EXPECT_EQ(MusicOf().GetCurrentMusicID(), 5);
    EXPECT_FLOAT_EQ(Channel(0).targetVolume, 0.0f);
    EXPECT_FALSE(Channel(0).instance.handle->IsLooping());
    EXPECT_EQ(Channel(0).instance.loop, 0) << "applying the instance again keeps it from looping";
    EXPECT_FLOAT_EQ(Channel(1).volume, 0.0f);
    EXPECT_FLOAT_EQ(Channel(1).targetVolume, kVolume);

    Updates(1);
    // The first update moves both channels by 8% of kVolume: the old one from 0.3 to 0.276, the
    // new one from 0 to 0.024.
    EXPECT_FLOAT_EQ(Channel(0).volume, kVolume - kVolume * 0.08f);
    EXPECT_FLOAT_EQ(Channel(1).volume, kVolume * 0.08f);

    Updates(120);
    // A channel that has faded out and is no longer the current one gives up its stream.
    EXPECT_FALSE(Channel(0).active);
    EXPECT_FALSE(Channel(0).instance.handle);
    EXPECT_FLOAT_EQ(Channel(1).volume, kVolume);
    EXPECT_TRUE(Channel(1).instance.handle->IsPlaying());
}

TEST_F(MusicTest, CrossfadeToThePlayingTrackOnlyResetsItsTarget)
{
    MusicOf().Play(1);
    // Sets the target to zero, so the reset by Crossfade can be seen.
    MusicOf().Fadeout();
    const ZIRK::Sound::SoundSourceBase* stream = Current().instance.handle.Get();
    CapturedLog log;
    MusicOf().Crossfade(1);
    EXPECT_TRUE(log.Contains("Music::Crossfade: music already playing, only adjusting target volume."));
    EXPECT_EQ(MusicOf().GetCurrentChannel(), 0);
    // The same stream object as before, so the track went on and was not started again.
    EXPECT_EQ(Current().instance.handle.Get(), stream);
    EXPECT_FLOAT_EQ(Current().targetVolume, kVolume);
}

TEST_F(MusicTest, SecondCrossfadeCutsTheTrackThatWasFadingOut)
{
    MusicOf().Play(1);
    MusicOf().Crossfade(5);
    Updates(5);
    // Kept to show below that track 5 turns round from the volume it had reached.
    const float fadingIn = Channel(1).volume;
    MusicOf().Crossfade(2);
    // Channel 0 is reused at once for the new track; track 5 now fades out.
    EXPECT_EQ(MusicOf().GetCurrentChannel(), 0);
    // Track 2 has an intro, so that is the file the channel opens first.
    EXPECT_EQ(Channel(0).instance.handle->GetName(), m_dir / "tone_intro.ogg");
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.0f);
    EXPECT_FLOAT_EQ(Channel(1).targetVolume, 0.0f);
    Updates(1);
    EXPECT_LT(Channel(1).volume, fadingIn);
}

TEST_F(MusicTest, FadeoutKeepsTheChannelPlayingAtZero)
{
    MusicOf().Play(1);
    MusicOf().Queue(5);
    MusicOf().Fadeout();
    // Fadeout has replaced the queued track 5 with the one now playing.
    EXPECT_EQ(MusicOf().GetQueuedMusicID(), 1);
    Updates(150);
    EXPECT_FLOAT_EQ(Current().volume, 0.0f);
    // The current channel stays active at zero volume, unlike one left behind by a crossfade.
    EXPECT_TRUE(Current().active);
    EXPECT_TRUE(Current().instance.handle->IsPlaying());
    EXPECT_FLOAT_EQ(StreamVolume(Current()), 0.0f);
}

// A fadeout leaves the current track playing at zero, whichever of the two channels holds it.
TEST_F(MusicTest, AFadeoutKeepsTheCurrentChannelPlayingOnEitherChannel)
{
    MusicOf().Play(1);
    for (const int channel : {0, 1})
    {
        if (channel == 1)
        {
            // Moves the current track to channel 1 for the second round. The updates after it
            // finish the crossfade before the next fadeout begins.
            MusicOf().Crossfade(5);
            Updates(150);
        }
        ASSERT_EQ(MusicOf().GetCurrentChannel(), channel);
        MusicOf().Fadeout();
        Updates(150);
        EXPECT_FLOAT_EQ(Current().volume, 0.0f) << "channel " << channel;
        EXPECT_TRUE(Current().active) << "channel " << channel;
        // Stops here if the stream is gone, because the next line goes through the handle.
        ASSERT_TRUE(Current().instance.handle) << "channel " << channel;
        EXPECT_TRUE(Current().instance.handle->IsPlaying()) << "channel " << channel;
    }
}

TEST_F(MusicTest, QueuedTrackFadesInAfterTheIntroAndBodyPlayedOnce)
{
    // Opened before Play, so that messages from starting the intro are caught too.
    CapturedLog log;
    MusicOf().Play(2);
    MusicOf().Queue(1);
    EXPECT_EQ(MusicOf().GetQueuedMusicID(), 1);
    // Track 2 does not loop, so its intro and body have to play to their end in real time before
    // the queued track takes over.
    ASSERT_TRUE(UpdateUntil([&] { return MusicOf().GetCurrentMusicID() == 1; }));
    EXPECT_TRUE(log.Contains("Queued Path " + (m_dir / "tone_body.ogg")));
    EXPECT_FALSE(log.Contains("could not queue"));
    EXPECT_TRUE(log.Contains("music stopped playing"));
    // A queued track starts silent and fades in, where Play would start it at full volume.
    EXPECT_FLOAT_EQ(Current().volume, 0.0f);
    EXPECT_FLOAT_EQ(Current().targetVolume, kVolume);
    // The queued id is kept after its track has started.
    EXPECT_EQ(MusicOf().GetQueuedMusicID(), 1);
    Updates(1);
    EXPECT_FLOAT_EQ(Current().volume, kVolume * 0.08f);
}

TEST_F(MusicTest, LayerStartsSilentAndFollowsItsSwitch)
{
    MusicOf().Play(3);
    ASSERT_TRUE(MusicOf().GetLayer().active);
    EXPECT_TRUE(MusicOf().GetLayer().instance.handle->IsPlaying());
    Updates(1);
    // The layer plays along from the start, but its volume stays at zero until it is switched on.
    EXPECT_FLOAT_EQ(MusicOf().GetLayer().volume, 0.0f);

    MusicOf().EnableLayer();
    Updates(1);
    // The layer moves by 2% of kVolume in its first update, from 0 to 0.006, a quarter of the step
    // a crossfade takes.
    EXPECT_FLOAT_EQ(MusicOf().GetLayer().volume, kVolume * 0.02f);

    // A fade-out fades the main channel only.
    MusicOf().Fadeout();
    // Enough updates for the slower layer to reach its full volume.
    Updates(400);
    EXPECT_FLOAT_EQ(Current().volume, 0.0f);
    EXPECT_FLOAT_EQ(MusicOf().GetLayer().volume, kVolume);
    EXPECT_FLOAT_EQ(StreamVolume(MusicOf().GetLayer()), kVolume);

    MusicOf().DisableLayer();
    Updates(1);
    EXPECT_LT(MusicOf().GetLayer().volume, kVolume);
}

TEST_F(MusicTest, PausedChannelKeepsItsStream)
{
    MusicOf().Play(1);
    MusicOf().Pause();
    EXPECT_FALSE(Current().active);
    EXPECT_FALSE(Current().instance.handle->IsPlaying());
    // Updates must not take a paused channel for a finished one and release its stream.
    Updates(20);
    EXPECT_TRUE(Current().instance.handle);
    MusicOf().Resume();
    EXPECT_TRUE(Current().active);
    EXPECT_TRUE(Current().instance.handle->IsPlaying());
}

TEST_F(MusicTest, PitchSlidesATenthOfTheWayEachUpdate)
{
    MusicOf().Play(1);
    MusicOf().PitchSlide(2.0f);
    Updates(1);
    // One tenth of the way from 1 to 2: 1 + (2 - 1) * 0.1 = 1.1.
    EXPECT_FLOAT_EQ(MusicOf().GetPitch(), 1.1f);
    EXPECT_FLOAT_EQ(Current().instance.handle->GetPitch(), 1.1f);
    MusicOf().ResetPitch();
    // The reset reaches the stream at once, without waiting for an update.
    EXPECT_FLOAT_EQ(Current().instance.handle->GetPitch(), 1.0f);
}

TEST_F(MusicTest, ForcedPitchHoldsEveryChannelAndACutsceneLiftsTheMute)
{
    MusicOf().Play(1);
    MusicOf().PitchSlide(2.0f);
    MusicOf().SetForcedPitch(0.75f);
    Updates(1);
    // The forced pitch replaces the current one before the slide moves it.
    EXPECT_FLOAT_EQ(MusicOf().GetPitch(), 0.875f);
    EXPECT_FLOAT_EQ(Current().instance.handle->GetPitch(), 0.875f);
    // Zero switches the forcing off, and the slide goes on from where it stood: 0.875 + (2 -
    // 0.875) * 0.1 = 0.9875.
    MusicOf().SetForcedPitch(0.0f);
    Updates(1);
    EXPECT_FLOAT_EQ(MusicOf().GetPitch(), 0.9875f);

    MusicOf().Disable();
    MusicOf().SetCutsceneRunning(true);
    Updates(1);
    EXPECT_FLOAT_EQ(StreamVolume(Current()), kVolume);
    // The mute set by Disable was only lifted for the cutscene, so it is back at the next update.
    MusicOf().SetCutsceneRunning(false);
    Updates(1);
    EXPECT_FLOAT_EQ(StreamVolume(Current()), 0.0f);
}

TEST_F(MusicTest, UnknownTracksChangeNothing)
{
    MusicOf().Play(1);
    CapturedLog log;
    // Three ways to ask for nothing playable: an id past the end, a negative one, and a valid id
    // whose track has no path. Each is logged, and track 1 plays on.
    MusicOf().Play(200);
    MusicOf().Crossfade(-1);
    MusicOf().Play(4);
    EXPECT_TRUE(log.Contains("Music ID 200 out of bounds."));
    EXPECT_TRUE(log.Contains("Music ID -1 out of bounds."));
    EXPECT_TRUE(log.Contains("[warn] no music for ID 4 (Silent)."));
    EXPECT_EQ(MusicOf().GetCurrentMusicID(), 1);
    EXPECT_TRUE(Current().instance.handle->IsPlaying());
}

TEST_F(MusicTest, ClearReleasesEveryStream)
{
    // Track 3 has a layer, so there are two streams to release.
    MusicOf().Play(3);
    MusicOf().Clear();
    EXPECT_FALSE(Channel(0).instance.handle);
    EXPECT_FALSE(MusicOf().GetLayer().instance.handle);
    // Clear empties the track list as well, so a list has to be loaded again before anything can
    // play.
    EXPECT_EQ(MusicOf().GetTrackCount(), 0);
}

} // namespace
