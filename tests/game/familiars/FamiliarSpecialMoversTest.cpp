/*
 * Drives single familiars through their movement rules in a small test world and checks the
 * position, velocity, state and timers that come out. Most tests share a pattern: spawn a
 * familiar, overwrite the fields its rule reads, call its update method directly and compare with
 * values worked out by hand. Tables of rows remove the familiar after each row, so that the next
 * starts with a new one. Where a rule draws random numbers, the test replays the draw from the
 * same seed or checks the range or set of results. Other tests go through world steps, a room
 * load, rendering, a door or generated rooms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "FamiliarWorld.h"
#include "animation/AnmLayerState.h"
#include "core/WindowLayout.h"
#include "Math/Random.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "room/RoomLayout.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

// The familiars that move by rules of their own: the leash, the wall crawler, the dasher, the
// wanderers, the secret seeker, the angry flies and the pinned offset.
namespace {

using ZIRK::Math::Vector2;

// Variant numbers handed to Spawn. The tests mostly call the matching update method themselves,
// yet the variant still matters inside it: UpdateWanderer picks its goal differently for 113 and
// 94.
constexpr int32_t kLeashed = 75;
constexpr int32_t kCrawler = 85;
constexpr int32_t kDasher = 87;
constexpr int32_t kRoamer = 94;
constexpr int32_t kEnemySeeker = 113;
constexpr int32_t kSecretSeeker = 111;
constexpr int32_t kAngryFly = 118;
// The fire direction for right, as the dasher's launch along positive X shows; -1 stands for no
// direction held.
constexpr int32_t kFamiliarSpecialMoversRight = 2;

class FamiliarSpecialMoversTest : public ::testing::Test
{
protected:
    // Cells are numbered row by row, 15 to a row, so column 10, row 4 is 10 + 60 = 70. The ASSERT
    // returns only from this helper: when the spawn fails, the calling test is marked as failed
    // but carries on.
    void PlaceRock(int32_t column, int32_t row)
    {
        ASSERT_TRUE(m_world.GetRoom().SpawnGridEntity(column + row * 15, GridEntityType::Rock, 0, 1, 0));
    }

    // GoogleTest builds a new fixture for each test, so rocks, trinkets and player changes end
    // with the test. Rows within one test share this world and have to undo or overwrite what
    // would disturb the next row.
    FamiliarWorld m_world;
};

// The familiar stands to the player's right, so a pull toward the player is negative. At 110 units
// the two parts are 10 x 1.6 = 16 and 40 x 0.1 = 4, together 20 before damping. At 70 exactly both
// parts are still zero.
TEST_F(FamiliarSpecialMoversTest, LeashPullsHarderPastSeventyAndHundredUnits)
{
    struct Row
    {
        float Distance;
        float VelocityX;
    };
    // Pull (d - 100) x 1.6 past 100 plus (d - 70) x 0.1 past 70, damped by 0.8836.
    const Row rows[] = {{60.0f, 0.0f},
                        {70.0f, 0.0f},
                        {80.0f, -1.0f * 0.8836f},
                        {100.0f, -3.0f * 0.8836f},
                        {110.0f, -20.0f * 0.8836f},
                        {120.0f, -37.0f * 0.8836f}};
    for (const Row& row : rows)
    {
        const Vector2 start = m_world.Player.Position + Vector2(row.Distance, 0.0f);
        Entity_Familiar* familiar = m_world.Spawn(kLeashed, start);
        ASSERT_NE(familiar, nullptr);
        // Start and rest are written after Spawn, so that the expected speed comes from this one
        // pull with nothing left over from spawning.
        familiar->Position = start;
        familiar->Velocity = Vector2();
        familiar->UpdateLeashed();
        EXPECT_NEAR(familiar->Velocity.X, row.VelocityX, 1e-3f) << row.Distance;
        // At these distances the leash works through velocity alone, so the update must leave the
        // position exactly as it was.
        EXPECT_EQ(familiar->Position, start) << row.Distance;
        familiar->Remove();
        m_world.Step();
    }
}

// At 150 units the familiar is not pulled but put on the circle of radius 120 round the player, in
// the direction it already lies, and its speed is cleared. With a rock on that point it stays
// where it is and gets a speed of 5 toward the player, far below the 88 x 0.8836 that the pull
// formula would give at 150.
TEST_F(FamiliarSpecialMoversTest, LeashSnapsOntoItsCircleUnlessThePointIsBlocked)
{
    const Vector2 start = m_world.Player.Position + Vector2(150.0f, 0.0f);
    Entity_Familiar* familiar = m_world.Spawn(kLeashed, start);
    ASSERT_NE(familiar, nullptr);
    familiar->Position = start;
    familiar->UpdateLeashed();
    EXPECT_EQ(familiar->Position, m_world.Player.Position + Vector2(120.0f, 0.0f));
    EXPECT_EQ(familiar->Velocity, Vector2());

    // The circle's point (440, 280) lies in column 10, row 4.
    PlaceRock(10, 4);
    // The first call moved the familiar in to 120 units, so it has to go back out to 150 before
    // the blocked case.
    familiar->Position = start;
    familiar->Velocity = Vector2();
    familiar->UpdateLeashed();
    EXPECT_EQ(familiar->Position, start);
    EXPECT_NEAR(familiar->Velocity.X, -5.0f, 1e-4f);
    EXPECT_NEAR(familiar->Velocity.Y, 0.0f, 1e-4f);
}

// Heading 2 is right and 3 is down. A wall ahead adds 3 modulo 4, and the end of the wall
// alongside turns right into down, 2 to 3. The step is three units, which is why two coordinates
// start at 218: the next point, 221, lies just over the cell border at 220.
TEST_F(FamiliarSpecialMoversTest, WallCrawlerTurnsBackAtWallsAndRoundTheirEnds)
{
    // A rock in column 4, row 3 (its cell spans x 180..220, y 220..260).
    PlaceRock(4, 3);
    struct Row
    {
        Vector2 Start;
        int32_t Heading;
        int32_t NewHeading;
        Vector2 NextPosition;
    };
    // The last two rows cross the same column border at x 220 with the same heading. Only the
    // first of them has the rock in the cell below its start, so it is losing the wall that causes
    // the turn, not leaving a cell.
    const Row rows[] = {
        // Down, inside its cell: three units on.
        {{200.0f, 200.0f}, 3, 3, {200.0f, 203.0f}},
        // Down into the rock: heading (3 + 3) mod 4 and no step.
        {{200.0f, 218.0f}, 3, 2, {200.0f, 218.0f}},
        // Right along the rock's top, past its end: it turns down round the corner.
        {{218.0f, 218.0f}, 2, 3, {221.0f, 218.0f}},
        // Right above open floor: no turn.
        {{218.0f, 170.0f}, 2, 2, {221.0f, 170.0f}},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(kCrawler, row.Start);
        ASSERT_NE(familiar, nullptr);
        familiar->Position = row.Start;
        familiar->MoveDirection = row.Heading;
        familiar->UpdateWallCrawler();
        EXPECT_EQ(familiar->MoveDirection, row.NewHeading) << row.Start.X << "," << row.Start.Y;
        // TargetPosition is the crawler's next point. At the corner it already lies past the
        // rock's end, so a following step down from x 221 runs along the rock's side instead of
        // into it.
        EXPECT_EQ(familiar->TargetPosition, row.NextPosition) << row.Start.X << "," << row.Start.Y;
        familiar->Remove();
    }
}

// While a direction is held, each update adds one to the charge kept in FireCooldown, up to 150.
// The first update with the direction at -1 launches the dasher: state 1 and a speed of 20 along
// the direction held before. One frame and 400 frames of charging give the same launch speed and
// differ only in the charge, 1 against 150. Without charge there is no launch.
TEST_F(FamiliarSpecialMoversTest, DasherChargeIsCappedAtOneHundredFifty)
{
    struct Row
    {
        int32_t ChargeFrames;
        int32_t State;
        int32_t Charge;
        float VelocityX;
    };
    const Row rows[] = {{0, 0, 0, 0.0f}, {1, 1, 1, 20.0f}, {150, 1, 150, 20.0f}, {151, 1, 150, 20.0f},
                        {400, 1, 150, 20.0f}};
    m_world.Player.Velocity = Vector2();
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(kDasher, m_world.Player.Position + Vector2(0.0f, 40.0f));
        ASSERT_NE(familiar, nullptr);
        familiar->Position = m_world.Player.Position + Vector2(0.0f, 40.0f);
        m_world.Player.Weapons.FireDirection = kFamiliarSpecialMoversRight;
        for (int32_t i = 0; i < row.ChargeFrames; ++i)
            familiar->UpdateDasher();
        // Cleared between charging and release, so that the speed measured is the launch alone and
        // not motion picked up while charging.
        familiar->Velocity = Vector2();
        m_world.Player.Weapons.FireDirection = -1;
        familiar->UpdateDasher();
        EXPECT_EQ(familiar->State, row.State) << row.ChargeFrames;
        // The launching update spends no charge; the draining belongs to the updates that find the
        // dasher already in state 1.
        EXPECT_EQ(familiar->FireCooldown, row.Charge) << row.ChargeFrames;
        EXPECT_NEAR(familiar->Velocity.X, row.VelocityX, 1e-4f) << row.ChargeFrames;
        familiar->Remove();
    }
}

// State 1 is set by hand, which skips the charging. One frame takes 15 - 10 = 5 from the charge
// and adds 5 to the speed along the dash, 20 to 25. At that rate a full charge of 150 lasts
// fifteen frames.
TEST_F(FamiliarSpecialMoversTest, DashDrainsTenChargeAndPushesFiveAFrameThenStopsWhenSlow)
{
    Entity_Familiar* familiar = m_world.Spawn(kDasher);
    ASSERT_NE(familiar, nullptr);
    familiar->State = 1;
    familiar->FireCooldown = 15;
    familiar->Velocity = Vector2(20.0f, 0.0f);
    familiar->UpdateDasher();
    EXPECT_EQ(familiar->FireCooldown, 5);
    EXPECT_NEAR(familiar->Velocity.X, 25.0f, 1e-4f);
    // An empty charge and a speed of half a unit together end the dash. The charge must stay at 0
    // and not drop to -10.
    familiar->Velocity = Vector2(0.5f, 0.0f);
    familiar->FireCooldown = 0;
    familiar->UpdateDasher();
    EXPECT_EQ(familiar->State, 0);
    EXPECT_EQ(familiar->FireCooldown, 0);
}

// SubType 0 is waiting and 1 is walking, and Timer counts the frames left of either. A timer of 1
// is only counted down to 0; the walk begins on the update that finds it at 0, and lasts 15 to 74
// frames. Variant 113 takes the enemy's position as its goal, while 94 only has to receive some
// goal.
TEST_F(FamiliarSpecialMoversTest, WandererStartsWalkingOnlyOnceItsWaitIsOver)
{
    Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, Vector2(500.0f, 300.0f));
    ASSERT_NE(enemy, nullptr);
    struct Row
    {
        int32_t Variant;
        int32_t Timer;
        uint32_t Seed;
    };
    const Row rows[] = {{kEnemySeeker, 1, 7}, {kEnemySeeker, 0, 7}, {kEnemySeeker, 0, 99}, {kRoamer, 0, 7}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        familiar->Timer = row.Timer;
        familiar->TargetPosition = Vector2();
        // Seeding twice replays the generator: the test takes the first draw itself, and the
        // update must then use that same draw for the length of the walk. Another draw placed
        // ahead of it in UpdateWanderer would break the match.
        SeedRandom(row.Seed);
        const int32_t walk = static_cast<int32_t>(Random() % 60) + 15;
        SeedRandom(row.Seed);
        familiar->UpdateWanderer();
        if (row.Timer >= 1)
        {
            EXPECT_EQ(familiar->SubType, 0);
            EXPECT_EQ(familiar->Timer, row.Timer - 1);
        }
        else
        {
            EXPECT_EQ(familiar->SubType, 1);
            EXPECT_EQ(familiar->Timer, walk);
            if (row.Variant == kEnemySeeker)
                EXPECT_EQ(familiar->TargetPosition, enemy->Position);
            else
                EXPECT_NE(familiar->TargetPosition, Vector2());
        }
        familiar->Remove();
    }
}

// The way back from walking to waiting. A walk whose timer is at 0 ends even though the goal has
// not been reached, and the wait drawn is 15 to 34 frames.
TEST_F(FamiliarSpecialMoversTest, WalkingWandererWaitsAgainWhenItsWalkIsOver)
{
    Entity_Familiar* familiar = m_world.Spawn(kRoamer);
    ASSERT_NE(familiar, nullptr);
    familiar->SubType = 1;
    familiar->Timer = 0;
    familiar->TargetPosition = Vector2(400.0f, 200.0f);
    SeedRandom(31);
    const int32_t wait = static_cast<int32_t>(Random() % 20) + 15;
    SeedRandom(31);
    familiar->UpdateWanderer();
    EXPECT_EQ(familiar->SubType, 0);
    EXPECT_EQ(familiar->Timer, wait);
}

// With nothing to seek, the first update already puts the seeker in state 2 and gives it a goal.
// FireCooldown then counts the frames until the next choice.
TEST_F(FamiliarSpecialMoversTest, SeekerWithNoSecretWandersChoosingEveryThirtySixtyOrNinetyFrames)
{
    Entity_Familiar* familiar = m_world.Spawn(kSecretSeeker);
    ASSERT_NE(familiar, nullptr);
    familiar->TargetPosition = Vector2();
    familiar->UpdateSecretSeeker();
    EXPECT_EQ(familiar->State, 2);
    EXPECT_EQ(familiar->FireCooldown, 149);
    EXPECT_NE(familiar->TargetPosition, Vector2());
    std::set<int32_t> waits;
    for (int32_t frame = 0; frame < 4000; ++frame)
    {
        const Vector2 before = familiar->TargetPosition;
        const int32_t left = familiar->FireCooldown;
        familiar->UpdateSecretSeeker();
        // A count of 1 runs out during this call, which picks another goal and stores the new wait
        // without taking a frame off it. The set therefore collects the full lengths. On other
        // frames the goal must hold still.
        if (left == 1)
        {
            waits.insert(familiar->FireCooldown);
            EXPECT_NE(familiar->TargetPosition, before);
        }
        else
            EXPECT_EQ(familiar->TargetPosition, before) << frame;
    }
    // The first choice comes after 149 calls and the later ones at most 90 apart, so 4000 frames
    // give at least 43 draws, plenty for all three waits to turn up. Comparing whole sets also
    // rules out a fourth length.
    EXPECT_EQ(waits, (std::set<int32_t>{30, 60, 90}));
}

TEST_F(FamiliarSpecialMoversTest, AngryFliesOnOneTargetSpreadEvenlyRoundIt)
{
    Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, Vector2(400.0f, 250.0f));
    ASSERT_NE(enemy, nullptr);
    Entity_Familiar* flies[3];
    for (Entity_Familiar*& fly : flies)
    {
        fly = m_world.Spawn(kAngryFly, enemy->Position);
        ASSERT_NE(fly, nullptr);
    }
    // This pass only lets each fly take the enemy as its target. The even spacing is a matter of
    // all the flies on one target, so it is measured in a second pass, when the three of them have
    // it.
    for (Entity_Familiar* fly : flies)
    {
        fly->Position = enemy->Position;
        fly->UpdateAngryFly();
        EXPECT_EQ(fly->GetTarget(), enemy);
    }
    // Each flew from the target's centre toward its slot 65 away: the speed is capped at 10
    // and the slots lie 120 degrees apart.
    for (Entity_Familiar* fly : flies)
    {
        fly->Position = enemy->Position;
        fly->UpdateAngryFly();
        EXPECT_NEAR(fly->Velocity.Length(), 10.0f, 1e-3f);
    }
    for (int32_t i = 1; i < 3; ++i)
    {
        // The remainder folds the difference into -180 to 180. Angles of 170 and -70 differ by
        // 240, which folds to -120, so a fly on either side of the first shows a turn of 120.
        const float turn = std::remainder(
            flies[i]->Velocity.GetAngleDegrees() - flies[0]->Velocity.GetAngleDegrees(), 360.0f);
        EXPECT_NEAR(std::fabs(turn), 120.0f, 1e-2f) << i;
    }
}

// With trinket 109 held, the first FollowParent call stores the offset and the second steers back
// to it. After a move of 50 the way back is cut to 10, and 10 x 0.8 = 8. The cap applies to the
// length and not to each axis: (30, 40) is cut to (6, 8) and ends as (4.8, 6.4), the same as a
// move of (6, 8).
TEST_F(FamiliarSpecialMoversTest, PinningTrinketHoldsTheOffsetAFollowerHadWhenItTookHold)
{
    m_world.Player.Inventory.Trinkets[0] = 109;
    struct Row
    {
        Vector2 PlayerMove;
        Vector2 Velocity;
    };
    // The way back to the offset, capped at length 10, then x 0.8.
    const Row rows[] = {{{5.0f, 0.0f}, {4.0f, 0.0f}},
                        {{50.0f, 0.0f}, {8.0f, 0.0f}},
                        {{6.0f, 8.0f}, {4.8f, 6.4f}},
                        {{30.0f, 40.0f}, {4.8f, 6.4f}}};
    const Vector2 home = m_world.Player.Position;
    for (const Row& row : rows)
    {
        // The player returns home before the spawn, so each row's familiar stores the same offset
        // of (30, 0), whatever move the last row made.
        m_world.Player.Position = home;
        Entity_Familiar* familiar = m_world.Spawn(1, home + Vector2(30.0f, 0.0f));
        ASSERT_NE(familiar, nullptr);
        familiar->Position = home + Vector2(30.0f, 0.0f);
        familiar->FollowParent();
        EXPECT_EQ(familiar->StaticOffset, Vector2(30.0f, 0.0f));
        m_world.Player.Position = home + row.PlayerMove;
        familiar->FollowParent();
        EXPECT_NEAR(familiar->Velocity.X, row.Velocity.X, 1e-4f);
        EXPECT_NEAR(familiar->Velocity.Y, row.Velocity.Y, 1e-4f);
        familiar->Remove();
    }
    m_world.Player.Position = home;
}

TEST_F(FamiliarSpecialMoversTest, WalkingWandererPathsRoundAWallToItsGoal)
{
    // A wall of rocks down column 7 with a gap at the bottom row; the goal lies behind it. The
    // border cells of the test room are closed to paths as a room's walls are.
    for (int32_t row = 1; row <= 6; ++row)
        PlaceRock(7, row);
    // Rows 0 and 8 are the border. Left open in column 7, they would offer a way past the rocks
    // other than the gap in row 7.
    for (int32_t row : {0, 8})
        m_world.GetRoom().SetGridPath(7 + row * 15, 3000);
    Entity_Familiar* familiar = m_world.Spawn(kRoamer, Vector2(200.0f, 200.0f));
    ASSERT_NE(familiar, nullptr);
    const Vector2 goal(440.0f, 200.0f);
    float nearest = 1e9f;
    for (int32_t frame = 0; frame < 600; ++frame)
    {
        // The walk is renewed on each frame, so that neither a timer running out nor a newly
        // chosen goal ends it before the detour is done.
        familiar->SubType = 1;
        familiar->Timer = 100;
        familiar->TargetPosition = goal;
        m_world.Step();
        // The smallest distance is kept because the familiar need not be standing at the goal on
        // the last frame.
        nearest = std::min(nearest, (familiar->Position - goal).Length());
    }
    // The near side of the rocks is at x 300, 140 short of the goal. A familiar stuck there cannot
    // come within 40, so passing means that it got round the wall.
    EXPECT_LT(nearest, 40.0f);
}

// Loading a room through the player also reaches the familiar. Its waiting state gives way to a
// walk of 70 to 129 frames, a different range from the 15 to 74 of an ordinary walk. The path
// finder's target is back at zero, so no earlier movement target is carried into the new walk.
TEST_F(FamiliarSpecialMoversTest, EnteringARoomSendsTheWanderersOffOnAFreshWalk)
{
    Entity_Familiar* familiar = m_world.Spawn(kRoamer);
    ASSERT_NE(familiar, nullptr);
    familiar->SubType = 0;
    familiar->TargetPosition = Vector2();
    familiar->Timer = 0;
    m_world.Player.StartingStateDone = true;
    m_world.Player.TriggerRoomLoad();
    EXPECT_EQ(familiar->SubType, 1);
    EXPECT_NE(familiar->TargetPosition, Vector2());
    EXPECT_GE(familiar->Timer, 70);
    EXPECT_LT(familiar->Timer, 130);
    EXPECT_EQ(familiar->PathFinder.GetMovementTarget(), Vector2());
}

// Layers 1 to 8 carry the links, so the sprite needs at least nine layers, and Render must run
// before their offsets are read. Link n sits n / 8 of the way along the span between the two
// screen positions. For link 1 the sag is -5 - 0.875 x 0.875 x 7, about -10.36; at link 8 the
// squared part is gone and -5 remains.
TEST_F(FamiliarSpecialMoversTest, TheLeashHangsItsEightLinksTowardThePlayerWithASag)
{
    Entity_Familiar* familiar = m_world.Spawn(kLeashed, Vector2(200.0f, 200.0f));
    ASSERT_NE(familiar, nullptr);
    ASSERT_GE(familiar->GetSprite().GetLayerCount(), 9u);
    familiar->Render(Vector2());
    const Vector2 span =
        WorldToScreenPoint(m_world.Player.Position, true) - WorldToScreenPoint(familiar->Position, true);
    struct Row
    {
        int32_t Link;
        float Share;
        float Sag;
    };
    // Sag -5 - (1 - t)^2 x 7 at t = link / 8.
    const Row rows[] = {{1, 0.125f, -5.0f - 0.765625f * 7.0f}, {4, 0.5f, -6.75f}, {8, 1.0f, -5.0f}};
    for (const Row& row : rows)
    {
        const AnmLayerState* layer = familiar->GetSprite().GetLayer(row.Link);
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->Offset.X, span.X * row.Share, 1e-3f) << row.Link;
        EXPECT_NEAR(layer->Offset.Y, span.Y * row.Share + row.Sag, 1e-3f) << row.Link;
    }
}

TEST_F(FamiliarSpecialMoversTest, TheSeekerFliesToAClosedSecretDoorButNotToAnOpenOne)
{
    Room& room = m_world.GetRoom();
    const int cell = RoomGrid::GetDoorGridIndex(0, room.GetGridWidth(), room.GetGridHeight(), 0);
    ASSERT_TRUE(room.SpawnDoor(0, cell));
    GridEntity_Door* door = room.GetDoor(0);
    ASSERT_NE(door, nullptr);
    // The room types on its two sides make this door one to seek; the rows then change only
    // whether it is open.
    door->CurrentRoomType = 1;
    door->TargetRoomType = 7;
    struct Row
    {
        GridEntity_Door::eState State;
        bool Seeks;
    };
    // State 2 is an open door: its secret is found.
    const Row rows[] = {{GridEntity_Door::STATE_CLOSED, true}, {GridEntity_Door::STATE_OPEN, false}};
    for (const Row& row : rows)
    {
        door->SetState(row.State);
        // The seeker chooses its goal on its first update, so each door state is tried with a new
        // one.
        Entity_Familiar* familiar = m_world.Spawn(kSecretSeeker);
        ASSERT_NE(familiar, nullptr);
        familiar->UpdateSecretSeeker();
        if (row.Seeks)
        {
            EXPECT_EQ(familiar->TargetPosition, room.GetGridPosition(cell));
            EXPECT_EQ(familiar->State, 1) << "the only spot";
        }
        else
            EXPECT_EQ(familiar->State, 2) << "nothing to seek: it wanders";
        EXPECT_EQ(familiar->FireCooldown, 149) << "150, one counted down";
        familiar->Remove();
    }
}

// A floor of four rooms full of rocks: the floor's crawl-space rock lands in one of them, and
// that room holds its tinted rock among the same rocks.
TEST_F(FamiliarSpecialMoversTest, TheSeekerFliesToTheCrawlSpaceRockAndToAnUntouchedTintedRock)
{
    RoomLayout layout;
    layout.Type = 1;
    layout.Shape = 1;
    layout.Width = 13;
    layout.Height = 7;
    layout.Weight = 1.0f;
    layout.InitialWeight = 1.0f;
    layout.Name = "rocks";
    // There is a rock entry for each of the 13 x 7 cells, 91 spawns, so the room's special rocks
    // have ordinary rocks all over the floor to be chosen from.
    for (int16_t y = 0; y < 7; ++y)
    {
        for (int16_t x = 0; x < 13; ++x)
        {
            RoomLayoutSpawn spawn;
            spawn.X = x;
            spawn.Y = y;
            spawn.AddEntry({1000, 0, 0, 1.0f});
            layout.Spawns.push_back(spawn);
        }
    }
    layout.SpawnCount = static_cast<uint16_t>(layout.Spawns.size());
    ::Level& level = m_world.GetLevel();
    // Four rooms side by side, expected in slots 0 to 3, with seeds 103 to 106.
    for (int32_t x = 3; x < 7; ++x)
    {
        LevelGenerator::Room placed;
        placed.X = x;
        placed.Y = 3;
        ASSERT_TRUE(level.PlaceRoom(placed, &layout, 100u + static_cast<uint32_t>(x)));
    }
    level.SetDungeonPlacementSeed(7);
    Room& room = m_world.GetRoom();
    int32_t crawlRock = -1;
    // Rooms are loaded in turn until one reports the crawl-space rock. The loop stops there, which
    // leaves that room in place for the rest of the test; going on would load another over it.
    for (int32_t slot = 0; slot < 4 && crawlRock < 0; ++slot)
    {
        RoomDescriptor& record = *level.GetRoomInSlot(slot);
        record.ListIndex = slot;
        ASSERT_TRUE(room.Init(&layout, &record));
        crawlRock = room.GetDungeonRockIdx();
    }
    ASSERT_GE(crawlRock, 0);
    const int32_t tinted = room.GetTintedRockIdx();
    ASSERT_GE(tinted, 0);
    ASSERT_NE(tinted, crawlRock);
    GridEntity* rock = room.GetGridEntity(tinted);
    ASSERT_NE(rock, nullptr);
    ASSERT_EQ(rock->GetType(), GridEntityType::RockTinted);
    const Vector2 atCrawlRock = room.GetGridPosition(crawlRock);
    const Vector2 atTinted = room.GetGridPosition(tinted);
    // Kept apart from -1, which means no spot at all. Both are negative, so the check for kEither
    // has to come before the one for zero and above, or the first row would be treated as having
    // nothing to seek.
    constexpr int32_t kEither = -2;
    // SeekerState is 0 when there are two spots to choose between, 1 when there is a single one
    // and 2 when there is none. In the first row both rocks qualify; breaking the tinted one
    // leaves the crawl-space rock. Once flag 13 hides that, a whole tinted or super special rock
    // is the only spot, and a broken or cracked one leaves nothing.
    struct Row
    {
        GridEntityType Kind;
        int32_t RockState;
        bool InCrawlSpace;
        int32_t Spot;
        int32_t SeekerState;
    };
    // Rock states: 1 whole, 2 broken, 4 cracked. Level state flag 13 hides the crawl-space rock.
    const Row rows[] = {{GridEntityType::RockTinted, 1, false, kEither, 0},
                        {GridEntityType::RockTinted, 2, false, crawlRock, 1},
                        {GridEntityType::RockTinted, 1, true, tinted, 1},
                        {GridEntityType::RockSuperSpecial, 1, true, tinted, 1},
                        {GridEntityType::RockSuperSpecial, 4, true, -1, 2},
                        {GridEntityType::RockTinted, 2, true, -1, 2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.Kind) << " state " << row.RockState
                                        << " crawl space " << row.InCrawlSpace);
        // One rock plays the different kinds. Changing its saved type and its state in place keeps
        // the cell the same, so the positions taken before the loop hold for all rows.
        rock->GetSaveState().Type = row.Kind;
        rock->SetState(row.RockState);
        level.SetStateFlag(13, row.InCrawlSpace);
        Entity_Familiar* familiar = m_world.Spawn(kSecretSeeker);
        ASSERT_NE(familiar, nullptr);
        familiar->UpdateSecretSeeker();
        EXPECT_EQ(familiar->State, row.SeekerState);
        if (row.Spot == kEither)
            EXPECT_TRUE(familiar->TargetPosition == atCrawlRock || familiar->TargetPosition == atTinted);
        else if (row.Spot >= 0)
            EXPECT_EQ(familiar->TargetPosition, room.GetGridPosition(row.Spot));
        else
        {
            EXPECT_NE(familiar->TargetPosition, atCrawlRock);
            EXPECT_NE(familiar->TargetPosition, atTinted);
        }
        familiar->Remove();
    }
}

} // namespace
