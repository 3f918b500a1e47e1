/*
 * Tests how a sprite takes its state from a shared cache entry, plays it, copies it and gives it
 * back. The fixture parses two small files into g_AnmCache before each test, and sprites then load
 * them by path. The entry's RefCount shows whether loads, copies, assignments and resets stay
 * balanced. Other tests cover lookups by name and id, and sheet replacement, which must leave the
 * shared layer info as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationTestSupport.h"
#include "animation/ANM2.h"

namespace {

using namespace anm2;

const char* const kBasic = "gfx/basic.anm2";
const char* const kOther = "gfx/other.anm2";

class ANM2Test : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        ParseText(kBasic, FixtureText("basic.anm2"));
        ParseText(kOther, Document(Content(1, {}, {}), AnimationXml("Other", 3, true, Frame("Delay=\"3\""),
                                                                 LayerTrack(0, LayerFrame("Delay=\"3\"")))));
    }

    // The entry is used without a null check, so the path must be one that was parsed. An entry
    // stays in the cache when its count falls to 0.
    static uint32_t RefCount(const char* path) { return g_AnmCache.FindEntry(path)->RefCount; }
};

TEST_F(ANM2Test, LoadFillsTheSpriteFromItsEntry)
{
    ANM2 sprite;
    EXPECT_FALSE(sprite.Loaded);
    ASSERT_TRUE(sprite.Load(kBasic));
    EXPECT_TRUE(sprite.Loaded);
    EXPECT_EQ(sprite.GetFilename(), kBasic);
    EXPECT_EQ(sprite.DefaultAnimation, "Idle");
    ASSERT_EQ(sprite.LayerStates.size(), 2u);
    EXPECT_EQ(sprite.LayerStates[0].SpritesheetPath, "sheets/a.png");
    EXPECT_EQ(sprite.ShadowLayerId, 1);
    EXPECT_EQ(sprite.AnimationCount, 2u);
    // Loading starts no animation: until Play there is no data and the frame is -1.
    EXPECT_EQ(sprite.MainAnimation.Data, nullptr);
    EXPECT_EQ(sprite.GetFrame(), -1);
}

TEST_F(ANM2Test, CopyPlaysAlongButStartsWithItsOwnOffset)
{
    ANM2 source;
    ASSERT_TRUE(source.Load(kBasic));
    source.Play("Idle", false);
    source.Update();
    source.Update();
    source.Color.SetTint(0.5f, 0.5f, 0.5f, 1.0f);
    source.Scale = ZIRK::Math::Vector2(2.0f, 3.0f);
    source.Offset = ZIRK::Math::Vector2(7.0f, 8.0f);
    source.GetLayer(0)->Color.SetOffset(1.0f, 0.0f, 0.0f);
    source.GetLayer(0)->Scale = ZIRK::Math::Vector2(4.0f, 4.0f);

    // The copy takes a reference of its own, and its animation must point back to the copy rather
    // than to the source.
    ANM2 copy(source);
    EXPECT_EQ(RefCount(kBasic), 2u);
    EXPECT_EQ(copy.MainAnimation.GetName(), "Idle");
    EXPECT_EQ(copy.GetFrame(), 2);
    EXPECT_EQ(copy.MainAnimation.Owner, &copy);
    EXPECT_EQ(copy.Color, source.Color);
    EXPECT_EQ(copy.Scale, source.Scale);
    EXPECT_EQ(copy.Offset, ZIRK::Math::Vector2(0.0f, 0.0f));
    EXPECT_EQ(copy.GetLayer(0)->Color, ColorMod()) << "layer colours are not carried over";
    EXPECT_EQ(copy.GetLayer(0)->Scale, ZIRK::Math::Vector2(4.0f, 4.0f));

    // Each plays with its own speed.
    copy.PlaybackSpeed = 2.0f;
    // Both stand at frame 2, so one update brings the copy to 2 + 2 = 4 and the source to 2 + 1 =
    // 3.
    copy.Update();
    source.Update();
    EXPECT_EQ(copy.GetFrame(), 4);
    EXPECT_EQ(source.GetFrame(), 3);
}

TEST_F(ANM2Test, AssignmentKeepsOwnOffsetAndOverlayPriority)
{
    ANM2 a;
    ANM2 b;
    ASSERT_TRUE(a.Load(kOther));
    ASSERT_TRUE(b.Load(kBasic));
    a.Offset = ZIRK::Math::Vector2(1.0f, 2.0f);
    a.SetOverlayRenderPriority(true);
    b.Offset = ZIRK::Math::Vector2(5.0f, 6.0f);
    b.Play("Shoot", false);
    b.Update();

    // Assignment gives up the reference to kOther and takes one on kBasic, so the counts go from 1
    // and 1 to 0 and 2.
    a = b;
    EXPECT_EQ(a.GetFilename(), kBasic);
    EXPECT_EQ(a.MainAnimation.GetName(), "Shoot");
    EXPECT_EQ(a.GetFrame(), 1);
    EXPECT_EQ(a.MainAnimation.Owner, &a);
    EXPECT_EQ(a.Offset, ZIRK::Math::Vector2(1.0f, 2.0f));
    EXPECT_TRUE(a.OverlayRenderPriority);
    EXPECT_EQ(RefCount(kBasic), 2u);
    EXPECT_EQ(RefCount(kOther), 0u);

    a.Update();
    EXPECT_EQ(a.GetFrame(), 2);
    EXPECT_EQ(b.GetFrame(), 1);
}

TEST_F(ANM2Test, ResetReturnsTheReferenceOnce)
{
    // A sprite that was never loaded holds no reference, so Reset has none to return.
    ANM2 never;
    never.Reset();
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kBasic));
    sprite.Scale = ZIRK::Math::Vector2(3.0f, 3.0f);
    sprite.PlaybackSpeed = 4.0f;
    sprite.Reset();
    sprite.Reset();
    EXPECT_EQ(RefCount(kBasic), 0u);
    EXPECT_FALSE(LogHas("cannot remove reference"));
    EXPECT_FALSE(sprite.Loaded);
    EXPECT_EQ(sprite.GetFilename(), "");
    EXPECT_TRUE(sprite.LayerStates.empty());
    EXPECT_EQ(sprite.Scale, ZIRK::Math::Vector2(1.0f, 1.0f));
    EXPECT_EQ(sprite.GetPlaybackSpeed(), 1.0f);
    EXPECT_EQ(sprite.ShadowLayerId, -1);
}

TEST_F(ANM2Test, LookupsMatchExactly)
{
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kBasic));
    EXPECT_NE(sprite.GetAnimationData("Idle"), nullptr);
    EXPECT_EQ(sprite.GetAnimationData("idle"), nullptr);
    EXPECT_EQ(sprite.GetLayerByName("shadow"), &sprite.LayerStates[1]);
    EXPECT_EQ(sprite.GetLayerByName("Shadow"), nullptr);
    EXPECT_EQ(sprite.GetLayerByName(""), nullptr);
    // Appending may move the vector's storage, so addresses of layer states are taken afresh after
    // this line.
    sprite.LayerStates.emplace_back(nullptr);
    EXPECT_EQ(sprite.GetLayerByName(""), &sprite.LayerStates[2]) << "a state without layer info has no name";

    EXPECT_EQ(sprite.GetLayer(1), &sprite.LayerStates[1]);
    // With the appended state the valid ids are 0 to 2, so 3 and -1 are the nearest on either
    // side.
    EXPECT_EQ(sprite.GetLayer(3), nullptr);
    EXPECT_EQ(sprite.GetLayer(-1), nullptr);
    EXPECT_TRUE(LogHas("gfx/basic.anm2: No layer with Id 3\n"));
    EXPECT_TRUE(LogHas("gfx/basic.anm2: No layer with Id -1\n"));
}

TEST_F(ANM2Test, ReplaceSpritesheetMarksOnlyThatLayer)
{
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kBasic));
    // Both flags are set by hand so that clearing just one of them can be seen.
    sprite.LayerStates[0].GraphicsLoaded = true;
    sprite.LayerStates[1].GraphicsLoaded = true;
    sprite.ReplaceSpritesheet(1, "gfx/other.png");
    // Ids 2 and -1 lie just outside the two layers and must change nothing.
    sprite.ReplaceSpritesheet(2, "gfx/never.png");
    sprite.ReplaceSpritesheet(-1, "gfx/never.png");
    EXPECT_EQ(sprite.LayerStates[1].SpritesheetPath, "gfx/other.png");
    EXPECT_FALSE(sprite.LayerStates[1].GraphicsLoaded);
    EXPECT_EQ(sprite.LayerStates[0].SpritesheetPath, "sheets/a.png");
    EXPECT_TRUE(sprite.LayerStates[0].GraphicsLoaded);
    // The file's own path stays for other sprites.
    EXPECT_EQ(sprite.LayerStates[1].Info->SpritesheetPath, "sheets/a.png");
}

} // namespace
