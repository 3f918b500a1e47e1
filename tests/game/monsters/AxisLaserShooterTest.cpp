/*
 * Checks the monster routine AI_Type39 for types 39 and 49: when an attack starts, what it fires
 * on which frame, and how a thrown copy flies out and returns. Some tests step a whole world so
 * that the routine picks its attack itself. Others force State, StateFrame and V1 and call the
 * routine directly, which lets them count frames exactly. In those tests the routine handles the
 * current StateFrame and then advances it, so n calls from zero cover frames 0 to n - 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// A thrown copy as its thrower leaves it, before its set-up frame.
Entity_NPC* ThrownCopy(RoutineWorld& world, int32_t subtype, const Vector2& velocity)
{
    Entity_NPC* copy = world.SpawnNpc(39, 22, CellCentre(7, 4), subtype);
    if (copy == nullptr)
        return nullptr;
    // With this flag cleared and State at 0, the next call of the routine is the set-up frame,
    // which takes the launch velocity set below into V1.
    copy->ClearEntityFlags(EntityFlag::Appearing);
    copy->State = 0;
    copy->Velocity = velocity;
    return copy;
}

// Steps with the player held at an offset from the NPC; the frame it started an attack, or -1.
int StepsUntilAttack(RoutineWorld& world, Entity_NPC& npc, const Vector2& offset, int frames)
{
    for (int frame = 1; frame <= frames; ++frame)
    {
        // Set again before each step, because either of the two may have moved; the offset under
        // test would drift otherwise.
        world.Player().Position = npc.Position + offset;
        world.Player().Velocity = Vector2();
        world.Step();
        // State 4 is the one a shooter waits in, so leaving it for another state counts as an
        // attack.
        if (npc.State != 4)
            return frame;
    }
    return -1;
}

TEST(AxisLaserShooterTest, ItAttacksOnlyWhenLinedUpWithin400AndNotConfused)
{
    // A State of -1 means no attack may start. The rows bracket the limits: 19.5 off the axis
    // attacks and 20.5 does not, 395 away attacks and 405 does not. The confused row is lined up
    // and near, so confusion alone must hold it back. Variant 2 throws, which is state 10 instead
    // of 9.
    const struct
    {
        int32_t Variant;
        Vector2 Offset;
        bool Confused;
        int32_t State;
    } cases[] = {
        {0, {19.5f, 200.0f}, false, 9},  {0, {20.5f, 200.0f}, false, -1}, {0, {200.0f, -19.5f}, false, 9},
        {0, {0.0f, 250.0f}, false, 9},   {1, {-395.0f, 0.0f}, false, 9},  {1, {-405.0f, 0.0f}, false, -1},
        {3, {0.0f, -100.0f}, true, -1},  {2, {100.0f, 0.0f}, false, 10},  {2, {0.0f, 300.0f}, false, 10},
    };
    for (const auto& c : cases)
    {
        // A new world from the same seed for each row keeps the rows independent of one another.
        RoutineWorld world(31);
        Entity_NPC* npc = world.SpawnAwake(39, c.Variant, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->State, 4);
        if (c.Confused)
            npc->AddEntityFlags(EntityFlag::Confused);
        // The axis is tested every third frame: three frames always reach a test.
        const int frame = StepsUntilAttack(world, *npc, c.Offset, 3);
        if (c.State < 0)
        {
            EXPECT_EQ(frame, -1) << "variant " << c.Variant << " at " << c.Offset.X << "," << c.Offset.Y;
            continue;
        }
        EXPECT_EQ(npc->State, c.State) << "variant " << c.Variant << " at " << c.Offset.X << "," << c.Offset.Y;
        // The larger component of the offset picks the axis and its sign picks the direction: an
        // offset of (200, -19.5) must aim at (1, 0).
        const bool sideways = std::fabs(c.Offset.X) > std::fabs(c.Offset.Y);
        EXPECT_EQ(npc->V1, sideways ? Vector2(c.Offset.X > 0 ? 1.0f : -1.0f, 0.0f)
                                    : Vector2(0.0f, c.Offset.Y > 0 ? 1.0f : -1.0f));
    }
}

struct Beam
{
    Vector2 Position;
    float Angle;
    float Depth;
};

// Whether a live laser of the room matches the beam: its start, its direction and its depth.
bool HasBeam(RoutineWorld& world, const Beam& beam)
{
    // This is pi / 180, turning degrees into radians.
    constexpr float kRadians = 0.017453293f;
    for (Entity* entity : world.Living(7))
    {
        const auto* laser = dynamic_cast<const Entity_Laser*>(entity);
        if (laser == nullptr)
            continue;
        // Comparing cosine and sine instead of degrees lets 180 match -180. Both are needed, since
        // the cosine alone cannot tell 90 from -90.
        const float a = laser->StartAngleDegrees * kRadians;
        const float b = beam.Angle * kRadians;
        // Position and angle get a tolerance, but the depth must match exactly.
        if ((laser->Position - beam.Position).Length() < 1e-3f && std::fabs(std::cos(a) - std::cos(b)) < 1e-4f &&
            std::fabs(std::sin(a) - std::sin(b)) < 1e-4f && laser->DepthOffset == beam.Depth)
            return true;
    }
    return false;
}

// A shooter set into its laser state along an axis, stepped by its routine alone.
Entity_NPC* Aimed(RoutineWorld& world, int32_t type, int32_t variant, const Vector2& axis)
{
    Entity_NPC* npc = world.SpawnAwake(type, variant, CellCentre(7, 4));
    if (npc == nullptr)
        return nullptr;
    npc->State = 9;
    // Starting from zero lets callers equate the number of calls with the frame reached.
    npc->StateFrame = 0;
    npc->V1 = axis;
    return npc;
}

TEST(AxisLaserShooterTest, LasersLeaveAtFrame30OneTwoOrFourByKind)
{
    const Vector2 p = CellCentre(7, 4);
    const struct
    {
        int32_t Type;
        int32_t Variant;
        Vector2 Axis;
        // In the rows below the first beam follows the axis. A beam going down has depth 3000 and
        // one going up has -10. With a horizontal axis the forward beam has 3000 and the backward
        // one -10, each starting 6 out on its own side. With a vertical axis both sideways beams
        // take the depth of the forward beam and start 6 out on the far side, so they cross the
        // centre.
        std::vector<Beam> Expected;
    } cases[] = {
        {39, 0, {1, 0}, {{p + Vector2(6, 0), 0.0f, 3000.0f}}},
        {39, 0, {0, -1}, {{p, -90.0f, -10.0f}}},
        {39, 1, {-1, 0}, {{p - Vector2(6, 0), 180.0f, 3000.0f}, {p + Vector2(6, 0), 0.0f, -10.0f}}},
        {49, 1, {0, -1}, {{p, -90.0f, -10.0f}, {p, 90.0f, 3000.0f}}},
        {49, 0, {0, 1}, {{p, 90.0f, 3000.0f}}},
        // The cross along a column: down and up from the centre, sideways from 6 to either side.
        {39, 3, {0, 1}, {{p, 90.0f, 3000.0f}, {p, -90.0f, -10.0f}, {p - Vector2(6, 0), 0.0f, 3000.0f},
                         {p + Vector2(6, 0), 180.0f, 3000.0f}}},
        {39, 3, {0, -1}, {{p, -90.0f, -10.0f}, {p, 90.0f, 3000.0f}, {p + Vector2(6, 0), 180.0f, -10.0f},
                          {p - Vector2(6, 0), 0.0f, -10.0f}}},
        {39, 3, {1, 0}, {{p + Vector2(6, 0), 0.0f, 3000.0f}, {p - Vector2(6, 0), 180.0f, -10.0f}, {p, -90.0f, -10.0f},
                         {p, 90.0f, 3000.0f}}},
        {39, 3, {-1, 0}, {{p - Vector2(6, 0), 180.0f, 3000.0f}, {p + Vector2(6, 0), 0.0f, -10.0f}, {p, 90.0f, 3000.0f},
                          {p, -90.0f, -10.0f}}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(32);
        Entity_NPC* npc = Aimed(world, c.Type, c.Variant, c.Axis);
        ASSERT_NE(npc, nullptr);
        // These 30 calls handle frames 0 to 29; the single call after the check handles frame 30
        // and fires.
        for (int frame = 0; frame < 30; ++frame)
            AI_Type39(*npc);
        EXPECT_TRUE(world.Living(7).empty()) << "nothing before frame 30";
        AI_Type39(*npc);
        EXPECT_EQ(world.Living(7).size(), c.Expected.size()) << c.Type << "." << c.Variant;
        // The expected beams of a row all differ, so finding each one, together with the equal
        // count above, leaves no room for an unexpected laser.
        for (size_t k = 0; k < c.Expected.size(); ++k)
            EXPECT_TRUE(HasBeam(world, c.Expected[k])) << c.Type << "." << c.Variant << " axis " << c.Axis.X << ","
                                                       << c.Axis.Y << " beam " << k;
        for (const Entity* entity : world.Living(7))
        {
            EXPECT_EQ(entity->Variant, 1);
            const auto* laser = dynamic_cast<const Entity_Laser*>(entity);
            ASSERT_NE(laser, nullptr);
            EXPECT_EQ(laser->Timeout, 31) << "32, less the update it had at once";
            EXPECT_EQ(laser->PositionOffset, Vector2(0.0f, -20.0f));
        }
    }
}

TEST(AxisLaserShooterTest, TheAttackPoseIsNamedByVariantAndTheStateEndsAt80)
{
    // The number in the pose name is the variant plus one, so variant 3 uses Attack04. Left and
    // right share the Horiz pose, and facing left is shown by flipping the sprite.
    const struct
    {
        int32_t Type;
        int32_t Variant;
        Vector2 Axis;
        const char* Pose;
        bool Flipped;
    } cases[] = {
        {39, 0, {0, -1}, "Attack01Up", false}, {39, 1, {-1, 0}, "Attack02Horiz", true},
        {39, 3, {0, 1}, "Attack04Down", false}, {49, 0, {1, 0}, "Attack01Horiz", false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(33);
        Entity_NPC* npc = Aimed(world, c.Type, c.Variant, c.Axis);
        ASSERT_NE(npc, nullptr);
        AI_Type39(*npc);
        AI_Type39(*npc);
        EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), c.Pose);
        EXPECT_EQ(npc->GetSprite().FlipX, c.Flipped);
        // The loop ends once the call for frame 79 has advanced the counter to 80, so the state is
        // still 9 here and the next call ends it.
        while (npc->StateFrame < 80)
            AI_Type39(*npc);
        EXPECT_EQ(npc->State, 9) << "frame 79 still fires";
        AI_Type39(*npc);
        EXPECT_EQ(npc->State, 4);
    }
}

TEST(AxisLaserShooterTest, TheBellyBlastsARingAt14AndTheDoubleOneRainsFive)
{
    for (const int32_t variant : {0, 1})
    {
        RoutineWorld world(34);
        Entity_NPC* npc = world.SpawnAwake(49, variant, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = CellCentre(7, 1);
        npc->State = 8;
        npc->StateFrame = 0;
        // Frames 0 to 13 must stay empty; the call after them handles frame 14 and fires.
        for (int frame = 0; frame < 14; ++frame)
            AI_Type39(*npc);
        EXPECT_TRUE(world.Living(9).empty());
        EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "FatAttack");
        AI_Type39(*npc);
        // The ring is 8 shots for both variants; variant 1 adds five more, making 13.
        EXPECT_EQ(world.Living(9).size(), variant == 0 ? 8u : 13u) << "variant " << variant;
        // Stops with the counter at 45, before that frame is handled, so the state must change on
        // the following call and not earlier.
        while (npc->StateFrame < 45)
            AI_Type39(*npc);
        EXPECT_EQ(npc->State, 8);
        AI_Type39(*npc);
        EXPECT_EQ(npc->State, 4);
    }
}

TEST(AxisLaserShooterTest, TheFatKindBlastsWhenTheSeedSaysSoAndNearerThanItsRandomReach)
{
    // Pinned by seed 35: within its reach the fat shooter starts its belly attack and not a laser.
    RoutineWorld world(35);
    Entity_NPC* npc = world.SpawnAwake(49, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    int belly = 0;
    int lasers = 0;
    for (int frame = 0; frame < 600; ++frame)
    {
        // Held 60 straight below, the player is both near enough for the belly attack and lined up
        // for the laser, so either can start.
        world.Player().Position = npc->Position + Vector2(0.0f, 60.0f);
        world.Step();
        // Counting at StateFrame 1 records an attack once, at its start, instead of on each frame
        // it lasts.
        if (npc->State == 8 && npc->StateFrame == 1)
            ++belly;
        if (npc->State == 9 && npc->StateFrame == 1)
            ++lasers;
    }
    EXPECT_GT(belly, 0) << "one in seven of its ticks within 70 units";
    EXPECT_GT(lasers, 0) << "one in ten of the others test the axis";
    // The exact counts hold for this seed and the present order of random draws. A change that
    // draws one number more or less can shift them, while the two checks above state the looser
    // rule.
    EXPECT_EQ(belly, 6);
    EXPECT_EQ(lasers, 3);
}

TEST(AxisLaserShooterTest, TheThrowerThrowsAtFrame18AndTheBoomerangComesBackShortOfIt)
{
    RoutineWorld world(36);
    Entity_NPC* npc = world.SpawnAwake(39, 2, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(12, 4);
    npc->State = 10;
    npc->StateFrame = 0;
    npc->V1 = Vector2(1, 0);
    // Covers frames 0 to 17, so no copy may exist yet; the next call handles frame 18 and throws.
    for (int frame = 0; frame < 18; ++frame)
        AI_Type39(*npc);
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Attack03Horiz");
    EXPECT_TRUE(world.Living(39, 22).empty());
    AI_Type39(*npc);
    const auto thrown = world.Living(39, 22);
    ASSERT_EQ(thrown.size(), 1u);
    auto* copy = dynamic_cast<Entity_NPC*>(thrown.front());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), npc);
    // The launch speed is 22.4 along the thrower's aim, kept in V1 because Velocity changes as the
    // copy slows.
    EXPECT_EQ(copy->V1, Vector2(16.0f * 1.4f, 0.0f));
    EXPECT_FLOAT_EQ(copy->Position.Y, npc->Position.Y + 0.1f);
    // The copy is already in state 4, past its set-up, so the calls below start with its flight at
    // frame 0.
    EXPECT_EQ(copy->State, 4);
    EXPECT_FLOAT_EQ(copy->MaxHitPoints, 0.0f);
    EXPECT_EQ(copy->GetGridCollisionClass(), EntityGridCollisionClass::None);
    EXPECT_FALSE(copy->CanShutDoors());
    // Slowing along its line: frame 0 flies at the launch speed, frame 1 at 20/21 of it, frame 21 stands.
    AI_Type39(*copy);
    EXPECT_NEAR(copy->Velocity.X, 16.0f * 1.4f, 1e-3f);
    AI_Type39(*copy);
    EXPECT_NEAR(copy->Velocity.X, 16.0f * 1.4f * 20.0f / 21.0f, 1e-3f);
    EXPECT_EQ(copy->GetSprite().MainAnimation.GetName(), "Side");
    // Brings the counter to 21 without handling that frame, so the call after the loop is the one
    // that must bring the copy to a stop.
    while (copy->StateFrame < 21)
        AI_Type39(*copy);
    AI_Type39(*copy);
    EXPECT_NEAR(copy->Velocity.Length(), 0.0f, 1e-4f) << "still at frame 21";
    // Then towards a point 20 short of the thrower: frame 22 covers 1/21 of the way over 21 frames.
    copy->Position = npc->Position + Vector2(220.0f, 0.0f);
    // At 220 from the thrower with a target 20 short of it, there are 200 units left to cover
    // leftwards. Frame 22 is one frame into the return, so the speed is 200 / 21 times 1 / 21,
    // about 0.45.
    AI_Type39(*copy);
    EXPECT_NEAR(copy->Velocity.X, -200.0f / 21.0f * (1.0f / 21.0f), 1e-3f);
    EXPECT_TRUE(copy->GetSprite().FlipX) << "it faces back left";
    // The check on Exists ends the loop if the copy is removed early, when its counter might no
    // longer advance.
    while (copy->Exists() && copy->StateFrame <= 42)
        AI_Type39(*copy);
    AI_Type39(*copy);
    EXPECT_FALSE(copy->Exists()) << "gone after frame 42";
}

TEST(AxisLaserShooterTest, AnOrphanedBoomerangSpeedsBackAlongItsLine)
{
    RoutineWorld world(37);
    // Spawned directly instead of by a thrower, so it has no parent to fly back to and must fall
    // back on its own line.
    Entity_NPC* copy = ThrownCopy(world, 0, Vector2(0.0f, 16.0f));
    ASSERT_NE(copy, nullptr);
    // This call is the set-up frame, which is why the loop below can count flight frames from 0.
    AI_Type39(*copy);
    EXPECT_EQ(copy->V1, Vector2(0.0f, 16.0f));
    for (int frame = 0; frame <= 31; ++frame)
        AI_Type39(*copy);
    // Frame 31: a = 1 - 31/21.
    EXPECT_NEAR(copy->Velocity.Y, 16.0f * (1.0f - 31.0f / 21.0f), 1e-3f);
    EXPECT_EQ(copy->GetSprite().MainAnimation.GetName(), "Up");
}

TEST(AxisLaserShooterTest, AStraightCopyLeavesOnlyPast80OutsideTheRoom)
{
    RoutineWorld world(38);
    const float right = world.Grid().GetBottomRightPos().X;
    // One value on each side of the limit of 80, so a copy just inside survives and one just
    // outside is removed.
    for (const float beyond : {79.0f, 81.0f})
    {
        Entity_NPC* copy = ThrownCopy(world, 1, Vector2(10.0f, 0.0f));
        ASSERT_NE(copy, nullptr);
        // The set-up frame runs before the copy is moved, so the call after the move is a plain
        // flight frame.
        AI_Type39(*copy);
        copy->Position = Vector2(right + beyond, copy->Position.Y);
        AI_Type39(*copy);
        // Subtype 1 keeps its launch speed, unlike the boomerang, which slows from frame 1.
        EXPECT_EQ(copy->Velocity, Vector2(10.0f, 0.0f));
        EXPECT_EQ(copy->Exists(), beyond < 80.0f) << beyond << " past the edge";
        // The surviving copy is removed so that it does not remain in the room for the next pass.
        if (copy->Exists())
            copy->Remove();
    }
}

TEST(AxisLaserShooterTest, OnlyThePlainShooterOfTheLinkedBossWearsItsLook)
{
    for (const int32_t variant : {0, 1})
    {
        RoutineWorld world(39);
        Entity_NPC* npc = world.SpawnNpc(39, variant, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->ClearEntityFlags(EntityFlag::Appearing);
        // Has to be set before the update below, as that is the frame in which the set-up reads it
        // and picks the look.
        npc->SpawnerType = 265;
        npc->Update();
        EXPECT_EQ(npc->State, 4);
        AnmLayerState* body = npc->GetSprite().GetLayer(0);
        ASSERT_NE(body, nullptr);
        const ZIRK::Graphics::Color tint = body->Color.GetTint();
        if (variant == 0)
        {
            // These are 120 / 255 and 130 / 255, the tint written as byte colours.
            EXPECT_NEAR(tint.R, 0.47058827f, 1e-6f);
            EXPECT_NEAR(tint.G, 0.50980395f, 1e-6f);
        }
        else
        {
            EXPECT_FLOAT_EQ(tint.R, 1.0f) << "another variant keeps its own look";
        }
    }
}

} // namespace
