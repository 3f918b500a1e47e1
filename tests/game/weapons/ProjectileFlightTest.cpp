/*
 * Checks how a single projectile animates, curves, zigzags, homes back, splits, changes speed and
 * lands. The tests mostly spawn through Shoot, which overrides velocity, flags and fall, and then
 * drive the shot with UpdateAt, which moves the floor's frame counter before calling Update. The
 * world itself is not stepped, so a frame number in a test is the shot's age and nothing else
 * advances it. The random sequence is seeded once per test in SetUp, and the splitting test that
 * waits for a draw depends on the exact number of draws made since then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EntityFloorWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

// Heading in radians. Y grows down the screen, so a positive change of this angle is a clockwise
// turn as the player sees it.
float AngleOf(const Vector2& v)
{
    return std::atan2(v.Y, v.X);
}

// A projectile in a plain room of 13 x 7 cells, stepped on its own with the game's frame set by
// hand, held level so it never lands unless a test lets it fall.
class ProjectileFlightTest : public ::testing::Test
{
protected:
    // Seeding comes last, so whatever entering the room may draw does not shift the sequence the
    // test sees. A test that expects an exact frame for a random event breaks if a draw is added
    // between here and that event.
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        m_world.GetFloor().EnterDebugRoom("no such room file");
        SeedRandom(7);
    }

    // Returns null when the spawned entity is not a projectile, so callers assert before using it.
    // The fields are set after the spawn because a new shot starts with a random falling speed of
    // its own, between -0.1 and 0.1, which would otherwise make its height differ from test to
    // test.
    Entity_Projectile* Shoot(int32_t variant, const Vector2& position, const Vector2& velocity, uint64_t flags)
    {
        auto* shot = dynamic_cast<Entity_Projectile*>(m_world.Spawn(9, variant, position));
        if (shot == nullptr)
            return nullptr;
        shot->Velocity = velocity;
        shot->ProjectileFlags = flags;
        shot->FallingSpeed = 0.0f;
        // Cancels the 0.1 the fall adds each update.
        shot->FallingAccel = -0.1f;
        return shot;
    }
    // Updates the shot once as frame `frame` of its life.
    void UpdateAt(Entity_Projectile& shot, int32_t frame)
    {
        // Counting from the shot's own spawn frame keeps ages right when a test spawns a second
        // shot after the first has already moved the floor's counter on.
        m_world.GetFloor().SetFrameCount(shot.GetSpawnFrame() + frame);
        shot.Update();
    }
    // A dead shot still counts while it is in the list, which is why a finished split reads as 4:
    // the parent and its three children.
    int32_t Count(int32_t type, int32_t variant) { return m_world.List().CountByType(type, variant, -1); }

    EntityFloorWorld m_world;
};

// Spawns directly instead of through Shoot, which would overwrite the velocity, flags and fall
// that are being checked here.
TEST_F(ProjectileFlightTest, ANewShotStartsFromItsDefaultsAndPlaysItsVariantsAnimation)
{
    auto* shot = dynamic_cast<Entity_Projectile*>(m_world.Spawn(9, 0, Vector2(200, 200)));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Height, -23.0f);
    EXPECT_EQ(shot->Scale, 1.0f);
    EXPECT_EQ(shot->ChangeTimeout, 30);
    // The code stays at -1 until the first Update picks an animation, so the same getter is read
    // again after that call.
    EXPECT_EQ(shot->GetAnimationCode(), -1);
    EXPECT_EQ(shot->ProjectileFlags, 0u);
    EXPECT_EQ(shot->ChangeFlags, 0u);
    EXPECT_EQ(shot->HomingStrength, 1.0f);
    EXPECT_EQ(shot->CurvingStrength, 0.015f);
    EXPECT_EQ(shot->Acceleration, 1.01f);
    EXPECT_EQ(shot->FallingAccel, 0.0f);
    EXPECT_GE(shot->FallingSpeed, -0.1f);
    EXPECT_LT(shot->FallingSpeed, 0.1f);
    EXPECT_EQ(shot->GetGridCollisionClass(), EntityGridCollisionClass::Bullet);
    shot->Update();
    EXPECT_EQ(shot->GetAnimationCode(), 6) << "scale 1 is size 3 + 3";
    EXPECT_TRUE(shot->GetSprite().IsPlaying("RegularTear6"));
}

// Variants 0, 3, 4 and 6 share one set of animations whose code is the size plus 3: scale 0.32 is
// size 0 and gives 3, while scales 3.4 and 5 both end at 13. Variants 1, 2 and 7 have fixed codes
// instead.
TEST_F(ProjectileFlightTest, TheAnimationFollowsTheVariantAndTheScale)
{
    const struct
    {
        int32_t Variant;
        float Scale;
        int32_t Code;
        const char* Animation;
    } cases[] = {
        {0, 5.0f, 13, "RegularTear13"}, {0, 0.5f, 4, "RegularTear4"}, {3, 1.34f, 7, "RegularTear7"},
        {4, 0.32f, 3, "RegularTear3"},  {6, 3.4f, 13, "RegularTear13"}, {1, 1.0f, 100, "Move"},
        {2, 1.0f, 200, "Flickering"},   {7, 2.0f, 400, "MoveHori"},
    };
    for (const auto& c : cases)
    {
        Entity_Projectile* shot = Shoot(c.Variant, Vector2(300, 240), Vector2(2, 0), 0);
        ASSERT_NE(shot, nullptr);
        shot->Scale = c.Scale;
        shot->Update();
        EXPECT_EQ(shot->GetAnimationCode(), c.Code) << c.Variant << " at " << c.Scale;
        EXPECT_TRUE(shot->GetSprite().IsPlaying(c.Animation)) << c.Animation;
        shot->Remove();
    }

    // Scale 1 gives 6: still the small set; a little more takes the big one.
    for (const float scale : {1.0f, 1.4f})
    {
        Entity_Projectile* muck = Shoot(5, Vector2(300, 240), Vector2(2, 0), 0);
        ASSERT_NE(muck, nullptr);
        muck->Scale = scale;
        muck->Update();
        // The code is 300 for both sizes, so only the name of the playing animation tells the
        // small set from the big one. Any of the four names in a set is accepted, and exactly one
        // of the two sets has to match.
        EXPECT_EQ(muck->GetAnimationCode(), 300);
        bool small = false;
        bool big = false;
        for (const char* name : {"Small01", "Small02", "Small03", "Small04"})
            small = small || muck->GetSprite().IsPlaying(name);
        for (const char* name : {"Big01", "Big02", "Big03", "Big04"})
            big = big || muck->GetSprite().IsPlaying(name);
        EXPECT_EQ(small, scale == 1.0f) << scale;
        EXPECT_EQ(big, scale != 1.0f) << scale;
        muck->Remove();
    }
}

// Covers two ways of turning: a curve bends the current velocity, a spiral steers around
// TargetPosition. In both, the counter-clockwise flag wins when the two directions are set
// together, and the speed stays what it was.
TEST_F(ProjectileFlightTest, CurvesAndSpiralsTurnTheWayTheirFlagSaysAtTheSameSpeed)
{
    const struct
    {
        uint64_t Flags;
        float Y;
        const char* Why;
    } cases[] = {
        // (4, 0) plus 4 x 0.1 x (0, 4), scaled back to length 4.
        {Flag(19), 1.4855627f, "clockwise turns down the screen"},
        {Flag(18), -1.4855627f, "counter-clockwise turns up"},
        {Flag(18) | Flag(19), -1.4855627f, "counter-clockwise wins"},
    };
    for (const auto& c : cases)
    {
        Entity_Projectile* shot = Shoot(0, Vector2(300, 240), Vector2(4, 0), c.Flags);
        ASSERT_NE(shot, nullptr);
        shot->CurvingStrength = 0.1f;
        UpdateAt(*shot, 3);
        // For the clockwise case the sum is (4, 1.6) with length 4.308, so scaling it back to 4
        // leaves Y at 1.6 x 4 / 4.308 = 1.4856. Without the scaling a curving shot would gain
        // speed with each update.
        EXPECT_NEAR(shot->Velocity.Y, c.Y, 1e-5f) << c.Why;
        EXPECT_NEAR(shot->Velocity.Length(), 4.0f, 1e-5f) << c.Why;
        shot->Remove();
    }

    // Around (300, 240), moving out from 40 to its right: r = (45, 0), t = (0, 45) or (0, -45).
    const struct
    {
        uint64_t Flags;
        // The expected heading is that of t plus half of r: (22.5, 45) points the same way as (20,
        // 40). At speed 5 that makes about (2.236, 4.472), so the shot circles while still
        // drifting outwards.
        Vector2 Velocity;
    } spirals[] = {
        {Flag(11), Vector2(20, 40).Normalized() * 5.0f},
        {Flag(12), Vector2(20, -40).Normalized() * 5.0f},
        {Flag(11) | Flag(12), Vector2(20, -40).Normalized() * 5.0f},
    };
    for (const auto& s : spirals)
    {
        Entity_Projectile* shot = Shoot(0, Vector2(340, 240), Vector2(5, 0), s.Flags);
        ASSERT_NE(shot, nullptr);
        shot->TargetPosition = Vector2(300, 240);
        UpdateAt(*shot, 3);
        EXPECT_NEAR(shot->Velocity.X, s.Velocity.X, 1e-4f) << s.Flags;
        EXPECT_NEAR(shot->Velocity.Y, s.Velocity.Y, 1e-4f) << s.Flags;
        EXPECT_EQ(shot->GetGridCollisionClass(), EntityGridCollisionClass::None) << "spirals pass the grid";
        shot->Remove();
    }
}

// Records each frame on which the heading jumps and compares the whole list, so a missing, extra
// or late turn fails. Added up, flag 23 swings between +45 and -90 degrees from the starting
// direction, and flag 25 between +45 and -45.
TEST_F(ProjectileFlightTest, ZigzagsTurnOnTheirSchedules)
{
    const float quarter = 3.1415927f / 4.0f;
    const struct
    {
        uint64_t Flags;
        // (frame, turn in quarter turns of 45 degrees) of the first 50 frames.
        std::vector<std::pair<int, int>> Turns;
    } cases[] = {
        {Flag(23), {{1, 1}, {17, -3}, {30, 3}, {47, -3}}},
        {Flag(25), {{1, 1}, {8, -2}, {15, 2}, {23, -2}, {30, 2}, {38, -2}, {45, 2}}},
    };
    for (const auto& c : cases)
    {
        Entity_Projectile* shot = Shoot(0, Vector2(300, 240), Vector2(0.5f, 0), c.Flags);
        ASSERT_NE(shot, nullptr);
        std::vector<std::pair<int, int>> turns;
        for (int frame = 1; frame <= 50; ++frame)
        {
            const float before = AngleOf(shot->Velocity);
            UpdateAt(*shot, frame);
            float turn = AngleOf(shot->Velocity) - before;
            // Brings the difference into the range from -pi to pi. A heading that passes from 3.0
            // to -3.0 then reads as a turn of about 0.28 and not as one of -6.0.
            turn = std::remainder(turn, 2.0f * 3.1415927f);
            // The threshold drops rounding noise. A real turn smaller than half a quarter would be
            // stored as 0, which still adds an entry and fails the comparison.
            if (std::fabs(turn) > 1e-3f)
                turns.emplace_back(frame, static_cast<int>(std::lround(turn / quarter)));
            // Back to the starting spot after each update, so the walls play no part in a test
            // about headings.
            shot->Position = Vector2(300, 240);
        }
        EXPECT_EQ(turns, c.Turns) << c.Flags;
        shot->Remove();
    }
}

TEST_F(ProjectileFlightTest, AShotReturningToItsParentIsRemovedOnArrivalWithoutAPop)
{
    Entity* parent = m_world.Spawn(10, 0, Vector2(200, 240));
    Entity_Projectile* shot = Shoot(0, Vector2(260, 240), Vector2(-7, 0), Flag(26));
    ASSERT_TRUE(parent != nullptr && shot != nullptr);
    shot->SetParent(parent);
    int frame = 1;
    // The counter is raised once more after the update that removes the shot, so the frame of
    // arrival is frame - 1. The limit of 20 ends the loop if the shot never arrives, and the
    // Exists check below then fails.
    for (; frame < 20 && shot->Exists(); ++frame)
    {
        UpdateAt(*shot, frame);
        if (shot->Exists())
        {
            EXPECT_NEAR(shot->Velocity.X, -7.0f, 1e-4f) << "straight back at the same speed";
        }
    }
    EXPECT_FALSE(shot->Exists());
    // 60 away at 7 a frame: 53, 46, ... 11, then 4, nearer than a step.
    EXPECT_EQ(frame - 1, 8);
    EXPECT_EQ(Count(1000, 11), 0) << "no pop effect";
}

// The spawner type set below makes the split come on a fixed frame, without the random draw an
// ordinary shooter waits for in the next test.
TEST_F(ProjectileFlightTest, ASplittingShotMakesThreeTurningChildrenAfterItsDelay)
{
    Entity_Projectile* shot = Shoot(0, Vector2(300, 240), Vector2(6, 0), Flag(29) | Flag(5));
    ASSERT_NE(shot, nullptr);
    shot->SpawnerType = NpcHiddenOnAppear;
    shot->Scale = 2.0f;
    shot->Height = -40.0f;
    for (int frame = 1; frame <= 20; ++frame)
        UpdateAt(*shot, frame);
    EXPECT_EQ(Count(9, 0), 1) << "not before frame 21";
    UpdateAt(*shot, 21);
    EXPECT_TRUE(shot->IsDead());
    std::vector<Entity_Projectile*> children;
    // The dead parent is still in the list and is told apart by address. The checks below pair
    // children with expected flags by position, so they rely on the list keeping the order in
    // which the children were made.
    for (Entity* entity : m_world.List().QueryType(9, 0, -1, false, false))
    {
        if (entity != shot)
            children.push_back(dynamic_cast<Entity_Projectile*>(entity));
    }
    ASSERT_EQ(children.size(), 3u);
    // Flags 18 and 19 are the two curving directions, so the first two children bend away to
    // opposite sides. The mask in the check below looks at these turning bits and the two
    // inherited ones; other bits are not compared.
    const uint64_t turns[3] = {Flag(18), Flag(19), Flag(21)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(children[i]->ProjectileFlags & (Flag(18) | Flag(19) | Flag(21) | Flag(29) | Flag(5)),
                  turns[i] | Flag(29) | Flag(5))
            << "child " << i << " keeps splitting while the parent was big";
        // Two thirds of the parent's scale of 2.
        EXPECT_NEAR(children[i]->Scale, 1.333f, 1e-4f);
        EXPECT_EQ(children[i]->SpawnerType, NpcHiddenOnAppear);
    }
    EXPECT_EQ(children[2]->Velocity.Length(), 6.0f) << "the third flies on";
}

// The slow speed of 0.5 keeps the shot within 100 units of its start even over the full 200
// frames, so a wall cannot end it before the draw does.
TEST_F(ProjectileFlightTest, AnOrdinaryShooterSplitsOnlyWhenItsOneInThirtyDrawComes)
{
    Entity_Projectile* shot = Shoot(0, Vector2(300, 240), Vector2(0.5f, 0), Flag(29));
    ASSERT_NE(shot, nullptr);
    int frame = 1;
    for (; frame <= 200 && !shot->IsDead(); ++frame)
        UpdateAt(*shot, frame);
    EXPECT_TRUE(shot->IsDead());
    EXPECT_EQ(frame - 1, 48) << "seed 7 draws the zero on this frame";
    EXPECT_EQ(Count(9, 0), 4);
}

// Flag 33 sets the speed to ChangeVelocity and flag 32 swaps ProjectileFlags with ChangeFlags,
// both when the shot's age reaches ChangeTimeout, which is 30 unless changed. Speeds that must
// stay untouched are compared exactly, rescaled ones with a float tolerance.
TEST_F(ProjectileFlightTest, TimeoutsChangeSpeedOnlyOnTheirFrames)
{
    Entity_Projectile* shot = Shoot(0, Vector2(300, 240), Vector2(2, 0), Flag(33));
    ASSERT_NE(shot, nullptr);
    shot->ChangeVelocity = 9.0f;
    UpdateAt(*shot, 29);
    EXPECT_EQ(shot->Velocity.Length(), 2.0f);
    UpdateAt(*shot, 30);
    EXPECT_FLOAT_EQ(shot->Velocity.Length(), 9.0f);
    EXPECT_EQ(shot->ProjectileFlags & Flag(33), 0u) << "once only";

    Entity_Projectile* swapping = Shoot(0, Vector2(300, 240), Vector2(2, 0), Flag(32) | Flag(33));
    ASSERT_NE(swapping, nullptr);
    swapping->ChangeFlags = Flag(32) | Flag(33) | Flag(5);
    swapping->ChangeVelocity = 3.0f;
    // Both changes happen in this one update: the speed goes from 2 to 3 and the flag words trade
    // places, which brings in flag 5.
    UpdateAt(*swapping, 30);
    EXPECT_FLOAT_EQ(swapping->Velocity.Length(), 3.0f);
    EXPECT_EQ(swapping->ProjectileFlags, Flag(32) | Flag(33) | Flag(5)) << "the words swapped";
    EXPECT_EQ(swapping->ChangeFlags, Flag(32) | Flag(33)) << "flag 33 kept: the change word holds both";

    Entity_Projectile* broken = Shoot(0, Vector2(300, 240), Vector2(2, 0), Flag(32) | Flag(33));
    ASSERT_NE(broken, nullptr);
    broken->ChangeTimeout = 0;
    broken->ChangeVelocity = 9.0f;
    // Frame 30 shows that a timeout of 0 does not fall back to the default of 30: the speed stays
    // 2.
    UpdateAt(*broken, 30);
    EXPECT_EQ(broken->Velocity.Length(), 2.0f) << "no timeout below 1";
}

// Height is negative above the floor, so -60 is high up and values nearer 0 are lower. At that
// height the shot loses its collision with entities unless flag 17 is set.
TEST_F(ProjectileFlightTest, AHighShotNeitherCollidesNorLandsOnTheGrid)
{
    Entity_Projectile* high = Shoot(0, Vector2(300, 240), Vector2(2, 0), 0);
    Entity_Projectile* reaching = Shoot(0, Vector2(300, 280), Vector2(2, 0), Flag(17));
    ASSERT_TRUE(high != nullptr && reaching != nullptr);
    for (Entity_Projectile* shot : {high, reaching})
    {
        shot->Height = -60.0f;
        UpdateAt(*shot, 2);
        EXPECT_EQ(shot->PositionOffset.Y, -60.0f);
    }
    EXPECT_EQ(high->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(reaching->GetEntityCollisionClass(), EntityCollisionClass::All) << "flag 17 keeps it";

    // It lands once it comes within 5 of the floor.
    high->Height = -5.0f;
    // Shoot cancels the fall, so this update judges the height just set and not one that has
    // dropped a little further.
    UpdateAt(*high, 3);
    EXPECT_FALSE(high->IsDead()) << "-5 is still up";
    high->Height = -4.9f;
    UpdateAt(*high, 4);
    EXPECT_TRUE(high->IsDead());
}

} // namespace
