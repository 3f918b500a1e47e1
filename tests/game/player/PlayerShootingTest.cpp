/*
 * Plays a keyboard player frame by frame and checks the tears, bombs and laser rings that come
 * out, with the counters behind them. A test sets item counts or stats, presses an action, calls
 * Step and then reads the world's update list and the player's fields. A press lasts over later
 * steps until the same action is pressed with an amount of 0. Step updates the player and not the
 * entities it made, so tears can be read as they were fired. Three tests skip the frame loop and
 * ask the weapon code directly for carried movement, bomb variant or bomb flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "PlayerWorld.h"
#include "RequireContent.h"
#include "core/ids/EntityTypeIds.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kShootLeft = 4;
constexpr int kShootRight = 5;
constexpr int kShootDown = 7;
constexpr int kBombAction = 8;

class PlayerShootingTest : public ::testing::Test
{
protected:
    PlayerShootingTest()
    {
        // The fixed seed makes random draws repeat from run to run.
        SeedRandom(7);
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 31);
        m_player.ControllerIndex = m_world.Keyboard();
        m_player.Position = Vector2(320, 280);
        m_player.Stats.MaxFireDelay = 10;
        // With the delay at 0, the first step with a fire key held already shoots.
        m_player.Stats.FireDelay = 0;
    }

    std::vector<Entity_Tear*> Tears()
    {
        // Dead tears are left out, and the type check is what makes the cast valid. The order is
        // that of the update list; the diagonal test relies on it when it takes the last tear as
        // the newest.
        std::vector<Entity_Tear*> tears;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntTear && !entity->IsDead())
                tears.push_back(static_cast<Entity_Tear*>(entity));
        return tears;
    }

    // Steps the player alone, as the room steps it.
    void Step() { m_player.Update(); }

    PlayerWorld m_world;
    // Declared after m_world and so destroyed before it, as the player is given the address of the
    // world's item config.
    Entity_Player m_player;
};

TEST_F(PlayerShootingTest, HeldFireShootsWhenTheDelayRunsOutAndTheHeadShowsItsShootingFrame)
{
    m_world.Press(kShootRight);
    struct Frame
    {
        int tears;
        int fireDelay;
        int headFrameDelay;
        int headFrame;
        int eyeSide;
    };
    // Frame by frame: the delay counts to -1, a shot restarts it at 10 and sets the head's
    // delay to 11; the head shows frame 2 while its delay is above 8.
    const Frame expected[] = {
        {1, 10, 11, 0, -1}, {1, 9, 10, 2, -1}, {1, 8, 9, 2, -1}, {1, 7, 8, 2, -1}, {1, 6, 7, 0, -1},
        {1, 5, 6, 0, -1},   {1, 4, 5, 0, -1},  {1, 3, 4, 0, -1}, {1, 2, 3, 0, -1}, {1, 1, 2, 0, -1},
        {1, 0, 1, 0, -1},   {2, 10, 11, 0, 1}, {2, 9, 10, 2, 1},
    };
    // Frame 1 takes the delay from 0 to -1 and shoots. The restarted 10 needs 11 more steps to
    // reach -1, so the second tear comes on frame 12, with the eye side flipped. The head frame
    // goes by the head delay held before the step: frame 4 ends at 8 but began at 9, so it shows
    // 2, and a shot's own frame still shows 0.
    for (size_t frame = 0; frame < std::size(expected); ++frame)
    {
        SCOPED_TRACE(frame + 1);
        Step();
        const Frame& e = expected[frame];
        EXPECT_EQ(static_cast<int>(Tears().size()), e.tears);
        EXPECT_EQ(m_player.Stats.FireDelay, e.fireDelay);
        EXPECT_EQ(m_player.Weapons.HeadFrameDelay, e.headFrameDelay);
        EXPECT_EQ(m_player.Weapons.HeadFrame, e.headFrame);
        EXPECT_EQ(m_player.Weapons.EyeSide, e.eyeSide);
    }
    EXPECT_EQ(m_player.Weapons.HeadAnimName, "HeadRight");
    EXPECT_EQ(m_player.Weapons.FireDirection, 2);
}

TEST_F(PlayerShootingTest, TheHeadDelayAfterAShotGrowsWithTheFireDelay)
{
    m_world.Press(kShootDown);
    // Delays of 5 and 10 both give 11, so short delays share that value, while 20 gives 16. The
    // key stays down between rounds, and clearing FireDelay lets a single step fire again.
    for (auto [maxDelay, headDelay] : {std::pair{10, 11}, std::pair{20, 16}, std::pair{5, 11}})
    {
        SCOPED_TRACE(maxDelay);
        m_player.Stats.MaxFireDelay = maxDelay;
        m_player.Stats.FireDelay = 0;
        Step();
        EXPECT_EQ(m_player.Weapons.HeadFrameDelay, headDelay);
        EXPECT_EQ(m_player.Stats.FireDelay, maxDelay);
    }
}

TEST_F(PlayerShootingTest, TheFireDelayStopsAtMinusOneAndHoldsOnTheInBetweenUpdate)
{
    m_player.Stats.FireDelay = 1;
    Step();
    EXPECT_EQ(m_player.Stats.FireDelay, 0);
    Step();
    EXPECT_EQ(m_player.Stats.FireDelay, -1);
    Step();
    EXPECT_EQ(m_player.Stats.FireDelay, -1) << "no lower than -1";
    m_player.Stats.FireDelay = 5;
    // The flag marks the update as an in-between one, which must not count the delay down: 5 stays
    // 5.
    m_player.AddEntityFlags(EntityFlag::InterpolationUpdate);
    Step();
    EXPECT_EQ(m_player.Stats.FireDelay, 5);
}

TEST_F(PlayerShootingTest, ADiagonalAimIsSnappedToItsLargerAxisWithTiesGoingDown)
{
    struct Case
    {
        float right;
        float down;
        Vector2 direction;
    };
    // The tear keeps the full speed of 10 along the chosen axis instead of splitting it over both.
    // Both keys are set again in each round, because an earlier amount lasts until it is replaced.
    for (const Case& c : {Case{0.7f, 0.7f, Vector2(0, 1)}, Case{0.8f, 0.6f, Vector2(1, 0)}})
    {
        SCOPED_TRACE(c.right);
        m_world.Press(kShootRight, c.right);
        m_world.Press(kShootDown, c.down);
        m_player.Stats.FireDelay = 0;
        const size_t before = Tears().size();
        Step();
        const std::vector<Entity_Tear*> tears = Tears();
        ASSERT_EQ(tears.size(), before + 1);
        const Vector2 velocity = tears.back()->Velocity;
        EXPECT_NEAR(velocity.X, 10.0f * c.direction.X, 1e-4f);
        EXPECT_NEAR(velocity.Y, 10.0f * c.direction.Y, 1e-4f);
    }
}

TEST_F(PlayerShootingTest, OpposingShootKeysFireBackAlongTheLastDirection)
{
    // Left and right cancel out and leave no aim, so the shot takes the reverse of this direction:
    // (0, -1) gives a tear moving down.
    m_player.LastDirection = Vector2(0, -1);
    m_world.Press(kShootLeft);
    m_world.Press(kShootRight);
    Step();
    const std::vector<Entity_Tear*> tears = Tears();
    ASSERT_EQ(tears.size(), 1u);
    EXPECT_GT(tears[0]->Velocity.Y, 9.9f) << "fired down, against the last direction up";
    EXPECT_TRUE(m_player.Weapons.OpposingShootDirections);
}

TEST_F(PlayerShootingTest, ATearCarriesThePlayersMovementButNothingBackwards)
{
    struct Case
    {
        const char* name;
        Vector2 movement;
        Vector2 carried;
    };
    // Firing right: the movement is taken at 1.2 times, less any part pointing left.
    const Case cases[] = {
        {"backwards", Vector2(-2, 0), Vector2(0, 0)},
        {"back and sideways", Vector2(-2, 1), Vector2(0, 1.2f)},
        {"sideways", Vector2(0, 3), Vector2(0, 3.6f)},
        {"forwards", Vector2(1, 0), Vector2(1.2f, 0)},
    };
    // For (-2, 1) the scaled movement is (-2.4, 1.2); the -2.4 points against the shot and is
    // dropped, which leaves (0, 1.2).
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_player.VelocityBeforeUpdate = c.movement;
        const Vector2 carried = m_player.Weapons.GetTearMovementInheritance(Vector2(1, 0));
        EXPECT_NEAR(carried.X, c.carried.X, 1e-5f);
        EXPECT_NEAR(carried.Y, c.carried.Y, 1e-5f);
    }
}

TEST_F(PlayerShootingTest, AMovingPlayersTearLeavesWithTheCarriedMovement)
{
    m_world.Press(kShootRight);
    m_player.Velocity = Vector2(-3, 2);
    m_player.Stats.MoveSpeed = 0.0f;
    Step();
    const std::vector<Entity_Tear*> tears = Tears();
    ASSERT_EQ(tears.size(), 1u);
    // The walk step keeps some of the velocity before the shot reads it.
    const Vector2 before = m_player.VelocityBeforeUpdate;
    EXPECT_NEAR(tears[0]->Velocity.X, 10.0f, 1e-4f) << "the backward part is dropped";
    EXPECT_NEAR(tears[0]->Velocity.Y, before.Y * 1.2f, 1e-4f);
}

TEST_F(PlayerShootingTest, APlacedBombTakesTheItemVariantAndCostsOneBomb)
{
    m_player.Pocket.AddBombs(1);
    const int32_t held = m_player.GetNumBombs();
    m_player.Inventory.CollectibleNum[106] = 1;
    m_player.Inventory.CollectibleNum[140] = 1;
    m_world.Press(kBombAction);
    Step();
    std::vector<Entity_Bomb*> bombs;
    for (Entity* entity : m_world.List().GetUpdateList())
        if (entity->Type == EntBomb)
            bombs.push_back(static_cast<Entity_Bomb*>(entity));
    ASSERT_EQ(bombs.size(), 1u);
    // Item 106 alone gives variant 10 and item 140 alone gives 5, but held together they give 6,
    // as the variant table further down also expects.
    EXPECT_EQ(bombs[0]->Variant, 6);
    EXPECT_EQ(bombs[0]->Flags, 1ull << 4);
    EXPECT_EQ(m_player.GetNumBombs(), held - 1);
    EXPECT_EQ(m_player.BombCooldown, 30);
    EXPECT_EQ(m_player.LastActionTriggers & 1u, 1u);
}

TEST_F(PlayerShootingTest, NoBombWithoutOneInThePocketOrDuringTheCooldown)
{
    m_player.Pocket.AddBombs(-m_player.GetNumBombs());
    m_world.Press(kBombAction);
    Step();
    m_player.Pocket.AddBombs(2);
    m_player.BombCooldown = 2;
    // Releasing the key for a step makes the second press a new one. The two steps run the
    // cooldown from 2 to 0, and the step that ends it still places no bomb.
    m_world.Press(kBombAction, 0.0f);
    Step();
    m_world.Press(kBombAction);
    Step();
    int bombs = 0;
    for (Entity* entity : m_world.List().GetUpdateList())
        bombs += entity->Type == EntBomb ? 1 : 0;
    EXPECT_EQ(bombs, 0);
    EXPECT_EQ(m_player.GetNumBombs(), 2);
    EXPECT_EQ(m_player.BombCooldown, 0);
}

TEST_F(PlayerShootingTest, TheBombVariantFollowsItsItemsAndFlags)
{
    struct Case
    {
        std::vector<int> items;
        uint64_t flags;
        bool forceSmall;
        int variant;
    };
    // Some items change each other's result: 140 gives 5, but 11 together with 125, while adding
    // 432 to 106 leaves 10 as it is. Flag bit 9 gives 10 unless the small bomb is forced, which
    // brings it back to 0.
    const Case cases[] = {
        {{}, 0, false, 0},         {{106}, 0, false, 10},      {{106, 140}, 0, false, 6},
        {{140}, 0, false, 5},      {{140, 125}, 0, false, 11}, {{}, 1ull << 9, true, 0},
        {{}, 1ull << 9, false, 10}, {{106, 432}, 0, false, 10}, {{209, 256, 220}, 0, false, 7},
        {{}, 1ull << 30, false, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variant);
        // The counts stay on the player between rows, so they are cleared first; otherwise earlier
        // items would mix into the next answer.
        std::fill(std::begin(m_player.Inventory.CollectibleNum), std::end(m_player.Inventory.CollectibleNum), 0);
        for (int item : c.items)
            m_player.Inventory.CollectibleNum[item] = 1;
        EXPECT_EQ(m_player.Weapons.GetBombVariant(c.flags, c.forceSmall), c.variant);
    }
}

TEST_F(PlayerShootingTest, BombFlagsNameTheBombItemsHeld)
{
    m_player.Inventory.CollectibleNum[52] = 1;
    EXPECT_EQ(m_player.Weapons.GetBombFlags(), 0u) << "the tear bombs alone are plain";
    m_player.Inventory.CollectibleNum[3] = 1;
    m_player.Inventory.CollectibleNum[209] = 1;
    m_player.Inventory.CollectibleNum[367] = 1;
    EXPECT_EQ(m_player.Weapons.GetBombFlags(), (1ull << 2) | (1ull << 29) | (1ull << 35));
}

TEST_F(PlayerShootingTest, ASteadyAimCountsItsHoldUntilTheAimTurns)
{
    m_player.Inventory.CollectibleNum[368] = 1;
    m_world.Press(kShootRight);
    // 300 steps run past the limit, so the count is seen to stay at 270 and not just to arrive
    // there.
    for (int frame = 0; frame < 300; ++frame)
        Step();
    EXPECT_EQ(m_player.Stats.ShootHoldFrames, 270) << "the hold stops at 270 frames";
    m_world.Press(kShootRight, 0.0f);
    m_world.Press(kShootDown);
    Step();
    EXPECT_EQ(m_player.Stats.ShootHoldFrames, 0) << "turning to another direction starts over";
    Step();
    EXPECT_EQ(m_player.Stats.ShootHoldFrames, 1);
}

// With the swinging weapon the steady aim keeps a release window while the fire delay runs; a
// press that turns from the last aimed way ends the window at once.
TEST_F(PlayerShootingTest, ASwingersSteadyAimKeepsItsWindowUntilThePressTurns)
{
    m_player.Inventory.CollectibleNum[368] = 1;
    // The other weapon types are cleared so that the swinging one, 10, is the one in use. The fire
    // delay of 5 set below is still running during the step, which the release window needs.
    for (bool& held : m_player.Weapons.WeaponTypes)
        held = false;
    m_player.Weapons.WeaponTypes[10] = true;
    m_player.Stats.FireDelay = 5;
    m_world.Press(kShootRight);
    Step();
    EXPECT_EQ(m_player.Weapons.ShootReleaseFrames, 10) << "the first press has no earlier way to turn from";
    EXPECT_EQ(m_player.Weapons.ShootTargetIndex, 2);
    m_world.Press(kShootRight, 0.0f);
    m_world.Press(kShootDown);
    Step();
    EXPECT_EQ(m_player.Weapons.ShootReleaseFrames, -1);
}

TEST_F(PlayerShootingTest, TheBombCandleDropsABombAfterOneHundredAndFiftyFramesOfFire)
{
    m_player.Inventory.CollectibleNum[378] = 1;
    auto bombs = [this]() {
        std::vector<Entity_Bomb*> found;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntBomb)
                found.push_back(static_cast<Entity_Bomb*>(entity));
        return found;
    };
    m_world.Press(kShootLeft);
    // The bomb comes on step 150 exactly, and 149 steps give none. The counter is back at 0 after
    // the drop, so the count starts over.
    for (int frame = 0; frame < 149; ++frame)
        Step();
    EXPECT_TRUE(bombs().empty());
    Step();
    ASSERT_EQ(bombs().size(), 1u);
    EXPECT_EQ(bombs()[0]->Variant, 9);
    EXPECT_EQ(bombs()[0]->Flags, 1ull << 29);
    EXPECT_EQ(m_player.Weapons.ShootCounterA, 0);
}

TEST_F(PlayerShootingTest, ReleasingALongMawChargeRingsThePlayerAndHoldsTheFire)
{
    m_player.Inventory.CollectibleNum[399] = 1;
    auto rings = [this]() {
        int count = 0;
        for (Entity* entity : m_world.List().GetUpdateList())
            count += entity->Type == EntLaser && entity->Variant == 1 && entity->SubType == 3 ? 1 : 0;
        return count;
    };
    struct Case
    {
        int heldFrames;
        int rings;
        int cooldown;
    };
    // The ring needs more than 150 frames of holding; the cooldown of 30 has run one frame
    // by the end of the update.
    for (const Case& c : {Case{150, 0, 0}, Case{151, 1, 29}})
    {
        SCOPED_TRACE(c.heldFrames);
        m_player.Weapons.ShootingCooldown = 0;
        m_world.Press(kShootRight);
        for (int frame = 0; frame < c.heldFrames; ++frame)
            Step();
        // Rings are counted as a difference, so one left in the list by an earlier round would not
        // be counted again.
        const int before = rings();
        m_world.Press(kShootRight, 0.0f);
        Step();
        EXPECT_EQ(rings() - before, c.rings);
        EXPECT_EQ(m_player.Weapons.ShootingCooldown, c.cooldown);
        // The hold counter is cleared by the release even when 150 frames were too few for a ring,
        // so the next round counts from nothing.
        EXPECT_EQ(m_player.Weapons.ShootCounterB, 0);
    }
}

} // namespace
