/*
 * The routine AI_Type84 is driven here on NPCs of type 84 in a seeded RoutineWorld, and each test
 * reads back the fields, sounds and spawned entities it leaves. I1 carries the stage of the fight:
 * 0 for the sitting small form, 1 for the change, 2 for the large form, 3 for its death and 4 for
 * a stomper. State and StateFrame say what is being done within a stage and for how long, so a
 * test can write them to start in mid-fight. Changeling and Giant build the two usual starting
 * points. Where an animation matters the sprite has to be updated after each call of the routine,
 * since these loops do not run the NPC's own Update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kChangeling = 84;
constexpr int32_t kStomperVariant = 10;

// Spawns the small form and runs its set-up, so the caller gets it in State 3 and 80 below the
// given spot. The player is moved to a fixed cell before that first update, which keeps the
// starting layout the same in each test. A failed spawn gives null, and the tests assert on that
// before going on.
Entity_NPC* Changeling(RoutineWorld& world, Vector2 at = CellCentre(7, 1))
{
    Entity_NPC* boss = world.SpawnNpc(kChangeling, 0, at);
    if (boss == nullptr)
        return nullptr;
    world.Player().Position = CellCentre(7, 6);
    // The flag and State are written before the update because State 0 is what makes the routine
    // run its set-up; afterwards State reads 3.
    boss->ClearEntityFlags(EntityFlag::Appearing);
    boss->State = 0;
    boss->Update();
    return boss;
}

// The large form walking, as the change leaves it.
Entity_NPC* Giant(RoutineWorld& world)
{
    // The set-up lowers the boss by 80, so the giant stands at the centre of cell (7, 2) plus 80
    // in Y. Later tests put it back to that same height.
    Entity_NPC* boss = Changeling(world, CellCentre(7, 2));
    if (boss == nullptr)
        return nullptr;
    boss->I1 = 2;
    boss->State = 4;
    boss->StateFrame = 0;
    // The set-up leaves both values at 0 and only the change raises them to 700. The change is
    // skipped here, so they have to be written by hand.
    boss->MaxHitPoints = boss->HitPoints = 700.0f;
    return boss;
}

// Calls the routine and then the sprite, in that order, so an animation started by the routine
// moves on within the same frame. The room is not stepped, so helpers and shots do not get updates
// of their own.
void RunFrames(Entity_NPC& boss, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        AI_Type84(boss);
        boss.GetSprite().Update();
    }
}

std::vector<Entity_NPC*> Stompers(RoutineWorld& world)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(kChangeling, kStomperVariant))
        found.push_back(dynamic_cast<Entity_NPC*>(entity));
    return found;
}

// The two variants part ways inside the same set-up. Variant 0 is sunk by 80, loses its hit
// points, shadow and collision and begins at stage 0, while variant 10 stays where it was put,
// goes invisible and begins at stage 4.
TEST(TransformingBossTest, SetUpSinksTheSmallFormOutOfTheFightAndHidesAStomper)
{
    RoutineWorld world(2);
    const Vector2 at = CellCentre(7, 1);
    Entity_NPC* boss = Changeling(world, at);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(boss->I1, 0);
    EXPECT_FALSE(boss->HasEntityFlags(EntityFlag::Appearing));
    EXPECT_FLOAT_EQ(boss->HitPoints, 0.0f);
    EXPECT_FLOAT_EQ(boss->MaxHitPoints, 0.0f);
    EXPECT_FLOAT_EQ(boss->ShadowSize, 0.0f);
    EXPECT_FLOAT_EQ(boss->Position.Y, at.Y + 80.0f);
    EXPECT_EQ(boss->TargetPosition, boss->Position);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);

    Entity_NPC* stomper = world.SpawnNpc(kChangeling, kStomperVariant, at);
    ASSERT_NE(stomper, nullptr);
    stomper->ClearEntityFlags(EntityFlag::Appearing);
    stomper->State = 0;
    AI_Type84(*stomper);
    EXPECT_EQ(stomper->I1, 4);
    EXPECT_EQ(stomper->State, 3);
    EXPECT_FALSE(stomper->Visible);
    EXPECT_FLOAT_EQ(stomper->ShadowSize, 0.0f);
    bool rose = false;
    // The sound is looked for by hand because its delay of 4 has to match as well as its number.
    for (const RoutineWorld::PlayedSound& sound : world.Sounds)
        rose = rose || (sound.Id == 246 && sound.Delay == 4);
    EXPECT_TRUE(rose);
    EXPECT_FLOAT_EQ(stomper->Position.Y, at.Y) << "a stomper is not lowered";
}

// The wait is counted in updates: I1 is still 0 after the 130th and turns 1 on the 131st, the
// update that also brings the helpers.
TEST(TransformingBossTest, TheSmallFormSitsGrinsAndCallsItsHelpersAfter130Frames)
{
    RoutineWorld world(3);
    Entity_NPC* boss = Changeling(world);
    ASSERT_NE(boss, nullptr);
    const Vector2 spot = boss->Position;
    for (int frame = 1; frame <= 131; ++frame)
    {
        // The boss is pushed off its spot before each update, so the position check passes only if
        // the routine puts it back every time.
        boss->Position += Vector2(5.0f, 5.0f);
        AI_Type84(*boss);
        boss->GetSprite().Update();
        EXPECT_EQ(boss->Position, spot) << frame;
        EXPECT_EQ(boss->I1, frame <= 130 ? 0 : 1) << frame;
        if (frame == 2)
        {
            EXPECT_EQ(world.CountSounds(238), 1u);
        }
        if (frame == 130)
        {
            // The small form blocks its cell for path finding while it sits; the change lowers
            // this value and at last clears it.
            EXPECT_EQ(world.Grid().GetGridPath(world.Grid().GetGridIndex(spot)), 2000);
        }
    }
    EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::NoCollisionPush));
    EXPECT_EQ(world.CountSounds(239), 1u);
    EXPECT_EQ(world.CountSounds(265), 1u);
    const auto beast = world.Living(81, 0);
    const auto worms = world.Living(55, 1);
    ASSERT_EQ(beast.size(), 1u);
    ASSERT_EQ(worms.size(), 2u);
    // Each helper has taken its first step from where it was put.
    EXPECT_LT((beast.front()->Position - (spot + Vector2(0.0f, 30.0f))).Length(), 10.0f);
    EXPECT_NEAR(std::fabs(worms[0]->Position.X - spot.X), 50.0f, 10.0f);
    EXPECT_NEAR(std::fabs(worms[1]->Position.X - spot.X), 50.0f, 10.0f);
    // The product is negative only when the two stand on opposite sides: offsets of about -50 and
    // 50 give about -2500, while two on the same side would give a positive number.
    EXPECT_LT((worms[0]->Position.X - spot.X) * (worms[1]->Position.X - spot.X), 0.0f);
}

// The routine keeps the sum of hearts and soul hearts in V1.X and compares it on the next update.
// No damage call is made here, so the drop in that sum is all it has to go by.
TEST(TransformingBossTest, TheSmallFormGrinsOnTheFrameThePlayerIsHurt)
{
    RoutineWorld world(5);
    Entity_NPC* boss = Changeling(world);
    ASSERT_NE(boss, nullptr);
    // A few quiet frames come first, so that a full heart count has been stored and the grin is
    // known not to be playing already.
    RunFrames(*boss, 3);
    EXPECT_NE(boss->GetSprite().MainAnimation.GetName(), "SmallHappy");
    world.Player().Health.Hearts -= 1;
    AI_Type84(*boss);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "SmallHappy");
    EXPECT_FLOAT_EQ(boss->V1.X, static_cast<float>(world.Player().Health.Hearts + world.Player().Health.SoulHearts));
}

TEST(TransformingBossTest, TheChangeWaitsUntilTheHelperBossIsBeaten)
{
    RoutineWorld world(7);
    Entity_NPC* boss = Changeling(world);
    ASSERT_NE(boss, nullptr);
    // Writing 131 skips the long sit: the next update leaves stage 0 and calls the helpers.
    boss->StateFrame = 131;
    AI_Type84(*boss);
    ASSERT_EQ(boss->I1, 1);
    world.Step();
    RunFrames(*boss, 40);
    // After 40 updates the counter is still 0, so the wait holds the clock itself and the change
    // later begins from its first frame.
    EXPECT_EQ(boss->StateFrame, 0) << "no change while the helper boss lives";
    EXPECT_EQ(boss->I1, 1);
    // Only kind 81 is removed. The kind 55 helpers are left alone, so it is not their death that
    // lets the change begin.
    for (Entity* beast : world.Living(81))
        beast->Remove();
    world.Step();
    // The room step just made may already have moved the counter, so it is set back for the frame
    // numbers below to count from the start of the change.
    boss->StateFrame = 0;
    const Vector2 spot = boss->TargetPosition;
    const int32_t cell = world.Grid().GetGridIndex(spot);
    // Frame 25 brings the hit points and the shadow, and frame 55 the large form in State 4.
    // Checking 24 and 54 as well pins each event to its exact frame.
    for (int frame = 1; frame <= 55; ++frame)
    {
        AI_Type84(*boss);
        boss->GetSprite().Update();
        if (frame == 24)
        {
            EXPECT_FLOAT_EQ(boss->HitPoints, 0.0f);
        }
        if (frame == 25)
        {
            EXPECT_FLOAT_EQ(boss->HitPoints, 700.0f);
            EXPECT_FLOAT_EQ(boss->MaxHitPoints, 700.0f);
            EXPECT_FLOAT_EQ(boss->ShadowSize, 0.8f) << "the record's shadow, 80 hundredths";
            EXPECT_EQ(world.CountSounds(243), 1u);
        }
        if (frame == 54)
        {
            EXPECT_EQ(boss->I1, 1);
            EXPECT_EQ(world.Grid().GetGridPath(cell), 1000);
        }
    }
    EXPECT_EQ(boss->I1, 2);
    EXPECT_EQ(boss->State, 4);
    // The cell must be free again once the boss can walk, or path finding would go on avoiding a
    // spot where nothing sits.
    EXPECT_EQ(world.Grid().GetGridPath(cell), 0);
    EXPECT_FALSE(boss->HasEntityFlags(EntityFlag::NoCollisionPush));
}

// Pending damage is wiped only when both conditions meet, flag 4 and a source that is not the
// player. Flag 4 from the player keeps its 30, and so does a plain hit from another NPC.
TEST(TransformingBossTest, OnlyABlastOfThePlayersSideHurtsIt)
{
    RoutineWorld world(11);
    Entity_NPC* boss = Giant(world);
    ASSERT_NE(boss, nullptr);
    Entity_NPC* other = world.SpawnAwake(29, 0, CellCentre(2, 6));
    ASSERT_NE(other, nullptr);
    const struct
    {
        Entity* Source;
        uint32_t Flags;
        float Left;
    } cases[] = {{other, 4, 0.0f}, {&world.Player(), 4, 30.0f}, {other, 0, 30.0f}};
    for (const auto& c : cases)
    {
        // One boss serves all the cases, so damage left pending by one would otherwise be added to
        // the next.
        boss->ClearPendingDamage();
        boss->TakeDamage(30.0f, c.Flags, EntityRef::FromEntity(c.Source), 0);
        AI_Type84(*boss);
        EXPECT_FLOAT_EQ(boss->GetFrameDamage(), c.Left) << c.Source->Type << " flags " << c.Flags;
    }
}

TEST(TransformingBossTest, OnlyABlowBeyondItsHealthStartsTheDeath)
{
    const struct
    {
        float Damage;
        bool Dies;
    } cases[] = {{100.0f, false}, {100.5f, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(13);
        Entity_NPC* boss = Giant(world);
        ASSERT_NE(boss, nullptr);
        boss->HitPoints = 100.0f;
        boss->TakeDamage(c.Damage, 0, EntityRef::FromEntity(&world.Player()), 0);
        AI_Type84(*boss);
        EXPECT_EQ(boss->I1, c.Dies ? 3 : 2) << c.Damage;
        if (!c.Dies)
            continue;
        // The routine takes over the killing blow. It zeroes the hit points but also drops the
        // pending damage, so the boss is not dead yet and lives on to play its death. Only I1
        // tells this stage apart, as State stays 4.
        EXPECT_FLOAT_EQ(boss->HitPoints, 0.0f);
        EXPECT_FLOAT_EQ(boss->GetFrameDamage(), 0.0f);
        EXPECT_FALSE(boss->IsDead());
        EXPECT_EQ(boss->State, 4);
    }
}

TEST(TransformingBossTest, TheDeathLeavesTwoLinkedStompersInItsPlace)
{
    RoutineWorld world(17);
    Entity_NPC* boss = Giant(world);
    ASSERT_NE(boss, nullptr);
    boss->I1 = 3;
    boss->StateFrame = 0;
    int frame = 0;
    // The loop ends on the first update after which stompers are found; the bound of 300 keeps a
    // death that never finishes from hanging the test.
    for (; frame < 300 && boss->Exists() && Stompers(world).empty(); ++frame)
    {
        AI_Type84(*boss);
        if (frame == 0)
        {
            EXPECT_EQ(world.CountSounds(242), 1u);
        }
        // Frames count from 0 here, so the sound checked at 82 comes on the 83rd update.
        if (frame == 81)
        {
            EXPECT_EQ(world.CountSounds(241), 0u);
        }
        if (frame == 82)
        {
            EXPECT_EQ(world.CountSounds(241), 1u);
        }
        EXPECT_TRUE(boss->IsInvincible());
        boss->GetSprite().Update();
    }
    const auto stompers = Stompers(world);
    ASSERT_EQ(stompers.size(), 2u);
    // The counter has already been raised past the update that made the pair, so a value above 83
    // means they came on frame 83 or later.
    EXPECT_GT(frame, 83);
    // The order of the room's list is not relied on: the one that has a child is the first, and
    // the links are then checked in both directions.
    const Entity_NPC* first = stompers[0]->GetChild() != nullptr ? stompers[0] : stompers[1];
    const Entity_NPC* second = first == stompers[0] ? stompers[1] : stompers[0];
    EXPECT_EQ(first->GetChild(), second);
    EXPECT_EQ(second->GetParent(), first);
    for (const Entity_NPC* stomper : stompers)
    {
        EXPECT_EQ(stomper->I1, 4);
        EXPECT_FALSE(stomper->Visible);
    }
    world.Step();
    EXPECT_FALSE(boss->Exists());
}

TEST(TransformingBossTest, AStomperPopsUpUnderThePlayerAwayFromItsPartner)
{
    // the partner's offset from the player -> the stomper's distance from the partner
    const struct
    {
        Vector2 Offset;
        float Distance;
    } cases[] = {{{50.0f, 0.0f}, 111.0f}, {{0.0f, 110.0f}, 111.0f}, {{112.0f, 0.0f}, 112.0f}, {{0.0f, 0.0f}, 0.0f}};
    // The stomper comes up at the player and is then pushed away from its partner until they are
    // 111 apart. With the partner 50 to the side it is moved out to 111, at 112 it stays put, and
    // with both on the same point there is no direction to push along, so the distance stays 0.
    for (const auto& c : cases)
    {
        RoutineWorld world(19);
        world.Player().Position = CellCentre(7, 3);
        Entity_NPC* partner = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(7, 3) + c.Offset);
        Entity_NPC* stomper = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(1, 1));
        ASSERT_NE(partner, nullptr);
        ASSERT_NE(stomper, nullptr);
        for (Entity_NPC* npc : {partner, stomper})
        {
            npc->ClearEntityFlags(EntityFlag::Appearing);
            npc->State = 0;
            AI_Type84(*npc);
        }
        // The links are made after both set-ups have run. Only the stomper is updated from here
        // on, so the partner keeps its place and its frame.
        stomper->SetParent(partner);
        partner->SetChild(stomper);
        partner->StateFrame = 75;
        for (int frame = 0; frame < 400 && stomper->State == 3; ++frame)
            AI_Type84(*stomper);
        ASSERT_EQ(stomper->State, 7);
        EXPECT_TRUE(stomper->Visible);
        EXPECT_NEAR((stomper->Position - partner->Position).Length(), c.Distance, 0.01f) << c.Offset.X << "," << c.Offset.Y;
    }
}

// The partner must be past frame 20 of its stomp. The parent is never updated in the loop, so its
// frame stays at 20 or 21, and in the first case the stomper is still hidden after 200 updates.
TEST(TransformingBossTest, AStomperWaitsForItsPartnersStompToBeUnderWay)
{
    const struct
    {
        int32_t PartnerFrame;
        bool PopsUp;
    } cases[] = {{20, false}, {21, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(23);
        Entity_NPC* parent = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(2, 2));
        Entity_NPC* stomper = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(9, 4));
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(stomper, nullptr);
        for (Entity_NPC* npc : {parent, stomper})
        {
            npc->ClearEntityFlags(EntityFlag::Appearing);
            npc->State = 0;
            AI_Type84(*npc);
        }
        stomper->SetParent(parent);
        stomper->StateFrame = 5;
        parent->State = 7;
        parent->StateFrame = c.PartnerFrame;
        for (int frame = 0; frame < 200 && stomper->State == 3; ++frame)
            AI_Type84(*stomper);
        EXPECT_EQ(stomper->State == 7, c.PopsUp) << c.PartnerFrame;
    }
}

TEST(TransformingBossTest, TheStompHitsOnItsFrameAndIsSolidOnlyWhileDown)
{
    RoutineWorld world(29);
    world.Player().Position = CellCentre(7, 3);
    Entity_NPC* stomper = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(7, 3));
    ASSERT_NE(stomper, nullptr);
    stomper->ClearEntityFlags(EntityFlag::Appearing);
    stomper->State = 0;
    AI_Type84(*stomper);
    Entity_NPC* victim = world.SpawnAwake(29, 0, CellCentre(7, 3) + Vector2(60.0f, 0.0f));
    Entity_NPC* spared = world.SpawnAwake(29, 0, CellCentre(7, 3) + Vector2(160.0f, 0.0f));
    ASSERT_NE(victim, nullptr);
    ASSERT_NE(spared, nullptr);
    // Neither bystander is updated in the loop, so they stay 60 and 160 away from the stomp and
    // only the nearer one is within its reach.
    victim->State = spared->State = 99;
    stomper->State = 7;
    stomper->StateFrame = 0;
    stomper->Position = CellCentre(7, 3);
    for (int frame = 1; frame <= 79 && stomper->State == 7; ++frame)
    {
        AI_Type84(*stomper);
        stomper->GetSprite().Update();
        // The blow lands on frame 26, two frames before the foot turns solid, and it is solid
        // through frame 74. Outside that span the player can pass.
        const bool solid = frame >= 28 && frame <= 74;
        EXPECT_EQ(stomper->GetEntityCollisionClass() == EntityCollisionClass::All, solid) << frame;
        if (frame == 25)
        {
            EXPECT_EQ(world.CountSounds(52), 0u);
        }
        if (frame == 26)
        {
            EXPECT_EQ(world.CountSounds(52), 1u);
            // A victim that the blow has already killed counts as hit too, whatever damage is
            // still pending on it.
            EXPECT_GT(victim->GetFrameDamage() + (victim->IsDead() ? 1.0f : 0.0f), 0.0f);
            EXPECT_FLOAT_EQ(spared->GetFrameDamage(), 0.0f);
        }
    }
}

TEST(TransformingBossTest, TheDeathOfEitherStomperEndsTheFight)
{
    RoutineWorld world(31);
    Entity_NPC* first = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(3, 3));
    Entity_NPC* second = world.SpawnNpc(kChangeling, kStomperVariant, CellCentre(9, 3));
    Entity_NPC* guard = world.SpawnAwake(29, 0, CellCentre(1, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(guard, nullptr);
    guard->State = 99;
    // With 150 hit points the guard can outlive the 100 damage dealt at the end, so the amount can
    // be read off as pending damage.
    guard->MaxHitPoints = guard->HitPoints = 150.0f;
    for (Entity_NPC* npc : {first, second})
    {
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->State = 0;
        AI_Type84(*npc);
        npc->State = 7;
        // Frame 30 lies after the blow on frame 26, so no stomp of this update adds to the damage
        // the guard is checked for.
        npc->StateFrame = 30;
    }
    second->SetParent(first);
    first->SetChild(second);
    second->HitPoints = 40.0f;
    // Only the child is updated, yet the parent's hit points fall to 40: an update of either side
    // is enough to pass the lower health on.
    AI_Type84(*second);
    EXPECT_FLOAT_EQ(first->HitPoints, 40.0f) << "the partners share the lower health";
    second->State = 7;
    second->GetSprite().Play("Stomp", true);
    second->Die();
    AI_Type84(*second);
    // The parent dies without an update of its own, through the routine of its dead partner.
    EXPECT_TRUE(first->IsDead());
    EXPECT_FLOAT_EQ(guard->GetFrameDamage(), 100.0f);
}

TEST(TransformingBossTest, TheGiantSweepsItsBeamAtATargetAboutToCrossItsPath)
{
    RoutineWorld world(37);
    Entity_NPC* boss = Giant(world);
    ASSERT_NE(boss, nullptr);
    // I2 holds the state of the last attack chosen, and the sweep writes 9 over this 8.
    boss->I2 = 8;
    // The target stands left of it, running right fast enough to cross within 25 frames.
    world.Player().Position = boss->Position + Vector2(-60.0f, 200.0f);
    // At 3 a frame the 60 to the boss are covered in 20 frames, inside the 25 that the sweep looks
    // ahead.
    world.Player().Velocity = Vector2(3.0f, 0.0f);
    AI_Type84(*boss);
    EXPECT_EQ(boss->State, 9);
    EXPECT_EQ(boss->I2, 9);
    EXPECT_EQ(world.CountSounds(240), 1u);
    Entity_Laser* laser = nullptr;
    float x = 0.0f;
    for (int frame = 1; frame <= 60 && boss->State == 9; ++frame)
    {
        AI_Type84(*boss);
        if (frame == 19)
        {
            EXPECT_TRUE(world.Living(7).empty());
        }
        if (frame == 20)
        {
            ASSERT_EQ(world.Living(7).size(), 1u);
            laser = dynamic_cast<Entity_Laser*>(world.Living(7).front());
            x = boss->Position.X;
        }
        // The shake starts one frame after the laser and is measured from update to update: 10 to
        // the right on odd frames, 10 back on even ones.
        if (frame >= 21 && frame <= 45)
        {
            EXPECT_FLOAT_EQ(boss->Position.X - x, frame % 2 != 0 ? 10.0f : -10.0f) << frame;
            x = boss->Position.X;
        }
        // Height and speed are put back after each frame so that only the sideways shake moves the
        // boss; X is left alone because it is what is measured.
        boss->Position.Y = CellCentre(7, 2).Y + 80.0f;
        boss->Velocity = Vector2();
    }
    ASSERT_NE(laser, nullptr);
    EXPECT_FLOAT_EQ(laser->DepthOffset, 3000.0f);
    EXPECT_EQ(boss->State, 4);
}

TEST(TransformingBossTest, TheTurningBeamsAndSideRingsLeaveFromBothSides)
{
    const struct
    {
        int32_t State;
        size_t Beams;
        bool Rings;
    } cases[] = {{10, 2, false}, {11, 0, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        Entity_NPC* boss = Giant(world);
        ASSERT_NE(boss, nullptr);
        boss->State = c.State;
        boss->StateFrame = 0;
        float before = 0.0f;
        for (int frame = 1; frame <= 52 && boss->State == c.State; ++frame)
        {
            // Taken right before the update, so the difference on frame 18 is the shift of that
            // one update: twice 2.5 to the left.
            before = boss->Position.X;
            AI_Type84(*boss);
            if (frame == 18)
            {
                EXPECT_FLOAT_EQ(boss->Position.X, before - 5.0f) << "shifted 2.5 after each side";
            }
        }
        EXPECT_EQ(boss->State, 4) << c.State;
        EXPECT_EQ(world.Living(7).size(), c.Beams);
        const auto shots = world.Living(9);
        EXPECT_EQ(!shots.empty(), c.Rings);
        float left = 0.0f, right = 0.0f;
        // A ring sends shots in several directions, so single shots prove little. The sum per side
        // has to point away from the boss.
        for (Entity* shot : shots)
            (shot->Position.X < boss->Position.X ? left : right) += shot->Velocity.X;
        if (c.Rings)
        {
            EXPECT_LT(left, 0.0f);
            EXPECT_GT(right, 0.0f);
            EXPECT_EQ(world.CountSounds(245), 1u);
        }
    }
}

TEST(TransformingBossTest, TheLobsLeaveOnFrames15And36)
{
    RoutineWorld world(43);
    Entity_NPC* boss = Giant(world);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = boss->Position + Vector2(0.0f, 500.0f);
    boss->State = 8;
    boss->StateFrame = 0;
    size_t before = 0;
    // The number of living shots may rise on frames 15 and 36 only, which catches a lob that comes
    // early, late or twice.
    for (int frame = 1; frame <= 56 && boss->State == 8; ++frame)
    {
        AI_Type84(*boss);
        const size_t now = world.Living(9).size();
        EXPECT_EQ(now > before, frame == 15 || frame == 36) << frame;
        before = now;
        // The boss is put back each frame, which keeps the player 500 away when the repeat is
        // decided.
        boss->Position = CellCentre(7, 2) + Vector2(0.0f, 80.0f);
    }
    EXPECT_EQ(world.CountSounds(245), 2u);
    // The target is 300 or more away: the volley is not repeated.
    EXPECT_EQ(boss->State, 4);
}

} // namespace

namespace {

using ZIRK::Math::Vector2;

// A stomper that stomps calls up a bursting worm near the player on its first frame, on a coin
// toss, while fewer than four enemies are alive.
TEST(TransformingBossTest, AStompCallsAWormOnItsFirstFrameWhileFewEnemiesLive)
{
    const struct
    {
        int Bystanders;
        bool Calls;
    } cases[] = {{0, true}, {4, false}};
    for (const auto& c : cases)
    {
        bool called = false;
        // The call hangs on a coin toss, so twelve fixed seeds are tried: one call among them is
        // enough for the first case, and not one may come in the second.
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            RoutineWorld world(seed);
            world.Player().Position = CellCentre(7, 3);
            Entity_NPC* stomper = world.SpawnNpc(84, 10, CellCentre(7, 3));
            ASSERT_NE(stomper, nullptr);
            stomper->ClearEntityFlags(EntityFlag::Appearing);
            stomper->State = 0;
            AI_Type84(*stomper);
            for (int i = 0; i < c.Bystanders; ++i)
            {
                if (Entity_NPC* b = world.SpawnAwake(29, 0, CellCentre(1 + i, 0)))
                    b->State = 99;
            }
            world.Step();
            // State and frame are written after the room step, which may have moved them on, so
            // that the next update is truly the first of the stomp.
            stomper->State = 7;
            stomper->StateFrame = 0;
            AI_Type84(*stomper);
            const size_t first = world.Living(55, 1).size();
            EXPECT_LE(first, 1u);
            called = called || first > 0;
            AI_Type84(*stomper);
            EXPECT_EQ(world.Living(55, 1).size(), first) << "only the first frame calls";
        }
        EXPECT_EQ(called, c.Calls) << c.Bystanders;
    }
}

} // namespace

namespace {

using ZIRK::Math::Vector2;

// Walking past a target it stands just beside, the giant starts its turning beams from their
// first frame.
TEST(TransformingBossTest, TheTurningBeamsStartFromTheirFirstFrame)
{
    bool started = false;
    for (uint32_t seed = 1; seed <= 12 && !started; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = Giant(world);
        ASSERT_NE(boss, nullptr);
        boss->I2 = 8;
        // A frame other than 0, so that the check below shows the counter was reset and not merely
        // left at 0.
        boss->StateFrame = 7;
        // 60 to the side, standing, well below: no sweep, no walk, near enough for the beams.
        world.Player().Position = boss->Position + Vector2(60.0f, 200.0f);
        world.Player().Velocity = Vector2();
        AI_Type84(*boss);
        // The attack is drawn at random, so a seed that leads to something else is passed over;
        // the last check makes sure that one of the twelve got there.
        if (boss->State != 10)
            continue;
        started = true;
        EXPECT_EQ(boss->StateFrame, 0);
        EXPECT_EQ(boss->I2, 10);
        EXPECT_EQ(world.CountSounds(240), 1u);
    }
    EXPECT_TRUE(started);
}

// At the end of its lobs the giant lobs again on two draws of three while its target's next spot
// is nearer than 300, and never from farther.
TEST(TransformingBossTest, TheLobsRepeatOnTwoDrawsOfThreeOnlyWithin300)
{
    const struct
    {
        float Distance;
        int Repeats;
    } cases[] = {{290.0f, 18}, {310.0f, 0}};
    for (const auto& c : cases)
    {
        int repeats = 0;
        for (uint32_t seed = 1; seed <= 30; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = Giant(world);
            ASSERT_NE(boss, nullptr);
            boss->Position = Vector2(320.0f, 300.0f);
            world.Player().Position = boss->Position + Vector2(c.Distance, 0.0f);
            // A standing target's next spot is the spot it stands on, so the distance in the table
            // is the one compared with 300.
            world.Player().Velocity = Vector2();
            boss->State = 8;
            boss->StateFrame = 55;
            AI_Type84(*boss);
            // A repeat does not start over at 0 but goes back to frame 12, shortly before the
            // first lob on frame 15.
            repeats += boss->State == 8 && boss->StateFrame == 12 ? 1 : 0;
        }
        // Thirty fair draws would give about 20 repeats; 18 is what these seeds give, so an extra
        // random draw ahead of the choice can change the number.
        EXPECT_EQ(repeats, c.Repeats) << c.Distance;
    }
}

} // namespace
