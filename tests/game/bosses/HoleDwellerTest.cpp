/*
 * Drives AI_HoleDweller, one routine shared by a boss and the holes it opens: type 411 with
 * variant 0 for the body, 1 for small holes and 2 for big ones. Most tests jump to a moment by
 * setting State, StateFrame and the animation, then count single routine calls; Body and Hole make
 * the set-up call first so that it is not counted. Holes hang on the body by the parent link and
 * share its health, and swallowed bombs hang on it as a chain of children. A few tests step the
 * whole world instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"

namespace hole_dweller_test {

using ZIRK::Math::Vector2;

// Gives an empty string when no animation is loaded, so a comparison with an expected name then
// fails as a test instead of reading through null.
std::string Current(const Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    return sprite.MainAnimation.Data != nullptr ? sprite.MainAnimation.Data->Name : std::string();
}

// A body past its set-up frame, run by hand from here on.
Entity_NPC* Body(RoutineWorld& world, Vector2 at)
{
    // The set-up in state 0 has to happen in the one routine call below, which leaves the body in
    // state 3 with Appear playing. Tests that need another phase overwrite these values
    // afterwards.
    Entity_NPC* body = world.SpawnNpc(411, 0, at);
    if (body == nullptr)
        return nullptr;
    body->ClearEntityFlags(EntityFlag::Appearing);
    body->State = 0;
    AI_HoleDweller(*body);
    return body;
}

Entity_NPC* Hole(RoutineWorld& world, Entity_NPC& parent, Vector2 at, int32_t variant, int32_t subtype)
{
    Entity_NPC* hole = world.SpawnNpc(411, variant, at, subtype, &parent);
    if (hole == nullptr)
        return nullptr;
    hole->ClearEntityFlags(EntityFlag::Appearing);
    // The parent has to be set before the first routine call, as the routine removes a hole that
    // has none.
    hole->SetParent(&parent);
    hole->State = 0;
    AI_HoleDweller(*hole);
    return hole;
}

// One routine call and one animation step.
void Tick(Entity_NPC& npc, int frames = 1)
{
    // Stops as soon as the entity is gone, because a hand removes itself when its throw is over
    // and must not be run after that.
    for (int i = 0; i < frames && npc.Exists(); ++i)
    {
        AI_HoleDweller(npc);
        npc.GetSprite().Update();
    }
}

void FinishAnimation(Entity_NPC& npc)
{
    // Only the animation moves on; no routine call is made, so a test can skip to the end of a
    // clip without using up a counted one. The limit of 200 updates ends the loop for a clip that
    // does not finish.
    for (int i = 0; i < 200 && !npc.GetSprite().IsFinished(""); ++i)
        npc.GetSprite().Update();
}

Entity_Bomb* Bomb(RoutineWorld& world, Vector2 at, Vector2 velocity = Vector2())
{
    return dynamic_cast<Entity_Bomb*>(world.GetFloor().Spawn(4, 3, at, velocity, nullptr, 0, 77));
}

TEST(HoleDwellerTest, ItAppearsWithAFlatEllipseAndALoudRise)
{
    RoutineWorld world(3);
    Entity_NPC* body = world.SpawnNpc(411, 0, CellCentre(7, 4));
    ASSERT_NE(body, nullptr);
    body->ClearEntityFlags(EntityFlag::Appearing);
    body->State = 0;
    // A friction of 0.5 serves as a marker: it survives the set-up call and drops to 0 on the next
    // one, which shows that the stilling is not part of the set-up.
    body->Friction = 0.5f;
    world.Sounds.clear();
    AI_HoleDweller(*body);
    EXPECT_EQ(body->State, 3);
    EXPECT_EQ(Current(*body), "Appear");
    EXPECT_FLOAT_EQ(body->SizeMulti.X, 0.95f);
    EXPECT_FLOAT_EQ(body->SizeMulti.Y, 0.38f);
    EXPECT_FLOAT_EQ(body->Friction, 0.5f) << "the set-up call keeps the friction";
    ASSERT_EQ(world.CountSounds(14), 1u);
    EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 2.0f);
    EXPECT_EQ(world.Sounds.back().Delay, 2);
    EXPECT_FLOAT_EQ(world.Sounds.back().Pitch, 1.0f);
    AI_HoleDweller(*body);
    EXPECT_FLOAT_EQ(body->Friction, 0.0f) << "every later call stills it";
}

// Counts from the call that switches Appear to Idle and leaves StateFrame at 1. Fifteen more calls
// keep it idle and the sixteenth starts PopDown; that clip must end before a further call reaches
// state 4. In the first row the extra call at the end is itself the sixteenth, so the body has
// just begun to sink and State is still 3.
TEST(HoleDwellerTest, ItRestsSixteenFramesAboveGroundThenSinks)
{
    const struct
    {
        int Calls;
        const char* Playing;
    } cases[] = {{15, "Idle"}, {16, "PopDown"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(4);
        Entity_NPC* body = Body(world, CellCentre(7, 4));
        ASSERT_NE(body, nullptr);
        FinishAnimation(*body);
        AI_HoleDweller(*body);
        ASSERT_EQ(body->StateFrame, 1);
        EXPECT_EQ(Current(*body), "Idle");
        EXPECT_EQ(body->GetEntityCollisionClass(), EntityCollisionClass::All);
        for (int i = 0; i < c.Calls; ++i)
            AI_HoleDweller(*body);
        EXPECT_EQ(Current(*body), c.Playing) << c.Calls;
        FinishAnimation(*body);
        AI_HoleDweller(*body);
        EXPECT_EQ(body->State, c.Calls == 16 ? 4 : 3) << c.Calls;
    }
}

// A hit on the sinking body is not dropped but set to zero, so three records go in and three
// remain. Of the amounts 10, 5 and 7 only the 5 with flag 0x2000 survives; flag 0x1000 does not
// help.
TEST(HoleDwellerTest, SinkingItTakesOnlyHitsThatReachUnderGround)
{
    RoutineWorld world(5);
    Entity_NPC* body = Body(world, CellCentre(7, 4));
    ASSERT_NE(body, nullptr);
    body->State = 4;
    body->StateFrame = 0;
    body->GetSprite().Play("BigHoleClose", true);
    body->TakeDamage(10.0f, 0, EntityRef(), 0);
    body->TakeDamage(5.0f, 0x2000, EntityRef(), 0);
    body->TakeDamage(7.0f, 0x1000, EntityRef(), 0);
    AI_HoleDweller(*body);
    const auto& records = body->GetPendingDamage();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FLOAT_EQ(records[0].Amount, 0.0f);
    EXPECT_FLOAT_EQ(records[1].Amount, 5.0f);
    EXPECT_FLOAT_EQ(records[2].Amount, 0.0f);
    EXPECT_EQ(body->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(body->StateFrame, 0);
}

// Catches the call on which BigHoleClose has ended: StateFrame goes to 1 and the small holes open
// at once, with the body's current and maximum health copied to them.
TEST(HoleDwellerTest, UnderGroundItOpensTwoOrThreeSmallHolesWithItsHealth)
{
    std::vector<size_t> counts;
    for (uint32_t seed : {11u, 12u, 13u, 14u, 15u, 16u})
    {
        RoutineWorld world(seed);
        Entity_NPC* body = Body(world, CellCentre(7, 4));
        ASSERT_NE(body, nullptr);
        body->MaxHitPoints = 300.0f;
        body->HitPoints = 240.0f;
        body->State = 4;
        body->StateFrame = 0;
        body->GetSprite().Play("BigHoleClose", true);
        FinishAnimation(*body);
        AI_HoleDweller(*body);
        EXPECT_EQ(body->StateFrame, 1);
        EXPECT_FLOAT_EQ(body->DepthOffset, -100.0f);
        const std::vector<Entity*> holes = world.Living(411, 1);
        counts.push_back(holes.size());
        for (size_t i = 0; i < holes.size(); ++i)
        {
            EXPECT_EQ(holes[i]->GetParent(), body);
            EXPECT_FLOAT_EQ(holes[i]->HitPoints, 240.0f);
            EXPECT_FLOAT_EQ(holes[i]->MaxHitPoints, 300.0f);
            EXPECT_FALSE(holes[i]->HasEntityFlags(EntityFlag::Appearing));
            if (i < 2)
            {
                // The first hole must have an odd subtype (1, 3 or 5) and the second an even one
                // (2, 4 or 6), since (SubType - 1) % 2 has to equal the index. That makes one
                // mirrored hand and one plain hand; a third hole, when drawn, is a swallow hole
                // with subtype 0.
                EXPECT_TRUE(holes[i]->SubType >= 1 && holes[i]->SubType <= 6 && (holes[i]->SubType - 1) % 2 == static_cast<int>(i))
                    << "hole " << i << " subtype " << holes[i]->SubType;
            }
            else
            {
                EXPECT_EQ(holes[i]->SubType, 0);
            }
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE((holes[i]->Position - holes[j]->Position).Length(), 2.0f * body->Size);
        }
    }
    // The exact list pins the random draws of the six seeds, such as 3 holes for seed 11 and 2 for
    // seed 13. One random number more or fewer before the choice can change it, even where two or
    // three holes still open.
    EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 2, 3, 2, 3}));
}

// Subtypes pair up as mirrored and plain versions of one action: 1 and 2 lead to state 8, 3 and 4
// to 9, 5 and 6 to 10. The others, 0, 7 and 8, get the swallow hole's state 3, yet the odd 7 is
// still mirrored.
TEST(HoleDwellerTest, ASmallHoleTakesItsActionFromItsSubType)
{
    const struct
    {
        int32_t SubType;
        int32_t State;
    } cases[] = {{0, 3}, {1, 8}, {2, 8}, {3, 9}, {4, 9}, {5, 10}, {6, 10}, {7, 3}, {8, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(21);
        Entity_NPC* body = Body(world, CellCentre(2, 2));
        ASSERT_NE(body, nullptr);
        Entity_NPC* hole = Hole(world, *body, CellCentre(9, 5), 1, c.SubType);
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->State, c.State) << c.SubType;
        EXPECT_EQ(hole->GetSprite().GetFlipX(), c.SubType % 2 == 1) << c.SubType;
        EXPECT_EQ(Current(*hole), "SmallHoleOpen");
        EXPECT_TRUE(hole->IsInvincible());
        EXPECT_FALSE(hole->CanShutDoors());
        EXPECT_TRUE(hole->HasEntityFlags(EntityFlag::NoBloodSplat));
        EXPECT_FLOAT_EQ(hole->SizeMulti.Y, 0.4f);
    }
}

// Bombs that fall into a swallow hole decide what its hand does once it has stood open 31 frames.
TEST(HoleDwellerTest, TheBombsASwallowHoleTakesChooseItsThrow)
{
    // States 9 and 10 are those that subtypes 3 to 6 start in, so one swallowed bomb gives the
    // single throw and two or more the fan. With none the hole just closes and State stays 3.
    const struct
    {
        int Bombs;
        int32_t State;
        const char* Playing;
    } cases[] = {{0, 3, "SmallHoleClose"}, {1, 9, "SmallHoleOpen"}, {2, 10, "SmallHoleOpen"}, {3, 10, "SmallHoleOpen"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(22);
        // The player waits far from the hole, as one falling in would keep it open and spoil the
        // count of frames.
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* body = Body(world, CellCentre(2, 6));
        ASSERT_NE(body, nullptr);
        const Vector2 at = CellCentre(9, 4);
        Entity_NPC* hole = Hole(world, *body, at, 1, 0);
        ASSERT_NE(hole, nullptr);
        FinishAnimation(*hole);
        AI_HoleDweller(*hole);
        ASSERT_EQ(hole->StateFrame, 1);
        EXPECT_EQ(hole->GetEntityCollisionClass(), EntityCollisionClass::Enemies);
        std::vector<Entity_Bomb*> bombs;
        for (int i = 0; i < c.Bombs; ++i)
            bombs.push_back(Bomb(world, at + Vector2(static_cast<float>(i) * 3.0f, 0.0f)));
        // One more bomb lies 12 units below the centre, outside the flattened opening. It is kept
        // out of the list, and the number of swallowed bombs must not include it.
        Bomb(world, at + Vector2(0.0f, 12.0f));
        // After the call that left StateFrame at 1, thirty more still wait with the bombs counted.
        // The choice falls on the next one, which also clears that count and StateFrame for the
        // new action.
        for (int i = 0; i < 30; ++i)
            AI_HoleDweller(*hole);
        EXPECT_EQ(hole->State, 3) << "open 30 frames";
        EXPECT_EQ(hole->I1, c.Bombs);
        for (Entity_Bomb* bomb : bombs)
            EXPECT_EQ(bomb->PitfallState, 1);
        AI_HoleDweller(*hole);
        EXPECT_EQ(hole->State, c.State) << c.Bombs;
        EXPECT_EQ(Current(*hole), c.Playing) << c.Bombs;
        EXPECT_EQ(hole->I1, 0);
        EXPECT_EQ(hole->StateFrame, 0);
    }
}

// An empty hole would have closed long before the end of this test, but a fallen player keeps it
// open. StateFrame runs on all the same: 1 after the opening call, 2 after the fall, 62 after the
// sixty calls.
TEST(HoleDwellerTest, AFallingPlayerKeepsTheHoleOpen)
{
    RoutineWorld world(23);
    Entity_NPC* body = Body(world, CellCentre(2, 6));
    ASSERT_NE(body, nullptr);
    const Vector2 at = CellCentre(9, 4);
    Entity_NPC* hole = Hole(world, *body, at, 1, 0);
    ASSERT_NE(hole, nullptr);
    FinishAnimation(*hole);
    AI_HoleDweller(*hole);
    world.Player().Position = at + Vector2(3.0f, 0.0f);
    AI_HoleDweller(*hole);
    EXPECT_EQ(world.Player().GetPitFallState(), 1) << "the player fell in";
    for (int i = 0; i < 60; ++i)
        AI_HoleDweller(*hole);
    EXPECT_EQ(Current(*hole), "SmallHoleOpen");
    EXPECT_EQ(hole->StateFrame, 62);
}

// Tests the edge of the opening with a Size of 20. Sideways the limit is the full 20, so 19 falls
// and 21 does not; downward the factor 0.4 squeezes it to 8, so 7.5 falls and 8.5 does not. At the
// centre the player's grid class decides: Ground and NoPits fall, Walls and None do not.
TEST(HoleDwellerTest, APlayerFallsInsideTheHolesEllipseOnlyOnTheGround)
{
    const struct
    {
        Vector2 Offset;
        EntityGridCollisionClass Grid;
        bool Falls;
    } cases[] = {
        {{19.0f, 0.0f}, EntityGridCollisionClass::Ground, true},
        {{21.0f, 0.0f}, EntityGridCollisionClass::Ground, false},
        {{0.0f, 7.5f}, EntityGridCollisionClass::Ground, true},
        {{0.0f, 8.5f}, EntityGridCollisionClass::Ground, false},
        {{0.0f, 0.0f}, EntityGridCollisionClass::Walls, false},
        {{0.0f, 0.0f}, EntityGridCollisionClass::None, false},
        {{0.0f, 0.0f}, EntityGridCollisionClass::NoPits, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(24);
        Entity_NPC* body = Body(world, CellCentre(2, 6));
        ASSERT_NE(body, nullptr);
        const Vector2 at = CellCentre(9, 4);
        Entity_NPC* hole = Hole(world, *body, at, 1, 0);
        ASSERT_NE(hole, nullptr);
        hole->Size = 20.0f;
        world.Player().Position = at + c.Offset;
        world.Player().SetGridCollisionClass(c.Grid);
        AI_HoleDweller_PlayerFallIn(world.Player(), *hole);
        EXPECT_EQ(world.Player().GetPitFallState() == 1, c.Falls) << c.Offset.X << "," << c.Offset.Y;
    }
}

// The mouth lies 30 units below the body's position and FromMouth is counted from there. A bomb
// must be rising fast enough: -0.2 is caught, -0.05 is too slow and 1.0 moves down. Sideways 13
// units is within reach and 15 is not.
TEST(HoleDwellerTest, ItCatchesABombFlyingUpIntoItsMouth)
{
    const struct
    {
        Vector2 FromMouth;
        float SpeedY;
        bool Caught;
    } cases[] = {
        {{0.0f, 0.0f}, -0.2f, true},   {{0.0f, 0.0f}, -0.05f, false}, {{0.0f, 0.0f}, 1.0f, false},
        {{13.0f, 0.0f}, -1.0f, true},  {{15.0f, 0.0f}, -1.0f, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(25);
        Entity_NPC* body = Body(world, CellCentre(7, 3));
        ASSERT_NE(body, nullptr);
        body->Size = 28.0f;
        Entity_Bomb* bomb = Bomb(world, body->Position + Vector2(0.0f, 30.0f) + c.FromMouth);
        ASSERT_NE(bomb, nullptr);
        bomb->Velocity = Vector2(0.0f, c.SpeedY);
        world.Sounds.clear();
        AI_HoleDweller_CatchBomb(*body);
        EXPECT_EQ(body->GetChild() == bomb, c.Caught) << c.FromMouth.X << " " << c.SpeedY;
        EXPECT_EQ(body->I1, c.Caught ? 1 : 0);
        EXPECT_EQ(bomb->PitfallState, c.Caught ? 1 : 0);
        if (!c.Caught)
            continue;
        EXPECT_EQ(Current(*body), "BombDizzy");
        EXPECT_EQ(bomb->GetEntityCollisionClass(), EntityCollisionClass::None);
        ASSERT_EQ(world.CountSounds(157), 1u);
        EXPECT_FLOAT_EQ(world.Sounds.back().Pitch, 0.8f);
        Entity_Bomb* second = Bomb(world, body->Position + Vector2(0.0f, 30.0f), Vector2(0.0f, -1.0f));
        AI_HoleDweller_CatchBomb(*body);
        EXPECT_EQ(second->PitfallState, 0) << "one bomb at a time";
    }
}

// Goes through the calls one by one: the first after BombDizzy sets the bomb off but stays in
// state 13, the second enters state 16. The dizzy spell then lasts 150 calls, the one with the hit
// and 149 more, and the call after those starts DizzyEnd.
TEST(HoleDwellerTest, ACaughtBombGoesOffInsideItAndLeavesItDizzyFor150Frames)
{
    RoutineWorld world(26);
    Entity_NPC* body = Body(world, CellCentre(7, 3));
    ASSERT_NE(body, nullptr);
    Entity_Bomb* bomb = Bomb(world, body->Position + Vector2(0.0f, 30.0f), Vector2(0.0f, -1.0f));
    body->State = 13;
    body->StateFrame = 1;
    AI_HoleDweller_CatchBomb(*body);
    ASSERT_EQ(body->GetChild(), bomb);
    FinishAnimation(*body);
    AI_HoleDweller(*body);
    EXPECT_EQ(body->GetChild(), nullptr);
    EXPECT_FALSE(bomb->Exists()) << "it went off and is gone";
    EXPECT_EQ(body->State, 13);
    AI_HoleDweller(*body);
    EXPECT_EQ(body->State, 16);
    EXPECT_EQ(body->I2, 150);
    EXPECT_EQ(body->I1, 0);
    EXPECT_EQ(Current(*body), "DizzyLoop");
    body->TakeDamage(10.0f, 0, EntityRef(), 0);
    world.Sounds.clear();
    AI_HoleDweller(*body);
    EXPECT_FLOAT_EQ(body->GetPendingDamage().front().Amount, 12.0f) << "dizzy takes 1.2 times";
    // The routine scales the queued hit in place and leaves it in the queue, so it is cleared to
    // keep it out of the long run of calls that follows.
    body->ClearPendingDamage();
    for (int i = 0; i < 149; ++i)
        AI_HoleDweller(*body);
    EXPECT_EQ(Current(*body), "DizzyLoop") << "150 calls counted down";
    EXPECT_EQ(world.CountSounds(14), 0u);
    AI_HoleDweller(*body);
    EXPECT_EQ(Current(*body), "DizzyEnd");
    EXPECT_EQ(world.CountSounds(14), 1u);
    FinishAnimation(*body);
    AI_HoleDweller(*body);
    EXPECT_EQ(body->State, 3);
    EXPECT_EQ(body->I2, 0);
}

// Plays a charge clip until balls appear and checks them in the order they come out. The plain
// charge follows the player's side, so its speed of 5 changes sign, while the pair of Charge2 goes
// 15 to both sides. A ball starts at twice its sideways speed from the body: 5 gives an offset of
// 10, 15 one of 30.
TEST(HoleDwellerTest, EachChargeSpitsItsBallsAtTheirSpeeds)
{
    const struct
    {
        const char* Charge;
        float PlayerSide;
        std::vector<Vector2> Velocities;
        std::vector<int32_t> SubTypes;
    } cases[] = {
        {"Charge", 1.0f, {{5.0f, 5.0f}}, {0}},
        {"Charge", -1.0f, {{-5.0f, 5.0f}}, {0}},
        {"Charge2", -1.0f, {{15.0f, 7.0f}, {-15.0f, 7.0f}}, {1, 1}},
        {"Charge3", -1.0f, {{5.0f, 5.0f}, {15.0f, 7.0f}, {-15.0f, 7.0f}}, {0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(27);
        Entity_NPC* body = Body(world, CellCentre(7, 3));
        ASSERT_NE(body, nullptr);
        world.Player().Position = body->Position + Vector2(100.0f * c.PlayerSide, 80.0f);
        body->State = 13;
        body->StateFrame = 1;
        // Starting the clip by hand stands in for the random choice of a charge, and the
        // StateFrame of 1 set above marks that choice as already made.
        body->GetSprite().Play(c.Charge, true);
        world.Sounds.clear();
        for (int i = 0; i < 60 && world.Living(404, 1).empty(); ++i)
            Tick(*body);
        const std::vector<Entity*> balls = world.Living(404, 1);
        ASSERT_EQ(balls.size(), c.Velocities.size()) << c.Charge;
        for (size_t i = 0; i < balls.size(); ++i)
        {
            EXPECT_FLOAT_EQ(balls[i]->Velocity.X, c.Velocities[i].X) << c.Charge << " " << i;
            EXPECT_FLOAT_EQ(balls[i]->Velocity.Y, c.Velocities[i].Y) << c.Charge << " " << i;
            EXPECT_FLOAT_EQ(balls[i]->Position.X, body->Position.X + 2.0f * c.Velocities[i].X);
            EXPECT_EQ(balls[i]->SubType, c.SubTypes[i]);
            EXPECT_FLOAT_EQ(static_cast<Entity_NPC*>(balls[i])->GetScale(), 1.5f);
            EXPECT_EQ(balls[i]->SpawnerType, 411);
        }
        EXPECT_EQ(world.CountSounds(15), 1u);
    }
}

// A body of Size 28 charges when 29 units above the room's bottom and gives up at 28, so the
// distance has to exceed its Size. Giving up takes it back to state 3 with StateFrame 0.
TEST(HoleDwellerTest, ItChargesOnlyWithRoomBelowIt)
{
    const struct
    {
        float AboveBottom;
        bool Charges;
    } cases[] = {{29.0f, true}, {28.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(28);
        Entity_NPC* body = Body(world, CellCentre(7, 3));
        ASSERT_NE(body, nullptr);
        body->Size = 28.0f;
        body->Position.Y = world.Grid().GetBottomRightPos().Y - c.AboveBottom;
        body->State = 13;
        body->StateFrame = 0;
        FinishAnimation(*body);
        SeedRandom(5);
        AI_HoleDweller(*body);
        EXPECT_EQ(body->State, c.Charges ? 13 : 3) << c.AboveBottom;
        EXPECT_EQ(body->StateFrame, c.Charges ? 1 : 0);
        if (c.Charges)
        {
            EXPECT_EQ(Current(*body), "Charge2") << "seed 5 draws below 35";
        }
    }
}

TEST(HoleDwellerTest, UnderGroundItComesUpDizzyAfterACatchAndWaitsForAFallingPlayer)
{
    const struct
    {
        int32_t Caught;
        bool Falling;
        int32_t State;
        const char* Playing;
    } cases[] = {{0, false, 13, "PopUp"}, {1, false, 16, "PopUpDizzy"}, {0, true, 4, "BigHoleOpen"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(29);
        Entity_NPC* body = Body(world, CellCentre(7, 3));
        ASSERT_NE(body, nullptr);
        body->State = 4;
        body->StateFrame = 120;
        body->I1 = c.Caught;
        body->GetSprite().Play("BigHoleOpen", true);
        FinishAnimation(*body);
        if (c.Falling)
            world.Player().AnimatePitfallIn();
        AI_HoleDweller(*body);
        EXPECT_EQ(body->State, c.State);
        EXPECT_EQ(Current(*body), c.Playing);
        EXPECT_EQ(body->I2, c.Caught ? 150 : 0);
        // Comes to 0 in all three rows: the catch in the second is used up by coming up dizzy, and
        // in the third nothing was caught.
        EXPECT_EQ(body->I1, 0 + (c.Falling ? c.Caught : 0));
    }
}

// StateFrame starts at 105, so the first call must leave the body in place and the second moves
// it. The hole and the bomb stand in the room as obstacles, and the new place has to clear each by
// the sum of the two sizes.
TEST(HoleDwellerTest, After105FramesUnderGroundItOpensItsBigHoleAwayFromBombsAndHoles)
{
    RoutineWorld world(30);
    Entity_NPC* body = Body(world, CellCentre(7, 4));
    ASSERT_NE(body, nullptr);
    Entity_NPC* hole = Hole(world, *body, CellCentre(3, 3), 1, 0);
    Entity_Bomb* bomb = Bomb(world, CellCentre(11, 5));
    ASSERT_NE(hole, nullptr);
    body->State = 4;
    body->StateFrame = 105;
    body->GetSprite().Play("BigHoleClose", true);
    FinishAnimation(*body);
    const Vector2 before = body->Position;
    AI_HoleDweller(*body);
    EXPECT_EQ(body->Position, before) << "105 frames are not enough";
    AI_HoleDweller(*body);
    EXPECT_EQ(Current(*body), "BigHoleOpen");
    EXPECT_NE(body->Position, before);
    EXPECT_GE((body->Position - hole->Position).Length(), body->Size + hole->Size);
    EXPECT_GE((body->Position - bomb->Position).Length(), body->Size + bomb->Size);
}

// The player stands level with the hole and to its right, so the aim is the positive X axis. The
// single bomb starts 5 x 15 = 75 units ahead at speed 15. The middle bomb of the fan starts 36 +
// 30 = 66 ahead at speed 12, and the outer two have a vertical speed of 12 x sin 80, about 11.8.
TEST(HoleDwellerTest, AHandThrowsOneBigBombOrAFanAtTheNearestPlayer)
{
    const struct
    {
        int32_t SubType;
        float Speed;
        size_t Count;
    } cases[] = {{3, 15.0f, 1}, {5, 12.0f, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(31);
        Entity_NPC* body = Body(world, CellCentre(2, 6));
        ASSERT_NE(body, nullptr);
        const Vector2 at = CellCentre(5, 4);
        world.Player().Position = at + Vector2(120.0f, 0.0f);
        Entity_NPC* hole = Hole(world, *body, at, 1, c.SubType);
        ASSERT_NE(hole, nullptr);
        FinishAnimation(*hole);
        SeedRandom(40);
        world.Sounds.clear();
        for (int i = 0; i < 80 && world.Living(4).empty(); ++i)
            Tick(*hole);
        EXPECT_FALSE(hole->IsInvincible());
        EXPECT_EQ(hole->GetEntityCollisionClass(), EntityCollisionClass::All);
        const std::vector<Entity*> bombs = world.Living(4);
        ASSERT_EQ(bombs.size(), c.Count) << c.SubType;
        EXPECT_EQ(world.CountSounds(252), 1u);
        for (Entity* bomb : bombs)
        {
            EXPECT_NEAR(bomb->Velocity.Length(), c.Speed, 0.001f);
            EXPECT_TRUE(bomb->Variant == 3 || bomb->Variant == 4 || bomb->Variant == 8) << bomb->Variant;
            // Bit 22 of the bomb's flags and variant 8 must go together, whichever of the three
            // variants was drawn.
            EXPECT_EQ((static_cast<Entity_Bomb*>(bomb)->Flags & (1ull << 22)) != 0, bomb->Variant == 8);
        }
        if (c.Count == 1)
        {
            EXPECT_FLOAT_EQ(bombs[0]->Position.X, at.X + 5.0f * 15.0f);
            EXPECT_FLOAT_EQ(bombs[0]->Velocity.X, 15.0f);
        }
        else
        {
            // -80, 0 and +80 degrees about the aim, each from the centre ahead of the hole.
            EXPECT_NEAR(bombs[1]->Velocity.X, 12.0f, 0.001f);
            EXPECT_NEAR(bombs[0]->Velocity.Y, -12.0f * std::sin(80.0f * 3.14159265f / 180.0f), 0.001f);
            EXPECT_NEAR(bombs[2]->Velocity.Y, 12.0f * std::sin(80.0f * 3.14159265f / 180.0f), 0.001f);
            EXPECT_NEAR(bombs[1]->Position.X, at.X + 36.0f + 30.0f, 0.001f);
        }
        for (int i = 0; i < 80 && hole->Exists(); ++i)
            Tick(*hole);
        EXPECT_FALSE(hole->Exists()) << "the hand goes when its throw is done";
    }
}

// Plays the hand slam of subtype 2 with the player 69 and then 71 units to the side of the impact,
// so that the reach of 70 lies between the rows.
TEST(HoleDwellerTest, TheSlamHitsAndPushesPlayersWithin70OfItsNull)
{
    const struct
    {
        float FromSlam;
        bool Hit;
    } cases[] = {{69.0f, true}, {71.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(32);
        Entity_NPC* body = Body(world, CellCentre(1, 1));
        ASSERT_NE(body, nullptr);
        const Vector2 at = CellCentre(7, 2);
        Entity_NPC* hole = Hole(world, *body, at, 1, 2);
        ASSERT_NE(hole, nullptr);
        hole->I2 = 0;
        FinishAnimation(*hole);
        AI_HoleDweller(*hole);
        EXPECT_EQ(Current(*hole), "SmallHoleOpen") << "the first count-down call";
        AI_HoleDweller(*hole);
        ASSERT_EQ(Current(*hole), "HandSlap");
        EXPECT_EQ(hole->GetTarget(), &world.Player());
        world.Sounds.clear();
        bool moved = false;
        // The player is put back beside the moving hand before each tick, so the distance at the
        // impact is the one in the table. The 10 sprite units below the hole become 10 / 0.65,
        // about 15.4, in the room.
        for (int i = 0; i < 80 && world.CountSounds(48) == 0; ++i)
        {
            // The slam lands 10 sprite units below the hole, held where the hand is.
            world.Player().Position = hole->Position + Vector2(c.FromSlam, 10.0f / 0.65f);
            world.Player().Velocity = Vector2();
            Tick(*hole);
            moved = moved || hole->Velocity.Length() > 2.9f;
        }
        ASSERT_EQ(world.CountSounds(48), 1u);
        EXPECT_TRUE(moved) << "the hand moves at 3 between its Move and Stop";
        EXPECT_EQ(world.Player().GetDamageCooldown() > 0, c.Hit) << c.FromSlam;
        EXPECT_EQ(world.Player().Velocity.X > 4.9f, c.Hit) << c.FromSlam;
    }
}

// Health settles on the lower value in both directions: a hole at 60 pulls the body down from 100,
// then a body at 40 pulls the hole down. Death travels in two steps, from the hole to the body in
// the hole's call and on to the other hole in the body's call, so the order of the calls matters.
TEST(HoleDwellerTest, HolesShareTheLowerHealthAndDieWithTheirParent)
{
    RoutineWorld world(33);
    Entity_NPC* body = Body(world, CellCentre(2, 2));
    ASSERT_NE(body, nullptr);
    body->HitPoints = 100.0f;
    Entity_NPC* hole = Hole(world, *body, CellCentre(8, 4), 1, 0);
    Entity_NPC* other = Hole(world, *body, CellCentre(11, 4), 1, 0);
    ASSERT_NE(hole, nullptr);
    hole->HitPoints = 60.0f;
    AI_HoleDweller(*hole);
    EXPECT_FLOAT_EQ(body->HitPoints, 60.0f);
    body->HitPoints = 40.0f;
    AI_HoleDweller(*hole);
    EXPECT_FLOAT_EQ(hole->HitPoints, 40.0f);
    hole->Kill();
    AI_HoleDweller(*hole);
    EXPECT_TRUE(body->IsDead()) << "a dead hole kills its parent";
    AI_HoleDweller(*body);
    EXPECT_TRUE(other->IsDead()) << "a dead body kills its holes";

    // Spawned directly because the Hole helper would give it a parent.
    Entity_NPC* orphan = world.SpawnNpc(411, 1, CellCentre(5, 5));
    ASSERT_NE(orphan, nullptr);
    orphan->State = 0;
    AI_HoleDweller(*orphan);
    EXPECT_FALSE(orphan->Exists()) << "a hole without a parent goes";
}

// A closing big hole is replaced by a small one whose subtype comes from its bombs: one gives 2,
// the slam, two give 3, the single throw, and none leaves nothing behind. The SubType of -1 marks
// that last outcome.
TEST(HoleDwellerTest, ABigHoleTurnsWhatItSwallowedIntoASmallHole)
{
    const struct
    {
        int Bombs;
        int32_t SubType;
    } cases[] = {{0, -1}, {1, 2}, {2, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(34);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* body = Body(world, CellCentre(1, 6));
        ASSERT_NE(body, nullptr);
        const Vector2 at = CellCentre(8, 4);
        Entity_NPC* big = Hole(world, *body, at, 2, 0);
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->IsInvincible());
        EXPECT_EQ(big->GetEntityCollisionClass(), EntityCollisionClass::Enemies);
        FinishAnimation(*big);
        AI_HoleDweller(*big);
        for (int i = 0; i < c.Bombs; ++i)
            Bomb(world, at + Vector2(static_cast<float>(i) * 4.0f, 0.0f));
        for (int i = 0; i < 60; ++i)
            AI_HoleDweller(*big);
        EXPECT_EQ(Current(*big), "BigHoleOpen") << "open 60 frames";
        EXPECT_EQ(big->I1, c.Bombs);
        AI_HoleDweller(*big);
        EXPECT_EQ(Current(*big), "BigHoleClose");
        FinishAnimation(*big);
        AI_HoleDweller(*big);
        EXPECT_FALSE(big->Exists());
        const std::vector<Entity*> small = world.Living(411, 1);
        ASSERT_EQ(small.size(), c.SubType < 0 ? 0u : 1u);
        if (c.SubType >= 0)
        {
            EXPECT_EQ(small[0]->SubType, c.SubType);
            EXPECT_EQ(small[0]->GetParent(), body) << "it stays the body's";
        }
    }
}

TEST(HoleDwellerTest, ARoomWithNoFreePlaceSkipsTheHolesAndSaysSo)
{
    CapturedLog log;
    RoutineWorld world(35);
    Entity_NPC* body = Body(world, CellCentre(7, 4));
    ASSERT_NE(body, nullptr);
    // A Size of 400 asks for more distance than the room offers, so both the search for small
    // holes and the later one for the body's own new place fail. The body carries on in either
    // case, and the log tells which search it was.
    body->Size = 400.0f;
    Hole(world, *body, CellCentre(7, 4), 1, 0);
    body->State = 4;
    body->StateFrame = 0;
    body->GetSprite().Play("BigHoleClose", true);
    FinishAnimation(*body);
    AI_HoleDweller(*body);
    EXPECT_EQ(world.Living(411, 1).size(), 1u) << "only the hole already there";
    EXPECT_TRUE(log.Contains("Failed to find safe spawn location for the hole dweller's Small Hole"));
    body->StateFrame = 200;
    const Vector2 before = body->Position;
    AI_HoleDweller(*body);
    EXPECT_EQ(body->Position, before);
    EXPECT_TRUE(log.Contains("Failed to find safe for the hole dweller to move to"));
}

// Beaten in its room, it is counted out as the room's boss and takes its holes along; the holes
// never count as bosses of their own.
TEST(HoleDwellerTest, ItsDeathIsTheRoomsBossDeathAndEndsItsHoles)
{
    RoutineWorld world(36);
    Entity_NPC* boss = world.SpawnAwake(411, 0, CellCentre(7, 2));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->IsBoss());
    Entity_NPC* hole = Hole(world, *boss, CellCentre(3, 5), 1, 0);
    ASSERT_NE(hole, nullptr);
    world.Step(2);
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1);
    boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    // The world is stepped, not just the routine, so that the queued damage is applied and the
    // death runs its course; 90 steps bound the wait.
    for (int frame = 0; frame < 90 && boss->Exists(); ++frame)
        world.Step();
    world.Step();
    EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::BossDeathHandled));
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0);
    EXPECT_EQ(world.GetRoom().BossesRemaining, 0);
    EXPECT_TRUE(world.Living(411, 1).empty());
}

// Once the bomber's achievement is unlocked, 8 swallow holes in 100 (10 of 200 from seed 37) let
// a half-strength teleporting bomber out, while the parent stands above 60 % health and no bomber
// is in the room.
TEST(HoleDwellerTest, AnOpeningHoleMayLetTheBomberOutOnceItsAchievementIsUnlocked)
{
    const struct
    {
        bool Unlocked;
        float Health;
        bool BomberStanding;
        int Least;
        int Most;
    } cases[] = {{true, 61.0f, false, 10, 10}, {true, 60.0f, false, 0, 0}, {false, 100.0f, false, 0, 0},
                 {true, 100.0f, true, 0, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(37);
        if (c.Unlocked)
            Run::UnlockAchievement(33);
        // Guards the rows against each other: the locked row runs after two that unlocked the
        // achievement and would prove nothing if that lasted into its new world.
        ASSERT_EQ(Run::IsAchievementUnlocked(33), c.Unlocked);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* body = Body(world, CellCentre(1, 7));
        ASSERT_NE(body, nullptr);
        body->MaxHitPoints = 100.0f;
        body->HitPoints = c.Health;
        Entity_NPC* hole = Hole(world, *body, CellCentre(8, 4), 1, 0);
        ASSERT_NE(hole, nullptr);
        if (c.BomberStanding)
            world.SpawnAwake(404, 0, CellCentre(13, 1));
        FinishAnimation(*hole);
        int out = 0;
        for (int i = 0; i < 200; ++i)
        {
            // Sending StateFrame back to 0 repeats the opening moment 200 times with one hole.
            // Both healths are renewed together because the pair shares the lower value. At
            // exactly 60 of 100 the bomber already stays in, as it needs more than 60 %.
            hole->StateFrame = 0;
            hole->HitPoints = body->HitPoints = c.Health;
            AI_HoleDweller(*hole);
            for (Entity* bomber : world.Living(404, 0))
            {
                if (bomber->SpawnerType != 411)
                    continue;
                ++out;
                EXPECT_FLOAT_EQ(bomber->HitPoints, bomber->MaxHitPoints);
                EXPECT_EQ(static_cast<Entity_NPC*>(bomber)->State, 6);
                // Taken away at once, since a bomber standing in the room would stop the next one
                // from coming out.
                bomber->Remove();
            }
        }
        EXPECT_GE(out, c.Least) << c.Health;
        EXPECT_LE(out, c.Most) << c.Health;
    }
}

// The bombs it swallowed touch nothing; those fallen all the way in ride inside it.
TEST(HoleDwellerTest, SwallowedBombsRideInsideItOnceFallenIn)
{
    RoutineWorld world(38);
    Entity_NPC* body = Body(world, CellCentre(7, 3));
    ASSERT_NE(body, nullptr);
    Entity_Bomb* fallen = Bomb(world, CellCentre(2, 2));
    Entity_Bomb* falling = Bomb(world, CellCentre(12, 6));
    ASSERT_TRUE(fallen != nullptr && falling != nullptr);
    fallen->PitfallState = 2;
    falling->PitfallState = 1;
    // Swallowed bombs form a chain: the body's child is the first and that one's child the next.
    // When the first goes off the second has to move up as the body's child, which the end of the
    // test checks.
    body->SetChild(fallen);
    fallen->SetChild(falling);
    AI_HoleDweller_HoldSwallowed(*body);
    EXPECT_EQ(fallen->Position, body->Position);
    EXPECT_FLOAT_EQ(fallen->DepthOffset, -101.0f);
    EXPECT_EQ(falling->Position, CellCentre(12, 6));
    EXPECT_EQ(fallen->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(falling->GetEntityCollisionClass(), EntityCollisionClass::None);
    // Under ground, every 5th frame one of them goes off inside it.
    body->State = 4;
    // From 123 the first call reaches 124 and sets nothing off; the second reaches 125, a multiple
    // of 5, and the bomb that has fallen all the way in goes.
    body->StateFrame = 123;
    body->GetSprite().Play("BigHoleOpen", true);
    FinishAnimation(*body);
    AI_HoleDweller(*body);
    EXPECT_TRUE(fallen->Exists()) << "frame 124";
    AI_HoleDweller(*body);
    EXPECT_FALSE(fallen->Exists()) << "frame 125";
    EXPECT_EQ(body->GetChild(), falling);
    EXPECT_EQ(body->State, 4) << "it stays down while it holds a bomb";
}

// The body makes its holes, hands, bombs and balls itself as it runs.
TEST(HoleDwellerTest, ARoomWithItGivesOneDigestAfter600Steps)
{
    const std::initializer_list<PlacedKind> room = {{411, 0, 0, {320.0f, 240.0f}}};
    const uint64_t first = RoomDigest(room, 41, 600);
    // The same seed run again in the same process must give the same digest, so state left over
    // from the first run would show here too.
    EXPECT_EQ(RoomDigest(room, 41, 600), first);
    EXPECT_NE(RoomDigest(room, 42, 600), first) << "the seed decides the room";
}

// Holes, balls and bombs taken away while the body uses them leave nothing dangling.
TEST(HoleDwellerTest, PartsRemovedMidAttackLeaveTheBodyWhole)
{
    RoutineWorld world(43);
    PlaceToughened(world, {{411, 0, 0, {320.0f, 240.0f}}});
    for (int frame = 0; frame < 600; ++frame)
    {
        // Kept at full health so that the player's death does not cut the fight short before the
        // 600 steps are over.
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        // On every ninth step the holes, balls and bombs are removed, whatever the body is doing
        // with them, so its links to them are cut at many different points of its attacks.
        if (frame % 9 != 0)
            continue;
        for (Entity* entity : world.Living(411, 1))
            entity->Remove();
        for (Entity* entity : world.Living(404))
            entity->Remove();
        for (Entity* entity : world.Living(4))
            entity->Remove();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (entity->Exists())
        {
            EXPECT_TRUE(std::isfinite(entity->Position.X) && std::isfinite(entity->Position.Y)) << entity->Type;
        }
    }
    EXPECT_EQ(world.Living(411, 0).size(), 1u);
}

} // namespace hole_dweller_test
