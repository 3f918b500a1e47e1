/*
 * Checks how a room's view scrolls, from the ring buffer that averages recent positions up to
 * whole camera updates in a small play world. Most camera tests enlarge the room to 28 by 16
 * cells, place the player and call Update, then compare the scroll with values worked out by hand.
 * Scroll is negative to the right and down: a world point x lands on the screen at 0.65 * x + 32 +
 * scroll, so centring x = 580 on a screen 480 wide gives 240 - 409 = -169. Look offsets and the
 * knife check are static functions, tested from plain inputs without an update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CapturedLog.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "PlayerLeaveGuard.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "room/Camera.h"
#include "room/RingBuffer.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

TEST(RingBufferTest, AFullBufferDropsItsOldestEntry)
{
    RingBuffer buffer(3);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        buffer.Push(Vector2(x, 0.0f));
    // Pushing 4 into a buffer of three drops 1, so index 0 is now 2: indices count from the oldest
    // entry to the newest.
    ASSERT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(buffer.At(0).X, 2.0f);
    EXPECT_EQ(buffer.Newest().X, 4.0f);

    // After the next push the original begins at 3, so a copy sharing its storage would no longer
    // read 2 here.
    const RingBuffer copy(buffer);
    buffer.Push(Vector2(5.0f, 0.0f));
    EXPECT_EQ(copy.At(0).X, 2.0f) << "a copy keeps its own entries";

    CapturedLog log;
    // With no capacity there is nothing to drop to make room, so the push must log, store nothing
    // and leave the count at 0.
    RingBuffer empty(0);
    empty.Push(Vector2(1.0f, 1.0f));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_TRUE(log.Contains("Cannot erase from empty buffer"));
}

TEST(RingBufferTest, TheAverageWeighsATentAroundThePeak)
{
    // Four entries at peak 0.9: weights 0.25, 0.5, 0.75 and 1.
    RingBuffer four(4);
    // Oldest to newest, the weighted sum is 0.25 + 1 + 2.25 + 4 = 7.5, and dividing by the total
    // weight of 2.5 gives 3.
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        four.Push(Vector2(x, 0.0f));
    EXPECT_FLOAT_EQ(four.WeightedAverage(0.9f).X, 3.0f);

    // 120 entries at peak 0.5: the newest weighs 2/61 of a total of 3720/61.
    RingBuffer long_(120);
    // The zeros add weight but no value, so the average is just the newest entry's share, 2 / 3720
    // = 1 / 1860.
    for (int i = 0; i < 119; ++i)
        long_.Push(Vector2());
    long_.Push(Vector2(1.0f, 0.0f));
    EXPECT_NEAR(long_.WeightedAverage(0.5f).X, 1.0f / 1860.0f, 1e-7f);
}

// Makes the room two by two screens (28 by 16 cells) and its camera anew.
Camera& MakeTwoByTwo(PlayWorld& world)
{
    // The size goes first, so the camera returned has only known the larger room.
    world.GetRoom().SetGridSize(28, 16);
    world.GetRoom().View().ResetCamera();
    return *world.GetRoom().View().GetCamera();
}

// A room of two by two screens with its camera.
class CameraTest : public ::testing::Test
{
protected:
    CameraTest() { MakeTwoByTwo(m_world); }

    // Looks the camera up on each call because tests reset it midway; a reference kept across
    // ResetCamera could still name the former one.
    Camera& GetCamera() { return *m_world.GetRoom().View().GetCamera(); }

    PlayWorld m_world;
};

TEST_F(CameraTest, TheSmoothClampSlowsTheViewTowardTheRoomsEdges)
{
    // The room scrolls from 0 down to -338 across and -182 down.
    struct Case
    {
        float x, y, expectedX, expectedY;
    };
    // Points outside the range end exactly on its limits, and the limits and the midpoint map to
    // themselves. The last case lies three quarters along both ranges and comes out nearer the far
    // edge than it went in, which a plain clamp would not do.
    const Case cases[] = {
        {5.0f, 5.0f, 0.0f, 0.0f},
        {-400.0f, -200.0f, -338.0f, -182.0f},
        {-338.0f, -182.0f, -338.0f, -182.0f},
        {-169.0f, -91.0f, -169.0f, -91.0f},
        {-253.5f, -136.5f, -267.36328f, -147.16406f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const Vector2 result = GetCamera().SmoothClampScroll(c.x, c.y);
        EXPECT_NEAR(result.X, c.expectedX, 1e-3f);
        EXPECT_NEAR(result.Y, c.expectedY, 1e-3f);
    }
}

TEST_F(CameraTest, APointOnTheScreensEdgeIsNotOnScreen)
{
    // Unscrolled, the screen shows x from -32/0.65 to 448/0.65 and y from 47/0.65 to 317/0.65.
    struct Case
    {
        Vector2 position;
        bool onScreen;
    };
    // The edges are 0 and 480 across, 0 and 270 down, in screen units: 448 / 0.65 gives 448 + 32 =
    // 480, and 47 / 0.65 gives 47 - 47 = 0. Cases exactly on an edge must fail, and those 0.01
    // inside it must pass.
    const Case cases[] = {
        {{320.0f, 280.0f}, true},
        {{-32.0f / 0.65f, 280.0f}, false},
        {{-32.0f / 0.65f + 0.01f, 280.0f}, true},
        {{448.0f / 0.65f, 280.0f}, false},
        {{448.0f / 0.65f - 0.01f, 280.0f}, true},
        {{320.0f, 47.0f / 0.65f}, false},
        {{320.0f, 317.0f / 0.65f - 0.01f}, true},
        {{320.0f, 317.0f / 0.65f}, false},
    };
    // The positions below are worked out for a scroll of zero, so any other starting scroll would
    // make the table meaningless.
    ASSERT_EQ(GetCamera().GetScroll(), Vector2());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.X << ", " << c.position.Y);
        EXPECT_EQ(GetCamera().IsOnScreen(c.position), c.onScreen);
    }
}

TEST_F(CameraTest, WithoutFocusRequestsTheViewCentresTheFollowTarget)
{
    // (580, 420) scrolls to the middle of both ranges, where the smooth clamp changes nothing.
    m_world.Player.Position = Vector2(580.0f, 420.0f);
    // The flag alternates as on even and odd frames; the result must not depend on it once the
    // view has settled.
    for (int frame = 0; frame < 4; ++frame)
        GetCamera().Update((frame & 1) != 0);
    EXPECT_NEAR(GetCamera().GetScroll().X, -169.0f, 1e-3f);
    EXPECT_NEAR(GetCamera().GetScroll().Y, -91.0f, 1e-3f);
    EXPECT_EQ(m_world.GetRoom().RenderScrollOffset, GetCamera().GetScroll());
}

TEST_F(CameraTest, OnlyASinglePlayerLeadsWithItsVelocity)
{
    Entity_Player second;
    // Declared after the second player and so destroyed before it, which means the guard still
    // finds a live player when it runs.
    const PlayerLeaveGuard leaves(m_world.GetGame().GetPlayerManager(), second);
    second.Init(1, 0, 0, 2);
    m_world.Player.Position = Vector2(580.0f, 420.0f);
    m_world.Player.Velocity = Vector2(2.0f, 0.0f);
    // Standing still at this spot would give -169, so a smaller value can only come from the
    // velocity of 2 to the right.
    GetCamera().Update(false);
    EXPECT_LT(GetCamera().GetScroll().X, -169.01f) << "the view runs ahead of a walking player";

    // A new camera drops what the first update left behind. The first player keeps its velocity,
    // and both stand on one spot, so any deviation from -169 would be a lead.
    m_world.GetRoom().View().ResetCamera();
    second.Position = m_world.Player.Position;
    m_world.GetGame().GetPlayerManager().AddPlayer(&second);
    GetCamera().Update(false);
    EXPECT_NEAR(GetCamera().GetScroll().X, -169.0f, 1e-3f) << "with two players nobody leads";

    second.Position = Vector2(680.0f, 420.0f);
    GetCamera().Update(false);
    EXPECT_LT(GetCamera().GetScroll().X, -169.3f) << "the other player pulls the view";
}

TEST_F(CameraTest, TheLookOffsetFollowsAimAndWeapons)
{
    const uint32_t knife = 1u << 4;
    const uint32_t beam = 1u << 2;
    const uint32_t guidedTear = 1u << 8;
    struct Case
    {
        const char* name;
        Camera::LookInputs in;
        Vector2 expected;
    };
    // LastDirection is (0, 1) in each case while the aim is (1, 0) or replaced by a weapon's
    // offset, so the axis of the result shows which input was used.
    auto inputs = [](int players, Vector2 aim, uint32_t weapons, bool spread, bool entity, Vector2 weapon,
                     bool flying, int itemState, bool beamActive) {
        Camera::LookInputs in;
        in.NumPlayers = players;
        in.AimDirection = aim;
        in.LastDirection = Vector2(0.0f, 1.0f);
        in.WeaponTypes = weapons;
        in.HasSpreadWeaponItem = spread;
        in.HasWeaponEntity = entity;
        in.WeaponOffset = weapon;
        in.KnifeFlying = flying;
        in.ItemState = itemState;
        in.PlayerBeamActive = beamActive;
        return in;
    };
    // A direction counts for 35 and a leading weapon's offset for a fifth: the steered ball at
    // (100, 50) gives (20, 10). The flying knife adds both, 300 / 5 = 60 across and the last
    // direction's 35 down. A beam needs its active flag as well as the weapon bit or item state,
    // or the aim applies as usual.
    const Case cases[] = {
        {"aiming right", inputs(1, {1, 0}, 0, false, false, {}, false, 0, false), {35, 0}},
        {"two players look nowhere", inputs(2, {1, 0}, 0, false, false, {}, false, 0, false), {0, 0}},
        {"a steered ball leads", inputs(1, {1, 0}, guidedTear, false, true, {100, 50}, false, 0, false), {20, 10}},
        {"without its entity it does not", inputs(1, {1, 0}, guidedTear, false, false, {100, 50}, false, 0, false),
         {35, 0}},
        {"a held knife keeps the aim", inputs(1, {1, 0}, knife, false, true, {30, 0}, false, 0, false), {35, 0}},
        {"a flying knife leads past its throw", inputs(1, {1, 0}, knife, false, true, {300, 0}, true, 0, false),
         {60, 35}},
        {"a firing beam looks where it fires", inputs(1, {1, 0}, beam, false, false, {}, false, 0, true), {0, 35}},
        {"an item beam too", inputs(1, {1, 0}, 0, false, false, {}, false, 49, true), {0, 35}},
        {"no beam, no beam rule", inputs(1, {1, 0}, beam, false, false, {}, false, 0, false), {35, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector2 look = Camera::ComputeLookOffset(c.in);
        EXPECT_NEAR(look.X, c.expected.X, 1e-4f);
        EXPECT_NEAR(look.Y, c.expected.Y, 1e-4f);
    }
}

TEST_F(CameraTest, OnlyAKnifeOnAThrowLeadsAsFlying)
{
    // A player may count as flying by its grid collision; that is not a knife's throw.
    const Entity_Player& player = m_world.Player;
    Entity_Knife held;
    Entity_Knife thrown;
    thrown.SetFlying(true);
    const struct
    {
        const char* name;
        const Entity* weapon;
        // The player entry makes sure the check looks at the entity's type before its flying
        // state, and the null entry that having no weapon is accepted.
        bool flying;
    } cases[] = {{"no weapon", nullptr, false},
                 {"not a knife", &player, false},
                 {"a held knife", &held, false},
                 {"a thrown knife", &thrown, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Camera::IsFlyingKnife(c.weapon), c.flying) << c.name;
}

TEST(CameraRulesTest, EnemiesWithinReachPullTheView)
{
    struct Case
    {
        float distance;
        bool pulls;
    };
    for (const Case& c : {Case{100.0f, true}, Case{560.0f, false}})
    {
        SCOPED_TRACE(c.distance);
        // A new world for each case keeps the near enemy out of the far case.
        PlayWorld world;
        Camera& camera = MakeTwoByTwo(world);
        world.Player.Position = Vector2(580.0f, 420.0f);
        Entity* enemy = world.GetGame().Spawn(10, 0, Vector2(580.0f + c.distance, 420.0f), Vector2(), nullptr, 0, 1);
        auto* npc = dynamic_cast<Entity_NPC*>(enemy);
        ASSERT_NE(npc, nullptr);
        npc->SetCanShutDoors(true);
        enemy->Visible = true;
        for (int frame = 0; frame < 10; ++frame)
            camera.Update(false);
        if (c.pulls)
            EXPECT_LT(camera.GetScroll().X, -169.01f);
        else
            EXPECT_NEAR(camera.GetScroll().X, -169.0f, 1e-3f);
    }
}

TEST_F(CameraTest, AFocusRequestWinsItsFrameAndTheStaticStyleGlidesToIt)
{
    m_world.GetManager().GetOptions().CameraStyle = 2;
    m_world.GetGame().RefreshFeedbackSettings();
    m_world.Player.Position = Vector2(100.0f, 150.0f);
    // The first request of a frame must win. The second request and the player are both at (100,
    // 150), whose scroll clamps to (0, 0), so if either one won the view would not move at all.
    GetCamera().RequestFocus(Vector2(580.0f, 420.0f));
    GetCamera().RequestFocus(Vector2(100.0f, 150.0f));
    GetCamera().Update(false);
    // From (0, 0) toward (-169, -91) at the first raised speed.
    EXPECT_NEAR(GetCamera().GetScroll().X, -169.0f * 0.11f, 1e-3f);
    EXPECT_NEAR(GetCamera().GetScroll().Y, -91.0f * 0.11f, 1e-3f);
    EXPECT_TRUE(GetCamera().IsFocusRequested()) << "the static style clears requests on odd frames only";
    GetCamera().Update(true);
    EXPECT_FALSE(GetCamera().IsFocusRequested());
}

TEST_F(CameraTest, TheStaticStyleSpeedsUpWhenFarAndSlowsDownWhenNear)
{
    m_world.GetManager().GetOptions().CameraStyle = 2;
    m_world.GetGame().RefreshFeedbackSettings();
    m_world.Player.Position = Vector2(580.0f, 420.0f);
    // The speed starts at 0.1 and gains 0.01 per update while the view is still far from its
    // target.
    const float expected[] = {0.11f, 0.12f, 0.13f, 0.14f};
    for (float speed : expected)
    {
        GetCamera().Update(true);
        EXPECT_FLOAT_EQ(GetCamera().GetFollowSpeed(), speed);
    }
    // Enough updates to arrive: near the target the speed must have dropped back to its base of
    // 0.1 rather than stay raised.
    for (int i = 0; i < 200; ++i)
        GetCamera().Update(true);
    EXPECT_FLOAT_EQ(GetCamera().GetFollowSpeed(), 0.1f);
    EXPECT_NEAR(GetCamera().GetScroll().X, -169.0f, 0.01f);
}

TEST(CameraRulesTest, StandingOnADoorCellGivesThatDoorsScroll)
{
    // The top door's cell (13, 0) is centred at (560, 120) and scrolls to (-156, 0); the
    // follow target alone gives about -154.35 across.
    struct Case
    {
        bool door;
        float below;
        float expectedX;
    };
    // The second case stands 8 below the centre and still inside the door's cell, so the cell
    // decides and not the exact position. Centring x = 560 gives 240 - 396 = -156; without a door
    // the smooth clamp alters that to -154.35.
    for (const Case& c : {Case{true, 0.0f, -156.0f}, Case{true, 8.0f, -156.0f}, Case{false, 0.0f, -154.35f}})
    {
        SCOPED_TRACE(testing::Message() << (c.door ? "door, " : "no door, ") << c.below);
        PlayWorld world;
        world.GetRoom().SetGridSize(28, 16);
        if (c.door)
        {
            // Cell index 13 is column 13 of the first row, as rows are 28 cells wide.
            ASSERT_TRUE(world.GetRoom().SpawnDoor(1, 13));
        }
        Camera& camera = MakeTwoByTwo(world);
        world.Player.Position = Vector2(560.0f, 120.0f + c.below);
        camera.Update(false);
        EXPECT_NEAR(camera.GetScroll().X, c.expectedX, 0.01f);
        EXPECT_NEAR(camera.GetScroll().Y, 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, TheScreenShakeKicksEveryThirdFrameAndFadesWithItsCountdown)
{
    // One push into four entries weighs 1 of 2.5: a kick of 10 shows as 4, a wobble of 2 as 0.8.
    struct Case
    {
        int frame, countdown;
        float length;
    };
    // Frame 3 is a kick and frame 4 a wobble. Countdowns of 22 and 11 both give the full 4; below
    // 11 the length shrinks in proportion, so 5 gives 4 * 5 / 11, about 1.82, and 0 gives nothing.
    const Case cases[] = {{3, 22, 4.0f}, {3, 11, 4.0f}, {3, 5, 4.0f * 5.0f / 11.0f}, {4, 22, 0.8f}, {3, 0, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " countdown " << c.countdown);
        // Without the reset, shakes of earlier cases would remain in the averaged history and
        // change the expected lengths.
        m_world.GetRoom().View().ResetCamera();
        m_world.GetGame().SetFrameCount(c.frame);
        m_world.GetGame().ShakeScreen(c.countdown);
        SeedRandom(1234);
        GetCamera().Update(false);
        EXPECT_NEAR(m_world.GetGame().ScreenShakeOffset.Length(), c.length, 1e-4f);
    }
}

TEST_F(CameraTest, APausedGameKeepsTheView)
{
    m_world.Player.Position = Vector2(580.0f, 420.0f);
    // While the hold lasts, Update must leave the scroll untouched, but ForceUpdate ignores it and
    // reaches the target in one call.
    m_world.GetGame().SetFrameHold(5);
    GetCamera().Update(false);
    EXPECT_EQ(GetCamera().GetScroll(), Vector2());
    GetCamera().ForceUpdate(false);
    EXPECT_NEAR(GetCamera().GetScroll().X, -169.0f, 1e-3f);
}

} // namespace
