/*
 * Checks the two-part boss of type 79, a body with a separate head and, for one form, a neck
 * between them. SpawnBrute puts the pair into a fresh RoutineWorld, and a test then forces states,
 * frame counters, positions or health and calls the body's or the head's routine by hand. One
 * direct call stands for one update, which lets a test sit exactly on either side of a limit. The
 * world itself is stepped only where the camera has to settle or removed pieces have to go. Body
 * and head affect each other through their parent and child links, so several tests update one and
 * then look at the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/RoomConfig.h"
#include "weapons/Entity_Laser.h"

namespace body_and_head_test {

using ZIRK::Math::Vector2;

// Plain pointers to entities found in the world, valid only while that RoutineWorld lives. Either
// may stay null, so tests assert the one they need before using it.
struct Brute
{
    Entity_NPC* Body = nullptr;
    Entity_NPC* Head = nullptr;
};

// Spawns the body and looks up the head that came with it, leaving the head past its appearing
// state so that a test can force any state on it.
Brute SpawnBrute(RoutineWorld& world, int32_t variant, Vector2 at = CellCentre(7, 4), int32_t subtype = 0)
{
    Brute brute;
    brute.Body = world.SpawnAwake(79, variant, at, subtype);
    if (brute.Body != nullptr)
    {
        // A head carries its body's variant plus 10: body 2 goes with head 12. Were several alive,
        // the last one listed would be kept, so a world should hold one brute of a variant.
        for (Entity* entity : world.Living(79, variant + 10))
            brute.Head = dynamic_cast<Entity_NPC*>(entity);
    }
    // The head was set up at once; skip its appear sequence.
    if (brute.Head != nullptr && brute.Head->State == 1)
    {
        brute.Head->ClearEntityFlags(EntityFlag::Appearing);
        brute.Head->State = brute.Head->GetNextState();
    }
    return brute;
}

// The pieces come in the order the world lists them, and tests use the index as the piece's number
// along the neck.
std::vector<Entity_NPC*> NeckPieces(RoutineWorld& world)
{
    std::vector<Entity_NPC*> pieces;
    for (Entity* entity : world.Living(79, 20))
        pieces.push_back(dynamic_cast<Entity_NPC*>(entity));
    return pieces;
}

// The room entered, so that its camera shows it.
bool Enter(RoutineWorld& world)
{
    // Static because the descriptor keeps the layout's address after this function returns; a
    // local would leave that pointer dangling. Each call writes the same values again, so sharing
    // it between worlds does no harm.
    static RoomConfig::Room layout;
    layout.Type = 1;
    layout.Shape = 1;
    layout.Width = 13;
    layout.Height = 7;
    layout.Weight = 1.0f;
    layout.InitialWeight = 1.0f;
    layout.Name = "open";
    world.Descriptor().AllowedDoors = 0x0F;
    world.Descriptor().Data = &layout;
    return world.GetRoom().Init(&layout, &world.Descriptor());
}

size_t CountLiving(RoutineWorld& world, int32_t type)
{
    return world.Living(type).size();
}

TEST(BodyAndHeadBossTest, TheBodySpawnsItsHeadAboveItAndTheNeckedOneEighteenNeckPieces)
{
    // Variant 0 appears twice because its neck depends on the subtype as well: subtype 0 has 18
    // pieces, subtype 1 has none.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        size_t Neck;
    } cases[] = {{0, 0, 18}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}};
    for (const auto& c : cases)
    {
        // A new world for each row keeps the pieces of an earlier row out of the count.
        RoutineWorld world(7901);
        const Brute brute = SpawnBrute(world, c.Variant, CellCentre(7, 4), c.SubType);
        ASSERT_NE(brute.Body, nullptr);
        ASSERT_NE(brute.Head, nullptr) << "variant " << c.Variant;
        EXPECT_EQ(brute.Body->State, 4);
        EXPECT_EQ(brute.Head->GetParent(), brute.Body);
        EXPECT_EQ(brute.Head->State, 4) << "the head is updated once at once";
        // The head's own update moved it by its first pull; it started 8 above the body.
        EXPECT_NEAR(brute.Head->Position.X, brute.Body->Position.X, 2.0f);
        // Y grows downward, so a smaller Y means the head is above.
        EXPECT_LT(brute.Head->Position.Y, brute.Body->Position.Y);
        const std::vector<Entity_NPC*> pieces = NeckPieces(world);
        EXPECT_EQ(pieces.size(), c.Neck) << "variant " << c.Variant << " subtype " << c.SubType;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            EXPECT_EQ(pieces[i]->GetParent(), brute.Body);
            EXPECT_TRUE(pieces[i]->Visible) << "laid out between body and head in the same frame";
            EXPECT_EQ(pieces[i]->GetEntityCollisionClass(), EntityCollisionClass::None);
            // Of the 18 pieces, only index 9 still has the appearing flag.
            EXPECT_EQ(pieces[i]->HasEntityFlags(EntityFlag::Appearing), i == 9) << "neck piece " << i;
        }
    }
}

// The link is one-way here: the head can still find its body through its parent, while the body no
// longer holds the head as its child.
TEST(BodyAndHeadBossTest, TheLaserHeadIsLooseInvincibleAndNoBoss)
{
    RoutineWorld world(7902);
    const Brute brute = SpawnBrute(world, 2);
    ASSERT_NE(brute.Head, nullptr);
    EXPECT_EQ(brute.Body->GetChild(), nullptr) << "the body lets go of the laser head";
    EXPECT_EQ(brute.Head->GetParent(), brute.Body) << "the head keeps its body";
    EXPECT_TRUE(brute.Head->IsInvincible());
    EXPECT_FALSE(brute.Head->IsBoss());
    EXPECT_TRUE(brute.Head->HasEntityFlags(EntityFlag::StatusImmune));
}

// The spring head is pulled to 26 units from its body and pushed out when nearer; the other heads
// are only pulled from beyond 76 units.
TEST(BodyAndHeadBossTest, TheHeadIsHeldOnASpringOrALongLeash)
{
    // The rows sit on and around each limit. At exactly 26 or 76 there is no pull, and a spring
    // head lying right on its body (0 apart) has no direction to be pushed in, so its velocity
    // must stay zero.
    const struct
    {
        int32_t Variant;
        float Apart;
        int Pull; // +1 toward the body, -1 away, 0 none
    } cases[] = {{1, 36.0f, 1}, {1, 26.0f, 0}, {1, 16.0f, -1}, {1, 0.0f, 0}, {0, 77.0f, 1}, {0, 76.0f, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7903);
        const Brute brute = SpawnBrute(world, c.Variant);
        ASSERT_NE(brute.Head, nullptr);
        brute.Body->State = 3; // panting: the body stands still
        brute.Body->Velocity = Vector2();
        // The head goes straight above the body, so a positive Y velocity means toward the body.
        // At 36 apart the spring head has to move down, at 16 up.
        brute.Head->Position = brute.Body->Position + Vector2(0.0f, -c.Apart);
        brute.Head->Velocity = Vector2();
        // It is the body's routine that pulls the head; the head's own routine is not run here.
        AI_Type79_VariantsBelow10(*brute.Body);
        const float dy = brute.Head->Velocity.Y;
        const int pull = dy > 1e-4f ? 1 : dy < -1e-4f ? -1 : 0;
        EXPECT_EQ(pull, c.Pull) << "variant " << c.Variant << " at " << c.Apart;
        EXPECT_NEAR(brute.Head->Velocity.X, 0.0f, 1e-4f);
    }
}

TEST(BodyAndHeadBossTest, RageLastsOneHundredAndOneFramesThenPantsExceptTheFastBody)
{
    // Frame 99 keeps the state and frame 100 leaves it; counted from 0, that is the 101st update.
    // Variant 2 goes from state 8 straight to 4, without the rest in state 3.
    const struct
    {
        int32_t Variant;
        int32_t State;
        int32_t Frame;
        int32_t Next;
    } cases[] = {{0, 8, 99, 8}, {0, 8, 100, 3}, {2, 8, 100, 4}, {0, 3, 99, 3}, {0, 3, 100, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7904);
        const Brute brute = SpawnBrute(world, c.Variant);
        ASSERT_NE(brute.Body, nullptr);
        brute.Body->State = c.State;
        brute.Body->StateFrame = c.Frame;
        AI_Type79_VariantsBelow10(*brute.Body);
        EXPECT_EQ(brute.Body->State, c.Next) << "variant " << c.Variant << " state " << c.State << " frame " << c.Frame;
    }
}

TEST(BodyAndHeadBossTest, RageSpeedsTheBodyUpAndPantingStopsIt)
{
    RoutineWorld world(7905);
    const Brute brute = SpawnBrute(world, 0);
    ASSERT_NE(brute.Body, nullptr);
    brute.Body->State = 8;
    brute.Body->StateFrame = 0;
    brute.Body->MoveSpeed = 1.4f;
    AI_Type79_VariantsBelow10(*brute.Body);
    // The gain comes before the damping: (1.4 + 0.04) * 0.98 = 1.4112. The other order would give
    // 1.412, which the tolerance of 0.00001 tells apart.
    EXPECT_NEAR(brute.Body->MoveSpeed, (1.4f + 0.04f) * 0.98f, 1e-5f);
    brute.Body->State = 3;
    brute.Body->StateFrame = 0;
    AI_Type79_VariantsBelow10(*brute.Body);
    EXPECT_EQ(brute.Body->MoveSpeed, 0.0f);
    EXPECT_EQ(brute.Body->StateFrame, 1);
}

// The spring head shoots from its body while the body keeps 60 health, and goes berserk below.
TEST(BodyAndHeadBossTest, TheSpringHeadLetsGoWhenItsBodyFallsBelowSixty)
{
    // The limit is strict: exactly 60 still holds the head, 59.9 lets it go.
    for (const float health : {60.0f, 59.9f})
    {
        RoutineWorld world(7906);
        const Brute brute = SpawnBrute(world, 1);
        ASSERT_NE(brute.Head, nullptr);
        brute.Body->HitPoints = health;
        // The head has to be updated first. It reads its body's health and drops its parent, and
        // the body's later update reacts to that missing link.
        AI_Type79_Variants10To19(*brute.Head);
        EXPECT_EQ(brute.Head->GetParent() == nullptr, health < 60.0f) << health;
        EXPECT_EQ(brute.Head->Mass == 8.0f, health < 60.0f) << health;
        // The body drops a head that let go of it.
        AI_Type79_VariantsBelow10(*brute.Body);
        EXPECT_EQ(brute.Body->GetChild() == nullptr, health < 60.0f) << health;
    }
}

TEST(BodyAndHeadBossTest, TheNeckHangsBetweenBodyAndHeadAndGoesWithTheHead)
{
    RoutineWorld world(7907);
    const Brute brute = SpawnBrute(world, 0);
    ASSERT_NE(brute.Head, nullptr);
    brute.Body->State = 3;
    brute.Head->Position = brute.Body->Position + Vector2(0.0f, -90.0f);
    AI_Type79_VariantsBelow10(*brute.Body);
    const std::vector<Entity_NPC*> pieces = NeckPieces(world);
    ASSERT_EQ(pieces.size(), 18u);
    // Piece k: X = body X − D.x·t − 6, Y = body Y − D.y·t − 20 + 1.5·sag·(16 − (|k − 9|/2)²) + 0.8·k.
    const float sag = (196.0f - 90.0f) / 196.0f;
    for (int k : {0, 9, 17})
    {
        // The share runs from 16/18 at piece 0, near the head, to -1/18 at piece 17, slightly past
        // the body. With sag about 0.54, the pieces 0, 9 and 17 lie about 103.4, 34.8 and 1.4
        // above the body.
        const float t = (16.0f - static_cast<float>(k)) / 18.0f;
        const float bow = std::abs(static_cast<float>(k) - 9.0f) / 2.0f;
        const Vector2 expected(brute.Body->Position.X - 6.0f,
                               brute.Body->Position.Y - 90.0f * t - 20.0f + 1.5f * sag * (16.0f - bow * bow) + 0.8f * k);
        EXPECT_NEAR(pieces[static_cast<size_t>(k)]->Position.X, expected.X, 0.01f) << k;
        EXPECT_NEAR(pieces[static_cast<size_t>(k)]->Position.Y, expected.Y, 0.01f) << k;
        EXPECT_TRUE(pieces[static_cast<size_t>(k)]->Visible);
    }
    // Cutting the parent link is enough to count as losing the head; the head entity itself stays
    // alive.
    brute.Head->SetParent(nullptr);
    AI_Type79_VariantsBelow10(*brute.Body);
    world.Step();
    EXPECT_EQ(NeckPieces(world).size(), 0u) << "the neck is removed with the head's loss";
}

TEST(BodyAndHeadBossTest, TheSpringBodyAndHeadBurstIntoEightShotsWhenTheyDie)
{
    // Variants 1 and 11 are the spring body and its head, each of which bursts on its own; 0 and
    // 10 are the pair that must not.
    for (const int32_t variant : {1, 11, 0, 10})
    {
        RoutineWorld world(7908);
        const Brute brute = SpawnBrute(world, variant >= 10 ? variant - 10 : variant);
        ASSERT_NE(brute.Head, nullptr);
        Entity_NPC& dying = variant >= 10 ? *brute.Head : *brute.Body;
        // Counted before the death so that the difference holds only the shots of the burst.
        const size_t before = CountLiving(world, 9);
        dying.Die();
        AI_Type79(dying);
        const size_t shots = CountLiving(world, 9) - before;
        EXPECT_EQ(shots, variant == 1 || variant == 11 ? 8u : 0u) << "variant " << variant;
    }
}

// The laser head fires only once it is in line with the player horizontally; a vertical line-up
// clears its aim.
TEST(BodyAndHeadBossTest, TheLaserHeadFiresOnlyAlongARow)
{
    // The rows bracket three limits: 19 against 21 units off the row, 299 against 301 units of
    // reach, and frame 41 against 40. The row with 150 in Y puts the player in the head's column
    // instead.
    const struct
    {
        Vector2 PlayerOffset;
        int32_t StateFrame;
        bool Fires;
    } cases[] = {{{150.0f, 19.0f}, 41, true}, {{150.0f, 21.0f}, 41, false}, {{150.0f, 0.0f}, 40, false},
                 {{-150.0f, 0.0f}, 41, true},  {{5.0f, 150.0f}, 41, false}, {{299.0f, 0.0f}, 41, true},
                 {{301.0f, 0.0f}, 41, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7909);
        ASSERT_TRUE(Enter(world));
        const Brute brute = SpawnBrute(world, 2, CellCentre(3, 4));
        ASSERT_NE(brute.Head, nullptr);
        world.GetRoom().View().ResetCamera();
        world.Step(); // the camera takes its place
        // State and position are set after the step, because the step also updates the head and
        // could change both.
        brute.Head->State = 4;
        brute.Head->Position = CellCentre(3, 4);
        ASSERT_TRUE(world.GetRoom().IsOnRoomScreen(brute.Head->Position)) << "the camera shows the room";
        world.Player().Position = brute.Head->Position + c.PlayerOffset;
        brute.Head->StateFrame = c.StateFrame;
        // Neither a shot nor a vertical line-up leaves (1, 1), so the checks below see whether the
        // aim was really rewritten.
        brute.Head->V1 = Vector2(1.0f, 1.0f);
        AI_Type79_Variants10To19(*brute.Head);
        EXPECT_EQ(brute.Head->State == 8, c.Fires) << c.PlayerOffset.X << "," << c.PlayerOffset.Y;
        if (c.Fires)
        {
            // The aim is a pure left or right: a player at (150, 19) still gives (1, 0).
            EXPECT_EQ(brute.Head->V1, Vector2(c.PlayerOffset.X > 0.0f ? 1.0f : -1.0f, 0.0f));
        }
        if (c.PlayerOffset.Y == 150.0f)
        {
            EXPECT_EQ(brute.Head->V1, Vector2()) << "a vertical line-up clears the aim";
        }
    }
}

TEST(BodyAndHeadBossTest, TheLaserLeavesOnFrameFifteenAlongTheRowAndTheAttackEndsAfterFiftySix)
{
    RoutineWorld world(7910);
    const Brute brute = SpawnBrute(world, 2);
    ASSERT_NE(brute.Head, nullptr);
    brute.Head->State = 8;
    // The first call runs on frame 14 and fires nothing; it moves the counter to 15, on which the
    // second call fires.
    brute.Head->StateFrame = 14;
    brute.Head->V1 = Vector2(-1.0f, 0.0f);
    AI_Type79_Variants10To19(*brute.Head);
    EXPECT_TRUE(world.Living(7).empty()) << "nothing before frame 15";
    AI_Type79_Variants10To19(*brute.Head);
    const std::vector<Entity*> lasers = world.Living(7);
    ASSERT_EQ(lasers.size(), 1u);
    const auto* laser = dynamic_cast<Entity_Laser*>(lasers[0]);
    ASSERT_NE(laser, nullptr);
    // A beam to the left may be given as 180 or -180 degrees, so the sign is dropped.
    EXPECT_NEAR(std::abs(laser->AngleDegrees), 180.0f, 0.01f);
    EXPECT_EQ(laser->DepthOffset, 3000.0f);
    // The call on frame 55 keeps the attack going, and the next, on 56, returns to state 4.
    brute.Head->StateFrame = 55;
    AI_Type79_Variants10To19(*brute.Head);
    EXPECT_EQ(brute.Head->State, 8);
    AI_Type79_Variants10To19(*brute.Head);
    EXPECT_EQ(brute.Head->State, 4);
}

// After a beam the head walks afresh: with the player still in its row it walks forty frames and
// aims again on the next.
TEST(BodyAndHeadBossTest, AfterABeamTheLaserHeadWalksFortyFramesBeforeAimingAgain)
{
    RoutineWorld world(7913);
    ASSERT_TRUE(Enter(world));
    const Brute brute = SpawnBrute(world, 2, CellCentre(3, 4));
    ASSERT_NE(brute.Head, nullptr);
    world.GetRoom().View().ResetCamera();
    world.Step();
    brute.Head->Position = CellCentre(3, 4);
    world.Player().Position = brute.Head->Position + Vector2(150.0f, 0.0f);
    brute.Head->State = 8;
    brute.Head->StateFrame = 56;
    brute.Head->V1 = Vector2(1.0f, 0.0f);
    AI_Type79_Variants10To19(*brute.Head);
    ASSERT_EQ(brute.Head->State, 4) << "the beam is over";
    int walked = 0;
    // Only the head's routine runs here, so the player stays in the row. The cap of 100 makes a
    // head that never aims fail the test instead of hanging it.
    while (brute.Head->State == 4 && walked < 100)
    {
        AI_Type79_Variants10To19(*brute.Head);
        ++walked;
    }
    // Forty walking updates, plus the one that aims and changes the state.
    EXPECT_EQ(walked, 41);
    EXPECT_EQ(brute.Head->State, 8);
}

TEST(BodyAndHeadBossTest, TheLaserHeadDiesWithItsBodyDespiteBeingInvincible)
{
    RoutineWorld world(7911);
    const Brute brute = SpawnBrute(world, 2);
    ASSERT_NE(brute.Head, nullptr);
    // The head is never hit; its own update has to notice the dead body through its parent link.
    brute.Body->Die();
    AI_Type79_Variants10To19(*brute.Head);
    EXPECT_TRUE(brute.Head->IsDead());
}

TEST(BodyAndHeadBossTest, ASubtypedBodySlowsMoreEveryFrame)
{
    for (const int32_t subtype : {0, 1})
    {
        RoutineWorld world(7912);
        const Brute brute = SpawnBrute(world, 0, CellCentre(7, 4), subtype);
        ASSERT_NE(brute.Body, nullptr);
        brute.Body->State = 3;
        brute.Body->Friction = 1.0f;
        AI_Type79(*brute.Body);
        // Starting from 1, each update multiplies friction by 0.8, and a subtyped body by a
        // further 0.92, giving 0.736.
        EXPECT_FLOAT_EQ(brute.Body->Friction, subtype == 0 ? 0.8f : 0.8f * 0.92f) << subtype;
    }
}

} // namespace body_and_head_test
