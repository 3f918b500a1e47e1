/*
 * Checks familiars that move on their own, using two ways to drive them. Run() calls only the
 * familiar's routine, which suits exact counts of calls, while m_world.Step() moves the whole
 * world on and is used where targets, lasers or pickups must play along. Since a step can also
 * move the familiar, tests that depend on a distance put the familiar or its enemy back on each
 * frame. What came into being is then read through Live().
 */
#include <gtest/gtest.h>

#include <vector>

#include "FamiliarWorld.h"
#include "Math/Random.h"
#include "familiars/FamiliarVariantTable.h"
#include "pickups/Entity_Pickup.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"

// The hiding bouncer, the damaging aura, the aiming circler and the trailing breeder.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kHidingBouncer = 58;
constexpr int32_t kAura = 96;
constexpr int32_t kCircler = 110;
constexpr int32_t kBreeder = 106;

class FamiliarFreeMoverTest : public ::testing::Test
{
protected:
    // Leaves out entities that are dead or removed but still in the list, so the counts hold only
    // what is in play.
    std::vector<Entity*> Live(int32_t type)
    {
        std::vector<Entity*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if (entity->Type == type && entity->Exists() && !entity->IsDead())
                found.push_back(entity);
        return found;
    }
    void Run(Entity_Familiar& familiar, int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i)
            FamiliarVariantTable::Find(familiar.Variant)(familiar);
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarFreeMoverTest, HiddenBouncerComesBackAtItsPlayerWhenItsTimerRunsOut)
{
    Entity_Familiar* bouncer = m_world.Spawn(kHidingBouncer, Vector2(100.0f, 200.0f));
    ASSERT_NE(bouncer, nullptr);
    bouncer->SubType = 1;
    bouncer->Timer = 3;
    // A timer of 3 gives two hidden calls; the third ends the hiding and puts the bouncer on its
    // player.
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        Run(*bouncer);
        EXPECT_FALSE(bouncer->Visible);
        EXPECT_EQ(bouncer->GetEntityCollisionClass(), EntityCollisionClass::None);
        EXPECT_EQ(bouncer->SubType, 1);
    }
    Run(*bouncer);
    EXPECT_EQ(bouncer->SubType, 0);
    EXPECT_EQ(bouncer->Position, m_world.Player.Position);
    // The return takes one more call: the third call changes SubType and place, and visibility and
    // the bounce are checked only after the fourth.
    Run(*bouncer);
    EXPECT_TRUE(bouncer->Visible);
    EXPECT_GT(bouncer->Velocity.LengthSquared(), 1.0f) << "it bounces off at once";
}

TEST_F(FamiliarFreeMoverTest, AuraHurtsEnemiesWithinOneHundredFiftyEverySeventhFrame)
{
    struct Row
    {
        float Distance;
        bool Hurt;
    };
    const Row rows[] = {{140.0f, true}, {170.0f, false}};
    Entity_Familiar* aura = m_world.Spawn(kAura, Vector2(300.0f, 280.0f));
    ASSERT_NE(aura, nullptr);
    for (const Row& row : rows)
    {
        Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, aura->Position + Vector2(row.Distance, 0.0f));
        ASSERT_NE(enemy, nullptr);
        int32_t hits = 0;
        // Fourteen frames hold two full rounds of seven, so a hurting frame falls within them
        // wherever the count starts.
        for (int32_t frame = 0; frame < 14; ++frame)
        {
            // Put back every frame, because the aura's own movement would change the distance that
            // the row is about.
            aura->Position = Vector2(300.0f, 280.0f);
            Run(*aura);
            // Read between the routine and the step, since pending damage may be gone once the
            // world has moved on. The sum is only compared with zero.
            hits += static_cast<int32_t>(enemy->GetPendingDamageCount());
            m_world.Step();
        }
        EXPECT_EQ(hits > 0, row.Hurt) << row.Distance;
        enemy->Remove();
    }
}

TEST_F(FamiliarFreeMoverTest, AuraReevaluatesItsPlayerOnceOnComingNearAndOnceOnLeaving)
{
    struct Row
    {
        float Distance;
        int32_t State;
    };
    // Near means a squared distance below 10000.
    const Row rows[] = {{99.0f, 1}, {99.0f, 1}, {101.0f, 0}, {120.0f, 0}, {50.0f, 1}};
    Entity_Familiar* aura = m_world.Spawn(kAura);
    ASSERT_NE(aura, nullptr);
    for (const Row& row : rows)
    {
        aura->Position = m_world.Player.Position + Vector2(row.Distance, 0.0f);
        Run(*aura);
        EXPECT_EQ(aura->State, row.State) << row.Distance;
    }
}

TEST_F(FamiliarFreeMoverTest, CirclerFiresHiddenLasersWithoutEffectsOnItsSide)
{
    // The aim points right before the circler is spawned, so after the 40 steps it should be found
    // on the player's right.
    m_world.Player.Weapons.AimDirection = Vector2(1.0f, 0.0f);
    Entity_Familiar* circler = m_world.Spawn(kCircler);
    ASSERT_NE(circler, nullptr);
    m_world.Step(40);
    EXPECT_GT(circler->Position.X, m_world.Player.Position.X + 30.0f);
    const std::vector<Entity*> lasers = Live(EntLaser);
    ASSERT_FALSE(lasers.empty());
    for (Entity* laser : lasers)
    {
        EXPECT_FALSE(laser->Visible);
        // The cast relies on Live() having picked entities by the laser type.
        EXPECT_EQ(static_cast<Entity_Laser*>(laser)->TearFlags, 0u);
    }
}

TEST_F(FamiliarFreeMoverTest, BreederBurstsOnceIntoThreeOrFourCharmedMonstersAndSitsOnItsLeader)
{
    Entity_Familiar* breeder = m_world.Spawn(kBreeder);
    ASSERT_NE(breeder, nullptr);
    // Sets the count by hand to the last value that does not burst; 667 below is the first that
    // does.
    breeder->State = 666;
    Run(*breeder);
    EXPECT_EQ(breeder->SubType, 0) << "666 is not yet enough";
    breeder->State = 667;
    Run(*breeder);
    // Three further calls must add no monsters. A second burst would bring at least three more and
    // break the upper bound of four.
    Run(*breeder, 3);
    std::vector<Entity*> monsters;
    for (Entity* entity : Live(23))
        monsters.push_back(entity);
    EXPECT_GE(monsters.size(), 3u);
    EXPECT_LE(monsters.size(), 4u);
    for (Entity* monster : monsters)
        EXPECT_TRUE(monster->HasEntityFlags(EntityFlag::Charmed));
    EXPECT_FALSE(breeder->Visible);
    EXPECT_EQ(breeder->Position, m_world.Player.Position);
}

TEST_F(FamiliarFreeMoverTest, TheSpittingBreederSpitsAndTrailsAsTheBreederOnTheSameStep)
{
    constexpr int32_t kSpittingBreeder = 99;
    Entity_Familiar* familiar = m_world.Spawn(kSpittingBreeder, Vector2(200.0f, 200.0f));
    Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, Vector2(260.0f, 200.0f));
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(familiar->DelayedTrailIndex, -1);
    // It looks for a target every thirty frames.
    for (int32_t frame = 0; frame < 60 && familiar->GetTarget() == nullptr; ++frame)
    {
        m_world.Step();
        // Keeps the enemy 60 to the right of the familiar however far the familiar has moved, so
        // that it stays within reach for the next look.
        enemy->Position = familiar->Position + Vector2(60.0f, 0.0f);
    }
    EXPECT_EQ(familiar->GetTarget(), enemy) << "the spitter's aim";
    EXPECT_NE(familiar->DelayedTrailIndex, -1) << "the breeder's trail";

    // Puts the familiar into its burst by hand instead of waiting for it to build up. Visible is
    // set to true so that the false below must come from this call.
    familiar->SubType = 1;
    familiar->Visible = true;
    Run(*familiar);
    EXPECT_FALSE(familiar->Visible) << "it bursts as the breeder does";
    EXPECT_EQ(familiar->Position, m_world.Player.Position);
}

TEST_F(FamiliarFreeMoverTest, TheRerollingWandererHandlesEachPickupOnceAndNeverAnItem)
{
    constexpr int32_t kReroller = 93;
    constexpr int32_t kCoin = 20;
    constexpr int32_t kItem = 100;
    // Fixes the random draws, since whether and when a check acts depends on chance.
    SeedRandom(3);
    Entity_Familiar* familiar = m_world.Spawn(kReroller, Vector2(200.0f, 200.0f));
    // A failed spawn and an entity of another class both end as null here, so the assertion below
    // covers both.
    auto* coin = dynamic_cast<Entity_Pickup*>(m_world.SpawnEntity(EntPickup, kCoin, Vector2(200.0f, 200.0f)));
    auto* item = dynamic_cast<Entity_Pickup*>(m_world.SpawnEntity(EntPickup, kItem, Vector2(200.0f, 200.0f)));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(item, nullptr);
    familiar->Size = 30.0f;
    // The room is in a fight: an enemy stands far off.
    ASSERT_NE(m_world.SpawnEntity(kEnemyType, 0, Vector2(520.0f, 360.0f)), nullptr);
    // Marks the room as uncleared only after the enemy is in it.
    m_world.GetRoom().SetClear(false);
    const int32_t itemType = item->SubType;
    int32_t pickupsBefore = static_cast<int32_t>(Live(EntPickup).size());
    // One check in fifteen frames, one check in ten acts: well within 600 frames.
    for (int32_t frame = 0; frame < 600 && !coin->FamiliarRerolled; ++frame)
    {
        // Holds the familiar over both pickups; left to wander, it might not touch them in time.
        familiar->Position = Vector2(200.0f, 200.0f);
        m_world.Step();
    }
    ASSERT_TRUE(coin->FamiliarRerolled);
    EXPECT_FALSE(item->FamiliarRerolled);
    EXPECT_EQ(item->SubType, itemType);
    // Taken after the first handling, so the second loop compares with the rerolled coin and not
    // with the one spawned.
    const int32_t variant = coin->Variant;
    const int32_t pickupsAfter = static_cast<int32_t>(Live(EntPickup).size());
    EXPECT_LE(pickupsAfter, pickupsBefore + 1) << "a reroll in place, or one marked copy";
    // Marked, it is never handled again.
    const int32_t subType = coin->SubType;
    // Another 600 frames bring about 40 checks, of which some four would act, so a coin handled
    // twice would very likely show.
    for (int32_t frame = 0; frame < 600; ++frame)
    {
        familiar->Position = Vector2(200.0f, 200.0f);
        m_world.Step();
    }
    EXPECT_EQ(coin->Variant, variant);
    EXPECT_EQ(coin->SubType, subType);
    EXPECT_LE(static_cast<int32_t>(Live(EntPickup).size()), pickupsAfter);
}

TEST_F(FamiliarFreeMoverTest, TheTurretsKnifeSetsOffAlongItsAngle)
{
    constexpr int32_t kTurret = 120;
    Entity_Familiar* turret = m_world.Spawn(kTurret, Vector2(200.0f, 200.0f));
    ASSERT_NE(turret, nullptr);
    struct Row
    {
        float Angle;
        Vector2 Heading;
    };
    const Row rows[] = {{0.0f, Vector2(1.0f, 0.0f)}, {90.0f, Vector2(0.0f, 1.0f)}, {180.0f, Vector2(-1.0f, 0.0f)}};
    for (const Row& row : rows)
    {
        auto* knife = dynamic_cast<Entity_Knife*>(turret->FireTurretKnife(row.Angle, 20.0f));
        ASSERT_NE(knife, nullptr);
        const HomingLaser& path = knife->GetHomingLaser();
        EXPECT_EQ(path.Start, knife->Position) << row.Angle;
        // Only the direction matters, so the path's length is taken out. The angle is in degrees,
        // and 90 points along positive Y.
        const Vector2 heading = (path.End - path.Start).Normalized();
        // A small tolerance is needed because the sine and cosine of these angles are not exactly
        // zero in floating point.
        EXPECT_NEAR(heading.X, row.Heading.X, 1e-3f) << row.Angle;
        EXPECT_NEAR(heading.Y, row.Heading.Y, 1e-3f) << row.Angle;
        EXPECT_FLOAT_EQ(knife->PathFollowSpeed, 0.05f);
        knife->Remove();
    }
}

} // namespace
