/*
 * Checks how a shooting familiar turns its player's fire direction, its own cooldown and its
 * surroundings into tears, a linked fly and a head pose. Most tests call Shoot directly, one call
 * standing for one step, so cooldowns can be counted by hand; the others go through Update, the
 * world's Step or the routine from the variant table. Shots are read back from the room's entity
 * list. Enemy searches need a collision pass after the enemies are placed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"

// The shooter step: cooldowns, the shooting pose, the variants that aim their own way, and
// the choice of an enemy target.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kShooter = 1;
constexpr int32_t kGuardian = 8;
constexpr int32_t kFourWay = 97;
// A value for the player's FireDirection that sends shots toward positive X. The tests use -1
// there for a player who is not firing.
constexpr int32_t kRight = 2;

class FamiliarShootTest : public ::testing::Test
{
protected:
    // Builds a new list on each call, in the order of the room list, and leaves out tears that no
    // longer exist. The room keeps ownership, so the pointers are for checks right after a shot.
    std::vector<Entity*> Tears()
    {
        std::vector<Entity*> tears;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntTear && entity->Exists())
                tears.push_back(entity);
        return tears;
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarShootTest, ShotComesOnTheStepTheCooldownReachesZeroThenEveryThirtySteps)
{
    Entity_Familiar* familiar = m_world.Spawn(kShooter);
    ASSERT_NE(familiar, nullptr);
    m_world.Player.Weapons.FireDirection = kRight;
    // One call counts 1 down to 0 and fires in that same call, which also resets the cooldown to
    // 30.
    familiar->FireCooldown = 1;
    familiar->Shoot();
    ASSERT_EQ(Tears().size(), 1u);
    EXPECT_EQ(familiar->FireCooldown, 30);
    EXPECT_GT(Tears()[0]->Velocity.X, 0.0f);
    // These 29 calls bring the cooldown from 30 to 1 without a shot. The thirtieth, after the
    // loop, reaches 0 and fires the second tear.
    for (int32_t step = 1; step < 30; ++step)
    {
        familiar->Shoot();
        EXPECT_EQ(Tears().size(), 1u) << step;
    }
    familiar->Shoot();
    EXPECT_EQ(Tears().size(), 2u);
}

TEST_F(FamiliarShootTest, ShootingPoseHoldsTenStepsAndIdleComesNineStepsAfterTheFiringStops)
{
    Entity_Familiar* familiar = m_world.Spawn(kShooter);
    ASSERT_NE(familiar, nullptr);
    m_world.Player.Weapons.FireDirection = kRight;
    // Head frame delay after each step while firing: 18 is set by the shot, then counted down
    // to 9 in the shooting pose; at 8 the facing pose holds it.
    const int32_t whileFiring[] = {17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 8, 8};
    for (int32_t expected : whileFiring)
    {
        familiar->Shoot();
        EXPECT_EQ(familiar->HeadFrameDelay, expected);
    }
    m_world.Player.Weapons.FireDirection = -1;
    // Turned on by hand so that its clearing can be seen: the flip must outlast the eight steps of
    // the countdown and go only when the idle pose comes.
    familiar->GetSprite().FlipX = true;
    // The delay stands at 8 when the firing stops. Eight steps take it from 7 to 0, and the ninth
    // takes it to -1, where the idle pose resets the flip.
    for (int32_t step = 1; step <= 8; ++step)
    {
        familiar->Shoot();
        EXPECT_EQ(familiar->HeadFrameDelay, 8 - step);
        EXPECT_TRUE(familiar->GetSprite().FlipX) << step;
    }
    familiar->Shoot();
    EXPECT_EQ(familiar->HeadFrameDelay, -1);
    EXPECT_FALSE(familiar->GetSprite().FlipX);
}

// The fly shooter sends one blue fly and holds it: while that fly lives it sends no other and
// its cooldown is not reset; once it is gone the next shot sends a new one. The changing
// shooter does the same in its fly form (its player holds only that form's item).
TEST_F(FamiliarShootTest, FlyShooterLinksItsFlyAndWaitsWhileItLives)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Cooldown;
    } rows[] = {{54, 0, 30}, {74, 9, 15}};
    m_world.Player.Inventory.CollectibleNum[268] = 1;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Familiar* familiar = m_world.Spawn(row.Variant, Vector2(200.0f, 200.0f), row.SubType);
        ASSERT_NE(familiar, nullptr);
        familiar->SubType = row.SubType;
        m_world.Player.Weapons.FireDirection = kRight;
        // Counted anew for each row, because the fly sent at the end of a row is not removed by
        // this test and may still be in the count.
        const int32_t fliesBefore = m_world.Player.GetNumBlueFlies();
        familiar->FireCooldown = 1;
        familiar->Shoot();
        Entity* fly = familiar->GetLinkedEntity();
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->Type, EntFamiliar);
        EXPECT_EQ(fly->Variant, 43);
        EXPECT_EQ(m_world.Player.GetNumBlueFlies(), fliesBefore + 1);
        EXPECT_EQ(familiar->FireCooldown, row.Cooldown);
        // The changing shooter looks for the next form whose item is held. With only this form's
        // item in the inventory the search comes back to 9.
        EXPECT_EQ(familiar->SubType, row.SubType);

        // Makes the next call due for a shot. The cooldown runs to 0 and stays there because the
        // fly still lives.
        familiar->FireCooldown = 1;
        familiar->Shoot();
        EXPECT_EQ(familiar->GetLinkedEntity(), fly);
        EXPECT_EQ(familiar->FireCooldown, 0) << "a living fly keeps the cooldown from resetting";
        EXPECT_EQ(m_world.Player.GetNumBlueFlies(), fliesBefore + 1);

        fly->Remove();
        // Firing is switched off for the world step, so that the step can drop the link to the
        // removed fly without the familiar sending a new one before the check.
        m_world.Player.Weapons.FireDirection = -1;
        m_world.Step();
        EXPECT_EQ(familiar->GetLinkedEntity(), nullptr);
        m_world.Player.Weapons.FireDirection = kRight;
        familiar->FireCooldown = 1;
        familiar->Shoot();
        EXPECT_NE(familiar->GetLinkedEntity(), nullptr);
        EXPECT_EQ(familiar->FireCooldown, row.Cooldown);
        familiar->Remove();
    }
}

// A shot held back by a living fly still moves the changing shooter on to its next form.
TEST_F(FamiliarShootTest, ChangingShooterMovesOnWhenItsFlyHoldsTheShotBack)
{
    m_world.Player.Inventory.CollectibleNum[268] = 1;
    Entity_Familiar* familiar = m_world.Spawn(74, Vector2(200.0f, 200.0f), 9);
    ASSERT_NE(familiar, nullptr);
    familiar->SubType = 9;
    m_world.Player.Weapons.FireDirection = kRight;
    familiar->FireCooldown = 1;
    familiar->Shoot();
    ASSERT_NE(familiar->GetLinkedEntity(), nullptr);
    // Still 9 after a real shot, since no other form's item is held yet. This makes the later
    // change to 0 the work of the call that was held back.
    ASSERT_EQ(familiar->SubType, 9);
    // Now the first form's item is held too: the next form after 9 wraps round to it.
    m_world.Player.Inventory.CollectibleNum[8] = 1;
    familiar->FireCooldown = 1;
    familiar->Shoot();
    EXPECT_EQ(familiar->FireCooldown, 0) << "the shot was held back";
    EXPECT_EQ(familiar->SubType, 0);
}

TEST_F(FamiliarShootTest, FourWayShooterFiresRightDownLeftUpInThatOrder)
{
    Entity_Familiar* familiar = m_world.Spawn(kFourWay);
    ASSERT_NE(familiar, nullptr);
    m_world.Player.Weapons.FireDirection = kRight;
    // Keeps the player's own movement out of the shots, so the expected speeds are a plain 10
    // along each axis.
    m_world.Player.Velocity = Vector2();
    familiar->Shoot();
    const std::vector<Entity*> tears = Tears();
    ASSERT_EQ(tears.size(), 4u);
    // Y grows downward, so (0, 10) is the shot down. The comparison goes by index and so relies on
    // Tears keeping the order in which the room list holds the shots.
    const Vector2 expected[] = {{10.0f, 0.0f}, {0.0f, 10.0f}, {-10.0f, 0.0f}, {0.0f, -10.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(tears[i]->Velocity.X, expected[i].X, 1e-4f) << i;
        EXPECT_NEAR(tears[i]->Velocity.Y, expected[i].Y, 1e-4f) << i;
    }
}

TEST_F(FamiliarShootTest, GuardianShootsAtItsPlayerWhateverTheFireDirection)
{
    // Placed 100 below the player, so a shot at the player has a velocity of (0, -10), while one
    // that followed the fire direction would go along X.
    Entity_Familiar* familiar = m_world.Spawn(kGuardian, m_world.Player.Position + Vector2(0.0f, 100.0f));
    ASSERT_NE(familiar, nullptr);
    familiar->Position = m_world.Player.Position + Vector2(0.0f, 100.0f);
    m_world.Player.Weapons.FireDirection = kRight;
    m_world.Player.Velocity = Vector2();
    familiar->Shoot();
    ASSERT_EQ(Tears().size(), 1u);
    EXPECT_NEAR(Tears()[0]->Velocity.X, 0.0f, 1e-4f);
    EXPECT_NEAR(Tears()[0]->Velocity.Y, -10.0f, 1e-4f);
}

TEST_F(FamiliarShootTest, TargetIsTheEnemyNearerToEitherTheFamiliarOrThePlayer)
{
    const Vector2 player = m_world.Player.Position;
    Entity_Familiar* familiar = m_world.Spawn(kShooter, player + Vector2(-150.0f, 0.0f));
    ASSERT_NE(familiar, nullptr);
    familiar->Position = player + Vector2(-150.0f, 0.0f);
    // 30 from the player but 120 from the familiar, against one 100 from the familiar and 180
    // from the player: the nearer to either wins.
    Entity* byPlayer = m_world.SpawnEntity(kEnemyType, 0, player + Vector2(-30.0f, 0.0f));
    Entity* byFamiliar = m_world.SpawnEntity(kEnemyType, 0, familiar->Position + Vector2(0.0f, 100.0f));
    ASSERT_NE(byFamiliar, nullptr);
    // The radius query reads the cells of the last collision pass.
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    // Each enemy counts by the smaller of its two distances. The first has min(120, 30) = 30, the
    // second min(100, 180) = 100, so the first wins although the second is nearer to the familiar.
    familiar->PickEnemyTarget(200.0f, 1);
    EXPECT_EQ(familiar->GetTarget(), byPlayer);

    // A friendly enemy is no longer a candidate, which leaves the other one. The old target is
    // cleared as well, so the second pick starts from nothing.
    byPlayer->AddEntityFlags(EntityFlag::Friendly);
    familiar->SetTarget(nullptr);
    familiar->PickEnemyTarget(200.0f, 1);
    EXPECT_EQ(familiar->GetTarget(), byFamiliar);
}

TEST_F(FamiliarShootTest, SpotterAimsAtTheLastEnemyOfTheQueryNotTheNearest)
{
    Entity_Familiar* spotter = m_world.Spawn(2, Vector2(300.0f, 300.0f));
    ASSERT_NE(spotter, nullptr);
    spotter->Position = Vector2(300.0f, 300.0f);
    Entity* nearer = m_world.SpawnEntity(kEnemyType, 0, Vector2(340.0f, 300.0f));
    Entity* farther = m_world.SpawnEntity(kEnemyType, 0, Vector2(300.0f, 400.0f));
    ASSERT_NE(farther, nullptr);
    nearer->Position = Vector2(340.0f, 300.0f);
    farther->Position = Vector2(300.0f, 400.0f);
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    // The routine is called just once below, so the shot has to fall due on this very frame. The
    // assert pins the frame count to a multiple of ten.
    ASSERT_EQ(m_world.GetFloor().GetFrameCount() % 10, 0);
    FamiliarVariantTable::Find(2)(*spotter);
    ASSERT_EQ(Tears().size(), 1u);
    EXPECT_NEAR(Tears()[0]->Velocity.X, 0.0f, 1e-4f);
    // The shot goes straight down at speed 8 toward the enemy 100 away. Aiming at the nearer one,
    // 40 to the right, would have put the speed into X.
    EXPECT_NEAR(Tears()[0]->Velocity.Y, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Tears()[0]->CollisionDamage, 3.0f);
    EXPECT_EQ(spotter->HeadFrameDelay, 11);
}

TEST_F(FamiliarShootTest, VariantsWithoutARoutineRunOnlyTheCommonSteps)
{
    m_world.Player.Weapons.FireDirection = kRight;
    for (int32_t variant : {18, 36, 131, 500})
    {
        Entity_Familiar* familiar = m_world.Spawn(variant, Vector2(400.0f, 300.0f));
        ASSERT_NE(familiar, nullptr);
        familiar->Position = Vector2(400.0f, 300.0f);
        // Ten steps outlast the five updates of the appear phase, so the familiar must be visible
        // by now and has had time to move or shoot if some routine ran for it.
        m_world.Step(10);
        EXPECT_EQ(familiar->Position, Vector2(400.0f, 300.0f)) << variant;
        EXPECT_TRUE(familiar->Visible) << variant;
        EXPECT_TRUE(Tears().empty()) << variant;
        familiar->Remove();
    }
}

TEST_F(FamiliarShootTest, AppearPhaseHidesANewFamiliarForFiveUpdates)
{
    Entity_Familiar* familiar = m_world.Spawn(kShooter);
    ASSERT_NE(familiar, nullptr);
    const bool visible[] = {false, false, false, false, true};
    for (bool expected : visible)
    {
        // Update is called directly so that each call counts as one update. The first four leave
        // the familiar hidden, and the fifth shows it with the countdown at 0.
        familiar->Update();
        EXPECT_EQ(familiar->Visible, expected);
    }
    EXPECT_EQ(familiar->AppearCountdown, 0);
}

} // namespace
