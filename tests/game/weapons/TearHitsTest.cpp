#include <gtest/gtest.h>

#include "TearWorld.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Bomb.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

class TearHitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_enemy = m_world.Spawn(11, 0, Vector2(320, 280));
        ASSERT_NE(m_enemy, nullptr);
        m_enemy->HitPoints = 20.0f;
    }

    Entity_Tear* TearAt(uint64_t flags, float damage = 3.5f)
    {
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(310, 280), Vector2(5, 0));
        tear->SetTearFlags(flags);
        tear->SetCollisionDamage(damage);
        return tear;
    }

    float DamageTaken() const
    {
        float total = 0.0f;
        for (const Entity::DamageRecord& record : m_enemy->GetPendingDamage())
            total += record.Amount;
        return total;
    }

    TearWorld m_world;
    Entity* m_enemy = nullptr;
};

TEST_F(TearHitsTest, APlainTearHurtsAMonsterOnceAndEnds)
{
    Entity_Tear* tear = TearAt(0, 4.5f);
    EXPECT_FALSE(tear->HandleCollision(m_enemy, true));
    EXPECT_FALSE(tear->HandleCollision(m_enemy, true)) << "a dead tear stops at once";
    ASSERT_EQ(m_enemy->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(DamageTaken(), 4.5f);
    EXPECT_EQ(m_enemy->GetPendingDamage()[0].Flags, 0u);
    EXPECT_TRUE(tear->IsDead());
    EXPECT_EQ(tear->DeathFlags, 8);
    EXPECT_FALSE(tear->CanTriggerStreakEnd);
}

TEST_F(TearHitsTest, ARazorEnragesTheFormChangerAndKillsAnyOtherEnemy)
{
    auto* mimic = dynamic_cast<Entity_NPC*>(m_enemy);
    ASSERT_NE(mimic, nullptr);
    mimic->Type = 412;
    // Rage chance 0x45, rage frames 3, teleport countdown 0x155, frames since 0x2a; junk above.
    const uint64_t before = 0xdeadbeef00000000ull | (0x2aull << 25) | (0x155ull << 15) | (3ull << 7) | 0x45ull;
    mimic->MirageStateBits = before;
    Entity_Tear* razor = m_world.SpawnTear(9, Vector2(310, 280), Vector2(5, 0));
    EXPECT_TRUE(razor->HandleCollision(mimic, true));
    EXPECT_FALSE(razor->Exists()) << "the razor is gone";
    EXPECT_FALSE(mimic->IsDead());
    EXPECT_EQ(mimic->MirageStateBits, (0x2aull << 25) | (0x155ull << 15) | (0xffull << 7) | 0x45ull);

    Entity* other = m_world.Spawn(11, 0, Vector2(200, 200));
    ASSERT_NE(other, nullptr);
    Entity_Tear* second = m_world.SpawnTear(9, Vector2(190, 200), Vector2(5, 0));
    EXPECT_TRUE(second->HandleCollision(other, true));
    EXPECT_TRUE(other->IsDead());
}

TEST_F(TearHitsTest, OnlyTheFirstPartyActs)
{
    Entity_Tear* tear = TearAt(0);
    EXPECT_FALSE(tear->HandleCollision(m_enemy, false));
    EXPECT_EQ(m_enemy->GetPendingDamageCount(), 0u);
    EXPECT_FALSE(tear->IsDead());
}

TEST_F(TearHitsTest, PiercingTearsHitEachEnemyOnce)
{
    Entity* second = m_world.Spawn(11, 0, Vector2(360, 280));
    second->HitPoints = 20.0f;
    for (int bit : {1, 60})
    {
        Entity_Tear* tear = TearAt(Flag(bit));
        if (bit == 60)
            tear->SetParent(&m_world.World.Player);
        m_enemy->ClearPendingDamage();
        second->ClearPendingDamage();
        for (int touch = 0; touch < 3; ++touch)
        {
            EXPECT_TRUE(tear->HandleCollision(m_enemy, true)) << "flag " << bit;
            EXPECT_TRUE(tear->HandleCollision(second, true)) << "flag " << bit;
        }
        EXPECT_EQ(m_enemy->GetPendingDamageCount(), 1u) << "flag " << bit;
        EXPECT_EQ(second->GetPendingDamageCount(), 1u) << "flag " << bit;
        EXPECT_FALSE(tear->IsDead());
        EXPECT_EQ(tear->HitIndices.Count(), 2);
        tear->Remove();
    }
}

TEST_F(TearHitsTest, AStrongerTearPiercesLosingTheEnemysHealth)
{
    const struct
    {
        float HitPoints;
        bool Pierces;
        float DamageAfter;
        float ScaleAfter;
    } cases[] = {{4.0f, true, 6.0f, 0.6f}, {9.9f, true, 0.1f, 0.01f}, {10.0f, false, 10.0f, 1.0f}, {12.0f, false, 10.0f, 1.0f}};
    for (const auto& c : cases)
    {
        Entity_Tear* tear = TearAt(Flag(9), 10.0f);
        m_enemy->HitPoints = c.HitPoints;
        EXPECT_TRUE(tear->HandleCollision(m_enemy, true));
        EXPECT_EQ(tear->IsDead(), !c.Pierces) << c.HitPoints;
        EXPECT_NEAR(tear->CollisionDamage, c.DamageAfter, 1e-4f) << c.HitPoints;
        EXPECT_NEAR(tear->Scale, c.ScaleAfter, 1e-4f) << c.HitPoints;
        tear->Remove();
    }
}

TEST_F(TearHitsTest, StickingTearsHoldOnAndOnlyClingingOnesHurt)
{
    Entity_Tear* sticky = TearAt(Flag(35) | Flag(7));
    EXPECT_TRUE(sticky->HandleCollision(m_enemy, true));
    EXPECT_EQ(sticky->GetStickTarget(), m_enemy);
    EXPECT_EQ(sticky->StickTimer, 90);
    EXPECT_EQ(sticky->StickDiff, Vector2(-10, 0));
    EXPECT_FALSE(sticky->HasTearFlag(7)) << "a stuck tear stops growing";
    EXPECT_EQ(m_enemy->GetPendingDamageCount(), 0u);

    Entity_Tear* clinging = TearAt(Flag(46));
    EXPECT_TRUE(clinging->HandleCollision(m_enemy, true));
    EXPECT_EQ(clinging->StickTimer, 1800);
    ASSERT_EQ(m_enemy->GetPendingDamageCount(), 1u);
    EXPECT_EQ(m_enemy->GetPendingDamage()[0].Flags, 0x400000u);
    EXPECT_FALSE(clinging->IsDead());
}

TEST_F(TearHitsTest, AStuckTearSwellsAndBlastsWhenItsTimeRunsOut)
{
    Entity_Tear* sticky = TearAt(Flag(35), 5.0f);
    sticky->SetHeight(-5000.0f);
    ASSERT_TRUE(sticky->HandleCollision(m_enemy, true));
    for (int32_t age = 1; age <= 89; ++age)
        m_world.UpdateAt(*sticky, age);
    EXPECT_FALSE(sticky->IsDead());
    EXPECT_EQ(sticky->Position, m_enemy->Position + Vector2(-10, 0)) << "it rides on its target";
    EXPECT_NEAR(sticky->Scale, 1.0f + 2.0f * (1.0f - 2.0f / 90.0f), 1e-4f) << "swollen by the time run out";
    m_world.UpdateAt(*sticky, 90);
    EXPECT_TRUE(sticky->IsDead());
    EXPECT_EQ(sticky->DeathFlags, 0x60);
    EXPECT_FLOAT_EQ(sticky->CollisionDamage, 65.0f);
    EXPECT_TRUE(sticky->HasTearFlag(12));
}

TEST_F(TearHitsTest, ExplosiveTearsDealNoContactDamage)
{
    Entity_Tear* tear = TearAt(Flag(12), 8.0f);
    EXPECT_FALSE(tear->HandleCollision(m_enemy, true));
    EXPECT_EQ(m_enemy->GetPendingDamageCount(), 0u);
    EXPECT_TRUE(tear->IsDead());
    EXPECT_EQ(tear->DeathFlags, 0x28);
}

TEST_F(TearHitsTest, AJustFiredTearPassesABombBehindIt)
{
    auto* bomb = dynamic_cast<Entity_Bomb*>(m_world.Spawn(4, 0, Vector2(300, 280)));
    ASSERT_NE(bomb, nullptr);
    Entity_Tear* tear = TearAt(0);
    m_world.World.SetFrameCount(tear->GetSpawnFrame() + 2);
    EXPECT_TRUE(tear->HandleCollision(bomb, true)) << "behind and young";
    m_world.World.SetFrameCount(tear->GetSpawnFrame() + 3);
    EXPECT_FALSE(tear->HandleCollision(bomb, true)) << "three frames old, it stops";
}

TEST_F(TearHitsTest, TearFlagEffectsSlowDarkAndExplosiveTearsOnlyBeam)
{
    Entity_Tear* tear = TearAt(0);
    Entity_Tear::ApplyTearFlagEffects(m_enemy, Flag(3) | Flag(33), tear, 3.5f);
    EXPECT_TRUE(m_enemy->HasEntityFlags(EntityFlag::Slowed));
    EXPECT_EQ(m_enemy->GetStatusCountdown(EntityFlag::Slowed), 60);
    EXPECT_FLOAT_EQ(m_enemy->GetSlowingFactor(), 0.9f);

    Entity* other = m_world.Spawn(11, 0, Vector2(200, 200));
    m_world.ClearEffects();
    Entity_Tear::ApplyTearFlagEffects(other, Flag(12) | Flag(3) | Flag(4) | Flag(37), tear, 3.5f);
    EXPECT_FALSE(other->HasEntityFlags(EntityFlag::Slowed));
    EXPECT_FALSE(other->HasEntityFlags(EntityFlag::Poisoned));
    const std::vector<Entity*> beams = m_world.Living(1000, 19);
    ASSERT_EQ(beams.size(), 1u) << "the beam still comes";
    EXPECT_FLOAT_EQ(beams[0]->CollisionDamage, 10.5f);
    EXPECT_EQ(beams[0]->SubType, 1);
}

TEST_F(TearHitsTest, TheDoubleKnockbackFlagPushesAgainOnlyWhatCanBePushed)
{
    struct Row
    {
        uint64_t Flags;
        bool NoKnockback;
        bool FromTear;
        float Push;
    };
    const Row rows[] = {
        {Flag(24), false, true, 0.2f},
        {0, false, true, 0.0f},
        {Flag(24), true, true, 0.0f},
        {Flag(24), false, false, 0.0f},
    };
    for (const Row& row : rows)
    {
        Entity* enemy = m_world.Spawn(11, 0, Vector2(200, 200));
        ASSERT_NE(enemy, nullptr);
        enemy->Velocity = Vector2();
        enemy->Friction = 1.0f;
        if (row.NoKnockback)
            enemy->AddEntityFlags(EntityFlag::NoKnockback);
        Entity_Tear* tear = TearAt(0);
        tear->KnockbackMultiplier = 2.0f;
        Entity_Tear::ApplyTearFlagEffects(enemy, row.Flags, row.FromTear ? tear : nullptr, 3.5f);
        // The tear's mass of 1 over the monster's 10, times the tear's multiplier.
        EXPECT_FLOAT_EQ(enemy->Velocity.X, row.Push)
            << std::hex << row.Flags << (row.NoKnockback ? " held" : "") << (row.FromTear ? "" : " no source");
        EXPECT_FLOAT_EQ(enemy->Velocity.Y, 0.0f);
    }
}

TEST_F(TearHitsTest, AnAreaHitReachesOnlyVulnerableEnemiesInTheRadius)
{
    Entity* far = m_world.Spawn(11, 0, Vector2(500, 280));
    m_world.RunCollisionPass();
    Entity_Tear* tear = TearAt(Flag(4));
    Entity_Tear::DamageEnemiesInRadius(Vector2(320, 280), tear, 40.0f, 2.5f, tear->TearFlags);
    ASSERT_EQ(m_enemy->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(DamageTaken(), 2.5f);
    EXPECT_TRUE(m_enemy->HasEntityFlags(EntityFlag::Poisoned));
    EXPECT_EQ(far->GetPendingDamageCount(), 0u);
}

} // namespace
