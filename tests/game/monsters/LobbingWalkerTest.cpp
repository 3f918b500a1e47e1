/*
 * The lobbing walkers, the chaser 87 and the three variants of the wanderer 88, are tested for
 * when they attack, what they fire and which hits they accept. Most tests put the monster in state
 * 8 or pin its place and call its routine directly, so timing is counted in calls. Tests that deal
 * damage go through Update, and the last one lets the world run to follow a thrown walker to its
 * landing. That walker is the type 85 creature, in state 6 while it flies and state 4 once it
 * walks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// A wanderer one call away from its shot: it attacks and its counter stands at 10.
Entity_NPC* AboutToShoot(RoutineWorld& world, int32_t variant, const Vector2& at)
{
    Entity_NPC* npc = world.SpawnAwake(88, variant, at);
    if (npc == nullptr)
        return nullptr;
    // In state 8 the cooldown counts up, and the shot comes as it reaches 11, so a start at 10
    // makes the very next call fire.
    npc->State = 8;
    npc->ProjectileCooldown = 10;
    return npc;
}

TEST(LobbingWalkerTest, EachWandererKindFiresItsOwnAttackOnTheEleventhFrame)
{
    // Variant 0 sprays three or four shots and keeps counting from 11. Variant 1 fires a single
    // shot and variant 2 throws a walker with no shot at all; these two drop their counter far
    // below zero, to -50 and -100.
    const struct
    {
        int32_t Variant;
        int32_t Sound;
        size_t ShotsLo;
        size_t ShotsHi;
        size_t Walkers;
        int32_t CooldownAfter;
    } cases[] = {{0, 178, 3, 4, 0, 11}, {1, 213, 1, 1, 0, -50}, {2, 181, 0, 0, 1, -100}};
    for (const auto& c : cases)
    {
        RoutineWorld world(81);
        const Vector2 at = CellCentre(4, 4);
        world.Player().Position = at + Vector2(300.0f, 0.0f);
        Entity_NPC* npc = AboutToShoot(world, c.Variant, at);
        ASSERT_NE(npc, nullptr);
        // One lower than the helper's value: the first call brings the counter to 10 and must stay
        // quiet, the second brings it to 11 and fires.
        npc->ProjectileCooldown = 9;
        AI_Type88(*npc);
        EXPECT_TRUE(world.Living(9).empty()) << "nothing on the tenth frame";
        AI_Type88(*npc);
        const size_t shots = world.Living(9).size();
        EXPECT_GE(shots, c.ShotsLo) << "variant " << c.Variant;
        EXPECT_LE(shots, c.ShotsHi) << "variant " << c.Variant;
        EXPECT_EQ(world.Living(85).size(), c.Walkers) << "variant " << c.Variant;
        EXPECT_EQ(world.CountSounds(c.Sound), 1u) << "variant " << c.Variant;
        EXPECT_EQ(npc->ProjectileCooldown, c.CooldownAfter) << "variant " << c.Variant;
    }
}

TEST(LobbingWalkerTest, TheHeavyLobIsBigHighAndSlowAndTheChasersDropsLess)
{
    const struct
    {
        int32_t Type;
        float FallingAccelDrop;
        float FallingSpeedDrop;
    } cases[] = {{87, 0.6f, 3.0f}, {88, 0.3f, 13.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(82);
        const Vector2 at = CellCentre(4, 4);
        world.Player().Position = at + Vector2(300.0f, 0.0f);
        // Among the wanderers it is variant 1 that fires the single heavy shot, so it is the one
        // set against the chaser.
        Entity_NPC* npc = world.SpawnAwake(c.Type, c.Type == 88 ? 1 : 0, at);
        ASSERT_NE(npc, nullptr);
        npc->State = 8;
        npc->StateFrame = 5;
        npc->ProjectileCooldown = 10;
        if (c.Type == 87)
            AI_Type87(*npc);
        else
            AI_Type88(*npc);
        // The list is taken before the plain shot is fired, or the count of one would be wrong.
        const std::vector<Entity*> shots = world.Living(9);
        ASSERT_EQ(shots.size(), 1u) << "type " << c.Type;
        const auto* shot = dynamic_cast<const Entity_Projectile*>(shots[0]);
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->Scale, 1.6f);
        EXPECT_NE(shot->ProjectileFlags & 0x2, 0u) << "it arcs";
        // The same monster fires an ordinary shot with default settings as a yardstick. The fall
        // is compared with that shot's own, so the test holds whatever the base value is.
        const Entity* plain = npc->FireBossProjectiles(1, world.Player().Position, 10.0f, Entity_NPC::ProjectileParams());
        const auto* plainShot = dynamic_cast<const Entity_Projectile*>(plain);
        ASSERT_NE(plainShot, nullptr);
        EXPECT_NEAR(shot->FallingAccel, plainShot->FallingAccel - c.FallingAccelDrop, 1e-4f) << "type " << c.Type;
        EXPECT_GT(shot->Velocity.X, 0.0f) << "toward the player";
        EXPECT_EQ(world.CountSounds(213), 1u);
    }
}

TEST(LobbingWalkerTest, TheChaserAttacksOnlyAPlayerWithin130AndNotWhileConfused)
{
    // The pair at 129 and 131 brackets the range of 130, and the last case repeats the first with
    // confusion added.
    const struct
    {
        float Distance;
        bool Confused;
        bool Attacks;
    } cases[] = {{100.0f, false, true}, {129.0f, false, true}, {131.0f, false, false}, {200.0f, false, false},
                 {100.0f, true, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(83);
        const Vector2 at = CellCentre(4, 4);
        Entity_NPC* npc = world.SpawnAwake(87, 0, at);
        ASSERT_NE(npc, nullptr);
        if (c.Confused)
            npc->AddEntityFlags(EntityFlag::Confused);
        bool attacked = false;
        // At 1 in 60 a frame, 600 tries nearly always give a chance.
        for (int frame = 0; frame < 600 && !attacked; ++frame)
        {
            // Place and speed are reset before each call, so the distance stays exactly that of
            // the case for all 600 tries.
            npc->Position = at;
            npc->Velocity = Vector2();
            world.Player().Position = at + Vector2(c.Distance, 0.0f);
            AI_Type87(*npc);
            attacked = npc->State == 8;
        }
        EXPECT_EQ(attacked, c.Attacks) << c.Distance;
        if (attacked)
        {
            // The attack starts with its frame count at zero and its animation already playing, on
            // the same call that chose it.
            EXPECT_EQ(npc->StateFrame, 0);
            EXPECT_TRUE(npc->GetSprite().IsPlaying("Attack"));
        }
    }
}

TEST(LobbingWalkerTest, AKilledChaserRisesAsTheGreenWandererOnlyAboveMinus25)
{
    // The limit is sharp: -24.9 can still rise and -25 cannot.
    const struct
    {
        float HitPoints;
        bool Rises;
    } cases[] = {{-1.0f, true}, {-24.9f, true}, {-25.0f, false}, {-40.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(84);
        Entity_NPC* npc = world.SpawnAwake(87, 0, CellCentre(4, 4));
        ASSERT_NE(npc, nullptr);
        npc->Die();
        // The health is set after Die, so that Die cannot change the value the rise depends on.
        npc->HitPoints = c.HitPoints;
        // At 15 in 100 a frame, 100 frames dead nearly always give a rise.
        for (int frame = 0; frame < 100 && npc->IsDead(); ++frame)
            AI_Type87(*npc);
        EXPECT_EQ(!npc->IsDead(), c.Rises) << c.HitPoints;
        if (!c.Rises)
            continue;
        // The chaser itself turns into type 238, with full health and a cooldown of 20 to 39
        // frames.
        EXPECT_EQ(npc->Type, 238);
        EXPECT_EQ(npc->HitPoints, npc->MaxHitPoints);
        EXPECT_GE(npc->ProjectileCooldown, 20);
        EXPECT_LE(npc->ProjectileCooldown, 39);
    }
}

TEST(LobbingWalkerTest, OnlyThePlayersBlastsOrBlastsThatHurtAllReachTheLobbers)
{
    // Flag 0x4 marks a blast. It hurts when its source is type 1, or was spawned by type 1 or 3; a
    // source of type 20, or one spawned by type 5, does nothing. Adding 0x1000 lets a blast from
    // type 20 through, and a hit with no flags is not held back at all.
    const struct
    {
        uint32_t Flags;
        int32_t SourceType;
        int32_t SourceSpawnerType;
        bool Hurts;
    } cases[] = {{0x4, 20, 0, false}, {0x4, 1, 0, true}, {0x4, 4, 1, true}, {0x4, 4, 3, true},
                 {0x4, 4, 5, false}, {0x1004, 20, 0, true}, {0x0, 20, 0, true}};
    for (const int32_t type : {87, 88})
    {
        for (const auto& c : cases)
        {
            RoutineWorld world(85);
            world.Player().Position = CellCentre(13, 7);
            Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(2, 1));
            ASSERT_NE(npc, nullptr);
            const float full = npc->HitPoints;
            // The source is filled in by hand, as its type and its spawner's type are all that the
            // cases vary; no such entity has to exist in the room.
            EntityRef source;
            source.Type = c.SourceType;
            source.SpawnerType = c.SourceSpawnerType;
            npc->TakeDamage(3.0f, c.Flags, source, 0);
            // The hit is only pending after TakeDamage; Update settles it, and then the health can
            // be compared.
            npc->Update();
            EXPECT_EQ(npc->HitPoints < full, c.Hurts)
                << "type " << type << " flags " << c.Flags << " from " << c.SourceType << "/" << c.SourceSpawnerType;
        }
    }
}

TEST(LobbingWalkerTest, TheThrowerGoesOnlyWhileFewerThanEightAreAlive)
{
    // The thrower is there in any case, so a crowd of 0 is in fact one living monster. A crowd of
    // 7 adds six others and may still throw; one more stops it.
    const struct
    {
        int32_t Crowd;
        bool Attacks;
    } cases[] = {{0, true}, {7, true}, {8, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(86);
        const Vector2 at = CellCentre(7, 4);
        world.Player().Position = at + Vector2(60.0f, 0.0f);
        Entity_NPC* npc = world.SpawnAwake(88, 2, at);
        ASSERT_NE(npc, nullptr);
        // The thrower counts itself among the living.
        for (int32_t i = 1; i < c.Crowd; ++i)
            world.SpawnAwake(12, 0, CellCentre(1 + i, 7));
        bool attacked = false;
        // The throw is a rare random choice, so a full room has to refuse 3000 times in a row
        // before it counts as never throwing.
        for (int frame = 0; frame < 3000 && !attacked; ++frame)
        {
            npc->Position = at;
            AI_Type88(*npc);
            attacked = npc->State == 8;
        }
        EXPECT_EQ(attacked, c.Attacks) << c.Crowd;
    }
}

// The thrown walker lands where the thrower aimed it and walks from there.
TEST(LobbingWalkerTest, TheThrowersWalkerFliesFromItToAFreeSpotAndLands)
{
    RoutineWorld world(87);
    const Vector2 at = CellCentre(4, 4);
    world.Player().Position = at + Vector2(300.0f, 0.0f);
    Entity_NPC* npc = AboutToShoot(world, 2, at);
    ASSERT_NE(npc, nullptr);
    // A single call is enough, as the helper left the counter one short of the throw.
    AI_Type88(*npc);
    const std::vector<Entity*> walkers = world.Living(85);
    ASSERT_EQ(walkers.size(), 1u);
    auto* walker = dynamic_cast<Entity_NPC*>(walkers[0]);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->State, 6);
    // The walker starts at the thrower's own place, lifted by 30 and rising at 8, both negative
    // because up is negative. TargetPosition already holds the landing spot, so it is read now;
    // landing clears it.
    EXPECT_EQ(walker->Position, at) << "it leaves from the thrower";
    EXPECT_EQ(walker->PositionOffset.Y, -30.0f);
    EXPECT_EQ(walker->V2.Y, -8.0f);
    const Vector2 spot = walker->TargetPosition;
    EXPECT_LE((spot - at).Length(), 140.0f) << "a free spot about the thrower itself";
    // From here only the walker matters, and with the thrower gone the steps below cannot bring
    // another throw.
    npc->Remove();
    int frames = 0;
    while (walker->State == 6 && frames < 60)
    {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(walker->State, 4);
    EXPECT_EQ(walker->PositionOffset.Y, 0.0f);
    // This is the same 25 as for a walker thrown in an ordinary room, now counted in world steps
    // instead of direct calls.
    EXPECT_EQ(frames, 25) << "the arc of a lift of 30 at a rise of 8";
    // Not an exact match, since this compares where the walker really ended up after moving
    // through the room.
    EXPECT_LT((walker->Position - spot).Length(), 40.0f) << "within a cell of its spot";
}

} // namespace
