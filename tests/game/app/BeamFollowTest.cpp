/*
 * Tests how a laser's position and angle follow what fired it. The first fixture fires beams from
 * a player or monster, moves that parent by hand and steps the laser directly through Update and
 * UpdateMovement. The second goes through real input: keys are pressed, the player's update aims
 * the held beam, and the laser's own update then moves it and lays its path. That order matters,
 * because the laser works from the angle and offset the player has just given it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../player/PlayerWorld.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// Action numbers handed to Press, and compared with the argument of Aim.
constexpr int kShootRight = 5;
constexpr int kShootDown = 7;

// How a beam keeps up with what fired it, on the logic steps and the steps between them.
class BeamFollowTest : public ::testing::Test
{
protected:
    BeamFollowTest()
    {
        SeedRandom(13);
        m_world.GetGame().SetFrameCount(10);
        m_world.Player.Position = Vector2(200, 280);
    }

    PlayWorld m_world;
};

TEST_F(BeamFollowTest, ABeamFollowsItsParentOnEveryStepByTheRuleOfItsKind)
{
    // Each beam is fired 20 right of and 10 above its parent, which then walks; after each
    // step the beam stands at the parent's new place plus what its kind keeps.
    Entity* monster = m_world.GetGame().Spawn(11, 0, Vector2(300, 300), Vector2(), nullptr, 0, 77);
    ASSERT_NE(monster, nullptr);
    struct Case
    {
        const char* what;
        Entity* parent;
        // Set on the laser after firing, apart from the parent, so the third row can pair a
        // monster parent with a player's beam.
        int32_t spawnerType;
        // A zero vector stands for no target.
        Vector2 target;
        bool disabled;
        Vector2 kept; // added to the parent's position; the target itself when one is set
    };
    const Case cases[] = {
        {"a player's beam keeps its offset", &m_world.Player, EntPlayer, Vector2(), false, Vector2(20, -10)},
        {"an enemy's beam keeps its offset", monster, 11, Vector2(), false, Vector2(20, -10)},
        {"a player's beam on another parent sits on it", monster, EntPlayer, Vector2(), false, Vector2()},
        {"a beam with a target stands on the target", monster, 11, Vector2(150, 200), false, Vector2(150, 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows share the same parents and each walk ends at (100, 200), so the parent is put back
        // before firing.
        c.parent->Position = Vector2(200, 280);
        Entity_Laser* laser = Entity_Laser::ShootAngle(LaserBeam, c.parent->Position + Vector2(20, -10), 0.0f, 0,
                                                       Vector2(0, -20), c.parent);
        ASSERT_NE(laser, nullptr);
        laser->SpawnerType = c.spawnerType;
        laser->TargetPosition = c.target;
        // The first point equals the starting place, so step 0 checks that a beam does not jump
        // while its parent stands still.
        const Vector2 walk[] = {Vector2(200, 280), Vector2(230, 300), Vector2(260, 250), Vector2(100, 200)};
        for (int32_t step = 0; step < 4; ++step)
        {
            SCOPED_TRACE(step);
            c.parent->Position = walk[step];
            // Alternates the logic step with the movement step between, as both must keep the beam
            // in place. In step 1 the parent is at (230, 300), so a beam that keeps its offset
            // stands at (250, 290).
            if (step % 2 == 0)
                laser->Update();
            else
                laser->UpdateMovement();
            const Vector2 expected = c.target.X != 0.0f ? c.target : walk[step] + c.kept;
            EXPECT_NEAR(laser->Position.X, expected.X, 1e-3f);
            EXPECT_NEAR(laser->Position.Y, expected.Y, 1e-3f);
            EXPECT_EQ(laser->PositionOffset, Vector2(0, -20)) << "the drawing offset is the shooter's to change";
        }
        // Removed so that no beam of an earlier row stays in the room.
        laser->Remove();
    }

    Entity_Laser* loose = Entity_Laser::ShootAngle(LaserBeam, Vector2(220, 270), 0.0f, 0, Vector2(), monster);
    ASSERT_NE(loose, nullptr);
    // Set before the first update, so the beam never gets a chance to snap to the monster, which
    // has moved to (400, 300).
    loose->DisableFollowParent = true;
    monster->Position = Vector2(400, 300);
    loose->Update();
    loose->Update();
    EXPECT_EQ(loose->Position, Vector2(220, 270)) << "a beam let go of stays where it is";
}

// The smallest catalogue that works for these tests: one passive item with the id the fixture
// gives the player.
constexpr const char* kTechItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="152" name="Held Beam" />
</items>)";

// The player holding the item that keeps a thin beam out while it aims.
class HeldBeamTest : public ::testing::Test
{
protected:
    HeldBeamTest()
    {
        SeedRandom(17);
        // The catalogue has to be filled and handed to the player before AddCollectible looks up
        // item 152 in it.
        m_items.ReadItems("held-beam-items", kTechItems, std::strlen(kTechItems), nullptr);
        m_player = m_world.MakePlayer(0, 0, 31);
        m_player->SetItemConfig(&m_items);
        // Ties the player to the keyboard device, so the keys pressed through Aim reach it.
        m_player->ControllerIndex = m_world.Keyboard();
        m_player->Position = Vector2(320, 280);
        m_player->AddCollectible(152);
    }
    Entity_Laser* Held() { return static_cast<Entity_Laser*>(m_player->Weapons.HeldTechLaser.Get()); }
    // Writes both keys on each call, so choosing one direction releases the other.
    void Aim(int action)
    {
        m_world.Press(kShootRight, action == kShootRight ? 1.0f : 0.0f);
        m_world.Press(kShootDown, action == kShootDown ? 1.0f : 0.0f);
    }

    // Members are destroyed in reverse order, so the player goes first, while the catalogue and
    // the world it was made from still exist. Keep it declared last.
    ItemConfig m_items;
    PlayerWorld m_world;
    std::unique_ptr<Entity_Player> m_player;
};

TEST_F(HeldBeamTest, TheHeldBeamTurnsWithTheHeadAndLeavesFromTheEyeItNowFacesFrom)
{
    ASSERT_TRUE(m_player->Inventory.HasCollectible(152));
    Aim(kShootRight);
    m_player->Update();
    Entity_Laser* laser = Held();
    ASSERT_NE(laser, nullptr);
    // A thin beam flickers up to 3 degrees either way about the angle it was aimed at.
    EXPECT_FLOAT_EQ(laser->StartAngleDegrees, 0.0f);
    laser->Update();
    // Kept because turning the beam must move this flickered angle, not the aimed one, into
    // LastAngleDegrees.
    const float flickered = laser->AngleDegrees;
    EXPECT_NEAR(flickered, 0.0f, 3.0f);

    Aim(kShootDown);
    m_player->Position = Vector2(340, 300);
    m_player->Update();
    ASSERT_EQ(Held(), laser) << "the same beam is kept";
    EXPECT_FLOAT_EQ(laser->StartAngleDegrees, 90.0f);
    // The player's update sets the angle to exactly 90. Flicker returns with the laser's own
    // update, so the path further down is checked with a margin of 3 degrees.
    EXPECT_FLOAT_EQ(laser->AngleDegrees, 90.0f);
    EXPECT_FLOAT_EQ(laser->LastAngleDegrees, flickered);
    EXPECT_FLOAT_EQ(laser->GetSprite().Rotation, 0.0f) << "the sprite turns with the beam";
    // The expected eye offset is asked for the new direction, (0, 1), which points down because Y
    // grows downward.
    const Vector2 eye = m_player->Weapons.GetLaserOffset(1, Vector2(0, 1));
    EXPECT_EQ(laser->PositionOffset, eye);
    laser->Update();
    EXPECT_EQ(laser->Position, m_player->Position) << "fired from the player, it follows with no offset";
    // Two samples are needed to take a direction from the path.
    ASSERT_GT(laser->GetPath().Samples.Size(), 1);
    const Vector2 along = laser->GetPath().Samples[1] - laser->GetPath().Samples[0];
    EXPECT_NEAR(along.GetAngleDegrees(), 90.0f, 3.0f) << "its path runs down";
}

} // namespace
