/*
 * Drives the burrowing shooters, types 244, 255 and 276, through AI_Type244 and checks their cycle
 * of states: hidden underground in 4, out and attacking in 8, digging in again in 6. Tick runs one
 * frame of a single monster, and Surface repeats it until state 8, so the attack tests begin on
 * the frame it came out. Each test builds its own RoutineWorld from a fixed seed. Only the monster
 * is ticked, so its shots keep their launch velocity and can be counted afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// The routine is called directly, so the sprite has to be advanced here; otherwise the animation
// would stand still.
void Tick(Entity_NPC& npc)
{
    AI_Type244(npc);
    npc.GetSprite().Update();
}

// Steps from set-up until the burrower has surfaced; false when it never did.
bool Surface(Entity_NPC& npc, int frames)
{
    // The state is tested before each tick and again on return, so surfacing on the very last tick
    // still counts.
    for (int i = 0; i < frames && npc.State != 8; ++i)
        Tick(npc);
    return npc.State == 8;
}

TEST(BurrowingShooterTest, ItSurfacesOnlyBetween100And1000FromTheFirstPlayer)
{
    for (uint32_t seed = 101; seed < 111; ++seed)
    {
        RoutineWorld world(seed);
        world.Player().Position = CellCentre(7, 4);
        Entity_NPC* npc = world.SpawnAwake(244, 0, CellCentre(1, 1));
        ASSERT_NE(npc, nullptr);
        // Proves that the checks on state 4 ran at least once; a burrower that never went under
        // would otherwise skip them silently.
        bool wasUnder = false;
        for (int i = 0; i < 200 && npc->State != 8; ++i)
        {
            Tick(*npc);
            if (npc->State == 4)
            {
                wasUnder = true;
                EXPECT_FALSE(npc->Visible);
                EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
            }
        }
        ASSERT_TRUE(wasUnder) << seed;
        ASSERT_EQ(npc->State, 8) << seed;
        EXPECT_TRUE(npc->Visible);
        const float away = (npc->Position - world.Player().Position).Length();
        EXPECT_GT(away, 100.0f) << seed;
        EXPECT_LT(away, 1000.0f) << seed;
        EXPECT_EQ(npc->Position, npc->TargetPosition);
    }
}

TEST(BurrowingShooterTest, ABurrowerAboutToDieComesStraightBackUp)
{
    RoutineWorld world(112);
    Entity_NPC* npc = world.SpawnAwake(244, 0, CellCentre(3, 3));
    ASSERT_NE(npc, nullptr);
    npc->HitPoints = 1.0f;
    npc->GetSprite().Play("DigIn", true);
    EntityRef source;
    source.Type = 1;
    npc->TakeDamage(5.0f, 0, source, 0);
    // Leaving state 6 ends the loop, so 8 has to follow it directly. A burrower that went under
    // first would stop the loop at 4 and fail.
    for (int i = 0; i < 20 && npc->State == 6; ++i)
        Tick(*npc);
    EXPECT_EQ(npc->State, 8);
    EXPECT_EQ(npc->I1, 0);
}

TEST(BurrowingShooterTest, EachKindAttacksOnceOnShoot)
{
    const struct
    {
        int32_t Type;
        size_t Shots;
        float Speed;
    } cases[] = {{244, 1, 10.0f}, {255, 4, 10.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(113);
        world.Player().Position = CellCentre(12, 4);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, CellCentre(3, 4));
        ASSERT_NE(npc, nullptr);
        ASSERT_TRUE(Surface(*npc, 300)) << c.Type;
        // Stops on the tick that leaves state 8, so the counts below cover one stay above ground.
        for (int i = 0; i < 30 && npc->State == 8; ++i)
            Tick(*npc);
        const std::vector<Entity*> shots = world.Living(9);
        ASSERT_EQ(shots.size(), c.Shots) << c.Type;
        for (Entity* shot : shots)
            EXPECT_NEAR(shot->Velocity.Length(), c.Speed, 0.5f) << c.Type;
        EXPECT_EQ(world.CountSounds(318), 1u) << c.Type;
        EXPECT_EQ(npc->State, 6) << "it digs in again once out";
    }
}

TEST(BurrowingShooterTest, TheBarrageRainsTenLobsWithTwoPuffs)
{
    RoutineWorld world(114);
    world.Player().Position = CellCentre(12, 4);
    Entity_NPC* npc = world.SpawnAwake(244, 1, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(Surface(*npc, 300));
    for (int i = 0; i < 30 && npc->State == 8; ++i)
        Tick(*npc);
    int puffs = 0;
    // Living is asked for type and variant only, so the subtype is picked out here.
    for (Entity* effect : world.Living(1000, 2))
        puffs += effect->SubType == 1 ? 1 : 0;
    EXPECT_EQ(world.Living(9).size(), 10u);
    EXPECT_EQ(puffs, 2) << "when 6 and 0 frames are left";
}

TEST(BurrowingShooterTest, AFrightenedOrConfusedBurrowerDoesNotShoot)
{
    for (EntityFlag flag : {EntityFlag::Feared, EntityFlag::Confused, EntityFlag::Shrunk})
    {
        RoutineWorld world(115);
        world.Player().Position = CellCentre(12, 4);
        Entity_NPC* npc = world.SpawnAwake(244, 0, CellCentre(3, 4));
        ASSERT_NE(npc, nullptr);
        ASSERT_TRUE(Surface(*npc, 300));
        for (int i = 0; i < 30 && npc->State == 8; ++i)
        {
            // Added only after surfacing, to leave the way up undisturbed, and before every tick,
            // so that it is in force on whichever frame would shoot.
            npc->AddEntityFlags(flag);
            Tick(*npc);
        }
        EXPECT_TRUE(world.Living(9).empty());
        EXPECT_EQ(npc->State, 6);
    }
}

TEST(BurrowingShooterTest, TheLobberSendsAHeavyGreenLobAndARing)
{
    RoutineWorld world(116);
    world.Player().Position = CellCentre(12, 4);
    Entity_NPC* npc = world.SpawnAwake(276, 0, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(Surface(*npc, 300));
    // Surface returned on the tick that set state 8, so this is the first tick to begin in it.
    // Checking before the loop ties the ring to this frame and not to the shot.
    Tick(*npc);
    EXPECT_EQ(world.CountSounds(52), 1u) << "the ring on the first frame out";
    EXPECT_EQ(world.Living(1000, 61).size(), 1u);
    for (int i = 0; i < 30 && npc->State == 8; ++i)
        Tick(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<Entity_Projectile*>(shots[0])->Scale, 1.6f);
}

} // namespace
