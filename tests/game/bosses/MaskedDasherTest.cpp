/*
 * Checks the heart-bound dasher: a mask that wanders while its heart lives, dashes at a player in
 * line with it, may lunge when the heart is hurt, and turns angry for good when the heart is gone.
 * Many tests spawn a heart and then a mask, step to a chosen frame, reset the mask, place the
 * player and call the routine once by hand, so a single decision can be read from the mask's
 * fields. The mode sits in I1 and the push in TargetPosition. The last test hashes a long run of
 * several kinds together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace masked_dasher_test {

using ZIRK::Math::Vector2;

constexpr int32_t kMask = 97;
constexpr int32_t kHeart = 98;
constexpr int32_t kBody = 93;
constexpr int32_t kRoamingHeart = 92;
const Vector2 kMaskCell = CellCentre(3, 4);

struct Bound
{
    Entity_NPC* Mask = nullptr;
    Entity_NPC* Heart = nullptr;
};

// A beating heart in the far corner and a mask bound to it, the player far from both.
Bound MaskWithHeart(RoutineWorld& world, Vector2 at = kMaskCell)
{
    world.Player().Position = CellCentre(12, 7);
    Bound bound;
    // The heart must come first: a mask looks for a free heart as it wakes and grows one of its
    // own when it finds none.
    bound.Heart = world.SpawnAwake(kHeart, 0, CellCentre(13, 1));
    bound.Mask = world.SpawnAwake(kMask, 0, at);
    return bound;
}

// Steps until the next frame the mask checks for a dash (or the frame after it, when off), then
// puts the mask back at rest on its cell.
void ReachDashFrame(RoutineWorld& world, Entity_NPC& mask, bool dashFrame, Vector2 at = kMaskCell)
{
    // The check frames come every four, offset by the mask's Index, so at most three steps reach
    // one and one step leaves it; eight is only an upper bound.
    for (int i = 0; i < 8 && mask.IsFrame(4, mask.Index) != dashFrame; ++i)
        world.Step();
    // The steps may have moved the mask or begun a dash, so the state that feeds the next decision
    // is cleared. I1 is 0 for wandering, 1 for dashing and 2 for lunging, and TargetPosition holds
    // the push of the last two.
    mask.Position = at;
    mask.Velocity = Vector2();
    mask.V1 = Vector2();
    mask.I1 = 0;
    mask.TargetPosition = Vector2();
}

// Where a test also uses ReachDashFrame, this comes after it; placed earlier, the player could set
// off a dash during those steps.
void PlaceTarget(RoutineWorld& world, Vector2 at)
{
    world.Player().Position = at;
    world.Player().Velocity = Vector2();
}

int GridIndex(RoutineWorld& world, Vector2 at)
{
    return world.Grid().GetGridIndex(at);
}

TEST(MaskedDasherTest, EachMaskTakesTheFirstFreeHeartAndGrowsItsOwnWhenNoneIsLeft)
{
    RoutineWorld world(31);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* placed = world.SpawnAwake(kHeart, 0, CellCentre(10, 2));
    // Spawn order decides the pairing: the first mask claims the one heart in the room, so the
    // second finds none free.
    Entity_NPC* first = world.SpawnAwake(kMask, 0, CellCentre(3, 2));
    Entity_NPC* second = world.SpawnAwake(kMask, 0, CellCentre(6, 6));
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetParent(), placed);
    EXPECT_EQ(placed->GetChild(), first);
    auto* grown = dynamic_cast<Entity_NPC*>(second->GetParent());
    ASSERT_NE(grown, nullptr) << "no free heart was left: the second mask grows one";
    EXPECT_NE(grown, placed);
    EXPECT_EQ(grown->Type, kHeart);
    EXPECT_EQ(grown->Variant, 0);
    EXPECT_EQ(grown->GetChild(), second);
    EXPECT_EQ(grown->SpawnerType, kMask);
    EXPECT_LE((grown->Position - second->Position).Length(), 80.0f);
    EXPECT_EQ(world.Living(kHeart).size(), 2u);
    for (const Entity_NPC* mask : {first, second})
    {
        EXPECT_EQ(mask->State, 4);
        EXPECT_EQ(mask->I1, 0);
        EXPECT_TRUE(mask->IsInvincible());
        EXPECT_TRUE(mask->HasEntityFlags(EntityFlag::StatusImmune));
        // V2.X keeps the last heart health the mask saw; the lunge tests rely on a difference from
        // it.
        EXPECT_FLOAT_EQ(mask->V2.X, mask->GetParent()->HitPoints);
    }
}

TEST(MaskedDasherTest, TheGrownHeartsCellIsMarkedAsStoodOn)
{
    RoutineWorld world(32);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* mask = world.SpawnAwake(kMask, 0, CellCentre(6, 4));
    ASSERT_NE(mask, nullptr);
    const Entity* heart = mask->GetParent();
    ASSERT_NE(heart, nullptr);
    // 900 is a mark below the solid value of 1000, so it does not close the cell but lowers the
    // score of a way across it.
    EXPECT_EQ(world.Grid().GetGridPath(GridIndex(world, heart->Position)), 900);
}

// Without its heart the mask turns angry and vulnerable for good; a body dies.
TEST(MaskedDasherTest, LosingTheHeartAngersTheMaskAndKillsABody)
{
    RoutineWorld world(33);
    const Bound bound = MaskWithHeart(world);
    ASSERT_NE(bound.Mask, nullptr);
    ASSERT_NE(bound.Heart, nullptr);
    AI_Type97(*bound.Mask);
    EXPECT_EQ(bound.Mask->State, 4) << "the heart still lives";
    bound.Heart->Remove();
    world.Step();
    ASSERT_EQ(bound.Mask->GetParent(), nullptr);
    AI_Type97(*bound.Mask);
    EXPECT_EQ(bound.Mask->State, 9);
    EXPECT_FALSE(bound.Mask->IsInvincible());
    EXPECT_FALSE(bound.Mask->HasEntityFlags(EntityFlag::StatusImmune));
    EXPECT_FALSE(bound.Mask->IsDead());
    EXPECT_EQ(bound.Mask->GetSprite().MainAnimation.GetName().substr(0, 9), "AngryMask");

    Entity_NPC* body = world.SpawnAwake(kBody, 0, CellCentre(8, 4));
    ASSERT_NE(body, nullptr);
    Entity* heart = body->GetParent();
    ASSERT_NE(heart, nullptr);
    AI_Type97(*body);
    EXPECT_FALSE(body->IsDead());
    heart->Remove();
    // The heart leaves the room's list at the end of the step; the body sees it gone on the next.
    world.Step(2);
    // A dead body may already have left the room within the two steps, so either outcome counts.
    EXPECT_TRUE(body->IsDead() || !body->Exists());
}

// The pose follows the smoothed velocity: sideways only when its x part is strictly larger.
TEST(MaskedDasherTest, ThePoseFollowsTheSmoothedVelocity)
{
    const struct
    {
        // A tie goes to the vertical, as (2, 2) gives Down and (-2, -2) gives Up; with no motion
        // at all, as in (0, 0), the pose is Up.
        Vector2 V1;
        const char* Direction;
    } cases[] = {
        {{-3.0f, 1.0f}, "Left"}, {{3.0f, -1.0f}, "Right"}, {{0.0f, 0.0f}, "Up"}, {{1.0f, -3.0f}, "Up"},
        {{1.0f, 3.0f}, "Down"},  {{2.0f, 2.0f}, "Down"},   {{-2.0f, -2.0f}, "Up"}, {{-0.01f, 0.0f}, "Left"},
        {{0.01f, 0.0f}, "Right"},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(34);
        const Bound bound = MaskWithHeart(world);
        ASSERT_NE(bound.Mask, nullptr);
        Entity_NPC* body = world.SpawnAwake(kBody, 0, CellCentre(8, 6));
        ASSERT_NE(body, nullptr);
        ReachDashFrame(world, *bound.Mask, false);
        for (Entity_NPC* npc : {bound.Mask, body})
        {
            npc->V1 = c.V1;
            // The pose is picked from V1 as it stood before this call's smoothing. For V1 (-0.01,
            // 0) the smoothed value is (0.3465, -0.7), which would give Up, yet Left is expected.
            npc->Velocity = Vector2(1.0f, -2.0f);
            AI_Type97(*npc);
        }
        const std::string sad = std::string("SadMask") + c.Direction;
        EXPECT_EQ(bound.Mask->GetSprite().MainAnimation.GetName(), sad) << c.V1.X << ", " << c.V1.Y;
        EXPECT_FALSE(bound.Mask->GetSprite().MainAnimation.Playing);
        EXPECT_EQ(body->GetSprite().MainAnimation.GetName(), c.Direction) << c.V1.X << ", " << c.V1.Y;
        EXPECT_NEAR(bound.Mask->V1.X, (c.V1.X + 1.0f) * 0.35f, 1e-5f);
        EXPECT_NEAR(bound.Mask->V1.Y, (c.V1.Y - 2.0f) * 0.35f, 1e-5f);
        bound.Heart->Remove();
        world.Step();
        bound.Mask->V1 = c.V1;
        AI_Type97(*bound.Mask);
        EXPECT_EQ(bound.Mask->GetSprite().MainAnimation.GetName(), std::string("AngryMask") + c.Direction);
    }
}

// A dash needs the aim within 20 of the mask's row or column line and less than 200 away.
TEST(MaskedDasherTest, ADashStartsOnlyAtATargetInLineAndInReach)
{
    const struct
    {
        // Both limits are strict: 19.9 off the line dashes and 20 does not, 199 away dashes and
        // 200 does not. The push is 2 along the longer axis with the sign of the offset, and stays
        // zero without a dash.
        Vector2 Offset;
        bool Dashes;
        Vector2 Push;
    } cases[] = {
        {{150.0f, 19.9f}, true, {2.0f, 0.0f}},   {{150.0f, 20.0f}, false, {}},       {{-150.0f, 0.0f}, true, {-2.0f, 0.0f}},
        {{19.9f, -150.0f}, true, {0.0f, -2.0f}}, {{20.0f, -150.0f}, false, {}},      {{0.0f, 120.0f}, true, {0.0f, 2.0f}},
        {{0.0f, 199.0f}, true, {0.0f, 2.0f}},    {{0.0f, 200.0f}, false, {}},        {{-199.0f, 0.0f}, true, {-2.0f, 0.0f}},
        {{120.0f, 100.0f}, false, {}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(35);
        const Vector2 at = CellCentre(7, 4);
        const Bound bound = MaskWithHeart(world, at);
        ASSERT_NE(bound.Mask, nullptr);
        ReachDashFrame(world, *bound.Mask, true, at);
        PlaceTarget(world, at + c.Offset);
        AI_Type97(*bound.Mask);
        EXPECT_EQ(bound.Mask->I1, c.Dashes ? 1 : 0) << c.Offset.X << ", " << c.Offset.Y;
        EXPECT_EQ(bound.Mask->TargetPosition, c.Push) << c.Offset.X << ", " << c.Offset.Y;
    }
}

TEST(MaskedDasherTest, TheDashIsCheckedEveryFourthFrameAndNotWhileFeared)
{
    RoutineWorld world(36);
    const Bound bound = MaskWithHeart(world);
    ASSERT_NE(bound.Mask, nullptr);
    ReachDashFrame(world, *bound.Mask, false);
    PlaceTarget(world, kMaskCell + Vector2(120.0f, 0.0f));
    AI_Type97(*bound.Mask);
    EXPECT_EQ(bound.Mask->I1, 0) << "off the dash frame";

    ReachDashFrame(world, *bound.Mask, true);
    PlaceTarget(world, kMaskCell + Vector2(120.0f, 0.0f));
    // The frame, the line and the reach all allow a dash now, leaving the fear as the one thing
    // that stops it.
    bound.Mask->AddEntityFlags(EntityFlag::Feared);
    AI_Type97(*bound.Mask);
    EXPECT_EQ(bound.Mask->I1, 0) << "feared";
}

// The way is walked in steps of 10 from the mask's cell centre, four samples 5 off each step:
// a solid cell closes it, 990 is passed over, every sample on another marked cell costs 0.3 of 1.
TEST(MaskedDasherTest, TheClearWayScoreDecidesTheDash)
{
    const struct
    {
        const char* Name;
        // From a start of 1, two marked samples leave 0.4 and the dash goes ahead; four leave -0.2
        // and it does not. A value of 999 is not solid, but enough samples fall on that cell to
        // use up the score just the same. Values from 1000 up close the way outright.
        Vector2 Mark;
        int32_t Value;
        float Reach;
        bool Dashes;
    } cases[] = {
        {"open way", CellCentre(5, 4), 0, 120.0f, true},
        {"a rock two cells on", CellCentre(5, 4), 1000, 120.0f, false},
        {"a wall's value far past 1000", CellCentre(5, 4), 3000, 120.0f, false},
        {"an open door's value", CellCentre(5, 4), 990, 120.0f, true},
        {"just below a solid value", CellCentre(5, 4), 999, 120.0f, false},
        // The last step reaches x + 20: only its two samples at x + 25 touch the next cell.
        {"two samples on a marked cell", CellCentre(4, 4), 900, 21.0f, true},
        // One step on its own cell: all four samples there.
        {"four samples on a marked cell", CellCentre(3, 4), 900, 1.0f, false},
        {"a mark behind the target", CellCentre(7, 4), 1000, 120.0f, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(37);
        const Bound bound = MaskWithHeart(world);
        ASSERT_NE(bound.Mask, nullptr);
        ReachDashFrame(world, *bound.Mask, true);
        PlaceTarget(world, kMaskCell + Vector2(c.Reach, 0.0f));
        // Set after the last step and just before the call, so no step can overwrite the mark.
        world.GetRoom().SetGridPath(GridIndex(world, c.Mark), c.Value);
        AI_Type97(*bound.Mask);
        EXPECT_EQ(bound.Mask->I1, c.Dashes ? 1 : 0) << c.Name;
    }
}

// While dashing the mask speeds along its axis and eases onto its row; charm or a wall ends it.
TEST(MaskedDasherTest, TheDashPushesAlongItsAxisAndEasesOntoTheRow)
{
    RoutineWorld world(38);
    const Bound bound = MaskWithHeart(world);
    ASSERT_NE(bound.Mask, nullptr);
    ReachDashFrame(world, *bound.Mask, true);
    PlaceTarget(world, kMaskCell + Vector2(150.0f, 0.0f));
    bound.Mask->Position = kMaskCell + Vector2(0.0f, 10.0f);
    bound.Mask->Friction = 1.0f;
    AI_Type97(*bound.Mask);
    ASSERT_EQ(bound.Mask->I1, 1);
    // Friction drops from 1 to 0.82 in this call and the push of 2 is divided by it, giving about
    // 2.44, which times 0.82 is 2 again. V1.X becomes three times the push, and one call closes
    // the offset from the row from 10 to 9.
    EXPECT_FLOAT_EQ(bound.Mask->Friction, 0.82f);
    EXPECT_NEAR(bound.Mask->Velocity.X, 2.0f / 0.82f, 1e-4f);
    EXPECT_FLOAT_EQ(bound.Mask->Velocity.Y, 0.0f);
    EXPECT_NEAR(bound.Mask->V1.X, 6.0f, 1e-5f);
    EXPECT_NEAR(bound.Mask->Position.Y, kMaskCell.Y + 9.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bound.Mask->Position.X, kMaskCell.X);

    bound.Mask->AddEntityFlags(EntityFlag::Charmed);
    AI_Type97(*bound.Mask);
    EXPECT_EQ(bound.Mask->I1, 0);
    EXPECT_EQ(bound.Mask->TargetPosition, Vector2());
}

TEST(MaskedDasherTest, ADashEndsAtTheWall)
{
    RoutineWorld world(39);
    const Bound bound = MaskWithHeart(world);
    ASSERT_NE(bound.Mask, nullptr);
    ReachDashFrame(world, *bound.Mask, false);
    PlaceTarget(world, CellCentre(12, 1));
    // The dash is set by hand towards the left wall, with the player on the far side of the room.
    bound.Mask->I1 = 1;
    bound.Mask->TargetPosition = Vector2(-2.0f, 0.0f);
    int frames = 0;
    for (; frames < 40 && bound.Mask->I1 == 1; ++frames)
        world.Step();
    EXPECT_EQ(bound.Mask->I1, 0);
    EXPECT_LT(frames, 40);
    EXPECT_EQ(bound.Mask->TargetPosition, Vector2());
    EXPECT_LT(bound.Mask->Position.X, 100.0f) << "it ran on until the wall stopped it";
    EXPECT_GE(bound.Mask->Position.X, 60.0f);
}

// Each change of the heart's health gives one coin toss for a lunge at the target along the
// longer axis from the mask's cell centre; a tie goes to the vertical.
TEST(MaskedDasherTest, AHurtHeartSendsTheMaskLunging)
{
    const struct
    {
        // (0, 0) is a tie too and, having no positive y, lunges up. In the first two cases 21 lies
        // just outside the dash's line limit of 20.
        Vector2 Offset;
        Vector2 Push;
    } cases[] = {
        {{140.0f, 21.0f}, {1.6f, 0.0f}}, {{-140.0f, 21.0f}, {-1.6f, 0.0f}}, {{60.0f, 60.0f}, {0.0f, 1.6f}},
        {{-60.0f, -60.0f}, {0.0f, -1.6f}}, {{25.0f, -100.0f}, {0.0f, -1.6f}}, {{0.0f, 0.0f}, {0.0f, -1.6f}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(40);
        const Bound bound = MaskWithHeart(world);
        ASSERT_NE(bound.Mask, nullptr);
        // Off the dash frame the dash check cannot claim the mode before the lunge does.
        ReachDashFrame(world, *bound.Mask, false);
        PlaceTarget(world, kMaskCell + c.Offset);
        bound.Heart->HitPoints -= 10.0f;
        // Seed 2's first draw is even: the toss says lunge.
        SeedRandom(2);
        AI_Type97(*bound.Mask);
        // The remembered health catches up in the same call, so one change gives one toss and not
        // another on each following frame.
        EXPECT_FLOAT_EQ(bound.Mask->V2.X, bound.Heart->HitPoints);
        EXPECT_EQ(bound.Mask->I1, 2) << c.Offset.X << ", " << c.Offset.Y;
        EXPECT_EQ(bound.Mask->TargetPosition, c.Push) << c.Offset.X << ", " << c.Offset.Y;
    }
}

TEST(MaskedDasherTest, TheLungeTossIsPinnedBySeedAndNeedsAChangeOfHealth)
{
    const struct
    {
        uint32_t Seed;
        bool Hurt;
        int32_t Mode;
    } cases[] = {{1, true, 0}, {2, true, 2}, {3, true, 2}, {5, true, 0}, {6, true, 2}, {7, true, 0}, {2, false, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        const Bound bound = MaskWithHeart(world);
        ASSERT_NE(bound.Mask, nullptr);
        ReachDashFrame(world, *bound.Mask, false);
        PlaceTarget(world, kMaskCell + Vector2(140.0f, 60.0f));
        if (c.Hurt)
            bound.Heart->HitPoints -= 1.0f;
        // Seeded right before the call, so the toss is the first draw: seeds 2, 3 and 6 lunge
        // while 1, 5 and 7 do not. The last case has a lunging seed but an unhurt heart, and stays
        // in mode 0.
        SeedRandom(c.Seed);
        AI_Type97(*bound.Mask);
        EXPECT_EQ(bound.Mask->I1, c.Mode) << "seed " << c.Seed;
    }
}

TEST(MaskedDasherTest, TheAngryMaskWandersFasterThanTheSadOne)
{
    float fastest[2] = {0.0f, 0.0f};
    for (const bool angry : {false, true})
    {
        RoutineWorld world(42);
        const Bound bound = MaskWithHeart(world, CellCentre(7, 4));
        ASSERT_NE(bound.Mask, nullptr);
        PlaceTarget(world, CellCentre(1, 1));
        if (angry)
            bound.Heart->Remove();
        for (int i = 0; i < 150; ++i)
        {
            world.Step();
            // Dashes and lunges bring their own push and would hide the difference, so only speeds
            // in mode 0 count.
            if (bound.Mask->I1 == 0)
                fastest[angry ? 1 : 0] = std::max(fastest[angry ? 1 : 0], bound.Mask->Velocity.Length());
        }
        EXPECT_EQ(bound.Mask->State, angry ? 9 : 4);
    }
    EXPECT_GT(fastest[0], 0.0f);
    // 1.5 / 0.85 is about 1.76, so a factor of 1.4 leaves room for speeds that are not fully
    // reached.
    EXPECT_GT(fastest[1], fastest[0] * 1.4f) << "1.5 against 0.85";
}

// The mask and the body stand every hazard the routines must survive.
TEST(MaskedDasherTest, ItsHeartMayDieMidDash)
{
    RoutineWorld world(43);
    const Bound bound = MaskWithHeart(world);
    ASSERT_NE(bound.Mask, nullptr);
    bound.Mask->I1 = 1;
    bound.Mask->TargetPosition = Vector2(2.0f, 0.0f);
    // The heart dies with the mask already in mode 1; the thirty steps must carry it through the
    // loss and into the angry state 9.
    bound.Heart->Kill();
    world.Step(30);
    EXPECT_EQ(bound.Mask->State, 9);
    EXPECT_FALSE(bound.Mask->IsDead());
}

} // namespace

namespace masked_dasher_test {

// The masked dashers with their hearts of both subtypes, and the bodies with theirs: every kind
// stepped 600 frames from one seed gives one digest.
uint64_t RoomDigest(uint32_t seed)
{
    RoutineWorld world(seed);
    const struct
    {
        int32_t Type;
        int32_t SubType;
        Vector2 At;
    } placed[] = {
        {98, 0, CellCentre(2, 2)}, {98, 1, CellCentre(12, 6)}, {97, 0, CellCentre(4, 4)}, {97, 0, CellCentre(10, 4)},
        {92, 0, CellCentre(7, 1)}, {93, 0, CellCentre(7, 7)},  {93, 0, CellCentre(2, 7)},
    };
    for (const auto& p : placed)
        world.SpawnNpc(p.Type, 0, p.At, p.SubType);
    uint64_t digest = 1469598103934665603ull;
    // Xor and then multiply makes the digest depend on the order of the values, so a different
    // order in the room list changes it as well.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (int frame = 0; frame < 600; ++frame)
    {
        // Refilled before each step so that damage does not add up over the run and kill the
        // player.
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        // Positions and health are rounded to sixteenths before mixing: 100.03 becomes 1600, the
        // same as 100.0, so a drift that small does not show.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        // Only NPCs add their state; other entities add just the four values above.
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(MaskedDasherTest, ARoomOfEveryHeartBoundKindGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(97);
    EXPECT_EQ(RoomDigest(97), first);
    EXPECT_NE(RoomDigest(98), first) << "the seed decides the room";
}

} // namespace
