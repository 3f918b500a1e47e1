/*
 * Calls the contact, room-clear and damage methods of single familiars directly and checks what
 * they leave on the enemy, shot, pickup list or player. The world is not stepped here, so a hit is
 * read as pending damage on its victim. Every test starts with a FamiliarWorld of its own, but the
 * rows of a table test share one. Such rows therefore remove their enemy, shot or familiar before
 * the next row, and counts that can carry over are compared as differences.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"

// What a familiar does on touching enemies and enemy shots, and what the collecting familiars
// drop for cleared rooms.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kShooter = 1;
constexpr int32_t kBlocker = 32;
constexpr int32_t kBlueFly = 43;

class FamiliarContactTest : public ::testing::Test
{
protected:
    Entity* Enemy() { return m_world.SpawnEntity(kEnemyType, 0, Vector2(300.0f, 300.0f)); }
    // Counts what lies in the room at the moment, including pickups left by earlier payouts, so a
    // caller needs a count from before to tell what a call added.
    int32_t CountPickups(int32_t variant)
    {
        int32_t count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntPickup && entity->Variant == variant && entity->Exists())
                ++count;
        return count;
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarContactTest, FriendlyEnemyIsNeitherHurtNorBlocked)
{
    Entity_Familiar* familiar = m_world.Spawn(kBlocker);
    Entity* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    // A damage above zero makes the check count: with none set, an empty pending list would prove
    // nothing about the friendly flag.
    familiar->CollisionDamage = 5.0f;
    enemy->AddEntityFlags(EntityFlag::Friendly);
    EXPECT_TRUE(familiar->HandleCollision(enemy, true));
    EXPECT_EQ(enemy->GetPendingDamageCount(), 0u);
}

TEST_F(FamiliarContactTest, EnemyIsHitOnceAWindowForTheContactDamage)
{
    Entity_Familiar* familiar = m_world.Spawn(kBlocker);
    Entity* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    familiar->CollisionDamage = 5.0f;
    EXPECT_TRUE(familiar->HandleCollision(enemy, true));
    // The second contact comes while the enemy is still in HitSet, so it adds no second entry: one
    // pending hit of 5, not two adding up to 10.
    EXPECT_TRUE(familiar->HandleCollision(enemy, true));
    ASSERT_EQ(enemy->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(enemy->GetFrameDamage(), 5.0f);
    // Only the low side of a contact pair hurts.
    familiar->HitSet.Clear();
    // With HitSet cleared, only the false argument can keep the count at 1. Without the clear, the
    // earlier hit would hide a wrong one from this side.
    familiar->HandleCollision(enemy, false);
    EXPECT_EQ(enemy->GetPendingDamageCount(), 1u);
}

TEST_F(FamiliarContactTest, BlockersDestroyEnemyShotsAndOthersLetThemPass)
{
    struct Row
    {
        int32_t Variant;
        bool Blocks;
    };
    const Row rows[] = {{kBlocker, true}, {33, true}, {83, true}, {kShooter, false}, {30, false}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        Entity* shot = m_world.SpawnEntity(EntProjectile, 0, Vector2(200.0f, 200.0f));
        ASSERT_NE(shot, nullptr);
        // The contact is made by this call, so the places where the two were spawned do not
        // matter.
        familiar->HandleCollision(shot, true);
        EXPECT_EQ(shot->IsDead(), row.Blocks) << row.Variant;
        shot->Remove();
        familiar->Remove();
    }
}

TEST_F(FamiliarContactTest, BlueFlyGoesOnItsFirstContactWithTheEffectOfItsSubtype)
{
    struct Row
    {
        int32_t SubType;
        size_t Hits;
        bool Poisoned;
    };
    // Subtype 0 is the plain single hit, 2 adds poison to that hit, and 4 lands two hits from one
    // contact.
    const Row rows[] = {{0, 1, false}, {2, 1, true}, {4, 2, false}};
    for (const Row& row : rows)
    {
        Entity_Familiar* fly = m_world.Spawn(kBlueFly, Vector2(300.0f, 300.0f), row.SubType);
        Entity* enemy = Enemy();
        ASSERT_NE(enemy, nullptr);
        fly->CollisionDamage = 3.0f;
        // Drops whatever velocity the spawn gave, so that all rows start from the same contact.
        fly->Velocity = Vector2();
        fly->HandleCollision(enemy, true);
        EXPECT_FALSE(fly->Exists()) << row.SubType;
        EXPECT_EQ(enemy->GetPendingDamageCount(), row.Hits) << row.SubType;
        EXPECT_EQ(enemy->HasEntityFlags(EntityFlag::Poisoned), row.Poisoned) << row.SubType;
        // The fly has already removed itself on contact, so only the enemy is left to clear away.
        enemy->Remove();
    }
}

TEST_F(FamiliarContactTest, DecoyAndAnchoredBlockerPushOnlyPlayers)
{
    for (int32_t variant : {67, 900})
    {
        Entity_Familiar* familiar = m_world.Spawn(variant);
        Entity* enemy = Enemy();
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(familiar->HandleCollision(&m_world.Player, false)) << variant;
        // Both calls pass false as the side, so the differing results come from who is touched:
        // the player or an enemy.
        EXPECT_FALSE(familiar->HandleCollision(enemy, false)) << variant;
        enemy->Remove();
        familiar->Remove();
    }
}

TEST_F(FamiliarContactTest, RoomClearPayoutsFollowTheRateOfEachVariant)
{
    struct Row
    {
        int32_t Variant;
        int32_t PickupVariant;
        // Whether the first to eighth cleared rooms pay.
        bool Pays[8];
    };
    // Variant 21 pays on every second room from the first, variant 20 on every third from the
    // second (2, 5, 8), and variant 23 only on the fifth of these eight.
    const Row rows[] = {
        {21, 20, {true, false, true, false, true, false, true, false}},
        {20, 40, {false, true, false, false, true, false, false, true}},
        {23, 10, {false, false, false, false, true, false, false, false}},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        int32_t before = CountPickups(row.PickupVariant);
        for (int32_t room = 0; room < 8; ++room)
        {
            familiar->TriggerRoomClear();
            const int32_t now = CountPickups(row.PickupVariant);
            EXPECT_EQ(now - before, row.Pays[room] ? 1 : 0) << row.Variant << " room " << room + 1;
            // Earlier pickups stay in the room, so the base moves along with them and each
            // difference covers one room only.
            before = now;
        }
        // The counter starts at zero for a fresh familiar and rises by one a room, whether the
        // room paid or not; a payout does not reset it.
        EXPECT_EQ(familiar->RoomClearCount, 8);
        familiar->Remove();
    }
}

TEST_F(FamiliarContactTest, ThrownBlueSpiderFliesAtATwentyFifthOfTheWayAndSkipsTheAppearPhase)
{
    const Vector2 from(200.0f, 250.0f);
    const Vector2 to(300.0f, 300.0f);
    Entity_Familiar* spider = Entity_Familiar::ThrowBlueSpider(&m_world.Player, from, to);
    ASSERT_NE(spider, nullptr);
    EXPECT_EQ(spider->Variant, 73);
    EXPECT_FALSE(spider->HasEntityFlags(EntityFlag::Appearing));
    // The way is (100, 50), and a twenty-fifth of it is (4, 2).
    EXPECT_NEAR(spider->Velocity.X, 4.0f, 1e-4f);
    EXPECT_NEAR(spider->Velocity.Y, 2.0f, 1e-4f);
    // A thrown spider keeps its flight in the orbit fields: a copy of the starting velocity in
    // OrbitDistance and -8 in OrbitSpeed.
    EXPECT_EQ(spider->OrbitDistance, spider->Velocity);
    EXPECT_FLOAT_EQ(spider->OrbitSpeed, -8.0f);
    EXPECT_EQ(spider->TargetPosition, to);
}

TEST_F(FamiliarContactTest, TheShotBlockerStandsInForItsPlayerAndHandsItsHitsOn)
{
    constexpr int32_t kShotBlocker = 62;
    Entity_Familiar* familiar = m_world.Spawn(kShotBlocker);
    ASSERT_NE(familiar, nullptr);
    EXPECT_EQ(m_world.Player.TargetStandIn(), familiar);
    m_world.Player.Health.Hearts = 6;
    EXPECT_TRUE(familiar->TakeDamage(1.0f, 0, Entity::EntityRef(), 30));
    EXPECT_LT(m_world.Player.Health.Hearts, 6);
    // The hit is accepted, yet nothing is pending on the familiar itself: the loss shows in the
    // player's hearts instead.
    EXPECT_EQ(familiar->GetPendingDamageCount(), 0u);
}

} // namespace

TEST_F(FamiliarContactTest, DasherHurtsByItsSpeedOnlyWhileDashing)
{
    struct Row
    {
        int32_t State;
        float Speed;
        bool Power;
        float Damage;
    };
    // The contact damage is 10; the factor is the speed over 15, clamped to 0..2.
    const Row rows[] = {{1, 7.5f, false, 5.0f},  {1, 15.0f, false, 10.0f}, {1, 29.0f, false, 19.333334f},
                        {1, 31.0f, false, 20.0f}, {1, 60.0f, false, 20.0f}, {1, 15.0f, true, 20.0f},
                        {1, 45.0f, true, 40.0f},  {0, 15.0f, false, 0.0f},  {2, 15.0f, false, 0.0f}};
    for (const Row& row : rows)
    {
        // Written for both cases because the rows share one player, and a power left from an
        // earlier row would double the later ones.
        m_world.Player.Inventory.CollectibleNum[247] = row.Power ? 1 : 0;
        Entity_Familiar* dasher = m_world.Spawn(87);
        Entity* enemy = Enemy();
        ASSERT_NE(dasher, nullptr);
        ASSERT_NE(enemy, nullptr);
        dasher->CollisionDamage = 10.0f;
        dasher->State = row.State;
        dasher->Velocity = Vector2(0.0f, row.Speed);
        // The result is true even in the states that deal no damage, so it says nothing about a
        // hit.
        EXPECT_TRUE(dasher->HandleCollision(enemy, true));
        EXPECT_NEAR(enemy->GetFrameDamage(), row.Damage, 1e-4f) << row.State << " " << row.Speed;
        enemy->Remove();
        dasher->Remove();
    }
}
