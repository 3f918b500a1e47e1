/*
 * Starts dashes of active item 130 and steps them one UpdatePlayerMovement call at a time,
 * checking how long they last and which way they move. Hold sets the four direction inputs, and
 * Dashing reads the state the update leaves behind. Past the first start, the tests write the dash
 * state directly instead of playing through earlier frames.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.h"

namespace {

using ZIRK::Math::Vector2;

// The dash of the held-up active item 130, started by walking.
class PlayerDashTest : public ::testing::Test
{
protected:
    PlayerDashTest() : m_player(m_world.MakePlayer(0, 0, 77)) { m_player->ControllerIndex = m_world.Keyboard(); }

    void Hold(float left, float right, float up, float down)
    {
        m_world.Press(Left, left);
        m_world.Press(Right, right);
        m_world.Press(Up, up);
        m_world.Press(Down, down);
    }

    // ItemState 130 alone means the item is merely held up; a timer of -1 beside it marks the
    // running dash.
    bool Dashing() const { return m_player->Actives.ActiveItemTimer == -1 && m_player->Actives.ItemState == 130; }

    PlayerWorld m_world;
    std::unique_ptr<Entity_Player> m_player;
};

TEST_F(PlayerDashTest, ADashRunsForOneHundredAndEightyFrames)
{
    m_player->Actives.ItemState = 130;
    Hold(0, 1, 0, 0);
    m_player->UpdatePlayerMovement();
    ASSERT_TRUE(Dashing());
    EXPECT_EQ(m_player->DashTimer, 180);

    struct Case
    {
        int Timer;
        bool GoesOn;
    };
    // An update entered with timer 1 still leaves the dash running; the one entered at 0 ends it.
    // That row stays last, since the ItemState check after the loop reads its outcome.
    const Case cases[] = {{179, true}, {2, true}, {1, true}, {0, false}};
    for (const Case& c : cases)
    {
        m_player->Actives.ItemState = 130;
        m_player->Actives.ActiveItemTimer = -1;
        m_player->DashTimer = c.Timer;
        m_player->UpdatePlayerMovement();
        EXPECT_EQ(Dashing(), c.GoesOn) << "timer " << c.Timer;
    }
    EXPECT_EQ(m_player->Actives.ItemState, 0) << "the ended dash lets go of the item";
}

TEST_F(PlayerDashTest, ADashKeepsToTheMainAxisOfItsStartAtOnePointTwo)
{
    struct Case
    {
        Vector2 Start;
        Vector2 Moving;
    };
    // The larger component picks the axis and keeps its sign, and a tie such as 0.5, 0.5 goes to
    // Y.
    const Case cases[] = {
        {{0.8f, 0.6f}, {1.2f, 0.0f}},
        {{-0.8f, 0.6f}, {-1.2f, 0.0f}},
        {{0.6f, -0.8f}, {0.0f, -1.2f}},
        {{0.5f, 0.5f}, {0.0f, 1.2f}},
    };
    for (const Case& c : cases)
    {
        m_player->Actives.ItemState = 130;
        m_player->Actives.ActiveItemTimer = -1;
        m_player->DashTimer = 50;
        m_player->LastDirection = c.Start;
        Hold(1, 0, 1, 0);
        m_player->UpdatePlayerMovement();
        EXPECT_NEAR(m_player->MovementVector.X, c.Moving.X, 1e-6f) << c.Start.X << "," << c.Start.Y;
        EXPECT_NEAR(m_player->MovementVector.Y, c.Moving.Y, 1e-6f) << c.Start.X << "," << c.Start.Y;
    }
}

} // namespace
