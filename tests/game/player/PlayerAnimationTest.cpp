/*
 * Checks how the player's sprite follows its state: walking, extra animations, items held overhead
 * and falling into a pit, plus the label for a player outside the view. The fixture creates one
 * player on a simulated keyboard; tests press directions or start an animation, then step the
 * player frame by frame and read the sprites. Extra animations run either on the body's own sprite
 * or on a copy, and only one of the two is in use at a time. The label test needs no world, since
 * it calls a static function with plain numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Filesys/FileManager.h"
#include "PlayerWorld.h"
#include "RequireContent.h"

namespace {

using ZIRK::Math::Vector2;

class PlayerAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_player = m_world.MakePlayer(0, 0, 41);
        // Checked before the remaining set-up, because the tests of this fixture read their
        // results from this sprite's animations.
        SKIP_UNLESS_BUILT(m_player->GetSprite().Loaded, "the player's sprite is not drawn");
        m_player->ControllerIndex = m_world.Keyboard();
        m_player->Position = Vector2(320, 280);
    }
    // Steps only the player, not the whole world, so frame counts depend on its own update alone.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_player->Update();
    }
    // Returns the number of updates made, 0 if the condition already holds. The limit keeps a
    // condition that is never met from hanging the test, but reaching it looks like a normal
    // return, so callers check the state again afterwards.
    int RunUntil(const std::function<bool()>& done, int limit = 400)
    {
        int frames = 0;
        while (!done() && frames < limit)
        {
            m_player->Update();
            ++frames;
        }
        return frames;
    }

    // Declared before the player so that the player is destroyed first, while its world still
    // exists.
    PlayerWorld m_world;
    std::unique_ptr<Entity_Player> m_player;
};

TEST_F(PlayerAnimationTest, ANewPlayerFacesDownAndWalksTheWayItMoves)
{
    const ANM2& sprite = m_player->GetSprite();
    EXPECT_EQ(sprite.MainAnimation.GetName(), "WalkDown");
    EXPECT_EQ(sprite.OverlayAnimation.GetName(), "HeadDown");
    EXPECT_EQ(sprite.GetLayerCount(), 14u) << "thirteen slots and the shadow";

    m_world.Press(1);
    Run(3);
    EXPECT_TRUE(sprite.IsPlaying("WalkRight"));
    // A strength of zero releases the key. Without this, right would still be held when up is
    // pressed and the direction would be ambiguous.
    m_world.Press(1, 0.0f);
    m_world.Press(2);
    Run(2);
    EXPECT_TRUE(sprite.IsPlaying("WalkUp"));
    m_world.Press(2, 0.0f);
    // The walk animation follows the remembered movement, so the test waits for that to reach
    // exactly zero before expecting the resting pose.
    const int frames = RunUntil([&] { return m_player->RecentMovementVector == Vector2(); });
    EXPECT_LT(frames, 60) << "the remembered movement fades once the player stops";
    // The sprite goes back to facing down in an update that starts with no remembered movement,
    // hence one more frame.
    Run(1);
    EXPECT_EQ(sprite.MainAnimation.GetName(), "WalkDown");
    EXPECT_FALSE(sprite.MainAnimation.Playing) << "standing still holds the first frame";
}

TEST_F(PlayerAnimationTest, ExtraAnimationsRunOnTheBodyOrOnItsCopyAndQueue)
{
    m_player->Look.AnimateHappy();
    EXPECT_TRUE(m_player->Look.ExtraAnimOnBody);
    EXPECT_TRUE(m_player->GetSprite().IsPlaying("Happy"));
    EXPECT_TRUE(m_player->Look.IsFullSpriteRendering());
    m_player->Look.QueueExtraAnimation("Sad");
    Run(1);
    EXPECT_TRUE(m_player->GetSprite().IsPlaying("Happy")) << "the queue waits for the running one";
    // Waits for Happy to end; the queued animation takes over without another call, and its name
    // leaves the queue.
    RunUntil([&] { return m_player->GetSprite().IsPlaying("Sad"); });
    EXPECT_TRUE(m_player->GetSprite().IsPlaying("Sad"));
    EXPECT_TRUE(m_player->Look.QueuedExtraAnim.empty());
    RunUntil([&] { return m_player->Look.IsExtraAnimationFinished(); });
    EXPECT_TRUE(m_player->Look.IsExtraAnimationFinished());
    // The head overlay returns on the frame after the animation has finished, not on the same one.
    Run(1);
    EXPECT_EQ(m_player->GetSprite().OverlayAnimation.GetName(), "HeadDown") << "the head is back";

    // Unlike Happy, Pickup plays on ExtraAnimSprite and leaves the body flag unset.
    m_player->Look.StartExtraAnimation("Pickup");
    EXPECT_TRUE(m_player->Look.ExtraAnimOnCopy);
    EXPECT_FALSE(m_player->Look.ExtraAnimOnBody);
    EXPECT_TRUE(m_player->Look.IsHoldingItem());
    EXPECT_TRUE(m_player->Look.IsHeldItemVisible());
    EXPECT_TRUE(m_player->Look.ExtraAnimSprite.IsPlaying("Pickup"));
    RunUntil([&] { return m_player->Look.IsExtraAnimationFinished(); });
    EXPECT_FALSE(m_player->Look.ExtraAnimSprite.Loaded) << "the finished copy is dropped";
}

TEST_F(PlayerAnimationTest, APickupIsHeldUpAsACopyOfItsSpriteAboveTheHands)
{
    ANM2 fly;
    ASSERT_TRUE(fly.Load("gfx/monsters/fly.anm2", false));
    // Gives the shadow a grey tint, so that when it is not hidden it cannot equal the all-zero
    // colour compared below.
    fly.GetLayerByName("shadow")->Color = ColorMod::FromRGB(0.5f, 0.5f, 0.5f);
    for (bool hideShadow : {true, false})
    {
        SCOPED_TRACE(hideShadow);
        m_player->Look.AnimatePickup(fly, hideShadow);
        EXPECT_TRUE(m_player->Look.ExtraAnimSprite.IsPlaying("Pickup"));
        EXPECT_TRUE(m_player->Look.ExtraAnimOnCopy);
        const ANM2& held = m_player->Look.HeldItemSprite;
        EXPECT_EQ(held.Filename, "gfx/monsters/fly.anm2");
        EXPECT_EQ(held.Offset, Vector2(0, -4));
        const ColorMod blank(0, 0, 0, 0, 0, 0, 0);
        // Checks both directions at once: the shadow layer must be blank when hidden and must not
        // be blank otherwise.
        EXPECT_EQ(held.LayerStates[0].Color == blank, hideShadow) << "only a hidden shadow is blanked";
        EXPECT_NE(held.LayerStates[1].Color, blank) << "the body keeps its colour";
    }
}

TEST_F(PlayerAnimationTest, AHeldCardOrPillShowsItsFrontOverTheSparkle)
{
    SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/ui/ui_cardspills.anm2"), "the cards and pills sprite");
    struct Case
    {
        bool pill;
        int id;
        const char* overlay;
        int frame;
    };
    // The rows sit on the edges of each range. Cards 1 to 31 use frame id - 1, and after the runes
    // the fronts carry on at id - 11, so 42 gives 31 and 54 gives 43. Runes share frames: 32 and
    // 35 both show 0, 36 and 40 both show 1. Pills use id - 1.
    const Case cases[] = {
        {false, 1, "CardFronts", 0},   {false, 31, "CardFronts", 30}, {false, 32, "Runes", 0},
        {false, 35, "Runes", 0},       {false, 36, "Runes", 1},       {false, 40, "Runes", 1},
        {false, 41, "Runes", 2},       {false, 42, "CardFronts", 31}, {false, 54, "CardFronts", 43},
        {true, 1, "Pills", 0},         {true, 13, "Pills", 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pill ? "pill " : "card ") + std::to_string(c.id));
        if (c.pill)
            m_player->Look.AnimatePill(c.id, "UseItem");
        else
            m_player->Look.AnimateCard(c.id, "Pickup");
        EXPECT_TRUE(m_player->Look.ExtraAnimSprite.IsPlaying(c.pill ? "UseItem" : "Pickup"));
        const ANM2& held = m_player->Look.HeldItemSprite;
        EXPECT_EQ(held.MainAnimation.GetName(), "Sparkle");
        EXPECT_EQ(held.OverlayAnimation.GetName(), c.overlay);
        EXPECT_EQ(held.GetOverlayFrame(), c.frame);
        EXPECT_EQ(held.Offset, Vector2(0, -12));
    }
    // The previous case left a loaded pill sprite in the hands, so this also shows that an old
    // held item is cleared and not kept for a card without a front.
    m_player->Look.AnimateCard(55, "Pickup");
    EXPECT_FALSE(m_player->Look.HeldItemSprite.Loaded) << "no mod draws this card's front";
    EXPECT_TRUE(m_player->Look.ExtraAnimSprite.IsPlaying("Pickup")) << "the hands are lifted all the same";
}

TEST_F(PlayerAnimationTest, APlayerInAPitClimbsOutOnInputOrAfterAWhile)
{
    struct Case
    {
        const char* what;
        // Frame inside the pit at which a key goes down. The count starts at 1, so -1 never
        // matches and no key is pressed.
        int pressAfter;
        int framesInside;
    };
    for (const Case& c : {Case{"no input", -1, 120}, Case{"input", 10, 40}})
    {
        SCOPED_TRACE(c.what);
        // Releases the key in case an earlier pass left it pressed, which would end the wait too
        // soon.
        m_world.Press(3, 0.0f);
        m_player->AnimatePitfallIn();
        EXPECT_FALSE(m_player->ControlsEnabled);
        EXPECT_EQ(m_player->GetEntityCollisionClass(), EntityCollisionClass::None);
        EXPECT_EQ(m_player->GetPitFallState(), 1);
        RunUntil([&] { return m_player->GetPitFallState() == 2; });
        ASSERT_EQ(m_player->GetPitFallState(), 2) << "after the fall in";
        // The frame of the fall counts as the first one inside.
        int inside = 1;
        // The bound ends the loop if the player never climbs out; the count below then fails
        // instead of the test hanging.
        while (m_player->GetPitFallState() == 2 && inside < 300)
        {
            if (inside == c.pressAfter)
                m_world.Press(3);
            m_player->Update();
            ++inside;
        }
        // Left alone, the player comes out at 120. With a key pressed at 10 it comes out at 40, so
        // input shortens the stay but does not end it at once.
        EXPECT_EQ(inside, c.framesInside);
        EXPECT_TRUE(m_player->GetSprite().IsPlaying("JumpOut"));
        EXPECT_EQ(m_player->GetDamageCooldown(), 120);
        RunUntil([&] { return m_player->GetPitFallState() == 0; });
        EXPECT_EQ(m_player->GetPitFallState(), 0);
        EXPECT_TRUE(m_player->ControlsEnabled);
        EXPECT_EQ(m_player->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(PlayerLabelTest, APlayerOffTheViewIsLabelledAtTheNearestEdge)
{
    struct Case
    {
        Vector2 position;
        // When this is false the remaining fields are not compared, so their zeros in the table
        // are only fillers.
        bool shown;
        Vector2 label;
        float alpha;
        float scale;
    };
    const Vector2 screen(480, 270);
    // Margins for HUD scale 1: 38 across, 28 down (shifted 10 lower).
    const Case cases[] = {
        {{240, 135}, false, {}, 0, 0},
        {{30, 135}, false, {}, 0, 0},
        {{13, 135}, true, {38, 135 - 26}, 0.75f, 2.0f},
        {{-100, 150}, true, {38, 150 - (26 - 6 * 108.0f / 250.0f)}, 1.0f, 2.0f - 108.0f / 250.0f},
        {{900, 600}, true, {442, 252 - 20}, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.X << ", " << c.position.Y);
        PlayerLook::Label label;
        // Asserted, not just expected, because the label is read only when the function reports
        // that it placed one.
        ASSERT_EQ(PlayerLook::PlaceOffscreenLabel(c.position, screen, 1.0f, label), c.shown);
        if (!c.shown)
            continue;
        EXPECT_NEAR(label.Position.X, c.label.X, 1e-3f);
        EXPECT_NEAR(label.Position.Y, c.label.Y, 1e-3f);
        EXPECT_NEAR(label.Alpha, c.alpha, 1e-5f);
        EXPECT_NEAR(label.Scale, c.scale, 1e-5f);
    }
}

} // namespace
