/*
 * Checks how segments driven by AI_Type19 link through parent and child pointers, pool their
 * health, share a hit, replay the trail of the segment ahead and carry on when the head dies. Each
 * test builds its own seeded RoutineWorld, places segments in neighbouring cells, then either
 * updates them or calls the routine on one of them. The order of set-up decides who leads: a
 * segment takes as parent a free one that already exists within reach.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

TEST(SegmentedCrawlerTest, SegmentsWithinReachLinkIntoOneChainAndFarOnesStayApart)
{
    // All four exist before the first set-up runs, so the first finds the second ahead of it and
    // the third, with nobody left to follow, becomes the head.
    RoutineWorld world(51);
    // Spawned together, as a layout brings them, then set up in the list's order.
    Entity_NPC* first = world.SpawnNpc(19, 0, CellCentre(4, 4));
    Entity_NPC* second = world.SpawnNpc(19, 0, CellCentre(5, 4));
    Entity_NPC* third = world.SpawnNpc(19, 0, CellCentre(6, 4));
    // The third segment is set up while this one is still free, so only the distance of 43 units
    // keeps them from linking.
    Entity_NPC* apart = world.SpawnNpc(19, 0, CellCentre(6, 4) + Vector2(0.0f, 43.0f));
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr && apart != nullptr);
    for (Entity_NPC* segment : {first, second, third, apart})
    {
        segment->ClearEntityFlags(EntityFlag::Appearing);
        segment->Update();
    }
    EXPECT_EQ(first->GetParent(), second) << "each takes the next free tail within reach";
    EXPECT_EQ(second->GetParent(), third);
    EXPECT_EQ(third->GetParent(), nullptr) << "the last one set up leads";
    EXPECT_EQ(third->GetChild(), second);
    EXPECT_EQ(second->GetChild(), first);
    EXPECT_EQ(apart->GetParent(), nullptr) << "43 units off: a crawler of its own";
    EXPECT_EQ(apart->GetChild(), nullptr);
    for (const Entity_NPC* segment : {first, second, third})
    {
        EXPECT_EQ(segment->GroupIdx, third->Index) << "the head's index through the chain";
        EXPECT_EQ(segment->State, 4);
        EXPECT_EQ(segment->PositionTrail.Size(), 1u) << "set-up records the first entry";
    }
}

TEST(SegmentedCrawlerTest, EachJoiningSegmentAddsItsHealthToTheSharedPool)
{
    RoutineWorld world(52);
    Entity_NPC* segments[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        // Spawned awake one at a time, each later segment finds the chain already there and joins
        // it.
        segments[i] = world.SpawnAwake(239, 0, CellCentre(4 + i, 4));
        ASSERT_NE(segments[i], nullptr);
    }
    // The maximum stays one segment's own share while HitPoints holds the pool, so three segments
    // each read 3 x MaxHitPoints.
    const float each = segments[0]->MaxHitPoints;
    for (const Entity_NPC* segment : segments)
        EXPECT_FLOAT_EQ(segment->HitPoints, 3.0f * each);
}

TEST(SegmentedCrawlerTest, AHitOnOneSegmentOfThePoolHurtsEveryOtherAsMuch)
{
    RoutineWorld world(53);
    Entity_NPC* segments[3] = {};
    for (int i = 0; i < 3; ++i)
        segments[i] = world.SpawnAwake(239, 0, CellCentre(4 + i, 4));
    ASSERT_TRUE(segments[0] != nullptr && segments[1] != nullptr && segments[2] != nullptr);
    // The middle segment is hit but the routine runs on the first, which shows that one segment's
    // call passes the damage to the whole chain. The hit one must stay at 10 and not reach 20.
    segments[1]->TakeDamage(10.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Type19(*segments[0]);
    EXPECT_FLOAT_EQ(segments[0]->GetFrameDamage(), 10.0f);
    EXPECT_FLOAT_EQ(segments[1]->GetFrameDamage(), 10.0f) << "its own hit only";
    EXPECT_FLOAT_EQ(segments[2]->GetFrameDamage(), 10.0f);
}

TEST(SegmentedCrawlerTest, ABodySegmentReplaysItsParentsTrailFourEntriesBehind)
{
    const struct
    {
        uint32_t Entries;
        bool Moves;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(54);
        Entity_NPC* head = world.SpawnAwake(19, 0, CellCentre(4, 4));
        Entity_NPC* body = world.SpawnAwake(19, 0, CellCentre(5, 4));
        ASSERT_TRUE(head != nullptr && body != nullptr);
        ASSERT_EQ(body->GetParent(), head);
        const Vector2 start = body->Position;
        // An offset the body would not reach by standing still, so landing exactly here proves it
        // copied the trail entry.
        const Vector2 oldest = start + Vector2(-4.0f, 3.0f);
        // Set-up has already recorded an entry, which would shift the count. Both trails are
        // refilled in step so that they keep the same length.
        head->PositionTrail.Clear();
        head->VelocityTrail.Clear();
        head->PositionTrail.PushFront(oldest);
        head->VelocityTrail.PushFront(Vector2(-1.0f, 0.0f));
        // Each push moves the oldest entry one place back. With 4 entries it sits at index 3 and
        // the body waits; with 5 it sits at index 4, four behind the front, and the body takes it.
        for (uint32_t i = 1; i < c.Entries; ++i)
        {
            head->PositionTrail.PushFront(oldest + Vector2(-5.0f * static_cast<float>(i), 0.0f));
            head->VelocityTrail.PushFront(Vector2(-1.0f, 0.0f));
        }
        AI_Type19(*body);
        EXPECT_EQ(body->Position == oldest, c.Moves) << c.Entries << " entries";
        if (!c.Moves)
        {
            EXPECT_EQ(body->Position, start);
        }
    }
}

TEST(SegmentedCrawlerTest, WhenTheHeadDiesItsChildHealsAndLeadsOn)
{
    RoutineWorld world(55);
    Entity_NPC* head = world.SpawnAwake(19, 0, CellCentre(4, 4));
    Entity_NPC* body = world.SpawnAwake(19, 0, CellCentre(5, 4));
    ASSERT_TRUE(head != nullptr && body != nullptr);
    body->HitPoints = body->MaxHitPoints - 40.0f;
    head->Die();
    // The routine runs on the dead head and heals the child by 25: from 40 below the maximum to 15
    // below.
    AI_Type19(*head);
    EXPECT_FLOAT_EQ(body->HitPoints, body->MaxHitPoints - 15.0f) << "25 more";
    // From 10 below, a further 25 would overshoot by 15, so this call shows the cap.
    body->HitPoints = body->MaxHitPoints - 10.0f;
    AI_Type19(*head);
    EXPECT_FLOAT_EQ(body->HitPoints, body->MaxHitPoints) << "never above its maximum";
}

} // namespace
