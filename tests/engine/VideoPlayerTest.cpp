/*
 * Plays small generated Theora videos through the manager and checks frames, clock, sound and the
 * refusal of bad input. OpenClip hands encoded bytes to a manager, and PlayThrough then drives the
 * clip in fixed steps, taking frames as they fall due. A silent clip advances by the step passed
 * to update, so it runs faster than real time. A clip with sound is timed by its audio interface,
 * so its playback test has to let real time pass. That interface is also driven directly to check
 * queueing and seeking.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CapturedLog.h"
#include "SoundTestSupport.h"
#include "Video/TheoraAudioInterfaceFactoryZIRK.h"
#include "Video/TheoraAudioInterfaceZIRK.h"
#include "Video/TheoraMemoryDataSource.h"
#include "Video/TheoraVideoClip.h"
#include "Video/TheoraVideoFrame.h"
#include "Video/TheoraVideoManager.h"
#include "VideoPictures.h"

namespace {

// A copy of what a frame showed, because the frame itself is given back by popFrame before the
// results are checked.
struct ShownFrame
{
    int number;
    float time;
    uint8_t centre[3];
};

// The picture size and rate shared by the pattern tests. Those with sound add channels and a
// sample rate to it; PlayThrough relies on the width of 32.
VideoSpec SilentSpec()
{
    VideoSpec spec;
    spec.width = 32;
    spec.height = 32;
    spec.framesPerSecond = 15;
    return spec;
}

// Returns null when the manager refuses the bytes, so callers check the result before using the
// clip.
TheoraVideoClip* OpenClip(TheoraVideoManager& manager, const std::string& bytes)
{
    return manager.createVideoClip(
        new TheoraMemoryDataSource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "clip.ogv"));
}

// Plays the clip the way a cutscene does: its timer goes on once two frames wait, and
// every due frame is taken. Gives up after maxUpdates so a stuck clip fails instead of hanging.
std::vector<ShownFrame> PlayThrough(TheoraVideoManager& manager, TheoraVideoClip* clip, float step, int maxUpdates,
                                    bool realTime)
{
    std::vector<ShownFrame> shown;
    for (int i = 0; i < maxUpdates && !clip->isDone(); ++i)
    {
        // The update comes first because it brings in the decoded frames and moves the clock that
        // decides whether getNextFrame has one to offer.
        manager.update(step);
        // A clip that runs out of frames pauses its timer and does not resume by itself. Without
        // this step the time would stand still and the loop would use up maxUpdates.
        if (clip->getTimer()->isPaused() && clip->getNumReadyFrames() > 1)
            clip->getTimer()->play();
        if (TheoraVideoFrame* frame = clip->getNextFrame())
        {
            // Row 16, column 16 of a picture 32 pixels wide with three bytes per pixel: byte (16 *
            // 32 + 16) * 3 = 1584. With another width the offset no longer points at the centre.
            const uint8_t* centre = frame->getBuffer() + (16 * 32 + 16) * 3;
            shown.push_back({frame->getFrameNumber(), frame->getTimeToDisplay(), {centre[0], centre[1], centre[2]}});
            // Comes after the copy above, since the buffer belongs to the frame being given up.
            clip->popFrame();
        }
        // OpenAL plays in real time whatever step is passed to update, so a clip clocked by its
        // sound needs the loop to wait as long as each step claims.
        if (realTime)
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(step * 1000.0f)));
    }
    return shown;
}

TEST(VideoPlayerTest, EveryFrameOfAGeneratedVideoIsShownOnTimeInItsColour)
{
    // Fifteen frames at 15 per second make one second. Steps of 1/60 look four times per frame, so
    // nothing may be dropped, and frame k is due at k / 15. The 600 updates cover ten seconds, far
    // more than the clip needs.
    TheoraVideoManager manager;
    manager.setDefaultNumPrecachedFrames(16);
    TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(SilentSpec(), 15, 0.0f));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getWidth(), 32);
    EXPECT_EQ(clip->getHeight(), 32);
    EXPECT_FLOAT_EQ(clip->getDuration(), 1.0f);

    const std::vector<ShownFrame> shown = PlayThrough(manager, clip, 1.0f / 60.0f, 600, false);
    EXPECT_TRUE(clip->isDone());
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(clip->getNumDroppedFrames(), 0);
    for (int k = 0; k < 15; ++k)
    {
        uint8_t colour[3];
        PatternColour(k, colour);
        EXPECT_EQ(shown[k].number, k);
        EXPECT_NEAR(shown[k].time, k / 15.0f, 1e-4f);
        // Theora is a lossy codec, so the colour may be slightly off after decoding; 8 steps out
        // of 255 are allowed.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shown[k].centre[c], colour[c], 8) << "frame " << k << " channel " << c;
    }
    manager.destroyVideoClip(clip);
    EXPECT_EQ(manager.getNumClips(), 0);
}

TEST(VideoPlayerTest, AClipThatFallsBehindDropsTheFramesItOvertook)
{
    TheoraVideoManager manager;
    manager.setDefaultNumPrecachedFrames(16);
    TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(SilentSpec(), 15, 0.0f));
    ASSERT_NE(clip, nullptr);
    // A quarter of a second per update: about three frames fall due between two looks.
    const std::vector<ShownFrame> shown = PlayThrough(manager, clip, 0.25f, 100, false);
    EXPECT_TRUE(clip->isDone());
    EXPECT_LT(shown.size(), 15u);
    // A frame is either shown or counted as dropped, so the two add up to the whole clip. How they
    // divide is left open.
    EXPECT_EQ(static_cast<int>(shown.size()) + clip->getNumDroppedFrames(), 15);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i].number, shown[i - 1].number);
}

TEST(VideoPlayerTest, AStarvedClipPausesItsTimerUntilItsOwnerPlaysIt)
{
    TheoraVideoManager manager;
    manager.setDefaultNumPrecachedFrames(16);
    // Thirty frames, more than the 16 that may wait, so the ready count shows the limit and not
    // the length of the clip.
    TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(SilentSpec(), 30, 0.0f));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getNumReadyFrames(), 0);
    // Nothing is decoded when this update begins, so the timer is paused; by its end the queue is
    // full.
    manager.update(0.1f);
    EXPECT_TRUE(clip->getTimer()->isPaused());
    EXPECT_EQ(clip->getNumReadyFrames(), 16);
    // The full queue alone does not restart the timer: this tenth of a second is not counted, and
    // after play() the clock starts from zero.
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(clip->getTimer()->getTime(), 0.0f);
    clip->getTimer()->play();
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(clip->getTimer()->getTime(), 0.1f);
}

TEST(VideoPlayerTest, TheSoundOfAVideoPlaysThroughOpenAlAndClocksIt)
{
    // Declared first and so destroyed last: the factory and the manager, with any clip it still
    // holds, go before the sound device does.
    SoundTestDevice device;
    ZIRK::System::TheoraAudioInterfaceFactoryZIRK factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    manager.setDefaultNumPrecachedFrames(16);
    VideoSpec spec = SilentSpec();
    spec.channels = 1;
    spec.sampleRate = 22050;
    TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(spec, 15, 1.0f));
    ASSERT_NE(clip, nullptr);
    auto* audio = dynamic_cast<ZIRK::System::TheoraAudioInterfaceZIRK*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    // The audio interface is the clip's timer itself, so the pictures follow the sound.
    EXPECT_EQ(clip->getTimer(), static_cast<TheoraTimer*>(audio));

    const std::vector<ShownFrame> shown = PlayThrough(manager, clip, 0.01f, 1000, true);
    EXPECT_TRUE(clip->isDone());
    // Real time may let a frame slip, so shown and dropped frames are added instead of expecting
    // 15 shown.
    EXPECT_EQ(static_cast<int>(shown.size()) + clip->getNumDroppedFrames(), 15);
    // One second of sound in whole tenths reached OpenAL, and the clock followed what played.
    EXPECT_EQ(audio->GetQueuedFrames(), 22050);
    EXPECT_GT(audio->GetPlayedFrames(), 0);
    // The last frame is due at 14 / 15 of a second, so the clock must have reached it. It cannot
    // pass 1.0, the length of the sound.
    EXPECT_GT(clip->getTimer()->getTime(), 14.0f / 15.0f - 1e-4f);
    EXPECT_LE(clip->getTimer()->getTime(), 1.0f);
    // The clip goes before the device is closed below, and audio must not be used from here on.
    manager.destroyVideoClip(clip);

    const SoundTestDevice::Output output = SoundTestDevice::CloseAndReadOutput();
    float loudest = 0.0f;
    for (float value : output.frames)
        loudest = std::fmax(loudest, std::fabs(value));
    EXPECT_GT(loudest, 0.1f) << "the tone was heard";
}

// OpenAL starts a source only once a whole tenth of a second is queued and the clock runs.
TEST(VideoPlayerTest, TheSoundStartsWithItsFirstWholeTenthAndNotBefore)
{
    SoundTestDevice device;
    ZIRK::System::TheoraAudioInterfaceFactoryZIRK factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    VideoSpec spec = SilentSpec();
    spec.channels = 1;
    spec.sampleRate = 22050;
    TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(spec, 15, 1.0f));
    ASSERT_NE(clip, nullptr);
    auto* audio = dynamic_cast<ZIRK::System::TheoraAudioInterfaceZIRK*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    // Asks OpenAL for the state of the source, so the checks do not rest on what the interface
    // says of itself.
    auto state = [audio] {
        ALint value = 0;
        alGetSourcei(audio->GetSource(), AL_SOURCE_STATE, &value);
        return value;
    };
    audio->play();
    EXPECT_EQ(state(), AL_INITIAL) << "nothing queued yet";

    // A tenth of a second at 22050 samples per second. The sound is mono, so one sample is one
    // frame.
    constexpr int kTenth = 2205;
    std::vector<float> samples(kTenth, 0.25f);
    // One sample short of a block: it is held back, and the queued count stays at 0.
    audio->insertData(samples.data(), kTenth - 1);
    EXPECT_EQ(state(), AL_INITIAL);
    EXPECT_EQ(audio->GetQueuedFrames(), 0);
    // 2204 + 1 completes the block, so the remainder was kept between the calls. The earlier
    // play() still holds, and the source starts without a second one.
    audio->insertData(samples.data(), 1);
    EXPECT_EQ(state(), AL_PLAYING);
    EXPECT_EQ(audio->GetQueuedFrames(), kTenth);
    manager.destroyVideoClip(clip);
}

TEST(VideoPlayerTest, SeekingDropsQueuedSoundAndRestartsTheClockThere)
{
    SoundTestDevice device;
    ZIRK::System::TheoraAudioInterfaceFactoryZIRK factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    VideoSpec spec = SilentSpec();
    spec.channels = 1;
    spec.sampleRate = 22050;
    TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(spec, 15, 1.0f));
    ASSERT_NE(clip, nullptr);
    auto* audio = dynamic_cast<ZIRK::System::TheoraAudioInterfaceZIRK*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    // A step of zero fills the sound buffer without moving the clock.
    manager.update(0.0f);
    // Without sound in the buffer, the check for an empty one after the seek would prove nothing.
    ASSERT_GT(audio->GetBufferedTime(), 0.0f);
    audio->seek(0.5f);
    EXPECT_FLOAT_EQ(audio->GetBufferedTime(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getTime(), 0.5f);
    // Counts the position in the clip and not what was heard: 0.5 * 22050 = 11025, although
    // nothing has been played.
    EXPECT_EQ(audio->GetPlayedFrames(), 11025);
    manager.destroyVideoClip(clip);
}

// Each limit is tried at its exact value and one above, with the other side kept at 16, so a
// refusal can come from that one side alone.
TEST(VideoPlayerTest, PicturesUpToTheLargestSizeOpenAndLargerOnesAreRefused)
{
    const struct
    {
        int width;
        int height;
        bool opens;
    } cases[] = {
        {TheoraVideoClip::kMaxWidth, 16, true},
        {TheoraVideoClip::kMaxWidth + 1, 16, false},
        {16, TheoraVideoClip::kMaxHeight, true},
        {16, TheoraVideoClip::kMaxHeight + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        VideoSpec spec = SilentSpec();
        spec.width = c.width;
        spec.height = c.height;
        CapturedLog log;
        TheoraVideoManager manager;
        TheoraVideoClip* clip = OpenClip(manager, EncodePatternVideo(spec, 1, 0.0f));
        EXPECT_EQ(clip != nullptr, c.opens);
        // The message must appear when the clip is refused and must be absent when it opens.
        EXPECT_EQ(log.Contains("unsupported picture"), !c.opens) << log.Text();
        if (clip != nullptr)
        {
            EXPECT_EQ(clip->getWidth(), c.width);
            EXPECT_EQ(clip->getHeight(), c.height);
        }
    }
}

TEST(VideoPlayerTest, BrokenFilesAreRefusedOrEndWithALoggedMessage)
{
    // The bundled picture of the shaft: its frames outweigh its headers.
    const std::string good = EncodeDescentVideo();
    std::string flipped = good;
    // Damage starts at the middle, behind the headers, so the clip still opens and the fault is
    // met while its frames are decoded.
    for (size_t i = good.size() / 2; i < good.size(); i += 7)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool opens;
        const char* logged;
    } cases[] = {
        {"empty", "", false, "has no Theora stream"},
        {"not a video", std::string(5000, 'x'), false, "has no Theora stream"},
        {"cut in the headers", good.substr(0, 120), false, "ends inside its headers"},
        {"cut in the frames", good.substr(0, good.size() * 2 / 3), true, "is cut short or damaged"},
        {"damaged frames", flipped, true, "is cut short or damaged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new log for each case, so a message from an earlier one cannot satisfy the check.
        CapturedLog log;
        TheoraVideoManager manager;
        TheoraVideoClip* clip = OpenClip(manager, c.bytes);
        EXPECT_EQ(clip != nullptr, c.opens);
        if (clip != nullptr)
        {
            // The limit of 200 updates ends the loop if damage keeps the clip from finishing;
            // isDone then fails the test.
            const std::vector<ShownFrame> shown = PlayThrough(manager, clip, 1.0f / 15.0f, 200, false);
            EXPECT_TRUE(clip->isDone());
            EXPECT_LT(shown.size(), 45u);
        }
        // Checked after playback, since a clip that opens may meet its damage only while it is
        // being played.
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

} // namespace
