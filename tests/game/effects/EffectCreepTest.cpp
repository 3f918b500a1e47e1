/*
 * Checks how creep pools choose their animation and size, whom they hurt and how long they last,
 * stepping each pool by hand with Update(). The first update lays the pool, taking the sprite
 * scale over into Size, so scale and timeout must be set before it and it counts in every
 * timeline. Variant 22 serves as the enemy's pool and 46 as the player's in the damage and drying
 * tests. Tests that depend on the sheet's pictures skip when the sprites are not built.
 */
#include <cstdio>

#include "EffectWorld.h"
#include "PlayerLeaveGuard.h"

namespace {

using ZIRK::Math::Vector2;

// A pool of the normal size (sprite scale 1, so Size 20) in the middle of the room.
Entity_Effect* LayPool(Entity_Effect* pool, float damage)
{
    // Passes null through, so callers can assert on the result. The damage is set before the
    // laying update, and the pool returned has already spent one step.
    if (pool == nullptr)
        return nullptr;
    pool->GetSprite().Scale = Vector2(1.0f, 1.0f);
    pool->CollisionDamage = damage;
    pool->Update();
    return pool;
}

TEST_F(EffectTest, CreepPicksItsPoolBySizeAndTakesItsSizeFromTheSheet)
{
    // The scales sit on both sides of each limit: 0.98 and 0.99, 1.29 and 1.3, 2.09 and 2.1.
    // Variant 92 keeps the small pool even at 3.0. Size follows the scale, so 2.1 gives 42, while
    // the sprite itself goes back to scale 1.
    const struct
    {
        int32_t Variant;
        float Scale;
        const char* Prefix;
    } rows[] = {{22, 0.98f, "SmallBlood"}, {22, 0.99f, "Blood"}, {22, 1.29f, "Blood"}, {22, 1.3f, "BigBlood"},
                {22, 2.09f, "BigBlood"},   {22, 2.1f, "BiggestBlood"}, {92, 3.0f, "SmallBlood"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.Variant << " at " << row.Scale);
        Entity_Effect* pool = SpawnEffect(row.Variant, Cell(6, 3));
        ASSERT_NE(pool, nullptr);
        SKIP_UNLESS_BUILT(pool->GetSprite().Loaded, "the creep sprites");
        pool->GetSprite().Scale = Vector2(row.Scale, row.Scale);
        pool->Update();
        EXPECT_EQ(pool->State, 1);
        EXPECT_FLOAT_EQ(pool->Size, row.Scale * 20.0f);
        EXPECT_EQ(pool->GetSpriteScale(), Vector2(1.0f, 1.0f));
        bool named = false;
        // Any of the six numbered pictures will do, such as Blood01 to Blood06, and a short
        // animation may already be over after the step, so finished counts as well as playing.
        for (int n = 1; n <= 6; ++n)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "%s%02d", row.Prefix, n);
            named = named || pool->GetSprite().IsPlaying(name) || pool->GetSprite().IsFinished(name);
        }
        EXPECT_TRUE(named) << row.Prefix;
    }
    Entity_Effect* ice = SpawnEffect(54, Cell(6, 3));
    // Set before laying because the first step halves it: 41 / 2 is 20 in whole numbers, and the
    // step itself takes one more, leaving 19.
    ice->SetTimeout(41);
    LayPool(ice, 1.0f);
    EXPECT_EQ(ice->GetTimeout(), 19) << "half of 41, then one step";
}

// Every pool variant that does not grow is laid at its sheet's size on its first step; the
// numbers next to the pool variants are other kinds.
TEST_F(EffectTest, EveryCreepVariantLaysItsPoolAndItsNeighboursDoNot)
{
    for (const int32_t variant : {32, 37, 78, 90})
        EXPECT_EQ(Entity_Effect::FamilyOf(variant), EffectFamily::Creep) << "growing " << variant;
    for (const int32_t variant : {22, 23, 24, 25, 26, 44, 45, 46, 53, 54, 56, 92, 94})
    {
        SCOPED_TRACE(variant);
        EXPECT_EQ(Entity_Effect::FamilyOf(variant), EffectFamily::Creep);
        Entity_Effect* pool = SpawnEffect(variant, Cell(6, 3));
        ASSERT_NE(pool, nullptr);
        pool->GetSprite().Scale = Vector2(1.5f, 1.5f);
        pool->Update();
        EXPECT_EQ(pool->State, 1);
        EXPECT_FLOAT_EQ(pool->Size, 30.0f);
        // The next variant is laid on the same cell, so this pool goes first.
        pool->Remove();
    }
    // These are the numbers directly beside the variants of both lists above, such as 55 between
    // 54 and 56.
    for (const int32_t variant : {21, 27, 31, 33, 36, 38, 43, 47, 52, 55, 57, 77, 79, 89, 91, 93, 95})
        EXPECT_NE(Entity_Effect::FamilyOf(variant), EffectFamily::Creep) << variant;
}

TEST_F(EffectTest, PlayerCreepHurtsEnemiesInsideItsFlattenedEllipse)
{
    // Crawlers of size 12: the ellipse reaches 20 + 12 = 32 across and 32 / 1.75 = 18.3 down.
    const Vector2 centre = Cell(6, 3);
    Entity* across = Place(11, 0, centre + Vector2(30, 0));
    Entity* belowInside = Place(11, 0, centre + Vector2(0, 18));
    Entity* belowOutside = Place(11, 0, centre + Vector2(0, 19));
    // Only 10 units from the centre, well inside the ellipse, so nothing but its grid collision
    // class can spare it.
    Entity* flying = Place(11, 0, centre + Vector2(-10, 0));
    ASSERT_TRUE(across && belowInside && belowOutside && flying);
    Entity_Effect* pool = SpawnEffect(46, centre);
    LayPool(pool, 3.0f);
    File();
    // Drops whatever damage was noted so far, so the counts below come from the next update alone.
    // The loop puts every crawler on the ground, which is why the flying one is changed after it.
    for (const auto& [entity, position] : m_placed)
    {
        entity->ClearPendingDamage();
        entity->SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    flying->SetGridCollisionClass(EntityGridCollisionClass::None);
    pool->Update();
    ASSERT_EQ(across->GetPendingDamageCount(), 1u);
    EXPECT_EQ(across->GetPendingDamage()[0].Amount, 3.0f);
    EXPECT_EQ(across->GetPendingDamage()[0].Flags, 0x50u);
    EXPECT_EQ(belowInside->GetPendingDamageCount(), 1u);
    EXPECT_EQ(belowOutside->GetPendingDamageCount(), 0u) << "pools lie flat";
    EXPECT_EQ(flying->GetPendingDamageCount(), 0u);
    // The pending damage is not cleared in between, so a second hit would make the count 2.
    pool->Update();
    EXPECT_EQ(across->GetPendingDamageCount(), 1u) << "the hit's countdown holds off the next";
}

TEST_F(EffectTest, EnemyCreepHurtsOnlyTheFirstWalkingPlayerOverItsWetPart)
{
    HitRecordingPlayer first;
    HitRecordingPlayer second;
    // Declared after the players, the guards are destroyed before them, while the players they
    // refer to still exist.
    const PlayerLeaveGuard firstLeaves(GetGame().GetPlayerManager(), first);
    const PlayerLeaveGuard secondLeaves(GetGame().GetPlayerManager(), second);
    const Vector2 centre = Cell(6, 3);
    // Both stand on the same spot, so only their order can decide which one is hit.
    AddPlayer(first, centre);
    AddPlayer(second, centre);
    Entity_Effect* pool = SpawnEffect(22, centre);
    ASSERT_NE(pool, nullptr);
    SKIP_UNLESS_BUILT(pool->GetSprite().Loaded, "the creep sprites");
    LayPool(pool, 1.0f);

    pool->Update();
    EXPECT_EQ(first.Hits, 1);
    EXPECT_EQ(first.LastAmount, 1.0f);
    EXPECT_EQ(first.LastFlags, 0x10u);
    EXPECT_EQ(second.Hits, 0) << "only the first player";

    // Within reach (20 + the player's size) but above the wet part of the sheet.
    first.Position = centre + Vector2(0, -25);
    pool->Update();
    EXPECT_EQ(first.Hits, 1) << "transparent texels are dry floor";

    // Back in the middle, where the first hit landed, so the grid collision class is what differs
    // from that step.
    first.Position = centre;
    first.SetGridCollisionClass(EntityGridCollisionClass::None);
    pool->Update();
    EXPECT_EQ(first.Hits, 1) << "a flying player";
    // The laying update inside LayPool is the first of the four steps, which leaves 121.
    EXPECT_EQ(pool->GetTimeout(), 125 - 4) << "the creep counts down all the same";
}

TEST_F(EffectTest, EnemyCreepDriesUpWithTheClearedRoomAndPlayerCreepStays)
{
    Entity_Effect* enemyPool = SpawnEffect(22, Cell(4, 3));
    Entity_Effect* playerPool = SpawnEffect(46, Cell(8, 3));
    // The room must count as uncleared while the pools are laid, so that the enemy pool's death
    // can be put down to the change further down.
    GetRoom().SetRoomClear(false);
    LayPool(enemyPool, 1.0f);
    LayPool(playerPool, 1.0f);
    enemyPool->Update();
    EXPECT_FALSE(enemyPool->IsDead());
    GetRoom().SetRoomClear(true);
    enemyPool->Update();
    playerPool->Update();
    EXPECT_TRUE(enemyPool->IsDead());
    EXPECT_FALSE(playerPool->IsDead());
    // Read after the step in which the pool died, as the base for one step of fading: each step
    // keeps 95% of the alpha and 98% of the scale.
    const float alpha = enemyPool->GetColor().Tint[3];
    const float scale = enemyPool->GetSpriteScale().X;
    enemyPool->Update();
    EXPECT_NEAR(enemyPool->GetColor().Tint[3], alpha * 0.95f, 1e-5f);
    EXPECT_NEAR(enemyPool->GetSpriteScale().X, scale * 0.98f, 1e-5f);
    // Starts at 1 for the fading update just made; the limit of 100 keeps a pool that never goes
    // from hanging the test.
    int steps = 1;
    while (enemyPool->Exists() && steps < 100)
    {
        enemyPool->Update();
        ++steps;
    }
    EXPECT_EQ(steps, 40) << "gone once its fade count passes 40";
}

TEST_F(EffectTest, CreepTimelinesByVariant)
{
    // Steps after which the pool still exists, and the step that removes it.
    const struct
    {
        int32_t Variant;
        int32_t LastAlive;
    } rows[] = {
        {53, 64},  // dead at step 25, then 40 steps of fading
        {32, 290}, // grows, shrinks and goes at once when its 290 frames are over
        {90, 290},
    };
    // The pool must outlive LastAlive steps and be gone after one more: variant 53 dies at step 25
    // and fades for 40, so it exists after 64 and is gone after 65.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Effect* pool = SpawnEffect(row.Variant, Cell(6, 3));
        ASSERT_NE(pool, nullptr);
        pool->GetSprite().Scale = Vector2(1.0f, 1.0f);
        for (int step = 1; step <= row.LastAlive; ++step)
            pool->Update();
        EXPECT_TRUE(pool->Exists());
        pool->Update();
        EXPECT_FALSE(pool->Exists());
    }
    Entity_Effect* growing = SpawnEffect(32, Cell(6, 3));
    growing->Scale = 2.0f;
    const struct
    {
        int32_t Steps;
        // The share of full scale after that many steps: (step - 1) / 15 up to step 16, then 1,
        // and (291 - step) / 65 from step 227. At step 8 a pool of Scale 2 shows 2 * 7 / 15, about
        // 0.93.
        float Factor;
    } growth[] = {{1, 0.0f}, {8, 7.0f / 15.0f}, {16, 1.0f}, {226, 1.0f}, {227, 64.0f / 65.0f}, {290, 1.0f / 65.0f}};
    // Carries over from row to row, as one pool runs through the whole table; the rows must
    // therefore be in rising order of steps.
    int done = 0;
    for (const auto& row : growth)
    {
        for (; done < row.Steps; ++done)
            growing->Update();
        EXPECT_NEAR(growing->GetSpriteScale().X, 2.0f * row.Factor, 1e-4f) << row.Steps;
    }
}

} // namespace
