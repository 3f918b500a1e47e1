/*
 * Tests ANM2 playback on one small document built in memory: how position, events, layer frames,
 * null points and the overlay change on Play, Update, SetFrame and related calls. The fixture
 * parses the document into the cache under kPath and loads the sprite from there. Each layer frame
 * carries its own XCrop number, so reading the crop tells which frame is showing. Events are read
 * as a short string of the names fired by the latest step. Several tests also check the log text
 * for calls that are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "animation/ANM2.h"

namespace {

using namespace anm2;

const char* const kPath = "gfx/play.anm2";

// Numbers the frames through XCrop: CropFrames(4, 1, 50) yields four one-tick frames with crops 50
// to 53.
std::string CropFrames(int count, int delay, int firstCrop)
{
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += LayerFrame("Delay=\"" + std::to_string(delay) + "\" XCrop=\"" + std::to_string(firstCrop + i) + "\"");
    return frames;
}

// "Ten": ten one-tick frames on layer 0, events A at 0, B at 5, C at 6; "Loop": four ticks
// with A at 0; "Over": three ticks on layer 1. Null name "guide" appears twice.
std::string PlaybackFile()
{
    // Layer 1 has two 5-tick frames with crops 100 and 101, so it changes at tick 5. The two
    // "guide" tracks, nulls 0 and 2, hold different x values to show which one a lookup picked.
    // Null 1, "hand", has no track.
    const std::string ten = AnimationXml(
        "Ten", 10, false, Frame("Delay=\"10\""),
        LayerTrack(0, CropFrames(10, 1, 0)) + LayerTrack(1, CropFrames(2, 5, 100)),
        NullTrack(0, Frame("Delay=\"5\" XPosition=\"1\"") + Frame("Delay=\"5\" XPosition=\"2\"")) +
            NullTrack(2, Frame("Delay=\"4\" XPosition=\"30\"") + Frame("Delay=\"6\" XPosition=\"31\"")),
        Trigger(0, 0) + Trigger(1, 5) + Trigger(2, 6));
    const std::string loop = AnimationXml("Loop", 4, true, Frame("Delay=\"4\""), LayerTrack(0, CropFrames(4, 1, 50)), "", Trigger(0, 0));
    const std::string over = AnimationXml("Over", 3, false, Frame("Delay=\"3\""), LayerTrack(1, CropFrames(3, 1, 300)));
    return Document(Content(2, {"guide", "hand", "guide"}, {"A", "B", "C"}), ten + loop + over, "Ten");
}

class PlaybackTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        // The text is parsed under kPath before Load, so the sprite finds its entry in the cache
        // and needs no file on disk.
        ParseText(kPath, PlaybackFile());
        ASSERT_TRUE(m_sprite.Load(kPath));
    }

    // Gives -1 when the layer shows no frame, a value that no frame in the document uses.
    float Crop(int layer) const
    {
        const AnmLayerFrame* frame = m_sprite.MainAnimation.GetLayerFrame(layer);
        return frame != nullptr ? frame->XCrop : -1.0f;
    }

    // Names are joined in the fixed order A, B, C, not in the order they fired, so "BC" means that
    // both fired in the latest step.
    std::string Events() const
    {
        std::string fired;
        for (const char* name : {"A", "B", "C"})
        {
            if (m_sprite.IsEventTriggered(name))
                fired += name;
        }
        return fired;
    }

    ANM2 m_sprite;
};

struct SpeedCase
{
    // Both lists hold one expectation per Update after Play, so they must have the same length.
    float speed;
    std::vector<int> frames;
    std::vector<std::string> events;
};

TEST_F(PlaybackTest, SpeedsVisitEveryTickAndFireItsEventsOnce)
{
    // At speed 2 the position goes 0, 2, 4, 6, and the step from 4 to 6 passes both 5 and 6, so B
    // and C fire together. At speed 0.5 tick 5 lasts two updates, but B fires only on the tenth,
    // which reaches it. The shown frame stays at 9 once the end is reached.
    const SpeedCase cases[] = {
        {1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}, {"", "", "", "", "B", "C", "", "", "", "", ""}},
        {0.5f,
         {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9},
         {"", "", "", "", "", "", "", "", "", "B", "", "C", "", "", "", "", "", "", "", ""}},
        {2.0f, {2, 4, 6, 8, 9, 9}, {"", "", "BC", "", "", ""}},
        {3.0f, {3, 6, 9, 9}, {"", "BC", "", ""}},
    };
    for (const SpeedCase& c : cases)
    {
        m_sprite.PlaybackSpeed = c.speed;
        // The sprite is reused between cases, so the restart is forced; a finished "Ten" would
        // otherwise stay finished.
        m_sprite.Play("Ten", true);
        EXPECT_EQ(m_sprite.GetFrame(), 0);
        EXPECT_EQ(Events(), "A") << "tick 0 fires on play";
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            m_sprite.Update();
            EXPECT_EQ(m_sprite.GetFrame(), c.frames[i]) << "speed " << c.speed << " update " << i;
            EXPECT_EQ(Events(), c.events[i]) << "speed " << c.speed << " update " << i;
            EXPECT_EQ(Crop(0), static_cast<float>(c.frames[i])) << "speed " << c.speed << " update " << i;
        }
        // An empty name asks about whatever animation is current.
        EXPECT_FALSE(m_sprite.IsPlaying(""));
        EXPECT_TRUE(m_sprite.IsFinished(""));
        EXPECT_TRUE(m_sprite.IsFinished("Ten"));
        EXPECT_FALSE(m_sprite.IsFinished("Loop"));
        // WasEventTriggered still reports C several updates after it fired, when IsEventTriggered
        // no longer does.
        EXPECT_TRUE(m_sprite.WasEventTriggered("C"));
        EXPECT_FALSE(m_sprite.IsEventTriggered("Z"));
    }
}

TEST_F(PlaybackTest, LoopingRestartsAtTickZeroWithItsEvents)
{
    m_sprite.Play("Loop", false);
    // The fourth update goes from tick 3 straight to 0, so the loop lasts four updates and its end
    // is never shown as a frame.
    const std::vector<int> expected = {1, 2, 3, 0, 1, 2, 3, 0};
    for (int frame : expected)
    {
        m_sprite.Update();
        EXPECT_EQ(m_sprite.GetFrame(), frame);
        EXPECT_EQ(Crop(0), 50.0f + frame);
        EXPECT_EQ(m_sprite.IsEventTriggered("A"), frame == 0);
        EXPECT_TRUE(m_sprite.IsPlaying("Loop"));
    }
}

TEST_F(PlaybackTest, PlayRestartsOnlyWhenNeededOrForced)
{
    m_sprite.Play("Loop", false);
    m_sprite.Update();
    m_sprite.Play("Loop", false);
    EXPECT_EQ(m_sprite.GetFrame(), 1) << "a running loop is not restarted";

    m_sprite.Play("Ten", false);
    for (int i = 0; i < 12; ++i)
        m_sprite.Update();
    m_sprite.Play("Ten", false);
    EXPECT_EQ(m_sprite.GetFrame(), 9) << "a finished one-shot is not restarted";
    EXPECT_FALSE(m_sprite.IsPlaying("Ten"));
    m_sprite.Play("Ten", true);
    EXPECT_EQ(m_sprite.GetFrame(), 0);
    EXPECT_TRUE(m_sprite.IsPlaying("Ten"));

    // An unknown name only logs a warning; even a forced Play leaves the current animation
    // running.
    m_sprite.Play("Missing", true);
    EXPECT_TRUE(LogHas("[warn] no animation named Missing\n"));
    EXPECT_TRUE(m_sprite.IsPlaying("Ten"));
}

TEST_F(PlaybackTest, SetAnimationStopsAndClearsEvenTheCurrentOne)
{
    m_sprite.Play("Ten", false);
    m_sprite.Update();
    ASSERT_TRUE(m_sprite.SetAnimation("Ten"));
    EXPECT_FALSE(m_sprite.IsPlaying(""));
    // Position -1 means that no tick has been chosen, which differs from standing at tick 0, where
    // a frame would show and A would have fired.
    EXPECT_EQ(m_sprite.GetFrame(), -1);
    EXPECT_EQ(m_sprite.GetFramePosition(), -1.0f);
    EXPECT_EQ(m_sprite.MainAnimation.GetLayerFrame(0), nullptr);
    EXPECT_FALSE(m_sprite.WasEventTriggered("A"));
    // Nothing is drawn until a frame is chosen, also after jumping to the last tick.
    m_sprite.SetLastFrame();
    EXPECT_EQ(m_sprite.MainAnimation.GetLayerFrame(0), nullptr);

    // A failed change reports false and keeps the earlier animation.
    EXPECT_FALSE(m_sprite.SetAnimation("Nope"));
    EXPECT_EQ(m_sprite.MainAnimation.GetName(), "Ten");
}

TEST_F(PlaybackTest, SetFrameMovesWithoutOrWithStopping)
{
    m_sprite.Play("Ten", false);
    // Given only a position, SetFrame keeps the animation playing. The form with a name, used
    // below, selects the animation and leaves it stopped.
    m_sprite.SetFrame(4.0f);
    EXPECT_TRUE(m_sprite.IsPlaying("Ten"));
    EXPECT_EQ(Crop(0), 4.0f);
    // The update goes on from the position set, from 4 to 5, and so fires B.
    m_sprite.Update();
    EXPECT_EQ(m_sprite.GetFrame(), 5);
    EXPECT_EQ(Events(), "B");

    m_sprite.SetFrame("Loop", 2.0f);
    EXPECT_FALSE(m_sprite.IsPlaying(""));
    EXPECT_EQ(m_sprite.GetFrame(), 2);
    EXPECT_EQ(Crop(0), 52.0f);

    // Beyond the end: the position is held at FrameNum, the tracks sit on their last frames.
    m_sprite.SetFrame("Ten", 25.0f);
    EXPECT_EQ(m_sprite.GetFramePosition(), 10.0f);
    EXPECT_EQ(Crop(0), 9.0f);
    EXPECT_EQ(Crop(1), 101.0f);
}

TEST_F(PlaybackTest, SetLastFrameNeverStepsBack)
{
    m_sprite.Play("Ten", false);
    m_sprite.SetLastFrame();
    EXPECT_EQ(m_sprite.GetFrame(), 9);
    // Jumping from 0 to 9 fires the events passed on the way. A belongs to tick 0 and fired on
    // Play, so it is not repeated.
    EXPECT_EQ(Events(), "BC");
    EXPECT_TRUE(m_sprite.IsPlaying("Ten"));

    m_sprite.SetFrame(12.0f);
    EXPECT_EQ(Events(), "");
    // Going backward with SetFrame is allowed and fires only the event of the tick landed on, here
    // C at 6.
    m_sprite.SetFrame(6.0f);
    ASSERT_EQ(Events(), "C");
    m_sprite.SetFrame(12.0f);
    // The position is held at 10, past the last tick 9, so this would be a step back. It is logged
    // and refused, and the position stays at 10.
    m_sprite.SetLastFrame();
    EXPECT_TRUE(LogHas("Animation::AdvancePosition cannot go backward (new: 9, cur: 10)\n"));
    EXPECT_EQ(m_sprite.GetFramePosition(), 10.0f);
    EXPECT_EQ(Crop(0), 9.0f);
}

TEST_F(PlaybackTest, OverlayTrackPlaysBesideTheMainTrack)
{
    m_sprite.Play("Ten", false);
    m_sprite.PlayOverlay("Over", false);
    EXPECT_TRUE(m_sprite.IsOverlayPlaying("Over"));
    m_sprite.Update();
    m_sprite.Update();
    EXPECT_EQ(m_sprite.GetFrame(), 2);
    EXPECT_EQ(m_sprite.GetOverlayFrame(), 2);
    // Two updates put the overlay on tick 2, crop 300 + 2. The third update ends its 3 ticks while
    // "Ten" runs on.
    EXPECT_EQ(m_sprite.OverlayAnimation.GetLayerFrame(1)->XCrop, 302.0f);
    m_sprite.Update();
    EXPECT_TRUE(m_sprite.IsOverlayFinished("Over"));
    EXPECT_TRUE(m_sprite.IsPlaying("Ten"));

    m_sprite.SetOverlayFrame("Over", 1.0f);
    EXPECT_EQ(m_sprite.GetOverlayFrame(), 1);
    EXPECT_FALSE(m_sprite.IsOverlayPlaying(""));
    m_sprite.RemoveOverlay();
    EXPECT_EQ(m_sprite.GetOverlayFrame(), -1);
    // With no overlay left the empty name counts as finished, but a question about "Over" by name
    // is answered false.
    EXPECT_TRUE(m_sprite.IsOverlayFinished(""));
    EXPECT_FALSE(m_sprite.IsOverlayFinished("Over"));
    EXPECT_FALSE(m_sprite.SetOverlayAnimation("Nope"));
}

TEST_F(PlaybackTest, NullPointsFollowPlayback)
{
    EXPECT_EQ(m_sprite.GetCurrentNullFrame(0), nullptr);
    m_sprite.Play("Ten", false);
    for (int i = 0; i < 5; ++i)
        m_sprite.Update();
    ASSERT_NE(m_sprite.GetCurrentNullFrame(0), nullptr);
    // At tick 5 null 0 is in its second frame, which covers 5 to 10. Null 2 changed already at
    // tick 4 and shows 31.
    EXPECT_EQ(m_sprite.GetCurrentNullFrame(0)->XPosition, 2.0f);
    EXPECT_EQ(m_sprite.GetCurrentNullFrame("guide"), m_sprite.GetCurrentNullFrame(0)) << "the first entry of a name";
    EXPECT_EQ(m_sprite.GetCurrentNullFrame(2)->XPosition, 31.0f);
    EXPECT_EQ(m_sprite.GetCurrentNullFrame("hand"), nullptr) << "null 1 has no track";

    // By animation and frame number, a repeated name resolves to its last entry.
    const AnmFrame* fixed = m_sprite.GetNullFrame("Ten", "guide", 0);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->XPosition, 30.0f);
    // The number is the index of a frame in the track, not a tick: both null tracks have two
    // frames, so 2 is out of bounds.
    EXPECT_EQ(m_sprite.GetNullFrame("Ten", "guide", 1)->XPosition, 31.0f);
    EXPECT_EQ(m_sprite.GetNullFrame("Ten", "guide", 2), nullptr);
    EXPECT_TRUE(LogHas("[warn] ANM2::GetNullFrame frame number 2 out of bounds.\n"));
    // A null without a track has no frames at all, so even index 0 is out of bounds.
    EXPECT_EQ(m_sprite.GetNullFrame("Ten", "hand", 0), nullptr);
    EXPECT_TRUE(LogHas("[warn] ANM2::GetNullFrame frame number 0 out of bounds.\n"));
    EXPECT_EQ(m_sprite.GetNullFrame("Gone", "guide", 0), nullptr);
    EXPECT_TRUE(LogHas("[warn] ANM2::GetNullFrame no animation named Gone.\n"));
    EXPECT_EQ(m_sprite.GetFrame(), 5) << "queries do not touch playback";
}

TEST_F(PlaybackTest, SetLayerFrameMovesOneLayer)
{
    m_sprite.Play("Ten", false);
    m_sprite.SetLayerFrame(1, 7);
    // The 7 is a tick, not an index: tick 7 falls in the second 5-tick frame of layer 1, crop 101.
    // The other layer and the playback position stay where they were.
    EXPECT_EQ(Crop(1), 101.0f);
    EXPECT_EQ(Crop(0), 0.0f);
    EXPECT_EQ(m_sprite.GetFrame(), 0);

    // The document has layers 0 and 1 only. A layer that exists but has no track in the current
    // animation, as layer 0 in "Over" below, gives a different message.
    m_sprite.SetLayerFrame(2, 0);
    EXPECT_TRUE(LogHas("LayerId out of bounds\n"));
    m_sprite.SetAnimation("Over");
    m_sprite.SetLayerFrame(0, 1);
    EXPECT_TRUE(LogHas("id out of bounds\n"));
    EXPECT_EQ(m_sprite.MainAnimation.GetLayerFrame(7), nullptr);
}

TEST_F(PlaybackTest, PlayByIndexAndRandom)
{
    m_sprite.PlayByIndex(2);
    EXPECT_TRUE(m_sprite.IsPlaying("Over"));
    m_sprite.PlayByIndex(3);
    EXPECT_TRUE(LogHas("[warn] Animation index out of range!\n"));
    m_sprite.PlayRandom(7);
    // The same argument must give the same pick, here "Loop" at index 1.
    EXPECT_TRUE(m_sprite.IsPlaying("Loop"));

    ANM2 empty;
    empty.PlayRandom(1);
    EXPECT_TRUE(LogHas("[warn] PlayRandom: no animations\n"));
}

TEST_F(PlaybackTest, NothingMovesUnlessLoadedAndPlaying)
{
    m_sprite.Play("Ten", false);
    m_sprite.Stop();
    m_sprite.Update();
    // Stop keeps the position where it was, so the update leaves tick 0 showing.
    EXPECT_EQ(m_sprite.GetFrame(), 0);
    m_sprite.Play("Ten", true);
    // The flag is cleared by hand while the animation is playing, to show that Update checks
    // loading separately from playing.
    m_sprite.Loaded = false;
    m_sprite.Update();
    EXPECT_EQ(m_sprite.GetFrame(), 0);
}

} // namespace
