/*
 * Exercises the poop heap, type 245, from its first update to the burst of its last stage and the
 * pickups that follow. Heap makes one that is already set up, Hit deals damage and runs
 * AI_GridPoop once, and Pickups counts what fell out. Hit points act as the stage, with 1 as the
 * floor where the heap bursts and stays as a remnant. Drops are foretold by copying the heap's
 * drop stream before the hit and repeating its draws in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "Math/RNG.h"
#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// A heap past its first update; its seed (and so its drop stream) follows the world's seed.
Entity_NPC* Heap(RoutineWorld& world, int32_t variant, float hitPoints = 5.0f, uint32_t seed = 1)
{
    // The product wraps at 32 bits, which spreads neighbouring seeds far apart: 1 gives 2654435761
    // and 2 gives 1013904226. Tests that leave the seed at 1 give their heaps the same spawn seed
    // in every world.
    auto* npc = dynamic_cast<Entity_NPC*>(
        world.GetFloor().Spawn(245, variant, CellCentre(7, 4), Vector2(), nullptr, 0, seed * 2654435761u));
    if (npc != nullptr)
    {
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
        // Set after the first update, so that the set-up has already run and the asked value is
        // the one the next hit meets.
        npc->HitPoints = hitPoints;
    }
    return npc;
}

// TakeDamage comes first because the routine turns the pending damage into a loss of its own size;
// the 1.0 is not what the heap loses.
void Hit(Entity_NPC& npc, uint32_t flags)
{
    npc.TakeDamage(1.0f, flags, EntityRef(), 0);
    AI_GridPoop(npc);
}

size_t Pickups(RoutineWorld& world, int32_t variant)
{
    return world.Living(5, variant).size();
}

TEST(PoopHeapTest, TheFirstUpdateSetsItUpFromItsDropStream)
{
    RoutineWorld world(1);
    Entity_NPC* npc = world.SpawnNpc(245, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // A copy taken before the update, so that drawing from it leaves the heap's own stream
    // untouched. The first draw is passed over and the lowest bit of the second decides the flip.
    RNG drops = npc->GetDropRNG();
    drops.Next();
    const bool flip = (drops.Next() & 1u) != 0u;
    npc->ClearEntityFlags(EntityFlag::Appearing);
    npc->Update();
    EXPECT_EQ(npc->State, 3);
    // The mask holds six flag bits. All of them must be set, while other flags are free to differ.
    EXPECT_EQ(npc->GetEntityFlags() & 0x20D0011ull, 0x20D0011ull);
    EXPECT_FALSE(npc->HasEntityFlags(EntityFlag::Appearing));
    EXPECT_EQ(npc->GetSprite().FlipX, flip);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("Appear"));
}

// A loss never goes below 1: from 5 a plain hit leaves 3 or 4, a heavy one would leave 1 or 0 and
// so shows 1. The set is sorted, so its ends are the lowest and highest result, and both must turn
// up within the 24 seeds.
TEST(PoopHeapTest, APlainHitTakesOneOrTwoAndAHeavyOneFourOrFiveNeverBelowOne)
{
    const struct
    {
        float HitPoints;
        uint32_t Flags;
        bool Kill;
        float Low, High;
    } cases[] = {
        {5.0f, 0, false, 3.0f, 4.0f},
        {5.0f, 0x4, false, 1.0f, 1.0f},
        {5.0f, 0, true, 1.0f, 1.0f},
        {2.0f, 0, false, 1.0f, 1.0f},
        {3.0f, 0, false, 1.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        std::set<float> seen;
        for (uint32_t seed = 1; seed <= 24; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* npc = Heap(world, 0, c.HitPoints);
            ASSERT_NE(npc, nullptr);
            if (c.Kill)
            {
                npc->Die();
                AI_GridPoop(*npc);
            }
            else
            {
                Hit(*npc, c.Flags);
            }
            EXPECT_FALSE(npc->IsDead()) << "a kill is only a heavy hit";
            EXPECT_EQ(npc->GetFrameDamage(), 0.0f);
            seen.insert(npc->HitPoints);
        }
        EXPECT_EQ(*seen.begin(), c.Low) << c.HitPoints << " flags " << c.Flags;
        EXPECT_EQ(*seen.rbegin(), c.High) << c.HitPoints << " flags " << c.Flags;
    }
}

TEST(PoopHeapTest, AGoldHeapShrugsOffTwoHitsInThree)
{
    int taken = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = Heap(world, 1);
        ASSERT_NE(npc, nullptr);
        Hit(*npc, 0);
        EXPECT_TRUE(npc->HitPoints == 5.0f || npc->HitPoints == 4.0f) << npc->HitPoints;
        taken += npc->HitPoints == 4.0f ? 1 : 0;
    }
    // One hit in three lands, so about 20 of 60 are expected. The bounds are wide because each
    // world gives just one yes or no.
    EXPECT_GT(taken, 8);
    EXPECT_LT(taken, 32);
}

TEST(PoopHeapTest, TheLastStageBurstsOnceAndLiesFlat)
{
    RoutineWorld world(5);
    Entity_NPC* npc = Heap(world, 0, 2.0f);
    ASSERT_NE(npc, nullptr);
    Hit(*npc, 0x4);
    EXPECT_EQ(npc->HitPoints, 1.0f);
    EXPECT_EQ(world.CountSounds(237), 1u);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("State5"));
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_LT(npc->GetRenderZ(), 5100u) << "drawn flat, beneath the depth-sorted entities";
    EXPECT_EQ(npc->RenderZOffset, 3100);
    EXPECT_EQ(world.Living(1000, 43).size(), 1u);
    Hit(*npc, 0x4);
    EXPECT_EQ(world.CountSounds(237), 1u) << "the remnant bursts no more";
    EXPECT_TRUE(npc->Exists());
}

TEST(PoopHeapTest, TheStageFollowsTheHitPoints)
{
    const struct
    {
        float HitPoints;
        const char* Shown;
    } cases[] = {{4.0f, "State2"}, {3.0f, "State3"}, {2.5f, "State3"}, {2.0f, "State4"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        // Starts one point above the wanted value because a hit that lands on a gold heap takes
        // exactly 1, as from 3.5 to 2.5.
        Entity_NPC* npc = Heap(world, 1, c.HitPoints + 1.0f);
        ASSERT_NE(npc, nullptr);
        // The gold conversion of a gold heap changes nothing: the stage shows on a taken hit.
        while (npc->HitPoints == c.HitPoints + 1.0f)
            Hit(*npc, 0);
        EXPECT_TRUE(npc->GetSprite().IsPlaying(c.Shown)) << c.HitPoints;
    }
}

TEST(PoopHeapTest, GoldFreezeTurnsANormalHeapGoldInTheSameFrame)
{
    RoutineWorld world(6);
    Entity_NPC* npc = Heap(world, 0);
    ASSERT_NE(npc, nullptr);
    npc->AddEntityFlags(EntityFlag::GoldFrozen);
    AI_GridPoop(*npc);
    EXPECT_EQ(npc->Variant, 1);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("State1"));
}

TEST(PoopHeapTest, TheNormalHeapDropsFromItsStreamOneTimeInTen)
{
    int drops = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = Heap(world, 0, 2.0f, seed);
        ASSERT_NE(npc, nullptr);
        // The first draw decides whether anything drops, the second whether it is a heart, variant
        // 10, or a coin, variant 20. Swapping the two draws would foretell the wrong pickup.
        RNG stream = npc->GetDropRNG();
        const bool drops_ = stream.RandomFloat() < 0.1f;
        const bool heart = stream.RandomFloat() < 0.25f;
        Hit(*npc, 0x4);
        EXPECT_EQ(Pickups(world, 10), drops_ && heart ? 1u : 0u) << seed;
        EXPECT_EQ(Pickups(world, 20), drops_ && !heart ? 1u : 0u) << seed;
        drops += drops_ ? 1 : 0;
    }
    EXPECT_GT(drops, 0);
    EXPECT_LT(drops, 24);
}

TEST(PoopHeapTest, TheGoldHeapThrowsFiveToSevenCoinsAtSpeedFive)
{
    std::set<size_t> counts;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = Heap(world, 1, 1.5f, seed);
        ASSERT_NE(npc, nullptr);
        RNG stream = npc->GetDropRNG();
        stream.RandomInt(3);
        // The first draw of the stream is spent before the count is drawn; the second gives 0 to
        // 2, hence 5 to 7 coins. Ignored hits must not draw from this stream, or the number
        // foretold before the loop would no longer fit.
        const size_t expected = 5 + stream.RandomInt(3);
        // A gold heap ignores most hits: hit until one lands.
        while (npc->HitPoints > 1.0f)
            Hit(*npc, 0);
        const size_t coins = Pickups(world, 20);
        // The count is compared only in worlds without a pickup of variant 350, but the speed of
        // the coins is checked in all of them.
        if (Pickups(world, 350) == 0)
        {
            EXPECT_EQ(coins, expected) << seed;
            counts.insert(coins);
        }
        for (Entity* coin : world.Living(5, 20))
            EXPECT_NEAR(coin->Velocity.Length(), 5.0f, 0.6f);
    }
    EXPECT_EQ(counts.size(), 3u) << "five, six and seven all come up";
}

TEST(PoopHeapTest, AnOddVariantLooksGoldButDropsNothing)
{
    RoutineWorld world(8);
    Entity_NPC* npc = Heap(world, 2, 1.5f);
    ASSERT_NE(npc, nullptr);
    // This variant also shrugs off hits, so it is struck until one lands. From 1.5 the first loss
    // reaches the floor of 1 and bursts it.
    while (npc->HitPoints > 1.0f)
        Hit(*npc, 0);
    EXPECT_EQ(world.Living(5).size(), 0u);
    EXPECT_EQ(world.CountSounds(237), 1u);
}

} // namespace
