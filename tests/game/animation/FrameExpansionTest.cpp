/*
 * Tests how animation tracks are turned into the frames that playback reads. The first half calls
 * AnmCache::InterpolateFrames directly through Expand and checks blending, timing and the frame
 * limit. The second half parses small documents and looks at the layer track after the root track
 * has been combined with it. Frames cover half-open tick ranges from StartFrame to EndFrame, and
 * most checks follow how these ranges are split, dropped or capped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimationTestSupport.h"
#include "animation/AnmCache.h"
#include "animation/AnmLimits.h"

namespace {

class FrameExpansionTest : public AnimationTest
{
protected:
    // The buffers have the full limit of frames because expansion writes its result back into the
    // first one, using the second as working space. The count goes in as the number of input
    // frames and comes out as the number produced, so the vector is cut to it afterwards. The
    // input must not be longer than the limit.
    std::vector<AnmFrame> Expand(std::vector<AnmFrame> input)
    {
        std::vector<AnmFrame> frames(AnmLimits::kFrames);
        std::vector<AnmFrame> scratch(AnmLimits::kFrames);
        std::copy(input.begin(), input.end(), frames.begin());
        uint32_t count = static_cast<uint32_t>(input.size());
        AnmCache::InterpolateFrames(frames.data(), count, scratch.data());
        frames.resize(count);
        return frames;
    }

    static AnmFrame MakeFrame(float x, int32_t delay, bool interpolated, float rotation = 0.0f)
    {
        AnmFrame frame;
        frame.XPosition = x;
        frame.Delay = delay;
        frame.Interpolated = interpolated;
        frame.Rotation = rotation;
        return frame;
    }

    // The layer track of layer 0 in the first animation of the entry parsed from text.
    const AnmLayerAnimation& ParsedLayerTrack(const std::string& text)
    {
        ParseText("a.anm2", text);
        const AnmCacheEntry* entry = g_AnmCache.FindEntry("a.anm2");
        EXPECT_NE(entry, nullptr);
        return entry->Animations.at(0).LayerAnimations[0];
    }
};

TEST_F(FrameExpansionTest, InterpolatedFrameBecomesOneFramePerTick)
{
    // Going from 0 to 8 over a delay of 4 gives steps of 8 / 4 = 2, so ticks 0 to 3 hold 0, 2, 4
    // and 6. The plain second frame follows at tick 4 with its own value 8.
    const std::vector<AnmFrame> frames = Expand({MakeFrame(0, 4, true), MakeFrame(8, 1, false)});
    ASSERT_EQ(frames.size(), 5u);
    const float expectedX[5] = {0, 2, 4, 6, 8};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(frames[i].XPosition, expectedX[i]) << i;
        EXPECT_EQ(frames[i].StartFrame, i);
        EXPECT_EQ(frames[i].EndFrame, i + 1);
    }
    EXPECT_EQ(frames[0].Delay, 1);
}

TEST_F(FrameExpansionTest, ZeroDelayAndLastFrameRules)
{
    // An interpolated frame without ticks vanishes, a plain one keeps an empty range, and the
    // last frame is never blended.
    const std::vector<AnmFrame> frames =
        Expand({MakeFrame(1, 0, true), MakeFrame(2, 0, false), MakeFrame(3, 2, false), MakeFrame(4, 3, true)});
    // The first frame is gone, the second covers 0 to 0, the third 0 to 2, and the last 2 to 5.
    // The last one keeps its delay of 3 although it is marked interpolated, as it has no next
    // frame to blend towards.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FLOAT_EQ(frames[0].XPosition, 2);
    EXPECT_EQ(frames[0].StartFrame, 0);
    EXPECT_EQ(frames[0].EndFrame, 0);
    EXPECT_EQ(frames[1].EndFrame, 2);
    EXPECT_FLOAT_EQ(frames[2].XPosition, 4);
    EXPECT_EQ(frames[2].StartFrame, 2);
    EXPECT_EQ(frames[2].EndFrame, 5);
    EXPECT_EQ(frames[2].Delay, 3);
}

TEST_F(FrameExpansionTest, RotationsBlendTheShortWayRound)
{
    struct Case
    {
        float from;
        float to;
        float halfway;
    };
    // From 170 to -170 is 20 degrees across 180, not 340 back through 0. 350 to 10 must pass
    // through 0, and 720 counts as 0, which puts the midpoint to 90 at 45.
    const Case cases[] = {{170, -170, 180}, {-170, 170, 180}, {10, 50, 30}, {350, 10, 0}, {720, 90, 45}};
    for (const Case& c : cases)
    {
        const std::vector<AnmFrame> frames = Expand({MakeFrame(0, 2, true, c.from), MakeFrame(0, 1, false, c.to)});
        ASSERT_EQ(frames.size(), 3u);
        // A delay of 2 makes the second frame the exact midpoint. The sign is ignored because 180
        // and -180 are the same angle.
        EXPECT_FLOAT_EQ(std::fabs(frames[1].Rotation), c.halfway) << c.from << " to " << c.to;
    }
}

TEST_F(FrameExpansionTest, ColoursAndScalesBlendLinearly)
{
    AnmFrame first = MakeFrame(0, 2, true);
    first.XScale = 1.0f;
    first.Color.SetTint(0.0f, 1.0f, 1.0f, 1.0f);
    AnmFrame second = MakeFrame(0, 1, false);
    second.XScale = 2.0f;
    second.Color.SetTint(1.0f, 1.0f, 1.0f, 0.0f);
    second.Color.SetOffset(0.5f, 0.0f, 0.0f);
    const std::vector<AnmFrame> frames = Expand({first, second});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FLOAT_EQ(frames[1].XScale, 1.5f);
    EXPECT_FLOAT_EQ(frames[1].Color.Tint[0], 0.5f);
    EXPECT_FLOAT_EQ(frames[1].Color.Tint[3], 0.5f);
    EXPECT_FLOAT_EQ(frames[1].Color.Offset[0], 0.25f);
}

TEST_F(FrameExpansionTest, ExpansionStopsAtTheFrameLimit)
{
    const std::vector<AnmFrame> frames = Expand({MakeFrame(0, 6000, true), MakeFrame(1, 1, false)});
    // The 6000 ticks asked for do not fit, so the output stops at 5000 one-tick frames and the
    // plain last frame is lost. The cut is logged rather than treated as an error.
    EXPECT_EQ(frames.size(), 5000u);
    EXPECT_EQ(frames.back().EndFrame, 5000);
    EXPECT_TRUE(LogHas("too many frames after interpolation\n"));
}

TEST_F(FrameExpansionTest, TrackIsCutWhereTheRootMovesOn)
{
    using namespace anm2;
    const AnmLayerAnimation& track = ParsedLayerTrack(Document(
        Content(1, {}, {}),
        AnimationXml("a", 6, false, Frame("Delay=\"3\" XPosition=\"10\"") + Frame("Delay=\"3\" XPosition=\"20\" Rotation=\"5\""),
                  LayerTrack(0, LayerFrame("Delay=\"6\" XPosition=\"1\" Rotation=\"1\"")))));
    // One layer frame of 6 ticks becomes two, because the root changes at tick 3. Root values are
    // added to each piece: x is 10 + 1 and then 20 + 1, and rotation is 0 + 1 and then 5 + 1.
    ASSERT_EQ(track.FrameCount, 2u);
    EXPECT_EQ(track.Frames[0].StartFrame, 0);
    EXPECT_EQ(track.Frames[0].EndFrame, 3);
    EXPECT_FLOAT_EQ(track.Frames[0].XPosition, 11);
    EXPECT_FLOAT_EQ(track.Frames[0].Rotation, 1);
    EXPECT_EQ(track.Frames[1].StartFrame, 3);
    EXPECT_EQ(track.Frames[1].EndFrame, 6);
    EXPECT_FLOAT_EQ(track.Frames[1].XPosition, 21);
    EXPECT_FLOAT_EQ(track.Frames[1].Rotation, 6);
}

TEST_F(FrameExpansionTest, RootVisibilityScaleAndColourCombine)
{
    using namespace anm2;
    const AnmLayerAnimation& track = ParsedLayerTrack(Document(
        Content(1, {}, {}),
        AnimationXml("a", 4, false,
                  Frame("Delay=\"2\" XScale=\"200\" YScale=\"50\" RedTint=\"127.5\" RedOffset=\"51\"") +
                      Frame("Delay=\"2\" Visible=\"false\""),
                  LayerTrack(0, LayerFrame("Delay=\"4\" XPosition=\"3\" YPosition=\"4\" XScale=\"50\" RedTint=\"127.5\"")))));
    ASSERT_EQ(track.FrameCount, 2u);
    // Root scale applies to the layer's position as well: 3 * 200% = 6 and 4 * 50% = 2. The x
    // scales multiply to 2 * 0.5 = 1. Tints are given out of 255, so red is 0.5 * 0.5 = 0.25, and
    // the offset is 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(track.Frames[0].XPosition, 6);
    EXPECT_FLOAT_EQ(track.Frames[0].YPosition, 2);
    EXPECT_FLOAT_EQ(track.Frames[0].XScale, 1);
    EXPECT_FLOAT_EQ(track.Frames[0].YScale, 0.5f);
    EXPECT_FLOAT_EQ(track.Frames[0].Color.Tint[0], 0.25f);
    EXPECT_FLOAT_EQ(track.Frames[0].Color.Offset[0], 0.2f);
    EXPECT_TRUE(track.Frames[0].Visible);
    // The layer frame itself is visible, but a hidden root frame hides the piece it covers.
    EXPECT_FALSE(track.Frames[1].Visible);
}

TEST_F(FrameExpansionTest, LeadingEmptyRootFrameAppliesAtTickZero)
{
    using namespace anm2;
    const AnmLayerAnimation& track = ParsedLayerTrack(Document(
        Content(1, {}, {}),
        AnimationXml("a", 3, false, Frame("Delay=\"0\" XPosition=\"100\"") + Frame("Delay=\"3\" XPosition=\"10\""),
                  LayerTrack(0, LayerFrame("Delay=\"3\"")))));
    // The empty root frame still gets tick 0, cutting the 3-tick layer frame into 0 to 1 at x 100
    // and 1 to 3 at x 10.
    ASSERT_EQ(track.FrameCount, 2u);
    EXPECT_FLOAT_EQ(track.Frames[0].XPosition, 100);
    EXPECT_EQ(track.Frames[0].EndFrame, 1);
    EXPECT_FLOAT_EQ(track.Frames[1].XPosition, 10);
    EXPECT_EQ(track.Frames[1].EndFrame, 3);
}

TEST_F(FrameExpansionTest, MissingRootTrackActsAsIdentity)
{
    using namespace anm2;
    const AnmLayerAnimation& track = ParsedLayerTrack(Document(
        Content(1, {}, {}),
        AnimationXml("a", 5, false, "", LayerTrack(0, LayerFrame("Delay=\"2\" XPosition=\"7\"") + LayerFrame("Delay=\"0\"") +
                                                        LayerFrame("Delay=\"3\" XScale=\"50\"")))));
    // Of the three layer frames, the one with zero delay covers no tick and is dropped. The others
    // keep their own values and meet at tick 2.
    ASSERT_EQ(track.FrameCount, 2u);
    EXPECT_FLOAT_EQ(track.Frames[0].XPosition, 7);
    EXPECT_EQ(track.Frames[0].EndFrame, 2);
    EXPECT_FLOAT_EQ(track.Frames[1].XScale, 0.5f);
    EXPECT_EQ(track.Frames[1].StartFrame, 2);
    EXPECT_EQ(track.Frames[1].EndFrame, 5);
}

TEST_F(FrameExpansionTest, HugeDelaysStayBoundedAndFast)
{
    using namespace anm2;
    const AnmLayerAnimation& track = ParsedLayerTrack(Document(
        Content(1, {}, {}),
        AnimationXml("a", 5, false, Frame("Delay=\"2000000000\"") + Frame("Delay=\"2000000000\""),
                  LayerTrack(0, LayerFrame("Delay=\"2147483647\"") + LayerFrame("Delay=\"2147483647\"")))));
    // Both tracks add up to more than an int32_t holds; the root alone reaches 4000000000. End
    // ticks are held at INT32_MAX instead of wrapping, and three frames show that the work follows
    // the number of cuts, not of ticks.
    ASSERT_EQ(track.FrameCount, 3u);
    EXPECT_EQ(track.Frames[0].EndFrame, 2000000000);
    EXPECT_EQ(track.Frames[2].EndFrame, INT32_MAX);
}

TEST_F(FrameExpansionTest, CombinedTrackBeyondTheLimitIsCutWithTheFilePath)
{
    using namespace anm2;
    const AnmLayerAnimation& track = ParsedLayerTrack(Document(
        Content(1, {}, {}),
        AnimationXml("a", 6000, false, Repeat(Frame(), 5000), LayerTrack(0, LayerFrame("Delay=\"6000\"") + LayerFrame()))));
    // The root has 5000 frames under a single long layer frame, so combining alone reaches the
    // limit. This message names the file, unlike the one from plain expansion.
    EXPECT_EQ(track.FrameCount, 5000u);
    EXPECT_TRUE(LogHas("a.anm2: too many frames after interpolation/root frame adjustment\n"));
}

} // namespace
