/*
 * The blob of type 310 is tested here as a layered body that sheds small blobs as its health
 * falls, chases on a timer, and may rise as another monster when killed. The tests set SubType,
 * which counts the layers already lost, and the timer I1, deal damage, and then call AI_Type310
 * once or twice. No world steps run in between, so a difference comes from the routine itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Math/RNG.h"
#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Both the maximum and the current health are set, since the layers fall at fractions of the
// maximum. Tests that must not shed a layer ask for 1000 health.
Entity_NPC* FreshBlob(RoutineWorld& world, float maxHitPoints = 40.0f)
{
    Entity_NPC* npc = world.SpawnAwake(310, 0, CellCentre(7, 4));
    if (npc != nullptr)
    {
        npc->MaxHitPoints = maxHitPoints;
        npc->HitPoints = maxHitPoints;
    }
    return npc;
}

TEST(LayeredBlobTest, ItShedsALayerAtEachFractionOfItsHealth)
{
    // 3/4, 2/3 and 1/2 of 40 health: the hit points left after the frame's damage decide.
    const struct
    {
        int32_t SubType;
        float Left;
        int32_t After;
    } cases[] = {
        {0, 30.0f, 1}, {0, 30.5f, 0}, {1, 26.6f, 2}, {1, 26.7f, 1}, {2, 20.0f, 3}, {2, 20.5f, 2}, {0, 19.0f, 3},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(81);
        Entity_NPC* npc = FreshBlob(world);
        ASSERT_NE(npc, nullptr);
        npc->SubType = c.SubType;
        npc->TakeDamage(40.0f - c.Left, 0, EntityRef(), 0);
        // The hit must still be pending when the routine runs, because shedding is decided on that
        // frame's damage.
        ASSERT_GT(npc->GetFrameDamage(), 0.0f);
        AI_Type310(*npc);
        EXPECT_EQ(npc->SubType, c.After) << c.SubType << " left " << c.Left;
        const size_t blobs = world.Living(310, 1).size();
        EXPECT_EQ(blobs, static_cast<size_t>(c.After - c.SubType)) << "one small blob per layer";
        size_t bursts = 0;
        for (Entity* burst : world.Living(1000, 2))
        {
            // Bursts of other subtypes may be about; only subtype 2 belongs to a lost layer.
            if (burst->SubType != 2)
                continue;
            bursts += 1;
            EXPECT_FLOAT_EQ(burst->DepthOffset, 1.0f);
            EXPECT_FLOAT_EQ(burst->GetSprite().GetOffset().Y, -6.0f);
        }
        EXPECT_EQ(bursts, static_cast<size_t>(c.After - c.SubType)) << "one blood burst of subtype 2 per layer";
        EXPECT_EQ(npc->State, c.After > c.SubType ? 16 : 4);
    }
}

TEST(LayeredBlobTest, DamageShortensAChaseButNeverEndsIt)
{
    // A chase of 50 steps to 49, and a hit of 3.2 takes 7 more, leaving 42. A chase of 3 steps to
    // 2, and a hit of 5 would carry it below zero, but it stops at 1.
    const struct
    {
        int32_t Chase;
        float Damage;
        int32_t After;
    } cases[] = {{50, 3.2f, 42}, {3, 5.0f, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(82);
        Entity_NPC* npc = FreshBlob(world, 1000.0f);
        ASSERT_NE(npc, nullptr);
        npc->I1 = c.Chase;
        npc->TakeDamage(c.Damage, 0, EntityRef(), 0);
        AI_Type310(*npc);
        // The chase step counts one frame off first.
        EXPECT_EQ(npc->I1, c.After) << c.Chase << " hit for " << c.Damage;
    }
}

TEST(LayeredBlobTest, TheChaseTimerCyclesFromNinetyToACoolDown)
{
    RoutineWorld world(83);
    Entity_NPC* npc = FreshBlob(world, 1000.0f);
    ASSERT_NE(npc, nullptr);
    // One frame is left, so this call ends the chase and draws a cool-down of 30 to 89 frames,
    // kept as a negative count.
    npc->I1 = 1;
    AI_Type310(*npc);
    EXPECT_LE(npc->I1, -30);
    EXPECT_GE(npc->I1, -89);
    // With SubType 3 no layer is left, and the two calls simply take -5 to -7.
    npc->SubType = 3;
    npc->I1 = -5;
    AI_Type310(*npc);
    AI_Type310(*npc);
    EXPECT_EQ(npc->I1, -7) << "the bare blob chases on, its timer only falls";
}

TEST(LayeredBlobTest, AKillingBlowAtMinusTwentyFiveOrLowerNeverRevives)
{
    const struct
    {
        float HitPoints;
        bool MayRise;
    } cases[] = {{-25.0f, false}, {-24.5f, true}};
    for (const auto& c : cases)
    {
        int rose = 0;
        // The rise is a matter of chance, so each health is tried with twelve seeds and the number
        // of rises is what counts.
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* npc = FreshBlob(world);
            ASSERT_NE(npc, nullptr);
            npc->SubType = 3;
            npc->HitPoints = c.HitPoints;
            npc->Die();
            AI_Type310(*npc);
            EXPECT_EQ(world.Living(310, 1).size(), 1u) << "one small blob either way";
            // Rising turns the same entity into type 11 instead of spawning a new one, so the old
            // pointer stays good for the checks.
            if (npc->Type == 11)
            {
                rose += 1;
                EXPECT_FALSE(npc->IsDead());
                EXPECT_EQ(npc->HitPoints, npc->MaxHitPoints);
                EXPECT_GE(npc->ProjectileCooldown, 20);
                EXPECT_LT(npc->ProjectileCooldown, 40);
            }
        }
        EXPECT_EQ(rose > 0, c.MayRise) << c.HitPoints;
        if (c.MayRise)
        {
            EXPECT_LT(rose, 12) << "half of them rise";
        }
    }
}

TEST(LayeredBlobTest, TheSmallBlobTakesItsLookFromItsSeedAndSpitsAsItDies)
{
    RoutineWorld world(84);
    Entity_NPC* blob = world.SpawnAwake(310, 1, CellCentre(7, 4));
    ASSERT_NE(blob, nullptr);
    // This replays the blob's own draws from its seed. The order matters: the first draw picks one
    // of six looks, numbered from 1 in the animation names, and the second the flip.
    RNG rng;
    rng.SetSeed(blob->InitSeed, 9);
    const uint32_t look = rng.Next() % 6;
    const bool flip = rng.Next() % 2 == 0;
    EXPECT_TRUE(blob->GetSprite().IsPlaying("Idle" + std::to_string(look + 1)));
    EXPECT_EQ(blob->GetSprite().FlipX, flip);
    EXPECT_TRUE(blob->DiesOnPlayerTouch);
    world.Player().Position = blob->Position + Vector2(100.0f, 0.0f);
    world.Player().Velocity = Vector2(0.0f, 2.0f);
    blob->Die();
    AI_Type310(*blob);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 1u);
    // Leads the target by a tenth of a frame per unit: 100 away, 2 down per frame, 20 ahead.
    const Vector2 aim = Vector2(100.0f, 20.0f).Normalized() * 10.0f;
    // The aim works out at about 9.81 across and 1.96 down, and 0.3 leaves room for small
    // deviations. A shot without the lead would have 0 down and fail.
    EXPECT_NEAR(shots[0]->Velocity.X, aim.X, 0.3f);
    EXPECT_NEAR(shots[0]->Velocity.Y, aim.Y, 0.3f);
}

} // namespace
