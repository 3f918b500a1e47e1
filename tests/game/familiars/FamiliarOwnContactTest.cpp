/*
 * Checks what HandleCollision does for particular familiar variants, and the clouds that push and
 * charm enemies. The tests spawn a familiar and a fresh enemy or shot, call HandleCollision
 * directly and read the counters, flags, velocities or pending damage left behind. HitSet runs
 * through many of them: it remembers whom the familiar has already touched, so a test that wants
 * another touch to count on the same terms clears it first. The world is rarely stepped, so
 * pending damage can be counted before it is applied.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "Math/Random.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Projectile.h"

// What single familiars do besides the common contact: counters, pushes, bursts and statuses.
namespace {

using ZIRK::Math::Vector2;


class FamiliarOwnContactTest : public ::testing::Test
{
protected:
    Entity* Enemy() { return m_world.SpawnEntity(kEnemyType, 0, Vector2(300.0f, 300.0f)); }
    Entity* Shot() { return m_world.SpawnEntity(EntProjectile, 0, Vector2(200.0f, 200.0f)); }
    // Counts the hearts of one kind still existing in the room's update list; those already
    // removed may linger in that list, hence the Exists check.
    int32_t Hearts()
    {
        int32_t count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if (entity->Type == EntPickup && entity->Variant == 10 && entity->SubType == 4 && entity->Exists())
                ++count;
        return count;
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarOwnContactTest, ShotCounterDropsAHeartOnItsTenthBlockedShotOnly)
{
    Entity_Familiar* counter = m_world.Spawn(83);
    ASSERT_NE(counter, nullptr);
    // Goes one shot past the tenth: the eleventh must leave the count at one heart, so the drop
    // does not repeat on later shots.
    for (int32_t shot = 1; shot <= 11; ++shot)
    {
        Entity* projectile = Shot();
        ASSERT_NE(projectile, nullptr);
        counter->HandleCollision(projectile, true);
        EXPECT_EQ(Hearts(), shot >= 10 ? 1 : 0) << shot;
    }
    // Coins holds the number of blocked shots for this variant, and the drop does not reset it.
    EXPECT_EQ(counter->Coins, 11);
}

TEST_F(FamiliarOwnContactTest, WearingOrbitalsGoAfterEnoughHitsAndShots)
{
    struct Row
    {
        int32_t Variant;
        bool EnemyHits;
        int32_t PerTouch;
        int32_t TouchesToBreak;
    };
    // Variant 128 breaks at 6, by two enemy hits of 3 or three shots of 2. Variant 121 breaks at
    // 30, by three shots of 10.
    const Row rows[] = {{128, true, 3, 2}, {128, false, 2, 3}, {121, false, 10, 3}};
    for (const Row& row : rows)
    {
        Entity_Familiar* orbital = m_world.Spawn(row.Variant);
        ASSERT_NE(orbital, nullptr);
        orbital->CollisionDamage = 1.0f;
        for (int32_t touch = 1; touch <= row.TouchesToBreak; ++touch)
        {
            // Checked before each touch, so an orbital that breaks a touch too early fails here,
            // and the check after the loop catches one that breaks too late.
            EXPECT_FALSE(orbital->IsDead()) << row.Variant << " touch " << touch;
            Entity* other = row.EnemyHits ? Enemy() : Shot();
            ASSERT_NE(other, nullptr);
            // Without this an earlier touch could still be remembered and the next one would not
            // wear the orbital down.
            orbital->HitSet.Clear();
            orbital->HandleCollision(other, true);
            EXPECT_EQ(orbital->State, touch * row.PerTouch) << row.Variant;
            other->Remove();
        }
        EXPECT_TRUE(orbital->IsDead()) << row.Variant;
        m_world.Step();
    }
}

// The orbital earned by taking hits bursts at 30, by enemy hits (one each) or blocked shots
// (ten each), and its player earns one fewer back; never fewer than none.
TEST_F(FamiliarOwnContactTest, BurstingOrbitalLowersItsPlayersEarnedCountWhenItBursts)
{
    struct Row
    {
        bool EnemyHit;
        int32_t StateBefore;
        int32_t Earned;
        bool Bursts;
        int32_t EarnedAfter;
    };
    // An enemy hit takes 28 to 29, which holds, and 29 to 30, which bursts; a shot takes 19 to 29
    // and 20 to 30. The last row bursts with nothing earned, so the count has to stay at 0 and not
    // become -1.
    const Row rows[] = {
        {true, 28, 2, false, 2}, {true, 29, 2, true, 1}, {false, 19, 3, false, 3},
        {false, 20, 3, true, 2}, {true, 29, 0, true, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.EnemyHit << " from " << row.StateBefore);
        Entity_Familiar* orbital = m_world.Spawn(121);
        ASSERT_NE(orbital, nullptr);
        orbital->CollisionDamage = 1.0f;
        // Set directly so that a single touch decides the row on either side of the limit.
        orbital->State = row.StateBefore;
        m_world.Player.BonusFamiliars = row.Earned;
        Entity* other = row.EnemyHit ? Enemy() : Shot();
        ASSERT_NE(other, nullptr);
        orbital->HandleCollision(other, true);
        EXPECT_EQ(orbital->IsDead(), row.Bursts);
        EXPECT_EQ(m_world.Player.BonusFamiliars, row.EarnedAfter);
        other->Remove();
        orbital->Remove();
    }
}

TEST_F(FamiliarOwnContactTest, LaggingOrbitalPushesTheEnemyAwayFromThePlayer)
{
    Entity_Familiar* orbital = m_world.Spawn(128);
    Entity* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    orbital->CollisionDamage = 1.0f;
    // Standing still at full friction, the enemy's velocity after the call is the push and nothing
    // else.
    enemy->Velocity = Vector2();
    enemy->Friction = 1.0f;
    orbital->HandleCollision(enemy, true);
    // The direction runs from the player to the enemy, not from the orbital, and the strength is
    // 10 whatever the distance.
    const Vector2 away = (enemy->Position - m_world.Player.Position).Normalized() * 10.0f;
    EXPECT_NEAR(enemy->Velocity.X, away.X, 1e-3f);
    EXPECT_NEAR(enemy->Velocity.Y, away.Y, 1e-3f);
}

TEST_F(FamiliarOwnContactTest, StatusWandererGivesOneStatusThenRestsNinetyToOneHundredFiftyFrames)
{
    for (int32_t variant : {94, 113})
    {
        Entity_Familiar* wanderer = m_world.Spawn(variant);
        ASSERT_NE(wanderer, nullptr);
        // At 0 the wanderer is ready; the contact itself then draws the rest of 90, 120 or 150.
        wanderer->FireCooldown = 0;
        Entity* enemy = Enemy();
        ASSERT_NE(enemy, nullptr);
        wanderer->HandleCollision(enemy, false);
        const int32_t rest = wanderer->FireCooldown;
        EXPECT_TRUE(rest == 90 || rest == 120 || rest == 150) << variant << " rests " << rest;
        // No update runs between the two contacts, so the rest has not counted down; a second
        // status would draw it again and could change the number.
        wanderer->HandleCollision(enemy, false);
        EXPECT_EQ(wanderer->FireCooldown, rest) << "no second status while resting";
        enemy->Remove();
        wanderer->Remove();
    }
}

TEST_F(FamiliarOwnContactTest, TrailingBreederCountsTheDamageItDeals)
{
    Entity_Familiar* breeder = m_world.Spawn(106);
    ASSERT_NE(breeder, nullptr);
    // The fraction is dropped when the damage is counted: 2.7 adds 2. With item 247 the damage
    // doubles to 5.4 and adds 5, which makes 7.
    breeder->CollisionDamage = 2.7f;
    Entity* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    breeder->HandleCollision(enemy, true);
    EXPECT_EQ(breeder->State, 2);
    m_world.Player.Inventory.CollectibleNum[247] = 1;
    // The same enemy is used twice, so it must be forgotten before it can be hit and counted
    // again.
    breeder->HitSet.Clear();
    breeder->HandleCollision(enemy, true);
    EXPECT_EQ(breeder->State, 7);
}

} // namespace

namespace {

// The unnamed namespace opened again is the same one within this source file, so the fixture above
// is still in reach.
TEST_F(FamiliarOwnContactTest, DeflectorTurnsOnlyShotsComingAtItsFaceAndThenTheyPassEveryBlocker)
{
    struct Row
    {
        Vector2 Velocity;
        bool Turned;
    };
    // On layer 0 the face looks 1.5 radians round from the right: nearly straight down.
    const Row rows[] = {{{0.0f, -5.0f}, true}, {{0.0f, 5.0f}, false}, {{5.0f, 0.0f}, false}};
    Entity_Familiar* deflector = m_world.Spawn(126);
    ASSERT_NE(deflector, nullptr);
    for (const Row& row : rows)
    {
        auto* shot = dynamic_cast<Entity_Projectile*>(Shot());
        ASSERT_NE(shot, nullptr);
        shot->Velocity = row.Velocity;
        // The face points along (cos 1.5, sin 1.5), about (0.07, 1.0). A shot flying up moves
        // against it and is turned; one flying down moves with it, and one flying right still does
        // by 5 x 0.07 = 0.35, so both go on unchanged.
        deflector->HandleCollision(shot, true);
        EXPECT_FALSE(shot->IsDead());
        EXPECT_EQ(shot->IsPlayerSide(), row.Turned) << row.Velocity.Y;
        if (row.Turned)
        {
            // Sent out along the face at its old speed of 5, the shot has a downward part of 5 x
            // sin 1.5 = 4.99.
            EXPECT_GT(shot->Velocity.Y, 4.9f);
            EXPECT_NEAR(shot->Velocity.Length(), 5.0f, 1e-3f);
            Entity_Familiar* blocker = m_world.Spawn(32);
            blocker->HandleCollision(shot, true);
            EXPECT_FALSE(shot->IsDead()) << "a turned shot passes the blockers";
        }
        else
            EXPECT_EQ(shot->Velocity, row.Velocity);
        shot->Remove();
    }
}

TEST_F(FamiliarOwnContactTest, TheSpinnerStrikesEachEnemyOncePerHitWindow)
{
    constexpr int32_t kSpinner = 127;
    Entity_Familiar* spinner = m_world.Spawn(kSpinner);
    Entity* enemy = Enemy();
    Entity* other = Enemy();
    ASSERT_NE(other, nullptr);
    // The contact returns true both times, also when the second deals nothing, so the return value
    // does not tell whether a blow landed.
    EXPECT_TRUE(spinner->HandleCollision(enemy, false));
    EXPECT_TRUE(spinner->HandleCollision(enemy, false));
    EXPECT_EQ(enemy->GetPendingDamageCount(), 1u) << "one blow until the window empties";
    EXPECT_TRUE(spinner->HitSet.Contains(enemy->Index));
    // The window is kept per enemy: the first one being remembered does not spare the second.
    spinner->HandleCollision(other, false);
    EXPECT_EQ(other->GetPendingDamageCount(), 1u);
    spinner->HitSet.Clear();
    spinner->HandleCollision(enemy, false);
    EXPECT_TRUE(spinner->HitSet.Contains(enemy->Index)) << "struck again once the window emptied";
}

TEST_F(FamiliarOwnContactTest, TheSpinnerStrikesUntargetableMonstersOnlyOfItsOwnFewKinds)
{
    constexpr int32_t kSpinner = 127;
    constexpr int32_t kAlwaysStruck = 33;
    struct Row
    {
        int32_t Type;
        bool Targetable;
        bool Struck;
    };
    // The flag protects an ordinary enemy, but type 33 is struck in spite of it. Each row spawns
    // its own monster, so HitSet needs no clearing between them.
    const Row rows[] = {{kEnemyType, true, true}, {kEnemyType, false, false}, {kAlwaysStruck, false, true}};
    Entity_Familiar* spinner = m_world.Spawn(kSpinner);
    ASSERT_NE(spinner, nullptr);
    for (const Row& row : rows)
    {
        Entity* monster = m_world.SpawnEntity(row.Type, 0, Vector2(300.0f, 300.0f));
        ASSERT_NE(monster, nullptr) << row.Type;
        if (!row.Targetable)
            monster->AddEntityFlags(EntityFlag::NotTargetable);
        spinner->HandleCollision(monster, false);
        EXPECT_EQ(monster->GetPendingDamageCount(), row.Struck ? 1u : 0u) << row.Type << " " << row.Targetable;
    }
}

TEST_F(FamiliarOwnContactTest, TheRerollingWandererMeddlesOnlyInAFight)
{
    constexpr int32_t kReroller = 93;
    // Fixes the random draws. By chance alone, sixty touches at one in ten would all miss about
    // once in 550 runs.
    SeedRandom(7);
    Entity_Familiar* reroller = m_world.Spawn(kReroller);
    ASSERT_NE(reroller, nullptr);
    reroller->CollisionDamage = 3.0f;
    struct Row
    {
        bool Cleared;
        bool Meddled;
    };
    const Row rows[] = {{true, false}, {false, true}};
    for (const Row& row : rows)
    {
        m_world.GetRoom().SetClear(row.Cleared);
        int32_t meddled = 0;
        // One touch in ten meddles (a hit, a status or a new enemy); each touches only once.
        for (int32_t touch = 0; touch < 60; ++touch)
        {
            // A fresh enemy for each touch, so a status or a hit counted below cannot come from an
            // earlier one.
            Entity* enemy = Enemy();
            ASSERT_NE(enemy, nullptr);
            reroller->HitSet.Clear();
            EXPECT_TRUE(reroller->HandleCollision(enemy, true));
            bool status = false;
            for (EntityFlag flag : {EntityFlag::Frozen, EntityFlag::Poisoned, EntityFlag::Slowed, EntityFlag::Charmed,
                                    EntityFlag::Confused, EntityFlag::Feared, EntityFlag::Burning, EntityFlag::Shrunk})
                status = status || enemy->HasEntityFlags(flag);
            // Meddling shows in one of three ways: damage waiting, a status flag, or the enemy
            // gone because another took its place.
            const bool touched = enemy->GetPendingDamageCount() > 0 || status || !enemy->Exists();
            meddled += touched ? 1 : 0;
            // In a fight the enemy is remembered even when the draw did nothing, so a touch that
            // missed its chance also uses up the window; in a cleared room nothing is remembered.
            EXPECT_EQ(reroller->HitSet.Contains(enemy->Index), !row.Cleared) << "touched once a window";
            enemy->Remove();
        }
        EXPECT_EQ(meddled > 0, row.Meddled) << row.Cleared;
        // About six of sixty are expected, so the wide bound of 30 catches meddling on every touch
        // without hanging on the exact draws.
        EXPECT_LT(meddled, 30) << row.Cleared;
    }
}

TEST_F(FamiliarOwnContactTest, TheWorldsCloudsCharmAndPushTheEnemiesAround)
{
    Entity* near = m_world.SpawnEntity(kEnemyType, 0, Vector2(260.0f, 200.0f));
    Entity* far = m_world.SpawnEntity(kEnemyType, 0, Vector2(260.0f, 360.0f));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // The radius queries see the enemies once the room has placed them.
    m_world.Step();
    // Taken from the enemy's place after the step, which may have moved it. It stands 60 from the
    // centre, inside both clouds; the far one is about 170 away, outside the radii of 120 and 100.
    const Vector2 centre = near->Position - Vector2(60.0f, 0.0f);
    // Cleared after the step, so that any velocity found below comes from the cloud.
    near->Velocity = Vector2();
    far->Velocity = Vector2();
    ActiveRoom().ButterBeanFart(centre, 120.0f, &m_world.Player, false);
    EXPECT_GT(near->Velocity.X, 0.0f) << "pushed away from the cloud";
    EXPECT_EQ(far->Velocity, Vector2());

    ActiveRoom().CharmFart(centre, 100.0f, nullptr);
    EXPECT_TRUE(near->HasEntityFlags(EntityFlag::Charmed));
    EXPECT_FALSE(far->HasEntityFlags(EntityFlag::Charmed));
}

} // namespace
