#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "../entity/EntityWorld.h"
#include "AllocationCounter.h"
#include "Math/Random.h"
#include "entity/Entity_NPC.h"
#include "entity/NPCPath.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kWidth = 7;
constexpr int kHeight = 5;

Vector2 Centre(int column, int row)
{
    return Vector2(40.0f + 40.0f * static_cast<float>(column), 120.0f + 40.0f * static_cast<float>(row));
}

// A 7 x 5 room whose cells are all free until a test marks them.
class NpcPathfinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Room& room = *m_world.GetGame().GetRoom();
        ASSERT_TRUE(room.SetGridSize(kWidth, kHeight));
        for (int i = 0; i < kWidth * kHeight; ++i)
            room.SetGridPath(i, 0);
        m_npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(11, 0, Centre(1, 2)));
        ASSERT_NE(m_npc, nullptr);
    }

    void Mark(int column, int row, int value) { m_world.GetGame().GetRoom()->SetGridPath(column + row * kWidth, value); }

    // One search from a fresh finder on frame 1; the first steering push it gives.
    Vector2 FirstPush(const Vector2& target)
    {
        m_world.GetGame().SetFrameCount(1);
        m_npc->Pathfinder.Reset();
        m_npc->Velocity = Vector2();
        m_npc->Friction = 1.0f;
        m_npc->Pathfinder.FindGridPath(target, 1.0f, 0, false);
        return m_npc->Velocity;
    }

    // Moves the NPC by the finder for a number of frames; false if it ever enters a blocked cell.
    bool Walk(const Vector2& target, int frames)
    {
        for (int frame = 1; frame <= frames; ++frame)
        {
            m_world.GetGame().SetFrameCount(frame);
            m_npc->Friction = 1.0f;
            m_npc->Pathfinder.FindGridPath(target, 1.5f, 0, false);
            m_npc->Velocity *= m_npc->Friction;
            m_npc->Position += m_npc->Velocity;
            const int cell = m_world.GetGame().GetRoom()->GetGridIndex(m_npc->Position);
            if (m_world.GetGame().GetRoom()->GetGridPath(cell) >= 1000)
                return false;
        }
        return true;
    }

    EntityWorld m_world;
    Entity_NPC* m_npc = nullptr;
};

TEST_F(NpcPathfinderTest, WalksAroundAWallToItsTarget)
{
    for (int row = 0; row < 4; ++row)
        Mark(3, row, 1000);
    const Vector2 target = Centre(5, 1);
    EXPECT_TRUE(m_npc->Pathfinder.HasPathToPos(target, false));
    EXPECT_TRUE(Walk(target, 400));
    EXPECT_LT(m_npc->Position.Distance(target), 20.0f);
}

TEST_F(NpcPathfinderTest, MarkedCellsCostSevenUnlessCharmed)
{
    EXPECT_GT(FirstPush(Centre(5, 2)).X, 0.0f) << "straight along the free row";
    for (int column = 2; column <= 4; ++column)
        Mark(column, 2, 900);
    const Vector2 around = FirstPush(Centre(5, 2));
    EXPECT_LT(around.Y, 0.0f) << "the detour above is cheaper than three marked cells";
    EXPECT_NEAR(around.X, 0.0f, 1e-4f);
    m_npc->AddEntityFlags(EntityFlag::Charmed);
    EXPECT_GT(FirstPush(Centre(5, 2)).X, 0.0f) << "a charmed NPC walks through";
}

// Over seeded scatters of walls and marked cells in a full-size room, the first step always
// leads onto a cheapest path: the cell stepped to is one entry cost nearer the target than the
// NPC's own cell, by a plain search that counts 7 for entering a marked cell and 1 for a free one.
TEST_F(NpcPathfinderTest, TheFirstStepStaysOnACheapestPathThroughMarkedCells)
{
    constexpr int kWide = 15;
    constexpr int kTall = 9;
    constexpr int kCells = kWide * kTall;
    constexpr int kStart = 1 + 4 * kWide;
    constexpr int kUnreached = 1 << 20;
    Room& room = *m_world.GetGame().GetRoom();
    ASSERT_TRUE(room.SetGridSize(kWide, kTall));
    m_npc->Position = Vector2(80, 280);
    int checked = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        std::mt19937 rng(seed);
        int paths[kCells] = {};
        for (int cell = 0; cell < kCells; ++cell)
        {
            const uint32_t roll = rng() % 10;
            paths[cell] = cell == kStart ? 0 : (roll < 1 ? 1000 : (roll < 5 ? 900 : 0));
            room.SetGridPath(cell, paths[cell]);
        }
        const int target = 10 + static_cast<int>(rng() % 5) + static_cast<int>(rng() % kTall) * kWide;
        if (paths[target] != 0)
            continue;
        // Cost from the target's cell to each cell, paying for each cell entered.
        int cost[kCells];
        std::fill(std::begin(cost), std::end(cost), kUnreached);
        cost[target] = 0;
        for (bool changed = true; changed;)
        {
            changed = false;
            for (int cell = 0; cell < kCells; ++cell)
            {
                if (paths[cell] >= 1000 || cell == target)
                    continue;
                const int x = cell % kWide;
                const int y = cell / kWide;
                const int near[] = {x > 0 ? cell - 1 : -1, x + 1 < kWide ? cell + 1 : -1, y > 0 ? cell - kWide : -1,
                                    y + 1 < kTall ? cell + kWide : -1};
                for (int n : near)
                {
                    if (n >= 0 && cost[n] + (paths[cell] > 0 ? 7 : 1) < cost[cell])
                    {
                        cost[cell] = cost[n] + (paths[cell] > 0 ? 7 : 1);
                        changed = true;
                    }
                }
            }
        }
        // The search gives up at half the cell count.
        if (cost[kStart] >= kCells / 2)
            continue;
        const Vector2 push = FirstPush(room.GetGridPosition(target));
        const int step = std::fabs(push.X) > std::fabs(push.Y) ? (push.X > 0.0f ? 1 : -1) : (push.Y > 0.0f ? kWide : -kWide);
        EXPECT_EQ(cost[kStart + step], cost[kStart] - 1) << "seed " << seed;
        ++checked;
    }
    EXPECT_GE(checked, 25);
}

TEST_F(NpcPathfinderTest, ABlockedStartKeepsTheOldPathAndSeesNoNewOne)
{
    const Vector2 target = Centre(5, 2);
    FirstPush(target);
    ASSERT_TRUE(m_npc->Pathfinder.HasPathFound());
    Mark(1, 2, 1000);
    m_world.GetGame().SetFrameCount(2);
    m_npc->Velocity = Vector2();
    m_npc->Pathfinder.FindGridPath(target, 1.0f, 0, false);
    EXPECT_TRUE(m_npc->Pathfinder.HasPathFound());
    EXPECT_GT(m_npc->Velocity.X, 0.0f) << "it keeps steering by the last search";
    EXPECT_FALSE(m_npc->Pathfinder.HasPathToPos(target, false));
}

TEST_F(NpcPathfinderTest, HasPathToPosRespectsWallsAndTheBridgeValue)
{
    for (int row = 0; row < kHeight; ++row)
        Mark(3, row, 1500);
    EXPECT_FALSE(m_npc->Pathfinder.HasPathToPos(Centre(5, 2), false));
    EXPECT_TRUE(m_npc->Pathfinder.HasPathToPos(Centre(5, 2), true));
    EXPECT_TRUE(m_npc->Pathfinder.HasPathToPos(Centre(2, 3), false));
}

TEST_F(NpcPathfinderTest, ANearThreatStartsTheEvasion)
{
    EXPECT_EQ(m_npc->Pathfinder.GetEvadeMovementCountdown(), 0);
    m_world.GetGame().SetFrameCount(14 - m_npc->Index % 14);
    m_npc->Pathfinder.EvadeTarget(Centre(2, 2));
    EXPECT_EQ(m_npc->Pathfinder.GetEvadeMovementCountdown(), 3);
    m_world.GetGame().SetFrameCount(28 - m_npc->Index % 14);
    m_npc->Pathfinder.EvadeTarget(Centre(6, 4) + Vector2(400, 0));
    EXPECT_EQ(m_npc->Pathfinder.GetEvadeMovementCountdown(), 2) << "a far threat lets it count down";
}

TEST_F(NpcPathfinderTest, AxisRoamingMovesAlongOneAxisToAFreeCell)
{
    SeedRandom(5);
    for (int row = 0; row < kHeight; ++row)
        Mark(4, row, 1000);
    Room& room = *m_world.GetGame().GetRoom();
    bool moved = false;
    Vector2 previous;
    for (int frame = 1; frame <= 200; ++frame)
    {
        m_world.GetGame().SetFrameCount(frame);
        m_npc->Friction = 1.0f;
        const Vector2 from = room.GetGridPosition(room.GetGridIndex(m_npc->Position));
        m_npc->Pathfinder.MoveRandomlyAxisAligned(0.5f, false);
        const Vector2 goal = m_npc->Pathfinder.GetMovementTarget();
        if (goal != Vector2() && goal != previous)
        {
            EXPECT_LT(room.GetGridPath(room.GetGridIndex(goal)), 1000) << "runs end in free cells";
            EXPECT_TRUE(goal.X == from.X || goal.Y == from.Y) << "a run keeps to its row or column";
        }
        previous = goal;
        m_npc->Velocity *= 0.9f;
        m_npc->Position += m_npc->Velocity;
        moved = moved || m_npc->Position.Distance(Centre(1, 2)) > 30.0f;
        EXPECT_LT(m_world.GetGame().GetRoom()->GetGridPath(m_world.GetGame().GetRoom()->GetGridIndex(m_npc->Position)),
                  1000);
    }
    EXPECT_TRUE(moved);
}

// A big body measures a cell by probes around it, so a free target cell beside a wall can cost
// more than 900; the search then starts from the cheapest neighbour instead. A target cell that
// is only marked (900) keeps its place. Started from the neighbour next to the NPC, the search
// leaves the NPC no cell nearer the start, and it heads for its own cell's corner.
TEST_F(NpcPathfinderTest, ABigBodySearchesFromBesideATargetCellItsProbesFindBlocked)
{
    struct Row
    {
        int BlockedColumn;
        int TargetMark;
        float Degrees;
    };
    const Row rows[] = {{-1, 0, 18.41f}, {-1, 900, 18.41f}, {5, 0, 45.0f}};
    for (const Row& row : rows)
    {
        for (int i = 0; i < kWidth * kHeight; ++i)
            m_world.GetGame().GetRoom()->SetGridPath(i, 0);
        if (row.BlockedColumn >= 0)
            Mark(row.BlockedColumn, 2, 1000);
        Mark(4, 2, row.TargetMark);
        m_npc->SetSize(25.0f, Vector2(1.0f, 1.0f), 8);
        m_npc->Position = Centre(2, 2);
        // Off the ten-frame beat, so no straight line is looked for.
        m_world.GetGame().SetFrameCount((1 + m_npc->Index) % 10 == 0 ? 2 : 1);
        m_npc->Pathfinder.Reset();
        m_npc->Velocity = Vector2();
        m_npc->Friction = 1.0f;
        m_npc->Pathfinder.FindGridPath(Centre(4, 2), 1.0f, 0, false);
        const std::string label = std::to_string(row.BlockedColumn) + "/" + std::to_string(row.TargetMark);
        ASSERT_GT(m_npc->Velocity.Length(), 0.0f) << label;
        EXPECT_NEAR(m_npc->Velocity.GetAngleDegrees(), row.Degrees, 0.05f) << label;
    }
}

// A body wider than a cell in either axis is big: sent straight for a target in a clear line,
// it searches a path unless it is near, where a small body steers at the target at once.
TEST_F(NpcPathfinderTest, ABodyWideInOneAxisOnlySearchesItsWayLikeABigOne)
{
    struct Row
    {
        float Tall;
        float Degrees;
    };
    const Row rows[] = {{1.0f, -45.11f}, {0.5f, -63.48f}};
    for (const Row& row : rows)
    {
        m_npc->SetSize(25.0f, Vector2(1.0f, row.Tall), 8);
        m_npc->Position = Centre(1, 2);
        // On the ten-frame beat, when the clear line is looked for.
        m_world.GetGame().SetFrameCount((10 - m_npc->Index % 10) % 10);
        m_npc->Pathfinder.Reset();
        m_npc->Velocity = Vector2();
        m_npc->Friction = 1.0f;
        m_npc->Pathfinder.FindGridPath(Centre(5, 0), 1.0f, 0, true);
        EXPECT_NEAR(m_npc->Velocity.GetAngleDegrees(), row.Degrees, 0.05f) << row.Tall;
    }
}

// A roaming run is taken when a side of its last cell is open; in a corridor walled above and
// below, only the one-in-ten chance lets a run through. Twenty seeds each.
TEST_F(NpcPathfinderTest, AxisRunsInAWalledCorridorAreRare)
{
    struct Row
    {
        bool Walled;
        int Runs;
    };
    for (const Row row : {Row{false, 14}, Row{true, 4}})
    {
        for (int column = 0; column < kWidth; ++column)
        {
            Mark(column, 1, row.Walled ? 1000 : 0);
            Mark(column, 3, row.Walled ? 1000 : 0);
        }
        int runs = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            SeedRandom(seed);
            m_npc->Position = Centre(1, 2);
            m_npc->Pathfinder.Reset();
            // The first call only starts the count of frames between calls.
            for (int frame = 1; frame <= 2; ++frame)
            {
                m_world.GetGame().SetFrameCount(frame);
                m_npc->Pathfinder.MoveRandomlyAxisAligned(0.5f, false);
            }
            runs += m_npc->Pathfinder.GetMovementTarget() != Vector2() ? 1 : 0;
        }
        EXPECT_EQ(runs, row.Runs) << (row.Walled ? "walled" : "open");
    }
}

TEST_F(NpcPathfinderTest, SearchesAllocateNothing)
{
    if (!AllocationCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not counted";
    Mark(3, 1, 1000);
    Mark(3, 2, 900);
    FirstPush(Centre(5, 3));
    AllocationCounter::Start();
    for (int i = 0; i < 50; ++i)
    {
        FirstPush(Centre(5, 1 + i % 3));
        m_npc->Pathfinder.HasPathToPos(Centre(5, 3), false);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}

TEST(NPCPathTest, ShapesAndPositions)
{
    const NPCPath square = NPCPath::Build(4, 10.0f);
    ASSERT_EQ(square.Points.size(), 5u);
    EXPECT_NEAR(square.Points[1].Position.X, 0.0f, 1e-4f);
    EXPECT_NEAR(square.Points[1].Position.Y, 10.0f, 1e-4f);
    EXPECT_NEAR(square.Points[4].Position.X, 10.0f, 1e-4f);
    EXPECT_NEAR(square.TotalLength, 40.0f * std::sqrt(2.0f), 1e-3f);
    const Vector2 eighth = square.GetPosition(0.125f);
    EXPECT_NEAR(eighth.X, 5.0f, 1e-3f);
    EXPECT_NEAR(eighth.Y, 5.0f, 1e-3f);
    const Vector2 wrapped = square.GetPosition(1.25f);
    const Vector2 quarter = square.GetPosition(0.25f);
    EXPECT_NEAR(wrapped.X, quarter.X, 1e-3f);
    EXPECT_NEAR(wrapped.Y, quarter.Y, 1e-3f);

    const NPCPath star = NPCPath::Build(1, 10.0f);
    ASSERT_EQ(star.Points.size(), 11u);
    EXPECT_NEAR(star.Points[0].Position.Length(), 10.0f, 1e-4f);
    EXPECT_NEAR(star.Points[1].Position.Length(), 3.82f, 1e-4f);
    EXPECT_EQ(NPCPath::Build(6, 5.0f).Points.size(), 32u);
    EXPECT_EQ(NPCPath::Build(-3, 5.0f).Points.size(), 0u);
    EXPECT_EQ(NPCPath::Build(0, 5.0f).GetPosition(0.5f), Vector2()) << "an empty path stays at its centre";
}

} // namespace
