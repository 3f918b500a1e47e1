/*
 * Exercises AI_Type309, a monster that sits on its home point and keeps a carpet of creep effects
 * alive around it. A creep belongs to the spreader that is its parent; that link decides whether
 * the spreader renews it, swells it or grows from it, while the limit on the pool counts creep of
 * every owner. Tests that call the routine directly run one frame of that spreader and nothing
 * else, so timeouts and other monsters stand still. Tests that use Step let the whole world run,
 * so creep ages and expires.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kCreep = 26;
constexpr int32_t kStain = 7;

// The cast relies on entities of type 1000 being effects, which the filter in Living guarantees
// for the callers here.
std::vector<Entity_Effect*> Creeps(RoutineWorld& world)
{
    std::vector<Entity_Effect*> creeps;
    for (Entity* entity : world.Living(1000, kCreep))
        creeps.push_back(static_cast<Entity_Effect*>(entity));
    return creeps;
}

// Ownership is compared by parent pointer, so a creep without a parent or with another spreader's
// is left out here although Creeps still returns it.
std::vector<Entity_Effect*> OwnCreeps(RoutineWorld& world, const Entity_NPC& npc)
{
    std::vector<Entity_Effect*> own;
    for (Entity_Effect* creep : Creeps(world))
        if (creep->GetParent() == &npc)
            own.push_back(creep);
    return own;
}

// A creep of the spreader's pool, as another spreader or a test leaves it.
Entity_Effect* PlaceCreep(RoutineWorld& world, const Vector2& at, int32_t timeout, Entity* parent)
{
    auto* creep = static_cast<Entity_Effect*>(world.GetFloor().Spawn(1000, kCreep, at, Vector2(), parent, 0, 77));
    creep->SetTimeout(timeout);
    // The parent is set explicitly because OwnCreeps reads it to tell owners apart. It may be
    // null, which makes a creep that fills the pool but belongs to nobody.
    creep->SetParent(parent);
    return creep;
}

TEST(CreepSpreaderTest, ItsFirstFrameLaysOneCreepUnderItAndHoldsItThere)
{
    RoutineWorld world(301);
    Entity_NPC* npc = world.SpawnAwake(309, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 3);
    EXPECT_EQ(npc->TargetPosition, CellCentre(7, 4));
    EXPECT_GE(npc->I1, 1);
    EXPECT_LE(npc->I1, 10);
    EXPECT_EQ(npc->SplatColor, ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f)) << "its splats are black";
    const std::vector<Entity_Effect*> own = OwnCreeps(world, *npc);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->Position, npc->Position);
    EXPECT_FLOAT_EQ(own[0]->Size, 40.0f) << "made at scale 2";
    EXPECT_EQ(own[0]->SpawnerType, 309);
    EXPECT_EQ(world.Grid().GetGridPath(world.Grid().GetGridIndex(npc->Position)), 900);

    // Pushed off by (3, -2), the spreader must get the velocity (-3, 2), the exact way home, so
    // one frame of movement cancels the push.
    npc->Position += Vector2(3.0f, -2.0f);
    AI_Type309(*npc);
    EXPECT_EQ(npc->Velocity, Vector2(-3.0f, 2.0f)) << "pulled back onto its home point";
    EXPECT_FLOAT_EQ(npc->Friction, 0.8f);
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Spew");
}

TEST(CreepSpreaderTest, OwnCreepRunningLowIsRenewedAndGrowingCreepSwellsByItsTimeout)
{
    struct Case
    {
        int32_t Timeout;
        int32_t TimeoutAfter;
        // -1 marks a held creep, whose scale must stay at the 2.0 set before the call.
        float Scale;
        size_t Stains;
    };
    // Renewed at 30 or less; swelling from 0 at 45 to 1.4 at 31, where it leaves its one stain.
    const Case cases[] = {
        {29, 30, -1.0f, 0}, {30, 30, -1.0f, 0}, {31, 31, 1.4f, 1}, {32, 32, 1.3f, 0},
        {38, 38, 0.7f, 0},  {44, 44, 0.1f, 0},  {45, 45, 0.0f, 0}, {50, 50, 0.0f, 0},
    };
    // From timeout 45 down to 31 the expected scale is (45 - timeout) / 10: 38 gives 0.7 and 31
    // gives 1.4. Above 45 it stays 0. A timeout of 29 is raised to 30, and 30 stays at 30, so
    // renewed creep is held there from frame to frame.
    for (const Case& c : cases)
    {
        RoutineWorld world(302);
        Entity_NPC* npc = world.SpawnAwake(309, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        // A countdown of 5 outlasts the single call below, so no growth adds creep during the
        // measurement.
        npc->I1 = 5;
        Entity_Effect* creep = PlaceCreep(world, CellCentre(4, 2), c.Timeout, npc);
        // Swelling tops out at 1.4, so a starting scale of 2.0 shows whether the routine touched
        // this creep at all.
        creep->GetSprite().Scale = Vector2(2.0f, 2.0f);
        AI_Type309(*npc);
        EXPECT_EQ(creep->GetTimeout(), c.TimeoutAfter) << c.Timeout;
        if (c.Scale >= 0.0f)
            EXPECT_NEAR(creep->GetSprite().Scale.X, c.Scale, 1e-4f) << c.Timeout;
        else
            EXPECT_FLOAT_EQ(creep->GetSprite().Scale.X, 2.0f) << "a held creep keeps its size, timeout " << c.Timeout;
        const std::vector<Entity*> stains = world.Living(1000, kStain);
        ASSERT_EQ(stains.size(), c.Stains) << c.Timeout;
        for (Entity* stain : stains)
        {
            EXPECT_EQ(stain->Position, creep->Position);
            EXPECT_GE(stain->GetSprite().Scale.X, 0.8f);
            EXPECT_LT(stain->GetSprite().Scale.X, 1.2f);
            // Black; the stain's own look picks its alpha.
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(stain->GetColor().Tint[channel], 0.0f) << "a black stain";
        }
    }
}

TEST(CreepSpreaderTest, AnotherOwnersCreepIsNeitherRenewedNorSwelled)
{
    RoutineWorld world(303);
    Entity_NPC* npc = world.SpawnAwake(309, 0, CellCentre(7, 4));
    Entity_NPC* other = world.SpawnAwake(309, 0, CellCentre(2, 2));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(other, nullptr);
    npc->I1 = 5;
    // As the spreader's own creep this one would be raised from 10 to 30.
    Entity_Effect* theirs = PlaceCreep(world, CellCentre(4, 2), 10, other);
    // At 31 an owned creep would shrink from 2.0 to 1.4 and leave a stain, so both effects would
    // show if the owner were ignored.
    Entity_Effect* growing = PlaceCreep(world, CellCentre(5, 2), 31, other);
    growing->GetSprite().Scale = Vector2(2.0f, 2.0f);
    // Calling the routine directly runs only this spreader; a world step would also let the other
    // one tend its own creep and hide the result.
    AI_Type309(*npc);
    EXPECT_EQ(theirs->GetTimeout(), 10);
    EXPECT_FLOAT_EQ(growing->GetSprite().Scale.X, 2.0f);
    EXPECT_TRUE(world.Living(1000, kStain).empty());
}

TEST(CreepSpreaderTest, GrowthWaitsForItsCountdownAndStopsAt256CreepsOfAnyOwner)
{
    struct Case
    {
        int32_t Others;
        bool Grows;
    };
    // Its own first creep counts too: 255 others fill the pool.
    for (const Case c : {Case{254, true}, Case{255, false}})
    {
        RoutineWorld world(304);
        Entity_NPC* npc = world.SpawnAwake(309, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        // The fillers share six cells, columns 1 to 3 and rows 1 to 2, so i = 4 lands on (2, 2).
        // They have no parent, so they count toward 256 but not as the spreader's own: 254 + 1
        // leaves one place, 255 + 1 leaves none.
        for (int32_t i = 0; i < c.Others; ++i)
            PlaceCreep(world, CellCentre(1 + i % 3, 1 + (i / 3) % 2), 500, nullptr);
        // From 1 the first call only counts down to 0, and the second is the first that may try to
        // grow.
        npc->I1 = 1;
        AI_Type309(*npc);
        EXPECT_EQ(npc->I1, 0) << "the countdown runs first";
        AI_Type309(*npc);
        if (c.Grows)
        {
            // Only the new wait is checked, not a new creep, so an attempt that lays nothing also
            // passes.
            EXPECT_GE(npc->I1, 1) << "a growth attempt draws the next wait";
            EXPECT_LE(npc->I1, 10);
        }
        else
        {
            EXPECT_EQ(npc->I1, 0) << "a full pool tries again next frame";
            EXPECT_EQ(OwnCreeps(world, *npc).size(), 1u);
        }
    }
}

TEST(CreepSpreaderTest, TheCarpetSpreadsInStepsOf40To75AndNeverIntoAnotherCarpet)
{
    for (uint32_t seed : {305u, 306u, 307u})
    {
        RoutineWorld world(seed);
        world.Player().Position = CellCentre(0, 0);
        Entity_NPC* first = world.SpawnAwake(309, 0, CellCentre(4, 4));
        Entity_NPC* second = world.SpawnAwake(309, 0, CellCentre(10, 4));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        world.Step(300);
        const std::vector<Entity_Effect*> creeps = Creeps(world);
        EXPECT_GT(OwnCreeps(world, *first).size(), 4u) << "seed " << seed;
        EXPECT_GT(OwnCreeps(world, *second).size(), 4u) << "seed " << seed;
        // Both orders of a pair are visited, because each creep must find a neighbour of its own
        // carpet.
        for (size_t i = 0; i < creeps.size(); ++i)
        {
            bool ownNeighbour = false;
            for (size_t j = 0; j < creeps.size(); ++j)
            {
                if (i == j)
                    continue;
                const float distance = (creeps[i]->Position - creeps[j]->Position).Length();
                // The gap of 40 holds between any two creeps whoever owns them, which keeps the
                // carpets from overlapping. The upper bound of 75 asks only for one creep of the
                // same parent, the kind it could have grown from.
                EXPECT_GE(distance, 40.0f) << "seed " << seed;
                ownNeighbour |= creeps[j]->GetParent() == creeps[i]->GetParent() && distance < 75.0f;
            }
            EXPECT_TRUE(ownNeighbour) << "seed " << seed << " creep at " << creeps[i]->Position.X << ","
                                      << creeps[i]->Position.Y;
            EXPECT_TRUE(world.Grid().IsPositionInRoom(creeps[i]->Position, 0.0f));
        }
    }
}

TEST(CreepSpreaderTest, WithoutCreepOfItsOwnNothingGrowsAndItsLastCreepRunsOut)
{
    RoutineWorld world(308);
    Entity_NPC* npc = world.SpawnAwake(309, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // The first frame has laid exactly one creep, so index 0 exists. Without its parent link the
    // spreader has nothing left to renew, and 120 steps are enough for it to expire.
    OwnCreeps(world, *npc)[0]->SetParent(nullptr);
    world.Step(120);
    EXPECT_TRUE(Creeps(world).empty()) << "nothing of its own to grow from, and nothing renewed";
}

TEST(CreepSpreaderTest, ItsCreepRunsOutOnceItIsGone)
{
    RoutineWorld world(309);
    Entity_NPC* npc = world.SpawnAwake(309, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // Letting the carpet grow first makes sure that several creeps, not just the first, run out
    // once their owner stops renewing them.
    world.Step(90);
    ASSERT_GT(Creeps(world).size(), 1u);
    npc->Remove();
    world.Step(150);
    EXPECT_TRUE(Creeps(world).empty());
}

} // namespace
