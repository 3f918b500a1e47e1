/*
 * Checks the velocity, friction and orbit positions that a familiar's movement methods work out.
 * The tests place the familiar and its leader by hand, call FollowParent, MoveDelayed,
 * GetOrbitPosition or MoveDiagonally directly, and compare the result with the formula worked out
 * in the test. The world is never stepped here, so positions stay where the test put them and the
 * velocity read is the one the call left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FamiliarWorld.h"
#include "animation/AnmLayerState.h"

// The movement laws: each sets the velocity (and friction) that the entity's own step then
// applies.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kFamiliarMovementFollower = 1;
constexpr int32_t kDelayed = 98;
constexpr int32_t kWanderer = 17;

class FamiliarMovementTest : public ::testing::Test
{
protected:
    FamiliarWorld m_world;
};

TEST_F(FamiliarMovementTest, FollowLawClosesOnAPointTwentyUnitsFromTheLeader)
{
    // Speed is the expected pull toward the player: at 30 units 10 / 30 x 0.2 x 10 = 0.67, at 70
    // units 50 / 70 x 0.2 x 50 = 7.14, and nothing at 20 units or nearer.
    struct Row
    {
        float Distance;
        float Speed;
    };
    // Beyond 20 units: (L - 20) / L x 0.2 of the way to the point 20 units off the leader.
    const Row rows[] = {{10.0f, 0.0f}, {20.0f, 0.0f}, {30.0f, 10.0f / 30.0f * 0.2f * 10.0f},
                        {70.0f, 50.0f / 70.0f * 0.2f * 50.0f}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(kFamiliarMovementFollower);
        ASSERT_NE(familiar, nullptr);
        // The rows measure from the player, so the familiar must not stand in the line of
        // followers, where it could trail another familiar instead.
        familiar->RemoveFromFollowers();
        familiar->Position = m_world.Player.Position + Vector2(row.Distance, 0.0f);
        familiar->Velocity = Vector2();
        // Starts at 1 so that the 0.8 read below comes from this one call; the rows show it is set
        // even where the familiar is too near to be pulled.
        familiar->Friction = 1.0f;
        familiar->FollowParent();
        EXPECT_NEAR(familiar->Velocity.X, -row.Speed, 1e-5f) << row.Distance;
        EXPECT_FLOAT_EQ(familiar->Velocity.Y, 0.0f) << row.Distance;
        EXPECT_FLOAT_EQ(familiar->Friction, 0.8f) << row.Distance;
        familiar->Remove();
    }
}

TEST_F(FamiliarMovementTest, FollowerWithinSpacingKeepsItsVelocity)
{
    Entity_Familiar* familiar = m_world.Spawn(kFamiliarMovementFollower);
    ASSERT_NE(familiar, nullptr);
    familiar->Position = m_world.Player.Position + Vector2(0.0f, 15.0f);
    // A velocity other than zero tells "left alone" apart from "stopped": at 15 units, inside the
    // spacing of 20, the call must do neither pulling nor braking.
    familiar->Velocity = Vector2(1.5f, -2.0f);
    familiar->FollowParent();
    EXPECT_EQ(familiar->Velocity, Vector2(1.5f, -2.0f));
}

TEST_F(FamiliarMovementTest, SecondFollowerTrailsTheFirstNotThePlayer)
{
    Entity_Familiar* first = m_world.Spawn(kFamiliarMovementFollower);
    Entity_Familiar* second = m_world.Spawn(kFamiliarMovementFollower);
    ASSERT_NE(second, nullptr);
    first->Position = m_world.Player.Position + Vector2(0.0f, 20.0f);
    // The second follower is 50 units from the first but 70 from the player. Trailing the first
    // gives -30 / 50 x 0.2 x 30 = -3.6; trailing the player would give about -7.14.
    second->Position = first->Position + Vector2(0.0f, 50.0f);
    second->FollowParent();
    EXPECT_NEAR(second->Velocity.Y, -30.0f / 50.0f * 0.2f * 30.0f, 1e-5f);
}

TEST_F(FamiliarMovementTest, DelayedFamiliarHeadsForWhereItsLeaderWasFiftyNineFramesAgo)
{
    Entity_Familiar* familiar = m_world.Spawn(kDelayed);
    ASSERT_NE(familiar, nullptr);
    familiar->Position = Vector2(100.0f, 300.0f);
    // Each row: the frame, the player's x on that frame, and the x the trail gives back.
    struct Row
    {
        int32_t Frame;
        float PlayerX;
        float TrailX;
    };
    const Row rows[] = {{0, 200.0f, 200.0f}, {1, 201.0f, 200.0f}, {58, 258.0f, 200.0f}, {59, 259.0f, 200.0f},
                        {60, 260.0f, 201.0f}, {61, 261.0f, 202.0f}};
    size_t next = 0;
    // The call is made on every frame, not just on those in the table, because the delay is
    // counted in calls: frame 60 gives back the player's place of frame 1, which is 201.
    for (int32_t frame = 0; frame <= 61; ++frame)
    {
        m_world.Player.Position = Vector2(200.0f + static_cast<float>(frame), 300.0f);
        familiar->Velocity = Vector2();
        familiar->Friction = 1.0f;
        familiar->MoveDelayed(60);
        // The rows are walked in step with the frames, so they must stay sorted by Frame; a row
        // out of order would never match, and the rows after it would be skipped.
        if (next < std::size(rows) && rows[next].Frame == frame)
        {
            EXPECT_FLOAT_EQ(familiar->Velocity.X, (rows[next].TrailX - 100.0f) * 0.1f) << frame;
            ++next;
        }
    }
    EXPECT_FLOAT_EQ(familiar->Friction, 0.7f);
}

TEST_F(FamiliarMovementTest, OrbitPositionsOfFourLayerZeroOrbitalsAreAQuarterTurnApartFromThePhase)
{
    Entity_Familiar* ring[4];
    for (Entity_Familiar*& member : ring)
        member = m_world.Spawn(32);
    const Vector2 centre(300.0f, 300.0f);
    for (int32_t j = 0; j < 4; ++j)
    {
        ring[j]->OrbitSpeed = 0.0f;
        // With no orbit speed the angle is the phase of 1.5 radians plus a quarter turn per place.
        // The path is an ellipse, 25 wide and 20 high from its centre, so the first orbital sits
        // near (301.77, 319.95).
        const float angle = 1.5f + static_cast<float>(j) * 3.14159265f / 2.0f;
        const Vector2 spot = ring[j]->GetOrbitPosition(centre);
        EXPECT_NEAR(spot.X, 300.0f + std::cos(angle) * 25.0f, 1e-3f) << j;
        EXPECT_NEAR(spot.Y, 300.0f + std::sin(angle) * 20.0f, 1e-3f) << j;
    }
}

TEST_F(FamiliarMovementTest, TurningOrbitalsTurnTheirFirstLayerWithTheirPlaceOnTheRing)
{
    struct Row
    {
        int32_t Variant;
        float AngleOffset;
        float Rotation;
    };
    // The layer's rotation is the ring angle in degrees, taken modulo a whole turn.
    const Row rows[] = {{35, 1.0f, 57.29578f}, {126, 1.0f, 57.29578f}, {35, 7.0f, 41.07045f},
                        {126, -1.0f, -57.29578f}, {32, 1.0f, 0.0f},        {30, 1.0f, 0.0f}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        ASSERT_TRUE(familiar->GetSprite().Load("gfx/familiars/orbitfly.anm2", false));
        AnmLayerState* layer = familiar->GetSprite().GetLayer(0);
        ASSERT_NE(layer, nullptr);
        // Cleared first, so that the zeros expected of variants 32 and 30 mean their layer was
        // left alone.
        layer->Rotation = 0.0f;
        familiar->OrbitSpeed = 0.0f;
        // With the speed at zero the offset alone gives the angle: 7 radians are 401.07 degrees,
        // which leaves 41.07 after a whole turn, and -1 radian keeps its sign.
        familiar->OrbitAngleOffset = row.AngleOffset;
        familiar->GetOrbitPosition(Vector2(300.0f, 300.0f));
        EXPECT_NEAR(layer->Rotation, row.Rotation, 1e-3f) << row.Variant << " " << row.AngleOffset;
        familiar->Remove();
    }
}

TEST_F(FamiliarMovementTest, DiagonalWandererIsPushedOffTheRightWallAndTakesANewWobble)
{
    Entity_Familiar* familiar = m_world.Spawn(kWanderer);
    ASSERT_NE(familiar, nullptr);
    const Vector2 bottomRight = m_world.GetRoom().GetGrid().GetBottomRightPos();
    familiar->Position = Vector2(bottomRight.X + 10.0f, 300.0f);
    // FireCooldown holds the wobble for this variant; 0 makes the push an exact diagonal, which
    // the sums below rely on.
    familiar->FireCooldown = 0;
    familiar->Velocity = Vector2(2.0f, 1.0f);
    familiar->TargetPosition = Vector2(2.0f, 1.0f);
    familiar->MoveDiagonally(1.0f);
    // 0.7 of the speed, one diagonal push of sqrt 2 x (cos 45) outward, then 3 back.
    EXPECT_NEAR(familiar->Velocity.X, 2.0f * 0.7f + 1.0f - 3.0f, 1e-5f);
    // The wall acts on X alone: X ends at 1.4 + 1 - 3 = -0.6, while Y is 0.7 + 1 = 1.7 without the
    // 3 taken off.
    EXPECT_NEAR(familiar->Velocity.Y, 1.0f * 0.7f + 1.0f, 1e-5f);
    // X went from positive to negative here, and that change draws no new wobble.
    EXPECT_EQ(familiar->FireCooldown, 0);
    // TargetPosition keeps the last velocity, which the next call compares with the new one to
    // notice the change of sign.
    EXPECT_EQ(familiar->TargetPosition, familiar->Velocity);

    // The horizontal speed turns positive after being negative: a new wobble in -15..15.
    familiar->Position = Vector2(300.0f, 300.0f);
    familiar->Velocity = Vector2(0.5f, 1.0f);
    familiar->TargetPosition = Vector2(-0.5f, 1.0f);
    // 40 lies outside -15 to 15, so the bounds below can hold only if a new wobble was drawn.
    familiar->FireCooldown = 40;
    familiar->MoveDiagonally(1.0f);
    EXPECT_GT(familiar->Velocity.X, 0.0f);
    EXPECT_GE(familiar->FireCooldown, -15);
    EXPECT_LE(familiar->FireCooldown, 15);
}

} // namespace
