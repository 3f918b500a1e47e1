/*
 * Checks three burrowing monsters: the walker (type 58), the leaping head (59) and the spitter
 * (56), each with its own routine. The tests force a state or an animation, run the routine frame
 * by frame through Tick and look at where the monster comes up, what it fires and whether it can
 * be touched. State numbers belong to each routine: 4 is walking for type 58 but hiding for 56,
 * and 6 is digging in for 58 and the leap for 59 but the return for 56. Since Tick leaves out the
 * room's step, shots stay as fired and no velocity is applied between frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// Runs the routine and the sprite one frame, as the NPC update would, without the room's step.
void Tick(Entity_NPC& npc, void (*routine)(Entity_NPC&))
{
    // The routine comes first, so it sees the animation frame as it stands before the sprite moves
    // on; the frame counts in the tests below rest on this order.
    routine(npc);
    npc.GetSprite().Update();
}

bool IsCellCentre(const Vector2& p)
{
    // The exact comparison with zero works because cell centres are whole numbers that a float
    // holds exactly. For (320, 280), 320 and 280 - 120 = 160 are both multiples of 40. A point
    // outside the room can pass as well.
    return std::fmod(p.X, 40.0f) == 0.0f && std::fmod(p.Y - 120.0f, 40.0f) == 0.0f;
}

void MarkEveryCell(int32_t value)
{
    // The room is 15 cells wide and 9 high, so the indices run from 0 to 134.
    for (int32_t cell = 0; cell < 15 * 9; ++cell)
        ActiveRoom().SetGridPathAt(cell, value);
}

TEST(BurrowerTest, TheWalkerSetsItsFirstShotFromItsDropGenerator)
{
    RoutineWorld world(61);
    Entity_NPC* npc = world.SpawnNpc(58, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // Drawing from a copy gives the same number the routine will draw, without moving the
    // monster's own generator on. The copy must be taken before the update.
    RNG copy = npc->GetDropRNG();
    // The remainder is 0 to 19, so the first wait is 5 to 24 frames.
    const int32_t expected = static_cast<int32_t>(copy.Next() % 20) + 5;
    npc->ClearEntityFlags(EntityFlag::Appearing);
    npc->Update();
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->ProjectileCooldown, expected);
    EXPECT_GE(expected, 5);
    EXPECT_LE(expected, 24);
}

TEST(BurrowerTest, TheWalkerComesUpOnAFreeCellBetween130And1000FromThePlayer)
{
    for (uint32_t seed : {62u, 63u, 64u})
    {
        RoutineWorld world(seed);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* npc = world.SpawnAwake(58, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->GetSprite().Play("Walk", true);
        npc->State = 6;
        bool hiddenLate = false;
        for (int i = 0; i < 13 && npc->State == 6; ++i)
        {
            Tick(*npc, &AI_Type58);
            if (npc->State == 6 && npc->GetSprite().GetFrame() > 7)
                hiddenLate = npc->GetEntityCollisionClass() == EntityCollisionClass::None;
        }
        EXPECT_TRUE(hiddenLate) << "out of reach once the dig passes its eighth frame";
        ASSERT_EQ(npc->State, 16) << "seed " << seed;
        EXPECT_TRUE(IsCellCentre(npc->Position));
        const float away = (npc->Position - world.Player().Position).Length();
        // The drawn spot lies beyond 130; its cell's centre may be up to 40 nearer.
        EXPECT_GT(away, 130.0f - 40.0f);
        EXPECT_LT(away, 1000.0f);
        EXPECT_EQ(npc->TargetPosition, Vector2());
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None) << "still under at first";
        // The rise must finish within ten frames, and only then can the walker be touched again.
        for (int i = 0; i < 10 && npc->State == 16; ++i)
            Tick(*npc, &AI_Type58);
        EXPECT_EQ(npc->State, 4);
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(BurrowerTest, AWalkerFindingNoFreeSpotWalksOnWhereItWas)
{
    RoutineWorld world(65);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnAwake(58, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    const Vector2 start = npc->Position;
    // With every cell marked 500 no drawn spot is free, so the dig has to end in walking at the
    // old place instead of in state 16.
    MarkEveryCell(500);
    npc->GetSprite().Play("Walk", true);
    npc->State = 6;
    for (int i = 0; i < 13 && npc->State == 6; ++i)
        Tick(*npc, &AI_Type58);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->Position, start) << "every cell at 500 is taken";
}

TEST(BurrowerTest, TheShootingWalkerFiresAlongItsWayAtSpeedSeven)
{
    RoutineWorld world(66);
    world.Player().Position = CellCentre(13, 4);
    Entity_NPC* npc = world.SpawnAwake(58, 1, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    // A cooldown of zero lets the very next call fire, so one call is enough to see the shot.
    npc->ProjectileCooldown = 0;
    npc->Velocity = Vector2(2.0f, 0.0f);
    world.Sounds.clear();
    AI_Type58(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->Velocity.Length(), 7.0f, 0.3f);
    EXPECT_GT(shots[0]->Velocity.X, 0.0f) << "the way it walks";
    EXPECT_EQ(world.CountSounds(178), 1u);
    // The shot draws a new wait of 40 to 59 frames; the second call below only takes one off it
    // and must not fire.
    EXPECT_GE(npc->ProjectileCooldown, 40);
    EXPECT_LE(npc->ProjectileCooldown, 59);
    const int32_t cooldown = npc->ProjectileCooldown;
    AI_Type58(*npc);
    EXPECT_EQ(npc->ProjectileCooldown, cooldown - 1);
    EXPECT_EQ(world.Living(9).size(), 1u);
}

TEST(BurrowerTest, ThePlainWalkerNeverShoots)
{
    RoutineWorld world(67);
    world.Player().Position = CellCentre(13, 4);
    Entity_NPC* npc = world.SpawnAwake(58, 0, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    npc->ProjectileCooldown = 0;
    npc->Velocity = Vector2(2.0f, 0.0f);
    // Sixty calls outlast the longest wait of the shooting variant, 59 frames, so a shot could not
    // stay hidden behind a cooldown.
    for (int i = 0; i < 60; ++i)
        AI_Type58(*npc);
    EXPECT_TRUE(world.Living(9).empty());
}

TEST(BurrowerTest, TheLeapingHeadLobsOneLargeShotOnItsSeventhAttackFrame)
{
    RoutineWorld world(68);
    world.Player().Position = CellCentre(10, 4);
    Entity_NPC* npc = world.SpawnAwake(59, 0, CellCentre(5, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 8;
    npc->GetSprite().Play("Attack", true);
    world.Sounds.clear();
    // The seven passes show the routine animation frames 0 to 6, all without a shot; the single
    // call after them sees frame 7 and fires.
    for (int i = 0; i < 7; ++i)
    {
        Tick(*npc, &AI_Type59);
        ASSERT_TRUE(world.Living(9).empty()) << "frame " << i;
    }
    AI_Type59(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<Entity_Projectile*>(shots[0])->Scale, 1.6f);
    ASSERT_EQ(world.CountSounds(213), 1u);
    EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 0.7f);
}

TEST(BurrowerTest, TheLeapingHeadIsPulledBackToItsAnchor)
{
    RoutineWorld world(69);
    world.Player().Position = CellCentre(13, 8);
    Entity_NPC* npc = world.SpawnAwake(59, 0, CellCentre(5, 4));
    ASSERT_NE(npc, nullptr);
    // These frames take the head through its start, so that the state and the anchor written next
    // are not overwritten by the set-up.
    for (int i = 0; i < 12; ++i)
        Tick(*npc, &AI_Type59);
    npc->State = 3;
    npc->TargetPosition = CellCentre(5, 4);
    npc->Position = CellCentre(5, 4) + Vector2(12.0f, -5.0f);
    AI_Type59(*npc);
    // The call may also move on to another state, for which the pull does not apply. Otherwise the
    // velocity is the whole way back to the anchor: an offset of (12, -5) gives (-12, 5).
    if (npc->State == 3 || npc->State == 8)
    {
        EXPECT_EQ(npc->Velocity, Vector2(-12.0f, 5.0f));
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(BurrowerTest, TheLeapBurrowsWithAFourWayRingOnFrame29AndRisesFarAway)
{
    RoutineWorld world(70);
    world.Player().Position = CellCentre(2, 2);
    Entity_NPC* npc = world.SpawnAwake(59, 0, CellCentre(6, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 6;
    npc->TargetPosition = CellCentre(5, 4);
    npc->V1.X = 0.0f;
    npc->GetSprite().Play("JumpDownHead", true);
    world.Sounds.clear();
    // These passes show frames 0 to 28 without a shot, and the call after them sees frame 29,
    // where the ring of four is fired.
    for (int i = 0; i < 29; ++i)
    {
        Tick(*npc, &AI_Type59);
        ASSERT_TRUE(world.Living(9).empty()) << "frame " << i;
    }
    AI_Type59(*npc);
    EXPECT_EQ(world.Living(9).size(), 4u);
    EXPECT_EQ(world.CountSounds(226), 1u);
    EXPECT_EQ(world.CountSounds(72), 1u);
    // This is the sprite half of the Tick whose routine half was called by hand above, so the
    // animation does not fall a frame behind.
    npc->GetSprite().Update();
    for (int i = 0; i < 3 && npc->State == 6; ++i)
        Tick(*npc, &AI_Type59);
    ASSERT_EQ(npc->State, 16);
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "DigUp");
    EXPECT_EQ(npc->Position, npc->TargetPosition) << "it rises where the burrow took it";
    const float away = (npc->Position - world.Player().Position).Length();
    // The distance is promised only for a newly drawn spot. A head still on the anchor written
    // above has found none and is not measured.
    if (npc->Position != CellCentre(5, 4))
    {
        EXPECT_GT(away, 130.0f);
        EXPECT_LT(away, 1000.0f);
    }
}

TEST(BurrowerTest, TheLeapingHeadShrugsOffOutsideBlasts)
{
    const struct
    {
        uint32_t Flags;
        int32_t SourceType;
        bool Hurts;
    } cases[] = {{0x4, 9, false}, {0x4, 1, true}, {0x1004, 9, true}, {0x0, 9, true}};
    // A hit with flag 0x4 is shrugged off unless its source is type 1 or it also carries 0x1000; a
    // hit without 0x4 always lands here.
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        Entity_NPC* npc = world.SpawnAwake(59, 0, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr);
        const float full = npc->HitPoints;
        EntityRef source;
        source.Type = c.SourceType;
        npc->TakeDamage(2.0f, c.Flags, source, 0);
        // The hit is taken off during the update, so the health is compared only afterwards.
        npc->Update();
        EXPECT_EQ(npc->HitPoints < full, c.Hurts) << "flags " << c.Flags << " from " << c.SourceType;
    }
}

TEST(BurrowerTest, TheSpitterSpitsWithin260)
{
    // The two distances lie on either side of the limit of 260, and forty calls give the spitter
    // time to decide.
    const struct
    {
        float Distance;
        bool Spits;
    } cases[] = {{250.0f, true}, {275.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(72);
        Entity_NPC* npc = world.SpawnAwake(56, 0, CellCentre(2, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + Vector2(c.Distance, 0.0f);
        bool spat = false;
        for (int i = 0; i < 40 && !spat; ++i)
        {
            AI_Type56(*npc);
            spat = npc->State == 8;
        }
        EXPECT_EQ(spat, c.Spits) << c.Distance;
        if (spat)
        {
            EXPECT_TRUE(npc->GetSprite().FlipX) << "the player is to its right";
        }
    }
}

TEST(BurrowerTest, TheSpitterHidesAfterSpittingAndPopsUpAwayFromThePlayer)
{
    RoutineWorld world(73);
    Entity_NPC* npc = world.SpawnAwake(56, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(7, 6);
    // Both loops share this counter: the first may use about 120 frames, and the second runs on
    // from there to about 600 in all.
    int frames = 0;
    while (npc->State != 4 && frames++ < 120)
        Tick(*npc, &AI_Type56);
    ASSERT_EQ(npc->State, 4) << "it hides after its spit";
    // A player this far off is beyond every distance the spitter has to keep, so the player's
    // place cannot hold up its return.
    world.Player().Position = CellCentre(50, 50);
    while (npc->State == 4 && frames++ < 600)
    {
        // Read before the Tick, since that call may start another animation. Being unseen and out
        // of reach is required only once the hiding animation has ended.
        const bool hidden = npc->GetSprite().IsFinished("Hide");
        Tick(*npc, &AI_Type56);
        if (hidden && npc->State == 4)
        {
            EXPECT_FALSE(npc->Visible);
            EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
        }
    }
    ASSERT_EQ(npc->State, 6);
    EXPECT_TRUE(npc->Visible);
    EXPECT_EQ(npc->Position, npc->TargetPosition) << "held on its spot";
}

TEST(BurrowerTest, TheSpittersSpotKeepsAwayFromThePlayerFartherWhenLinedUp)
{
    RoutineWorld world(74);
    world.Player().Position = CellCentre(7, 4);
    // All rounds draw from one world, so its random numbers run on and each round can try a
    // different spot.
    for (int round = 0; round < 200; ++round)
    {
        Entity_NPC* npc = world.SpawnAwake(56, 0, CellCentre(0, 0));
        ASSERT_NE(npc, nullptr);
        npc->State = 4;
        npc->GetSprite().Play("Hide", true);
        for (int i = 0; i < 10; ++i)
            Tick(*npc, &AI_Type56);
        // The target is still the cell it was spawned on, so this round gives no drawn spot to
        // measure.
        if (npc->TargetPosition == CellCentre(0, 0))
            continue;
        const Vector2 q = npc->TargetPosition - world.Player().Position;
        const bool linedUp = std::fabs(q.X) < 20.0f || std::fabs(q.Y) < 20.0f;
        // Less than 20 off on either axis counts as lined up and needs 400, otherwise 200; the 40
        // allows for the cell's centre being nearer than the drawn spot. A spot 280 away in the
        // player's row gives 320 and would fail, while one 240 across and 160 down is about 288
        // away and passes.
        EXPECT_GE(q.Length() + 40.0f, linedUp ? 400.0f : 200.0f) << "within its cell of the drawn spot";
        npc->Remove();
    }
}

} // namespace
