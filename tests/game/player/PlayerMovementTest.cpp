/*
 * Pins down one step of player movement: how held keys become a movement vector, how gain and
 * friction turn it into velocity, and which direction is reported. The fixture steers one player
 * by keyboard; a test sets the keys with Hold, then calls UpdatePlayerMovement and reads the
 * result. The last test runs the whole Update instead and compares a long walk with a recorded
 * file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "GoldenFile.h"
#include "PlayerWorld.h"

namespace {

using ZIRK::Math::Vector2;

class PlayerMovementTest : public ::testing::Test
{
protected:
    PlayerMovementTest() : m_player(m_world.MakePlayer(0, 0, 77)) { m_player->ControllerIndex = m_world.Keyboard(); }

    // Sets all four keys together, so none stays held from an earlier case.
    void Hold(float left, float right, float up, float down)
    {
        m_world.Press(Left, left);
        m_world.Press(Right, right);
        m_world.Press(Up, up);
        m_world.Press(Down, down);
    }

    // Declared before the player, because the constructor's initialiser makes the player from this
    // world; it is also destroyed after the player.
    PlayerWorld m_world;
    std::unique_ptr<Entity_Player> m_player;
};

TEST_F(PlayerMovementTest, OneFrameOfInputFromRest)
{
    struct Case
    {
        const char* what;
        float left, right, up, down;
        float moveSpeed;
        Vector2 velocity;
        // Directions are 0 left, 1 up, 2 right, 3 down, and -1 for none.
        int32_t direction;
    };
    // Friction also acts on the speed gained in the same step: from rest, 0.6 x 0.8803 gives about
    // 0.528.
    const float f = std::sqrt(0.775f);
    // Two full keys have length sqrt(2) and are cut to 1, which leaves about 0.373 on each axis.
    const float diagonal = 0.6f / std::sqrt(2.0f) * f;
    const Case cases[] = {
        {"right", 0, 1, 0, 0, 1.0f, {0.6f * f, 0}, 2},
        {"up", 0, 0, 1, 0, 1.0f, {0, -0.6f * f}, 1},
        {"diagonal input is cut to length 1", 0, 1, 1, 0, 1.0f, {diagonal, -diagonal}, 1},
        {"a tie goes vertical", 1, 0, 0, 1, 1.0f, {-diagonal, diagonal}, 3},
        {"half a stick", 0.5f, 0, 0, 0, 1.0f, {-0.3f * f, 0}, 0},
        // The input's share is speed x 0.25 + 0.75: 1.25 at speed 2.
        {"faster", 0, 0, 0, 1, 2.0f, {0, 1.25f * 0.6f * f}, 3},
        {"no input", 0, 0, 0, 0, 1.0f, {0, 0}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from rest; otherwise the speed of the one before would carry over.
        m_player->Velocity = Vector2();
        m_player->Stats.MoveSpeed = c.moveSpeed;
        Hold(c.left, c.right, c.up, c.down);
        m_player->UpdatePlayerMovement();
        EXPECT_NEAR(m_player->Velocity.X, c.velocity.X, 1e-5f);
        EXPECT_NEAR(m_player->Velocity.Y, c.velocity.Y, 1e-5f);
        EXPECT_EQ(m_player->MovementDirection, c.direction);
    }
}

// Snapped to its axis, diagonal input keeps its length sqrt(2); dividing by that length gives
// exactly 1, where multiplying by its reciprocal would land one rounding step short.
TEST_F(PlayerMovementTest, AxisSnappedDiagonalIsDividedByItsLength)
{
    // With this effect the input snaps to one axis. Right and down tie, and a tie goes vertical,
    // so X ends at 0.
    m_world.GetFloor().AddSeedEffect(76);
    Hold(0, 1, 0, 1);
    m_player->UpdatePlayerMovement();
    EXPECT_EQ(m_player->MovementVector.X, 0.0f);
    // Compared exactly, since the last rounding step is what this test is about.
    EXPECT_EQ(m_player->MovementVector.Y, 1.0f);
    EXPECT_EQ(m_player->Velocity.X, 0.0f);
    EXPECT_EQ(m_player->Velocity.Y, 0.5282045f);
    EXPECT_EQ(m_player->MovementDirection, 3);

    // The first effect stays active, so the snapped input is turned round: Y goes from 1 to -1 and
    // the direction from down to up.
    m_world.GetFloor().AddSeedEffect(12);
    m_player->Velocity = Vector2();
    m_player->UpdatePlayerMovement();
    EXPECT_EQ(m_player->MovementVector.Y, -1.0f) << "reversed as well";
    EXPECT_EQ(m_player->Velocity.Y, -0.5282045f);
    EXPECT_EQ(m_player->MovementDirection, 1);
}

TEST_F(PlayerMovementTest, WithoutControlsOnlyFrictionActs)
{
    m_player->Velocity = Vector2(4, -2);
    // Right is held so that input slipping through would show in the velocity.
    Hold(0, 1, 0, 0);
    m_player->ControlsCooldown = 3;
    m_player->UpdatePlayerMovement();
    EXPECT_NEAR(m_player->Velocity.X, 4.0f * std::sqrt(0.775f), 1e-5f);
    EXPECT_NEAR(m_player->Velocity.Y, -2.0f * std::sqrt(0.775f), 1e-5f);
    EXPECT_EQ(m_player->MovementDirection, -1);
    // The speed from before friction is kept as well.
    EXPECT_EQ(m_player->VelocityBeforeUpdate, Vector2(4, -2));
}

TEST_F(PlayerMovementTest, SlipperyGroundKeepsSidewaysSpeedAndCapsInput)
{
    m_player->SlipperyFrames = 60;
    m_player->Velocity = Vector2(0, 3);
    Hold(0, 1, 0, 0);
    m_player->UpdatePlayerMovement();
    // Across the input nothing is damped; friction is sqrt(0.96); the gain is a quarter.
    const float f = std::sqrt(0.96f);
    EXPECT_NEAR(m_player->Velocity.Y, 3.0f * f, 1e-5f);
    EXPECT_NEAR(m_player->Velocity.X, 0.5f * 1.2f * 0.25f * f, 1e-5f);

    // Already faster than 4.41: input cannot push it further.
    m_player->Velocity = Vector2(4.5f, 0);
    // Right is still held, yet 4.5 only shrinks by friction, to about 4.409.
    m_player->UpdatePlayerMovement();
    EXPECT_NEAR(m_player->Velocity.X, 4.5f * f, 1e-4f);
}

TEST_F(PlayerMovementTest, GravityIgnoresVerticalInputAndPullsDown)
{
    m_player->AddEntityFlags(EntityFlag::InGravity);
    // Up is held to show that it is dropped: no direction is reported and the speed ends up
    // downward.
    Hold(0, 0, 1, 0);
    m_player->Velocity = Vector2(1, 0);
    m_player->UpdatePlayerMovement();
    EXPECT_EQ(m_player->MovementDirection, -1);
    EXPECT_NEAR(m_player->Velocity.X, std::sqrt(0.775f), 1e-5f);
    EXPECT_NEAR(m_player->Velocity.Y, 0.225f, 1e-6f);
}

// A scripted walk, frame by frame: a run right from rest to full speed, a diagonal, a stop,
// a tie, and a stretch of slippery ground. Positions and velocities after each full Update.
TEST_F(PlayerMovementTest, AScriptedWalkFollowsTheGoldenSequence)
{
    struct Stretch
    {
        int frames;
        float left, right, up, down;
        bool slippery;
    };
    // The stretches add up to 76 frames, and speed and position carry over from one to the next,
    // so a change in an early one shifts all later lines.
    const Stretch walk[] = {
        {24, 0, 1, 0, 0, false}, {12, 0, 1, 1, 0, false}, {10, 0, 0, 0, 0, false},
        {6, 1, 0, 0, 1, false},  {16, 0, 0, 0, 1, true},  {8, 1, 0, 0, 0, true},
    };
    m_player->Position = Vector2(320, 280);
    std::string sequence;
    int frame = 0;
    for (const Stretch& stretch : walk)
    {
        Hold(stretch.left, stretch.right, stretch.up, stretch.down);
        for (int i = 0; i < stretch.frames; ++i, ++frame)
        {
            // Set before each Update and not once per stretch, so the ground is slippery on every
            // one of these frames whatever Update does with the flag.
            if (stretch.slippery)
                m_player->AddEntityFlags(EntityFlag::SlipperyGround);
            m_player->Update();
            char line[160];
            // Fixed decimals set how closely the walk must match: four for positions, five for
            // velocities.
            std::snprintf(line, sizeof(line), "%3d dir %2d pos %.4f %.4f vel %.5f %.5f\n", frame,
                          m_player->MovementDirection, m_player->Position.X, m_player->Position.Y,
                          m_player->Velocity.X, m_player->Velocity.Y);
            sequence += line;
        }
    }
    std::string message;
    EXPECT_TRUE(GoldenFile("player/walk.golden").Matches(sequence, message)) << message;
}

} // namespace
