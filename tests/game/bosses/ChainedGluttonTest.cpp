/*
 * Checks AI_Type28, which runs a chain of three NPCs: a head, a middle and a tail, numbered 0 to 2
 * in I1. At set-up the head joins segments within reach and spawns those it lacks; after that each
 * segment lays a trail of points that the one behind it walks on, and damage and death are shared.
 * Tests normally get a complete chain from Build, write State, StateFrame or a trail into one
 * segment and call the routine on that segment alone. Positions are then moved by the test itself,
 * unless it steps the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"
#include "grid/GridEntity.h"
#include "weapons/Entity_Bomb.h"

namespace {

using ZIRK::Math::Vector2;

// Holds plain pointers to entities of the world, so a Chain must not be used after its
// RoutineWorld is gone. Whole has to be asserted before any of the three is dereferenced.
struct Chain
{
    Entity_NPC* Head = nullptr;
    Entity_NPC* Middle = nullptr;
    Entity_NPC* Tail = nullptr;
    bool Whole() const { return Head != nullptr && Middle != nullptr && Tail != nullptr; }
};

// One segment set up where it stands; it spawns the two it lacks.
Chain Build(RoutineWorld& world, int32_t variant, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    Chain chain;
    chain.Head = world.SpawnAwake(28, variant, at, subtype);
    // With no head there are no links to follow; the empty pointers make Whole false and the
    // calling test stops there.
    if (chain.Head == nullptr)
        return chain;
    // The links exist as soon as the head is awake, because its set-up has already spawned the
    // other two.
    chain.Middle = chain.Head->GetChildNPC();
    chain.Tail = chain.Middle != nullptr ? chain.Middle->GetChildNPC() : nullptr;
    // The head takes its roaming state on its next frame, the others on their first.
    for (Entity_NPC* segment : {chain.Head, chain.Middle, chain.Tail})
    {
        if (segment == nullptr)
            continue;
        segment->ClearEntityFlags(EntityFlag::Appearing);
        segment->Update();
    }
    return chain;
}

TEST(ChainedGluttonTest, SegmentsWithinReachJoinOneChainAndTheHeadFillsWhatIsMissing)
{
    // The reach ends between 57.5 and 57.7 units. In the last row both candidates are within that
    // distance of the head, but they lie on opposite sides, 50 + 55 = 105 apart, so the second
    // cannot take the third as its own neighbour and one new segment is spawned.
    const struct
    {
        float Second;
        float Third;
        int Spawned;
    } cases[] = {
        {40.0f, 80.0f, 0},   // three in a row, each 40 from the one before
        {57.5f, 115.0f, 0},  // just within reach
        {57.7f, 115.4f, 2},  // just beyond: a lone head spawns both others
        {50.0f, -55.0f, 1},  // the second nearest lies beyond the first: the search ends there
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        const Vector2 at = CellCentre(6, 4);
        Entity_NPC* head = world.SpawnNpc(28, 0, at);
        Entity_NPC* second = world.SpawnNpc(28, 0, at + Vector2(c.Second, 0.0f));
        Entity_NPC* third = world.SpawnNpc(28, 0, at + Vector2(c.Third, 0.0f));
        ASSERT_TRUE(head != nullptr && second != nullptr && third != nullptr);
        head->ClearEntityFlags(EntityFlag::Appearing);
        // The head alone is updated. The other two never run their own set-up, so the links found
        // below are the head's work.
        head->Update();
        // Segments that are out of reach stay in the room: in the third row 3 + 2 = 5 are alive,
        // three of them in the head's chain.
        EXPECT_EQ(world.Living(28).size(), 3u + static_cast<size_t>(c.Spawned)) << "second at " << c.Second;
        const Entity_NPC* middle = head->GetChildNPC();
        ASSERT_NE(middle, nullptr);
        const Entity_NPC* tail = middle->GetChildNPC();
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(head->GetParent(), nullptr);
        EXPECT_EQ(tail->GetChild(), nullptr);
        if (c.Spawned == 0)
        {
            EXPECT_EQ(middle, second);
            EXPECT_EQ(tail, third);
        }
        if (c.Spawned == 1)
        {
            EXPECT_EQ(middle, second) << "the nearer one joins";
        }
        if (c.Spawned >= 1)
        {
            EXPECT_EQ(tail->Position, at) << "a missing segment starts under the head";
        }
        // The arrays follow the order of the chain, so k is also the value expected in I1. The
        // falling depth draws the head over the middle and the middle over the tail.
        const std::string appear[3] = {"AppearHead", "AppearBody01", "AppearBody02"};
        const Entity_NPC* segments[3] = {head, middle, tail};
        const float depth[3] = {1500.0f, 500.0f, -500.0f};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(segments[k]->I1, k);
            EXPECT_EQ(segments[k]->GetSprite().MainAnimation.GetName(), appear[k]);
            EXPECT_EQ(segments[k]->RenderZOffset, depth[k]);
            // The flag is set on the two behind the head, so the shared health is counted for one
            // segment and not three times.
            EXPECT_EQ(segments[k]->HasEntityFlags(EntityFlag::NoBossHealthCount), k > 0);
        }
        EXPECT_FLOAT_EQ(middle->ShadowSize, 0.34f);
        EXPECT_FLOAT_EQ(tail->ShadowSize, 0.26f);
        EXPECT_FALSE(head->HasEntityFlags(EntityFlag::NoKillNotify));
    }
}

TEST(ChainedGluttonTest, TheCandidateOrderPutsTheHeadFirstThenTheNearest)
{
    // The three stand at x = 200, 240 and 320, which puts them 0, 40 and 120 units from the head.
    RoutineWorld world(72);
    Entity_NPC* head = world.SpawnNpc(28, 0, CellCentre(4, 4));
    Entity_NPC* near = world.SpawnNpc(28, 0, CellCentre(5, 4));
    Entity_NPC* far = world.SpawnNpc(28, 0, CellCentre(7, 4));
    ASSERT_TRUE(head != nullptr && near != nullptr && far != nullptr);
    EXPECT_TRUE(AI_Type28_CompareDistance(*head, *head, *near));
    // Each pair is compared in both orders, since a sort needs exactly one of the two to be true.
    EXPECT_FALSE(AI_Type28_CompareDistance(*head, *near, *head));
    EXPECT_TRUE(AI_Type28_CompareDistance(*head, *near, *far));
    EXPECT_FALSE(AI_Type28_CompareDistance(*head, *far, *near));
}

// The trail gets a point every 2 units along the way and keeps the newest 16.
TEST(ChainedGluttonTest, TheTrailLaysAPointEveryTwoUnits)
{
    // A point is laid while more than 2 units remain, so a step of exactly 2 adds none and the
    // starting point stays alone. A step of 7 adds points at 2, 4 and 6, which makes 4 in all; a
    // step of 32.5 would make 17 and is cut to 16.
    const struct
    {
        float Step;
        uint32_t Points;
    } cases[] = {{2.0f, 1u}, {2.5f, 2u}, {7.0f, 4u}, {30.0f, 15u}, {32.5f, 16u}, {90.0f, 16u}};
    for (const auto& c : cases)
    {
        RoutineWorld world(73);
        const Chain chain = Build(world, 0);
        ASSERT_TRUE(chain.Whole());
        Entity_NPC& head = *chain.Head;
        head.PositionTrail.Clear();
        // The trail begins with the head's own position, from which the routine measures the way
        // covered.
        head.PositionTrail.PushFront(head.Position);
        const Vector2 start = head.Position;
        head.Position = start + Vector2(c.Step, 0.0f);
        // Without a velocity of its own the head has covered just the distance set by the test.
        head.Velocity = Vector2();
        AI_Type28(head);
        EXPECT_EQ(head.PositionTrail.Size(), c.Points) << "a step of " << c.Step;
        if (c.Step == 7.0f)
        {
            // Index 0 is the newest point. The last unit of the 7 is not lost: it stays as the gap
            // between the head and this point.
            EXPECT_EQ(head.PositionTrail.At(0), start + Vector2(6.0f, 0.0f));
            EXPECT_EQ(head.PositionTrail.At(2), start + Vector2(2.0f, 0.0f));
        }
        if (c.Step == 90.0f)
        {
            // Of a long jump only its last 16 points stay: from 58 to 88 units out.
            EXPECT_NEAR(head.PositionTrail.At(0).X, start.X + 88.0f, 1e-3f);
            EXPECT_NEAR(head.PositionTrail.At(15).X, start.X + 58.0f, 1e-3f);
        }
    }
}

TEST(ChainedGluttonTest, TheBodyStepsOnItsParentsTrail15And13PointsBehind)
{
    RoutineWorld world(74);
    const Chain chain = Build(world, 0);
    ASSERT_TRUE(chain.Whole());
    chain.Head->PositionTrail.Clear();
    // Pushing from the far end down leaves point i at 2 * i units from the start, so the middle
    // should land on point 15, 30 units along.
    for (int i = 20; i >= 0; --i)
        chain.Head->PositionTrail.PushFront(CellCentre(2, 4) + Vector2(2.0f * static_cast<float>(i), 0.0f));
    AI_Type28(*chain.Middle);
    EXPECT_EQ(chain.Middle->Position, chain.Head->PositionTrail.At(15));
    chain.Middle->PositionTrail.Clear();
    // Thirteen points fill the indexes 0 to 12, while the tail reads index 13, so it has to stay
    // where it is.
    for (int i = 12; i >= 0; --i)
        chain.Middle->PositionTrail.PushFront(CellCentre(2, 5) + Vector2(2.0f * static_cast<float>(i), 0.0f));
    const Vector2 before = chain.Tail->Position;
    AI_Type28(*chain.Tail);
    EXPECT_EQ(chain.Tail->Position, before) << "13 points are not enough: it needs a 14th";
    // One more point in front moves the others up by one. The oldest, 24 units along, is now at
    // index 13, and the tail steps there.
    chain.Middle->PositionTrail.PushFront(CellCentre(2, 5) + Vector2(26.0f, 0.0f));
    AI_Type28(*chain.Tail);
    EXPECT_EQ(chain.Tail->Position, chain.Middle->PositionTrail.At(13));
}

TEST(ChainedGluttonTest, OnlyTheTailOfTheTailBoundKindTakesHitsAndAllThreeShareThem)
{
    RoutineWorld world(75);
    const Chain chain = Build(world, 2);
    ASSERT_TRUE(chain.Whole());
    const EntityRef player = EntityRef::FromEntity(&world.Player());
    // Both hits are left pending. The routine has to discard them, or they would be added to the
    // tail's hit below.
    chain.Head->TakeDamage(10.0f, 0, player, 0);
    chain.Middle->TakeDamage(10.0f, 0, player, 0);
    AI_Type28(*chain.Middle);
    EXPECT_EQ(chain.Middle->GetFrameDamage(), 0.0f) << "the middle refuses the player's hit";
    // The tail's health serves as the reference for all three, which works because they hold the
    // same amount.
    const float full = chain.Tail->HitPoints;
    chain.Tail->TakeDamage(12.0f, 0, player, 0);
    AI_Type28(*chain.Head);
    // The expected 12 also shows that the head's own 10 is gone; had it been kept, the sum would
    // be 22.
    EXPECT_EQ(chain.Head->GetFrameDamage(), 12.0f) << "the head passes the tail's hit on as its own";
    // The step applies the pending damage. Each segment must lose 12 once, and not again for every
    // neighbour that passes it on.
    world.Step();
    EXPECT_FLOAT_EQ(chain.Head->HitPoints, full - 12.0f);
    EXPECT_FLOAT_EQ(chain.Middle->HitPoints, full - 12.0f);
    EXPECT_FLOAT_EQ(chain.Tail->HitPoints, full - 12.0f);
}

TEST(ChainedGluttonTest, TheHeadChargesAlongAnAxisOnlyAtAPlayerWithin20UnitsOfIt)
{
    // The smaller part of the offset decides whether the player is in line, and the larger one
    // gives the direction: at (19.5, 120) the head charges straight down, at (-160, -19) straight
    // left. Each charging row has a partner just over the limit.
    const struct
    {
        Vector2 Offset;
        bool Charges;
        Vector2 Direction;
    } cases[] = {{{19.5f, 120.0f}, true, {0.0f, 1.0f}},
                 {{20.5f, 120.0f}, false, {}},
                 {{-160.0f, -19.0f}, true, {-1.0f, 0.0f}},
                 {{-160.0f, -21.0f}, false, {}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(76);
        const Chain chain = Build(world, 0, 0, CellCentre(7, 3));
        ASSERT_TRUE(chain.Whole());
        world.Player().Position = chain.Head->Position + c.Offset;
        world.Player().Velocity = Vector2();
        // State 4 is the roaming state, from which the head decides to charge.
        chain.Head->State = 4;
        chain.Head->StateFrame = 51;
        world.Sounds.clear();
        AI_Type28(*chain.Head);
        EXPECT_EQ(chain.Head->State == 8, c.Charges) << c.Offset.X << ", " << c.Offset.Y;
        EXPECT_EQ(world.CountSounds(115), c.Charges ? 1u : 0u);
        if (c.Charges)
        {
            // V1 keeps the direction of the charge as a unit vector along one axis, without the
            // small sideways offset of the player.
            EXPECT_EQ(chain.Head->V1, c.Direction);
        }
    }
}

TEST(ChainedGluttonTest, AHeadWithNothingSwallowedBurpsAtOnce)
{
    RoutineWorld world(77);
    const Chain chain = Build(world, 0);
    ASSERT_TRUE(chain.Whole());
    // State 16 holds what was swallowed. No entity has been set on the head here, so the hold has
    // nothing to wait for and ends in one call.
    chain.Head->State = 16;
    chain.Head->StateFrame = 3;
    chain.Head->V1 = Vector2(1.0f, 0.0f);
    world.Sounds.clear();
    AI_Type28(*chain.Head);
    EXPECT_EQ(chain.Head->State, 4);
    EXPECT_EQ(chain.Head->V1, Vector2());
    ASSERT_EQ(world.CountSounds(117), 1u);
}

TEST(ChainedGluttonTest, ASwallowedBombBurstsInsideAfter37FramesOrIsSpatByTheSpitterKind)
{
    // Each kind has a row for the last frame of the hold and one for the frame that ends it. The
    // ordinary head goes back to roaming on the 37th call, while the one with spawner type 413
    // starts to spit in state 12 on the 10th.
    const struct
    {
        int32_t SpawnerType;
        int Frames;
        int32_t State;
    } cases[] = {{0, 36, 16}, {0, 37, 4}, {413, 9, 16}, {413, 10, 12}};
    for (const auto& c : cases)
    {
        RoutineWorld world(78);
        const Chain chain = Build(world, 0, 0, CellCentre(4, 4));
        ASSERT_TRUE(chain.Whole());
        // The spitter is told apart by its SpawnerType, not by a variant, so the same chain serves
        // both kinds.
        chain.Head->SpawnerType = c.SpawnerType;
        world.Player().Position = CellCentre(11, 4);
        Entity* bomb = world.GetFloor().Spawn(4, 0, chain.Head->Position, Vector2(), nullptr, 0, 5);
        ASSERT_NE(bomb, nullptr);
        // As the collision handler leaves a bomb the charging head ran into.
        bomb->Visible = false;
        // The reference is how the head finds the bomb it holds; with none set it would end the
        // hold at once, as in the test before.
        chain.Head->SetEntityRef(bomb);
        chain.Head->State = 16;
        chain.Head->StateFrame = 0;
        world.Sounds.clear();
        for (int frame = 0; frame < c.Frames; ++frame)
            AI_Type28(*chain.Head);
        EXPECT_EQ(chain.Head->State, c.State) << "spawner " << c.SpawnerType << ", " << c.Frames << " frames";
        // The gulp is heard once, on the hold's second frame, two frames late.
        ASSERT_EQ(world.CountSounds(142), 1u);
        // The count above says nothing about timing, so the recorded sounds are searched for the
        // gulp to read its delay.
        for (const RoutineWorld::PlayedSound& sound : world.Sounds)
        {
            if (sound.Id == 142)
            {
                EXPECT_EQ(sound.Delay, 2);
            }
        }
        if (c.State == 16)
        {
            // The middle's own routine was not called, so it is the head that writes the held
            // state into it.
            EXPECT_EQ(chain.Middle->State, 16) << "the body takes the held state";
            EXPECT_EQ(bomb->Position, chain.Head->Position) << "the bomb rides inside";
        }
    }
}

// The tail lays its drop on its fifth frame, at the centre of the cell of its fifth trail point.
TEST(ChainedGluttonTest, TheTailDropsItsKindsMonsterOrPoop)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Type;
    } cases[] = {{0, 0, 23}, {0, 1, 30}, {0, 2, 31}, {1, 0, 61}};
    for (const auto& c : cases)
    {
        RoutineWorld world(79);
        const Chain chain = Build(world, c.Variant, c.SubType, CellCentre(5, 4));
        ASSERT_TRUE(chain.Whole());
        Entity_NPC& tail = *chain.Tail;
        tail.PositionTrail.Clear();
        // The points lie 3 units apart from x = 160, so the fifth index is at x = 175, off the
        // centre of its cell. The drop can then be seen to snap to the centre.
        for (int i = 8; i >= 0; --i)
            tail.PositionTrail.PushFront(CellCentre(3, 2) + Vector2(3.0f * static_cast<float>(i), 0.0f));
        const Vector2 fifth = tail.PositionTrail.At(5);
        // Standing on its newest point, so that its own steps add none.
        tail.Position = tail.PositionTrail.At(0);
        tail.State = 13;
        tail.StateFrame = 0;
        world.Sounds.clear();
        for (int frame = 0; frame < 5; ++frame)
        {
            const Vector2 hold = tail.Position;
            AI_Type28(tail);
            // The position is restored after every call. If the tail moved on, it would lay new
            // points and shift the one the drop is taken from.
            tail.Position = hold;
        }
        EXPECT_EQ(world.CountSounds(116), 1u);
        EXPECT_EQ(tail.State, 4);
        const auto dropped = world.Living(c.Type);
        ASSERT_FALSE(dropped.empty()) << "variant " << c.Variant << " subtype " << c.SubType;
        EXPECT_EQ(dropped.front()->SpawnerType, 28);
        // This rounds to the nearest column: (175 - 40) / 40 + 0.5 = 3.875 is cut to 3, whose
        // centre is at x = 160. The 10 units allowed below leave room for a monster that is pushed
        // a little on arrival.
        const int column = static_cast<int>((fifth.X - 40.0f) / 40.0f + 0.5f);
        EXPECT_NEAR(dropped.front()->Position.X, 40.0f + 40.0f * static_cast<float>(column), 10.0f);
        if (c.Type == 30)
        {
            EXPECT_EQ(dropped.front()->GetSprite().Color, NpcColorTable::Boss(9)) << "tinted with boss colour 9";
        }
    }
}

TEST(ChainedGluttonTest, TheTailBoundKindDropsPoopAndStopsAtFive)
{
    RoutineWorld world(80);
    const Chain chain = Build(world, 2, 0, CellCentre(5, 4));
    ASSERT_TRUE(chain.Whole());
    Entity_NPC& tail = *chain.Tail;
    tail.PositionTrail.Clear();
    tail.PositionTrail.PushFront(CellCentre(3, 2));
    tail.State = 13;
    // Starting at 4 makes the next call the fifth frame, the one that lays the drop.
    tail.StateFrame = 4;
    AI_Type28(tail);
    const int cell = world.Grid().GetGridIndex(CellCentre(3, 2));
    const GridEntity* poop = world.GetRoom().GetGridEntity(cell);
    ASSERT_NE(poop, nullptr) << "a trail of one point drops at that point";
    EXPECT_EQ(poop->GetType(), GridEntityType::Poop);
    EXPECT_EQ(poop->GetVariant(), 1u);
    // Columns 8 to 11 add four poops to the one just dropped, which makes the five that hold back
    // any more.
    for (int column = 8; column < 12; ++column)
        world.GetRoom().SpawnGridEntity(world.Grid().GetGridIndex(CellCentre(column, 1)), GridEntityType::Poop, 1, 1, 0);
    int drops = 0;
    for (int frame = 0; frame < 3000; ++frame)
    {
        // The head is put back into roaming before each call, so every one of the 3000 calls is a
        // new chance to choose the drop in state 13.
        chain.Head->State = 4;
        chain.Head->StateFrame = 0;
        AI_Type28(*chain.Head);
        drops += chain.Head->State == 13 ? 1 : 0;
    }
    EXPECT_EQ(drops, 0) << "five poops in the room hold the drop back";
}

TEST(ChainedGluttonTest, TheShrinkingKindShrinksWithItsHealth)
{
    // The scale runs in a straight line from 0.7 with no health to 1.05 with full health: half
    // health gives 0.7 + 0.35 * 0.5 = 0.875. The last row has a maximum of 0, where the share must
    // count as 0 instead of being divided out.
    const struct
    {
        float Health;
        float Max;
        float Scale;
    } cases[] = {{100.0f, 100.0f, 1.05f}, {50.0f, 100.0f, 0.875f}, {0.0f, 100.0f, 0.7f}, {0.0f, 0.0f, 0.7f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(81);
        const Chain chain = Build(world, 1);
        ASSERT_TRUE(chain.Whole());
        chain.Head->MaxHitPoints = c.Max;
        chain.Head->HitPoints = c.Health;
        AI_Type28(*chain.Head);
        EXPECT_FLOAT_EQ(chain.Head->GetScale(), c.Scale) << c.Health << " of " << c.Max;
    }
}

TEST(ChainedGluttonTest, TheChainDiesAsOne)
{
    RoutineWorld world(82);
    const Chain chain = Build(world, 0);
    ASSERT_TRUE(chain.Whole());
    chain.Middle->Kill();
    // The routine runs on the dead middle alone, so this one call has to reach both ways, up to
    // the head and down to the tail.
    AI_Type28(*chain.Middle);
    EXPECT_TRUE(chain.Head->IsDead());
    EXPECT_TRUE(chain.Tail->IsDead());
}

// The head bites into whatever stands a grid length ahead of it.
TEST(ChainedGluttonTest, TheHeadBitesTheCellAheadOfIt)
{
    // The velocity gives the side that is bitten. From x = 280 a head moving right reaches 40
    // units ahead to the poop at x = 320; moving left it looks at x = 240 and leaves the poop
    // alone.
    const struct
    {
        Vector2 Velocity;
        bool Bites;
    } cases[] = {{{3.0f, 0.0f}, true}, {{-3.0f, 0.0f}, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(83);
        const Chain chain = Build(world, 0, 0, CellCentre(6, 4));
        ASSERT_TRUE(chain.Whole());
        const int cell = world.Grid().GetGridIndex(CellCentre(7, 4));
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(cell, GridEntityType::Poop, 0, 1, 0));
        const GridEntity* poop = world.GetRoom().GetGridEntity(cell);
        ASSERT_NE(poop, nullptr);
        // A bite shows as a change of the poop's state, so the value before the call is kept for
        // comparison.
        const int32_t before = poop->GetState();
        // The set-up frames in Build may have moved the head, so it is put back on the centre of
        // its cell to make the distance to the poop exact.
        chain.Head->Position = CellCentre(6, 4);
        chain.Head->Velocity = c.Velocity;
        chain.Head->State = 5;
        AI_Type28(*chain.Head);
        EXPECT_EQ(poop->GetState() != before, c.Bites) << "moving " << c.Velocity.X;
    }
}

} // namespace
