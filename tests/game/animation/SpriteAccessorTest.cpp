/*
 * Checks what an ANM2 answers about its layers and animations before loading, after loading and
 * after a sheet is replaced. SetUp parses the fixture text under the path kBasic, which both tests
 * then hand to Load.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "animation/ANM2.h"

namespace {

const char* const kBasic = "gfx/basic.anm2";

class SpriteAccessorTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        ParseText(kBasic, FixtureText("basic.anm2"));
    }
};

TEST_F(SpriteAccessorTest, AnswersComeFromTheFileAndThePlayedAnimation)
{
    ANM2 sprite;
    EXPECT_EQ(sprite.GetLayerCount(), 0u);
    EXPECT_EQ(sprite.MainAnimation.GetFrameCount(), 0) << "nothing played";
    EXPECT_TRUE(sprite.MainAnimation.GetName().empty());

    ASSERT_TRUE(sprite.Load(kBasic));
    EXPECT_EQ(sprite.GetLayerCount(), 2u);
    EXPECT_EQ(sprite.GetDefaultAnimation(), "Idle");
    sprite.Play("Shoot", true);
    EXPECT_EQ(sprite.MainAnimation.GetName(), "Shoot");
    EXPECT_EQ(sprite.MainAnimation.GetFrameCount(), 5);
    // Play touches the main track alone, so the overlay still counts no frames.
    EXPECT_EQ(sprite.OverlayAnimation.GetFrameCount(), 0);
}

TEST_F(SpriteAccessorTest, TheFilesSpritesheetOutlivesAReplacement)
{
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kBasic));
    sprite.ReplaceSpritesheet(0, "gfx/other.png");
    EXPECT_EQ(sprite.LayerStates[0].SpritesheetPath, "gfx/other.png");
    EXPECT_EQ(sprite.LayerStates[0].GetFileSpritesheetPath(), "sheets/a.png");
    // A layer state made without a file has no file path to report.
    const AnmLayerState detached;
    EXPECT_TRUE(detached.GetFileSpritesheetPath().empty());
}

} // namespace
