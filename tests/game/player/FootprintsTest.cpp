/*
 * Checks the footprints a walking player leaves and the colour kept for each foot.
 * UpdateFootprints acts on every sixth frame of the floor: one foot at frame 6, the other at frame
 * 12. On such a frame a foot leaves a print if the player is fast enough and not flying, then
 * moves its colour toward that of the floor. SetFootprintColor stains a foot directly. The tests
 * set the frame count and the velocity by hand and count the effects in the room.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kFootprint = 7;

// Makes the per-frame step callable, so a test can run it alone without a whole player update.
class WalkingPlayer : public Entity_Player
{
public:
    using Entity_Player::UpdateFootprints;
};

class FootprintsTest : public ::testing::Test
{
protected:
    FootprintsTest()
    {
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 21);
        m_player.Position = Vector2(200, 300);
    }
    // Effects join the room's list at once and the update lists at the next step.
    EntityList::EL Prints()
    {
        return m_world.List().QueryRoomWhere(
            [](const Entity* e) { return e->Type == EntEffect && e->Variant == kFootprint; });
    }
    int32_t Footprints() { return static_cast<int32_t>(Prints().Count); }
    // The colours as after the first step, so that no step starts them again.
    void StartFeet(float offset, float alpha)
    {
        // A new player's feet are coloured in full on its first step. Giving them an alpha above
        // zero beforehand skips that and lets a test see an ordinary step.
        for (ColorMod* foot : {&m_player.FootprintColorA, &m_player.FootprintColorB})
        {
            foot->SetTint(0.0f, 0.0f, 0.0f, alpha);
            foot->SetOffset(offset, offset, offset);
        }
    }

    PlayerWorld m_world;
    WalkingPlayer m_player;
};

TEST_F(FootprintsTest, TheFirstStepSetsBothFeetFromTheFloor)
{
    // Frame 7 is no footprint frame, which shows that the first colouring does not wait for one.
    m_world.GetFloor().SetFrameCount(7);
    m_player.UpdateFootprints();
    EXPECT_FLOAT_EQ(m_player.FootprintColorB.Tint[3], 0.7f);
    EXPECT_FLOAT_EQ(m_player.FootprintColorA.Tint[3], 0.7f) << "both feet, on any frame";
    EXPECT_EQ(Footprints(), 0);

    WalkingPlayer baby;
    baby.SetItemConfig(&m_world.Items());
    baby.Init(EntPlayer, PlayerCoopBaby, 3, 5);
    // Moving, and on frame 6, where an ordinary player would leave a print, so only being a baby
    // explains the empty room.
    baby.Velocity = Vector2(3, 0);
    m_world.GetFloor().SetFrameCount(6);
    baby.UpdateFootprints();
    EXPECT_FLOAT_EQ(baby.FootprintColorB.Tint[3], 0.0f) << "co-op babies leave no footprints at all";
    EXPECT_EQ(Footprints(), 0);
}

TEST_F(FootprintsTest, FootprintsByFrameSpeedAndFlight)
{
    struct Case
    {
        int32_t Frame;
        Vector2 Velocity;
        bool Flying;
        int32_t Prints;
    };
    // The speed has to be above 0.4: 0.4 leaves nothing and 0.41 leaves a print. The last case has
    // speed 5 on frame 18 and fails through flying alone.
    const Case cases[] = {
        {6, {1, 0}, false, 1},     {12, {0, -2}, false, 1},  {7, {1, 0}, false, 0},
        {6, {0.4f, 0}, false, 0},  {6, {0.41f, 0}, false, 1}, {6, {0, 0}, false, 0},
        {18, {3, 4}, true, 0},
    };
    for (const Case& c : cases)
    {
        StartFeet(0.0f, 0.7f);
        m_world.GetFloor().SetFrameCount(c.Frame);
        m_player.Velocity = c.Velocity;
        m_player.Stats.CanFly = c.Flying;
        // Prints of earlier cases stay in the room, so each case counts only what it adds.
        const int32_t before = Footprints();
        m_player.UpdateFootprints();
        EXPECT_EQ(Footprints() - before, c.Prints)
            << "frame " << c.Frame << " speed " << c.Velocity.Length() << " flying " << c.Flying;
    }
}

TEST_F(FootprintsTest, FeetStepBesideTheWayAndAlternate)
{
    StartFeet(0.0f, 0.7f);
    m_player.Velocity = Vector2(2, 0);
    m_world.GetFloor().SetFrameCount(6);
    m_player.UpdateFootprints();
    m_world.GetFloor().SetFrameCount(12);
    m_player.UpdateFootprints();
    const auto prints = Prints();
    ASSERT_EQ(prints.Count, 2u);
    // The player walks right and Y grows downward, so left of the way is the smaller Y. Each print
    // lies 2 units off the path, and X stays 200 because the test never moves the player.
    EXPECT_EQ(prints.Get(0)->Position, Vector2(200, 298)) << "the first foot on the left of the way";
    EXPECT_EQ(prints.Get(1)->Position, Vector2(200, 302)) << "the second foot on the right";
}

TEST_F(FootprintsTest, AFootTakesTheFloorColourAStepAtATime)
{
    StartFeet(1.0f, 0.1f);
    m_player.Velocity = Vector2();
    m_world.GetFloor().SetFrameCount(6);
    m_player.UpdateFootprints();
    // The room's floor reads black under a headless game.
    EXPECT_FLOAT_EQ(m_player.FootprintColorA.Offset[0], 0.5f) << "half way there, standing still too";
    // The alpha goes three tenths of the way to 0.7: 0.1 + 0.3 * 0.6 = 0.28. The offset goes half
    // way, from 1 to 0.5.
    EXPECT_FLOAT_EQ(m_player.FootprintColorA.Tint[3], 0.28f);
    EXPECT_FLOAT_EQ(m_player.FootprintColorB.Offset[0], 1.0f) << "the other foot waits for frame 12";

    m_player.Velocity = Vector2(0, 3);
    m_world.GetFloor().SetFrameCount(12);
    m_player.UpdateFootprints();
    const auto prints = Prints();
    ASSERT_EQ(prints.Count, 1u);
    // The print is made before the colour moves on, so it has the old 1.0 while the foot is
    // already at 0.5.
    EXPECT_FLOAT_EQ(prints.Get(0)->GetColor().Offset[0], 1.0f) << "the print shows the foot before it steps";
    EXPECT_FLOAT_EQ(m_player.FootprintColorB.Offset[0], 0.5f);
}

TEST_F(FootprintsTest, StainsNeedAFootprintFrameUnlessForcedAndNeverReachAFlyer)
{
    const ColorMod stain = ColorMod::FromRGB(0.25f, 0.5f, 0.75f);
    struct Case
    {
        int32_t Frame;
        bool Force;
        bool Flying;
        float FootA;
        float FootB;
    };
    // Force lifts the frame rule but not the one about flying. On frame 7 a forced stain lands on
    // foot A alone; on frame 12 foot B takes it without force. The stain arrives in full, 0.25,
    // and not half way as the floor colour does.
    const Case cases[] = {{7, false, false, 0.0f, 0.0f}, {7, true, false, 0.25f, 0.0f}, {12, false, false, 0.0f, 0.25f},
                          {6, true, true, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // Resets both feet, so a stain from the case before cannot pass for a new one.
        StartFeet(0.0f, 0.7f);
        m_player.Stats.CanFly = c.Flying;
        m_world.GetFloor().SetFrameCount(c.Frame);
        m_player.SetFootprintColor(c.Force, stain);
        EXPECT_FLOAT_EQ(m_player.FootprintColorA.Offset[0], c.FootA) << c.Frame << " " << c.Force;
        EXPECT_FLOAT_EQ(m_player.FootprintColorB.Offset[0], c.FootB) << c.Frame << " " << c.Force;
    }
}

} // namespace
