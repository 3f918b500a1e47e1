/*
 * Moves small creature effects one Update at a time and checks where they end up: an insect under
 * a player's feet, a crawler on the walls, a fly over free floor or rock. Each test spawns its
 * effect, writes position, velocity or TargetPosition straight into the objects, and then updates
 * that effect alone instead of stepping the world.
 */
#include <cmath>

#include "EffectWorld.h"
#include "Math/Random.h"

namespace {

using ZIRK::Math::Vector2;

TEST_F(EffectTest, OnlyAMovingPlayerOnFootSquashesAnInsect)
{
    // The rows close in on two limits. A speed of 1.1 squashes and a speed of 1 does not; a
    // distance of 9.9 is near enough and 10.5 is not.
    const struct
    {
        float Distance;
        Vector2 Velocity;
        bool Flying;
        bool Squashed;
    } rows[] = {
        {5.0f, {2, 0}, false, true},   {9.9f, {0, 1.1f}, false, true}, {5.0f, {0, 0}, false, false},
        {5.0f, {1, 0}, false, false},  {5.0f, {2, 0}, true, false},    {10.5f, {2, 0}, false, false},
    };
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.Distance << " flying " << row.Flying);
        Entity_Effect* insect = SpawnEffect(21, Cell(6, 3));
        ASSERT_NE(insect, nullptr);
        player.Position = Cell(6, 3) + Vector2(row.Distance, 0.0f);
        player.Velocity = row.Velocity;
        player.SetGridCollisionClass(row.Flying ? EntityGridCollisionClass::None : EntityGridCollisionClass::Ground);
        // Stains of earlier rows may still lie in the room, so the test compares the count before
        // and after this one Update.
        const int32_t stains = Count(7);
        insect->Update();
        EXPECT_EQ(insect->Exists(), !row.Squashed);
        EXPECT_EQ(Count(7) - stains, row.Squashed ? 1 : 0);
        if (row.Squashed)
        {
            bool small = false;
            for (const Entity* entity : m_world.List().GetRoomList())
                if (entity->Type == 1000 && entity->Variant == 7 && entity->Exists())
                    small = small || static_cast<const Entity_Effect*>(entity)->Scale == 0.3f;
            EXPECT_TRUE(small) << "a stain of scale 0.3";
        }
        else
            insect->Remove();
    }
}

TEST_F(EffectTest, AWallCrawlerWalksTheLoopAroundTheRoomAndTurnsItsCorners)
{
    const Vector2 low = GetRoom().GetTopLeftPos();
    const Vector2 high = GetRoom().GetBottomRightPos();
    const float w = high.X - low.X;
    const float h = high.Y - low.Y;
    // Loop coordinates (depth, distance) from the bottom-left corner, up, right, down, left.
    const struct
    {
        // X is the depth: 40 lies on the wall line and 0 lies 40 outside it. Y grows downwards in
        // the room, so h - 10 up the left wall is low.Y + 10. A full lap is 2 * (h + w), and 5
        // more wraps to 5 above the bottom-left corner. At depth 0 the side is h + 80 long, so the
        // distance 10 is stretched by (h + 80) / h.
        Vector2 Loop;
        Vector2 Expected;
    } rows[] = {
        {{40, h - 10}, {low.X, low.Y + 10}},
        {{40, h + 10}, {low.X + 10, low.Y}},
        {{40, h + w + 10}, {high.X, low.Y + 10}},
        {{40, 2 * h + w + 10}, {high.X - 10, high.Y}},
        {{40, 2 * (h + w) + 5}, {low.X, high.Y - 5}},
        {{0, 10}, {low.X - 40, high.Y + 40 - 10 * (h + 80) / h}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.Loop.X << ", " << row.Loop.Y);
        Entity_Effect* crawler = SpawnEffect(68, Cell(6, 3));
        ASSERT_NE(crawler, nullptr);
        crawler->TargetPosition = row.Loop;
        crawler->Update();
        // The tolerance of 5 leaves room for the step the crawler takes in the same Update.
        EXPECT_NEAR(crawler->Position.X, row.Expected.X, 5.0f);
        EXPECT_NEAR(crawler->Position.Y, row.Expected.Y, 5.0f);
        EXPECT_GE(crawler->TargetPosition.X, -10.0f);
        EXPECT_LE(crawler->TargetPosition.X, 40.0f);
        crawler->Remove();
    }
}

TEST_F(EffectTest, AWallCrawlerNeverLeavesTheBandAroundTheRoom)
{
    SeedRandom(3);
    const Vector2 low = GetRoom().GetTopLeftPos();
    const Vector2 high = GetRoom().GetBottomRightPos();
    Entity_Effect* crawler = SpawnEffect(68, Cell(6, 3));
    ASSERT_NE(crawler, nullptr);
    crawler->TargetPosition = Vector2(20, 10);
    for (int step = 0; step < 2000; ++step)
    {
        crawler->Update();
        const Vector2 p = crawler->Position;
        const bool outside = p.X <= low.X + 0.01f || p.X >= high.X - 0.01f || p.Y <= low.Y + 0.01f ||
                             p.Y >= high.Y - 0.01f;
        ASSERT_TRUE(outside) << "step " << step << " at " << p.X << ", " << p.Y;
        // A depth may go down to -10, which is 50 outside the wall line; the extra 0.01 absorbs
        // rounding.
        ASSERT_TRUE(p.X >= low.X - 50.01f && p.X <= high.X + 50.01f && p.Y >= low.Y - 50.01f &&
                    p.Y <= high.Y + 50.01f)
            << "step " << step;
    }
}

TEST_F(EffectTest, AFlyingWalkingFlyLandsOnlyOverFreeFloor)
{
    const Vector2 rock = Cell(3, 3);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(GetRoom().GetGridIndex(rock), GridEntityType::Rock, 0, 3, 0));
    const struct
    {
        Vector2 At;
        int LandsOnStep;  // 0: still flying after 1500 steps
    } cases[] = {{Cell(9, 3), 6}, {rock, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.At.X);
        // Seeded again for each case, so both flies draw the same numbers and only the ground
        // below differs. The expected step 6 holds for this seed.
        SeedRandom(5);
        Entity_Effect* fly = SpawnEffect(64, c.At, 1);
        ASSERT_NE(fly, nullptr);
        int landed = 0;
        for (int step = 1; step <= 1500 && landed == 0; ++step)
        {
            // Held over its cell: the landing only asks what lies under it.
            fly->Position = c.At;
            fly->Update();
            // The fly is spawned with subtype 1, and a change to 0 means it has landed, which also
            // ends the loop.
            landed = fly->SubType == 0 ? step : 0;
        }
        EXPECT_EQ(landed, c.LandsOnStep);
        fly->Remove();
    }
}

} // namespace
