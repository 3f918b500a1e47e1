/*
 * The tests cover four ground monsters: the leaper 209, the buried sprayer 221, the layers of type
 * 206 and the arc lobber 207. Decisions are tested by calling the routine in a loop with the
 * positions pinned, so that only chance and the tested condition can change the outcome. Attacks
 * that hang on animation events mostly run through whole world steps. State 4 is walking and 8 the
 * attack; for the leaper 6 is the leap and 7 the landing, while for the sprayer 3 is buried, 6
 * surfaced and 7 digging in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Steps the room until the NPC's state changes or the frames run out; the frames it took.
int StepUntilStateLeaves(RoutineWorld& world, Entity_NPC& npc, int32_t state, int limit)
{
    // A state that has already changed gives 0 and no step, and one that never changes gives the
    // limit, so callers still have to check the state afterwards.
    int frames = 0;
    while (npc.State == state && frames < limit)
    {
        world.Step();
        ++frames;
    }
    return frames;
}

TEST(LeaperAndLayerTest, AKilledLeaperRisesAsTheLobbingWandererOnlyAboveMinus25)
{
    // The limit of -25 itself counts as too low, while -24 can still rise.
    const struct
    {
        float HitPoints;
        bool Rises;
    } cases[] = {{-1.0f, true}, {-24.0f, true}, {-25.0f, false}, {-60.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(91);
        Entity_NPC* npc = world.SpawnAwake(209, 0, CellCentre(4, 4));
        ASSERT_NE(npc, nullptr);
        // Collisions are switched off first, so finding them fully on at the end shows that the
        // rise restored them.
        npc->SetEntityCollisionClass(EntityCollisionClass::None);
        npc->Die();
        // Written after Die, so that the routine reads exactly this health on every dead frame.
        npc->HitPoints = c.HitPoints;
        // At 1 in 3 a frame, 60 frames dead all but always give a rise.
        for (int frame = 0; frame < 60 && npc->IsDead(); ++frame)
            AI_Type209(*npc);
        EXPECT_EQ(!npc->IsDead(), c.Rises) << c.HitPoints;
        if (!c.Rises)
            continue;
        EXPECT_EQ(npc->Type, 210);
        EXPECT_EQ(npc->HitPoints, npc->MaxHitPoints);
        EXPECT_GE(npc->ProjectileCooldown, 20);
        EXPECT_LE(npc->ProjectileCooldown, 39);
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(LeaperAndLayerTest, TheSeedDecidesTheFrameOnWhichAKilledLeaperRises)
{
    RoutineWorld world(92);
    Entity_NPC* npc = world.SpawnAwake(209, 0, CellCentre(4, 4));
    ASSERT_NE(npc, nullptr);
    npc->Die();
    npc->HitPoints = -3.0f;
    int frames = 0;
    while (npc->IsDead() && frames < 60)
    {
        AI_Type209(*npc);
        ++frames;
    }
    // Three frames and a cooldown of 30 belong to seed 92. Any change to the number or order of
    // random draws before the rise moves both values, even when the odds stay the same.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(npc->ProjectileCooldown, 30);
}

TEST(LeaperAndLayerTest, ALeapAimsTenFramesAheadOfThePlayerButNeverWhileConfused)
{
    for (const bool confused : {false, true})
    {
        RoutineWorld world(93);
        const Vector2 at = CellCentre(3, 4);
        Entity_NPC* npc = world.SpawnAwake(209, 0, at);
        ASSERT_NE(npc, nullptr);
        const Vector2 velocity(2.0f, -1.0f);
        bool leapt = false;
        // At 1 in 50 a frame, 600 frames nearly always give a leap.
        for (int frame = 0; frame < 600 && !leapt; ++frame)
        {
            // The flag is set again before each call, so the confusion cannot run out halfway
            // through the 600 tries.
            if (confused)
                npc->AddEntityFlags(EntityFlag::Confused);
            // Leaper and player are put back every frame; otherwise walking would change the
            // distance and the path between them during the wait.
            npc->Position = at;
            world.Player().Position = CellCentre(10, 4);
            world.Player().Velocity = velocity;
            AI_Type209(*npc);
            leapt = npc->State == 6;
        }
        EXPECT_EQ(leapt, !confused);
        if (!leapt)
            continue;
        // With a velocity of 2 and -1, ten frames ahead is 20 to the right of the player and 10
        // up.
        EXPECT_EQ(npc->TargetPosition, CellCentre(10, 4) + velocity * 10.0f);
        // V1.X holds the share of the way used by the glide, and it has to start each leap at
        // zero.
        EXPECT_EQ(npc->V1.X, 0.0f);
        EXPECT_EQ(world.CountSounds(38), 1u);
    }
}

TEST(LeaperAndLayerTest, TheLeapHoldsStillTenFramesThenGlidesAGrowingShareOfTheWay)
{
    RoutineWorld world(94);
    const Vector2 start = CellCentre(3, 4);
    Entity_NPC* npc = world.SpawnAwake(209, 0, start);
    ASSERT_NE(npc, nullptr);
    npc->State = 6;
    npc->StateFrame = 0;
    npc->V1.X = 0.0f;
    npc->TargetPosition = CellCentre(9, 4);
    // Frames 0 to 10 make eleven calls in which nothing moves; the next call is the first to
    // glide.
    for (int frame = 0; frame <= 10; ++frame)
    {
        AI_Type209(*npc);
        EXPECT_EQ(npc->Position, start) << "frame " << frame;
    }
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None) << "airborne";
    EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::None);
    AI_Type209(*npc);
    EXPECT_FLOAT_EQ(npc->V1.X, 0.02f);
    // The first gliding frame covers 0.02 of the distance to the point, and the share then grows
    // by 0.02 with each call.
    EXPECT_NEAR(npc->Position.X, start.X + 0.02f * (CellCentre(9, 4).X - start.X), 1e-3f);
    AI_Type209(*npc);
    EXPECT_FLOAT_EQ(npc->V1.X, 0.04f);
}

TEST(LeaperAndLayerTest, TheLandingSplashesSixShotsAndFivePuddlesThenWalksAgain)
{
    RoutineWorld world(95);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* npc = world.SpawnAwake(209, 0, CellCentre(4, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 6;
    npc->StateFrame = 0;
    // Leaping to its own place makes it come down where it stood, so the test reaches the landing
    // without any travel.
    npc->TargetPosition = npc->Position;
    StepUntilStateLeaves(world, *npc, 6, 100);
    ASSERT_EQ(npc->State, 7);
    size_t shots = 0;
    size_t splashes = 0;
    int frames = 0;
    while (npc->State == 7 && frames < 100)
    {
        world.Step();
        // Shots and puddles come and go, so the largest number seen at one time is kept rather
        // than the number at the end.
        shots = std::max(shots, world.Living(9).size());
        splashes = std::max(splashes, world.Living(1000, 22).size());
        ++frames;
    }
    EXPECT_EQ(shots, 6u);
    EXPECT_EQ(splashes, 5u);
    EXPECT_EQ(world.CountSounds(178), 1u);
    EXPECT_EQ(world.CountSounds(72), 1u);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::All) << "down on the ground";
    EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
}

// A buried sprayer, its set-up and first frames behind it, the player in sight within reach.
Entity_NPC* BuriedNearPlayer(RoutineWorld& world, const Vector2& at)
{
    // A distance of 80 is well below the 150 beyond which a sprayer surfaces, so it stays buried.
    // The extra step after the spawn gets its first ordinary frame out of the way.
    world.Player().Position = at + Vector2(80.0f, 0.0f);
    Entity_NPC* npc = world.SpawnAwake(221, 0, at);
    if (npc != nullptr)
        world.Step();
    return npc;
}

TEST(LeaperAndLayerTest, ABuriedSprayerShrugsOffHitsAndSpraysFiveToEightShotsBack)
{
    // The attack starts further in the harder the hit: whole points of damage count double, up to
    // 30. So 3.9 counts as 3 and gives 6, 14 gives 28, and both 15 and 40 give 30. The hit flagged
    // 0x8000 goes through, costs health and starts no attack.
    const struct
    {
        float Damage;
        uint32_t Flags;
        bool Hurts;
        int32_t StateFrame;
    } cases[] = {{3.0f, 0, false, 6}, {3.9f, 0, false, 6}, {14.0f, 0, false, 28}, {15.0f, 0, false, 30},
                 {40.0f, 0, false, 30}, {3.0f, 0x8000, true, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(96);
        const Vector2 at = CellCentre(5, 4);
        Entity_NPC* npc = BuriedNearPlayer(world, at);
        ASSERT_NE(npc, nullptr);
        ASSERT_EQ(npc->State, 3);
        const float full = npc->HitPoints;
        npc->TakeDamage(c.Damage, c.Flags, EntityRef::FromEntity(&world.Player()), 0);
        // A full Update is needed here, not just the routine, because it also settles the pending
        // hit and the health is compared next.
        npc->Update();
        EXPECT_EQ(npc->HitPoints < full, c.Hurts) << c.Damage;
        EXPECT_EQ(npc->State, c.Hurts ? 3 : 8) << c.Damage;
        EXPECT_EQ(npc->StateFrame, c.StateFrame) << c.Damage;
        if (c.Hurts)
            continue;
        size_t shots = 0;
        for (int frame = 0; frame < 60 && npc->State == 8; ++frame)
        {
            world.Step();
            shots = std::max(shots, world.Living(9).size());
        }
        EXPECT_GE(shots, 5u) << c.Damage;
        EXPECT_LE(shots, 8u) << c.Damage;
        EXPECT_EQ(npc->State, 3) << "back down when the attack ends";
        EXPECT_EQ(npc->Position, at) << "it never leaves its spot";
    }
}

TEST(LeaperAndLayerTest, ABuriedSprayerSurfacesOnlyForAFarOrHiddenPlayerOrWhenConfused)
{
    // Distances of 149 and 151 bracket the limit of 150. A rock in between or confusion brings the
    // sprayer up at distances where it would otherwise stay down.
    const struct
    {
        float Distance;
        bool Wall;
        bool Confused;
        bool Surfaces;
    } cases[] = {{100.0f, false, false, false}, {149.0f, false, false, false}, {151.0f, false, false, true},
                 {300.0f, false, false, true},  {100.0f, false, true, true},    {120.0f, true, false, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(97);
        const Vector2 at = CellCentre(3, 4);
        // The rock fills the cell to the right of the sprayer, on the straight line to the player,
        // so it blocks the view without changing the distance.
        if (c.Wall)
            world.GetRoom().SpawnGridEntityAt(world.Grid().GetGridIndex(CellCentre(4, 4)), GridEntityType::Rock, 0, 1, 0);
        Entity_NPC* npc = world.SpawnAwake(221, 0, at);
        ASSERT_NE(npc, nullptr);
        bool surfaced = false;
        for (int frame = 0; frame < 400 && !surfaced; ++frame)
        {
            if (c.Confused)
                npc->AddEntityFlags(EntityFlag::Confused);
            // The distance is measured from the fixed starting place, and the player is put back
            // there each frame.
            world.Player().Position = at + Vector2(c.Distance, 0.0f);
            AI_Type221(*npc);
            surfaced = npc->State == 6;
        }
        EXPECT_EQ(surfaced, c.Surfaces) << c.Distance << (c.Wall ? " behind a rock" : "");
        if (!surfaced)
            continue;
        // StateFrame now counts the time above ground, drawn from 80 to 119 frames.
        EXPECT_GE(npc->StateFrame, 80);
        EXPECT_LE(npc->StateFrame, 119);
        EXPECT_FALSE(npc->HasEntityFlags(EntityFlag::NotTargetable)) << "out in the open";
    }
}

TEST(LeaperAndLayerTest, ABuriedSprayerIsUntargetableExceptWhileSurfaced)
{
    RoutineWorld world(98);
    Entity_NPC* npc = BuriedNearPlayer(world, CellCentre(5, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::NotTargetable));
    EXPECT_FALSE(npc->IsInvincible()) << "invincible on its set-up frame only";
    // State and time are set by hand: 50 frames left keep it above ground, while 1 runs out on the
    // next call and sends it to state 7.
    npc->State = 6;
    npc->StateFrame = 50;
    AI_Type221(*npc);
    EXPECT_FALSE(npc->HasEntityFlags(EntityFlag::NotTargetable));
    npc->StateFrame = 1;
    AI_Type221(*npc);
    EXPECT_EQ(npc->State, 7) << "digs in when its time above ground is up";
    EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::NotTargetable));
}

TEST(LeaperAndLayerTest, TheEggLayerLaysOnlyWhileFewerThanSixEnemiesLive)
{
    const struct
    {
        int32_t Crowd;
        bool Lays;
    } cases[] = {{1, true}, {5, true}, {6, false}, {8, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(99);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* npc = world.SpawnAwake(206, 0, at);
        ASSERT_NE(npc, nullptr);
        // The layer counts as one of the crowd, so the loop starts at 1: a crowd of 5 adds four
        // others, and a crowd of 1 adds none.
        for (int32_t i = 1; i < c.Crowd; ++i)
            world.SpawnAwake(12, 0, CellCentre(1 + i, 8));
        bool laid = false;
        // Laying is a rare random choice, so it gets 1500 chances before the case counts as a
        // refusal.
        for (int frame = 0; frame < 1500 && !laid; ++frame)
        {
            npc->Position = at;
            world.Player().Position = CellCentre(12, 1);
            AI_Type206(*npc);
            laid = npc->State == 8;
        }
        EXPECT_EQ(laid, c.Lays) << c.Crowd;
    }
}

TEST(LeaperAndLayerTest, TheAnchorLayerLaysHalfAsOftenAsTheEggLayer)
{
    int32_t decisions[2] = {0, 0};
    for (const int32_t variant : {0, 1})
    {
        RoutineWorld world(100);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* npc = world.SpawnAwake(206, variant, at);
        ASSERT_NE(npc, nullptr);
        for (int frame = 0; frame < 6000; ++frame)
        {
            npc->Position = at;
            // Forcing state 4 before each call makes every one of the 6000 frames a separate
            // chance, as a layer busy laying would not choose again.
            npc->State = 4;
            world.Player().Position = CellCentre(12, 1);
            AI_Type206(*npc);
            decisions[variant] += npc->State == 8 ? 1 : 0;
        }
    }
    // These counts are exact for seed 100 and shift with any change in the random draws, even one
    // that leaves the odds alone.
    EXPECT_EQ(decisions[0], 50);
    EXPECT_EQ(decisions[1], 20);
}

TEST(LeaperAndLayerTest, EachLayerLaysItsOwnBroodOnTheLayEvent)
{
    const struct
    {
        int32_t Variant;
        int32_t Type;
        int32_t BroodVariant;
    } cases[] = {{0, 85, 0}, {1, 30, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(101);
        world.Player().Position = CellCentre(13, 8);
        Entity_NPC* npc = world.SpawnAwake(206, c.Variant, CellCentre(4, 4));
        ASSERT_NE(npc, nullptr);
        // The attack is entered directly, and the steps then play its animation, whose event does
        // the laying.
        npc->State = 8;
        StepUntilStateLeaves(world, *npc, 8, 100);
        EXPECT_EQ(npc->State, 4);
        // A lay brings one creature and now and then a second, so both counts are accepted.
        EXPECT_GE(world.Living(c.Type, c.BroodVariant).size(), 1u) << c.Variant;
        EXPECT_LE(world.Living(c.Type, c.BroodVariant).size(), 2u) << c.Variant;
        EXPECT_EQ(world.CountSounds(159), 1u);
        EXPECT_EQ(world.Living(1000, 25).size(), c.Variant == 1 ? 1u : 0u);
    }
}

TEST(LeaperAndLayerTest, OneLayInTwentyBringsASecondSpiderFlyingTheOtherWay)
{
    RoutineWorld world(104);
    world.Player().Position = CellCentre(13, 8);
    Entity_NPC* npc = world.SpawnAwake(206, 0, CellCentre(4, 4));
    ASSERT_NE(npc, nullptr);
    int doubles = 0;
    for (int lay = 0; lay < 80; ++lay)
    {
        // The last lay's spiders are removed and the world steps once, so that the list below
        // holds only the new brood.
        for (Entity* spider : world.Living(85))
            spider->Remove();
        world.Step();
        npc->State = 8;
        npc->GetSprite().Play("Lay Egg", true);
        // Only the routine and the sprite advance, not the world, so the spiders have not moved by
        // themselves and still have their launch velocities.
        for (int frame = 0; frame < 60 && npc->State == 8; ++frame)
            AI_Type206(*npc), npc->GetSprite().Update();
        const std::vector<Entity*> spiders = world.Living(85);
        ASSERT_GE(spiders.size(), 1u);
        if (spiders.size() < 2)
            continue;
        ++doubles;
        EXPECT_EQ(spiders[1]->Velocity, spiders[0]->Velocity * -1.0f) << "the pair leaves back to back";
    }
    // One in twenty of 80 lays would be 4 on average; 6 is what seed 104 gives, and it changes
    // with the draws.
    EXPECT_EQ(doubles, 6);
}

TEST(LeaperAndLayerTest, TheArcLobberLobsEightOrFourArcingShots)
{
    const struct
    {
        int32_t Variant;
        size_t Shots;
    } cases[] = {{0, 8}, {1, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(102);
        world.Player().Position = CellCentre(13, 8);
        Entity_NPC* npc = world.SpawnAwake(207, c.Variant, CellCentre(6, 4));
        ASSERT_NE(npc, nullptr);
        npc->State = 8;
        size_t shots = 0;
        for (int frame = 0; frame < 100 && npc->State == 8; ++frame)
        {
            // The shots are counted as a peak while the attack runs, so all of them have to be
            // alive together on some frame to reach 8 or 4.
            world.Step();
            shots = std::max(shots, world.Living(9).size());
        }
        EXPECT_EQ(shots, c.Shots) << c.Variant;
        EXPECT_EQ(world.CountSounds(178), 1u);
        EXPECT_EQ(npc->State, 4);
    }
}

TEST(LeaperAndLayerTest, TheArcLobberAttacksOnlyOnADirectPathAndNotWhileFrightened)
{
    for (const bool feared : {false, true})
    {
        RoutineWorld world(103);
        const Vector2 at = CellCentre(3, 4);
        Entity_NPC* npc = world.SpawnAwake(207, 0, at);
        ASSERT_NE(npc, nullptr);
        bool attacked = false;
        for (int frame = 0; frame < 600 && !attacked; ++frame)
        {
            // Fear is set again before each call so that it lasts through all 600 tries.
            if (feared)
                npc->AddEntityFlags(EntityFlag::Feared);
            npc->Position = at;
            world.Player().Position = CellCentre(9, 4);
            // Type 207 makes this choice in AI_Type206, the routine it shares with the layers.
            AI_Type206(*npc);
            attacked = npc->State == 8;
        }
        EXPECT_EQ(attacked, !feared);
    }
}

} // namespace
