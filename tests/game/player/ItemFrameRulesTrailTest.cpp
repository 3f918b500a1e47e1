/*
 * Drives the player's per-step item rules by setting fields on the player, calling StepEffects and
 * reading the result back from the entity list, the player's rings and timers, and the log. The
 * base fixture seeds the random generator and owns the run host, whose frame number the rules
 * read. The derived fixture adds one world with its player at kCentre, while tests that need a
 * fresh player per case build their worlds in the loop. Trails depend on history, so the order of
 * the points walked matters as much as their positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "CapturedLog.h"
#include "ItemRulesWorld.h"
#include "Math/Random.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Effect.h"
#include "player/ItemFrameRules.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kItemFrameRulesTrailItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="420" name="Black Powder" />
  <passive id="425" name="Spot Light" />
</items>)";

const Vector2 kCentre(320.0f, 280.0f);

// Returns steps + 1 points, since the loop includes i == steps: the last lands on the first again,
// up to rounding. Callers that want an open loop drop it with pop_back. Steps must be above zero
// because it divides the angle.
std::vector<Vector2> CirclePoints(float radius, int32_t steps)
{
    std::vector<Vector2> points;
    for (int32_t i = 0; i <= steps; ++i)
    {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(kCentre + Vector2(std::cos(angle), std::sin(angle)) * radius);
    }
    return points;
}

// One world at a time: a table whose cases need fresh players builds one per case.
class ItemTrailRulesTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedRandom(0x1234u); }

    // Held in the base class so that it is constructed before the derived fixture's world and
    // destroyed after it.
    ItemRulesRunHost m_host;
};

class ItemTrailPlayerTest : public ItemTrailRulesTest
{
protected:
    // The world is a member, so it already exists when the base class seeds the generator here;
    // draws made inside a test therefore start from the fixed seed.
    void SetUp() override
    {
        ItemTrailRulesTest::SetUp();
        Player().Position = kCentre;
    }

    RulesPlayer& Player() { return m_world.Player(); }
    size_t Count(int32_t type, int32_t variant) { return m_world.Count(type, variant); }
    int32_t UsedPowderSlots()
    {
        // Adding 96 keeps the difference from going negative once the end has wrapped: start 1 and
        // end 0 give (0 - 1 + 96) % 96 = 95. Equal indices read as empty, so at most 95 of the 96
        // slots can count as used.
        return (Player().PowderRingEnd - Player().PowderRingStart + 96) % 96;
    }
    // One rule pass at each point, as the player walks through them.
    void WalkThrough(const std::vector<Vector2>& points)
    {
        for (const Vector2& point : points)
        {
            // The position is set directly, so distances between points are exact and the player's
            // velocity plays no part in the walk.
            Player().Position = point;
            Player().StepEffects();
        }
    }

    ItemRulesWorld m_world{kItemFrameRulesTrailItems};
};

TEST_F(ItemTrailPlayerTest, WalkingALoopOfPowderClosesACircleAtItsCentre)
{
    Player().AddCollectible(420, 0, true);
    CapturedLog log;
    // 48 points round a circle of radius 80, about 10.5 apart: the last comes within 20 of
    // the first and closes the loop.
    std::vector<Vector2> loop = CirclePoints(80.0f, 48);
    loop.pop_back();
    // Stops one point short. The 47th point is still two steps from the first, 160 * sin(7.5
    // degrees) = 20.9 away, just outside the closing distance of 20.
    WalkThrough(std::vector<Vector2>(loop.begin(), loop.end() - 1));
    EXPECT_EQ(Count(EntEffect, 93), 0u) << "still open";
    WalkThrough({loop.back()});
    const EntityList::EL circles = m_world.List().QueryType(EntEffect, 93, -1, false, false);
    ASSERT_EQ(circles.Count, 1u);
    const Entity* circle = circles.Get(0);
    EXPECT_NEAR(circle->Position.X, 320.0f, 0.5f);
    EXPECT_NEAR(circle->Position.Y, 280.0f, 0.5f);
    // Half the squared width of the loop: 160 * 160 / 2.
    const auto* effect = dynamic_cast<const Entity_Effect*>(circle);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->Scale, std::sqrt(12800.0f), 0.1f);
    EXPECT_EQ(circle->SpawnerType, EntPlayer);
    // The cooldown reads its full 45 here because the step that closes the circle does not also
    // count it down; the next step brings it to 44.
    EXPECT_EQ(Player().PowderCircleCooldown, 45);
    EXPECT_EQ(Count(EntEffect, 92), 48u) << "one point at each step";
    // The match ends after the first two digits of the centre, so small rounding in the fitted
    // position does not matter. The radius is the square root of 12800, about 113.14.
    EXPECT_TRUE(log.Contains("closed black powder circle at 32")) << log.Text();
    EXPECT_TRUE(log.Contains(" with radius 113.1")) << log.Text();

    // The closed circle pauses the trail while its cooldown runs.
    Player().Position = kCentre;
    // The centre is 80 away from the last point, well past the spacing of 10, so only the running
    // cooldown can keep the count at 48.
    Player().StepEffects();
    EXPECT_EQ(Player().PowderCircleCooldown, 44);
    EXPECT_EQ(Count(EntEffect, 92), 48u);
}

TEST_F(ItemTrailRulesTest, ALoopClosesOnlyOnAStartPointStillHalfVisible)
{
    std::vector<Vector2> loop = CirclePoints(80.0f, 48);
    loop.pop_back();
    // The two values sit on either side of the limit, and 0.5 itself still closes the loop. Each
    // gets its own world, because a closed circle or a leftover trail would change the next case.
    for (float alpha : {0.49f, 0.5f})
    {
        ItemRulesWorld world{kItemFrameRulesTrailItems};
        RulesPlayer& player = world.Player();
        player.AddCollectible(420, 0, true);
        for (size_t i = 0; i + 1 < loop.size(); ++i)
        {
            player.Position = loop[i];
            player.StepEffects();
        }
        // The first point is the only one the last step comes back to.
        ASSERT_NE(player.PowderRing[0].Get(), nullptr);
        // Set after the walk and just before the closing step, so the alpha is the only thing that
        // differs between the two cases when the ends meet.
        player.PowderRing[0].Get()->GetSprite().Color.SetA(alpha);
        player.Position = loop.back();
        player.StepEffects();
        EXPECT_EQ(world.Count(EntEffect, 93), alpha >= 0.5f ? 1u : 0u) << "alpha " << alpha;
    }
}

TEST_F(ItemTrailPlayerTest, PowderLaidAtLeastTenApartAndOnlyWithTheItem)
{
    WalkThrough({kCentre, kCentre + Vector2(20.0f, 0.0f)});
    EXPECT_EQ(Count(EntEffect, 92), 0u) << "not without the item";
    Player().AddCollectible(420, 0, true);
    // The third point is only 0.1 from the second, yet it is laid: the distance is measured from
    // the last point that left powder, not from the last place the player stood.
    WalkThrough({kCentre, kCentre + Vector2(9.9f, 0.0f), kCentre + Vector2(10.0f, 0.0f)});
    EXPECT_EQ(Count(EntEffect, 92), 2u) << "9.9 from the last point is too close, 10 is not";
    const Entity* first = Player().PowderRing[0].Get();
    ASSERT_NE(first, nullptr);
    const auto* effect = dynamic_cast<const Entity_Effect*>(first);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetLifeSpan(), 60);
    EXPECT_EQ(effect->GetTimeout(), 59) << "its first step ran at once";
}

TEST_F(ItemTrailPlayerTest, LoopsTooSmallOrFlatNeverClose)
{
    Player().AddCollectible(420, 0, true);
    {
        CapturedLog log;
        // A loop 60 across: half its squared width is 1800, below 2500.
        WalkThrough(CirclePoints(30.0f, 18));
        EXPECT_TRUE(log.Contains("circle too small (radius 42.43).")) << log.Text();
        EXPECT_EQ(Count(EntEffect, 93), 0u);
    }
    {
        CapturedLog log;
        // Out along a straight line and back over it.
        std::vector<Vector2> line;
        // The points are 11 apart, so each one on the way out is laid. The line runs at y = 400,
        // at least 90 below the small circle walked before, so the old powder cannot join this
        // trail.
        for (int32_t i = 0; i <= 30; ++i)
            line.push_back(Vector2(60.0f + 11.0f * static_cast<float>(i), 400.0f));
        for (int32_t i = 29; i >= 0; --i)
            line.push_back(Vector2(60.0f + 11.0f * static_cast<float>(i), 400.0f));
        // Coming back over the line brings the player within reach of old points, but points on
        // one line have no height to fit a circle to.
        WalkThrough(line);
        EXPECT_TRUE(log.Contains("circle didn't fit (")) << log.Text();
        EXPECT_EQ(Count(EntEffect, 93), 0u);
        // A failed fit must not start the cooldown, or the trail would pause without a circle
        // having been made.
        EXPECT_EQ(Player().PowderCircleCooldown, 0);
    }
}

TEST_F(ItemTrailPlayerTest, ThePowderRingHoldsNinetyFivePointsAndLetsGoOfRemovedOnes)
{
    Player().AddCollectible(420, 0, true);
    // Rows of points 15 apart, rows 30 apart: no point comes back near an old one.
    std::vector<Vector2> grid;
    for (int32_t k = 0; k < 100; ++k)
        grid.push_back(Vector2(80.0f + 15.0f * static_cast<float>(k % 20), 120.0f + 30.0f * static_cast<float>(k / 20)));
    // A hundred points are walked but only 95 are laid. A full ring refuses new points instead of
    // overwriting the oldest, which is why the entity count agrees with the slot count.
    WalkThrough(grid);
    EXPECT_EQ(UsedPowderSlots(), 95);
    EXPECT_EQ(Count(EntEffect, 92), 95u);

    // The oldest point goes: its slot empties and the ring moves past it.
    Entity* oldest = Player().PowderRing[Player().PowderRingStart].Get();
    ASSERT_NE(oldest, nullptr);
    oldest->Remove();
    // The list update finishes the removal, after which the ring's reference reads null. The ring
    // start itself moves only in the next StepEffects.
    m_world.List().Update();
    EXPECT_EQ(Player().PowderRing[0].Get(), nullptr);
    Player().Position = Vector2(80.0f, 400.0f);
    Player().StepEffects();
    // Start moves from 0 to 1 and the new point takes slot 95, so the end goes from 95 to 96 and
    // wraps to 0.
    EXPECT_EQ(Player().PowderRingStart, 1);
    EXPECT_EQ(UsedPowderSlots(), 95) << "the freed place takes the next point";
    EXPECT_EQ(Player().PowderRingEnd, 0) << "the ring wraps round";
}

} // namespace

namespace {

TEST_F(ItemTrailPlayerTest, TheMouthBeamRunsWhileTheBlockTimerCountsAndTurnsSmoothly)
{
    Player().PickupBlockTimer = 30;
    Player().ControlsEnabled = false;
    Player().StepEffects();
    EXPECT_EQ(Player().PickupBlockTimer, 30) << "held while the controls are off";
    EXPECT_EQ(Player().MouthBeam.Get(), nullptr);
    Player().ControlsEnabled = true;

    Player().Weapons.AimDirection = Vector2(1.0f, 0.0f);
    // Starting from rest makes the sign of the velocity after the step show the push alone,
    // opposite to the aim.
    Player().Velocity = Vector2();
    Player().StepEffects();
    EXPECT_EQ(Player().PickupBlockTimer, 29);
    auto* beam = dynamic_cast<Entity_Laser*>(Player().MouthBeam.Get());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->Variant, 6);
    // The timer drops from 30 to 29 first, then 29 - 15 = 14 is given to the beam, and its
    // immediate first step leaves 13.
    EXPECT_EQ(beam->Timeout, 13) << "the timer less fifteen, less the first step that ran at once";
    const float damage = Player().Weapons.GetTearHitParams(3, 1.0f, 1).TearDamage;
    EXPECT_FLOAT_EQ(beam->CollisionDamage, 5.0f * damage);
    EXPECT_LT(Player().Velocity.X, 0.0f) << "the breath pushes the player back";
    EXPECT_EQ(Player().Weapons.HeadFrameDelay, 7);

    // Aimed down, the beam turns three tenths of the way and is drawn in front.
    Player().Weapons.AimDirection = Vector2(0.0f, 1.0f);
    Player().StepEffects();
    EXPECT_EQ(Player().MouthBeam.Get(), beam) << "one beam";
    EXPECT_NEAR(beam->LastAngleDegrees, 0.0f, 0.01f);
    // The aim jumps from 0 to 90 degrees, and 0.3 * 90 = 27. The sprite's rotation lags the beam's
    // angle by a quarter turn: 27 - 90 = -63.
    EXPECT_NEAR(beam->AngleDegrees, 27.0f, 0.01f);
    EXPECT_NEAR(beam->GetSprite().Rotation, -63.0f, 0.01f);
    EXPECT_FLOAT_EQ(beam->DepthOffset, 3000.0f);
    // With no aim the head's direction leads: up draws the beam behind.
    Player().Weapons.AimDirection = Vector2();
    Player().Weapons.HeadDirection = 1;
    Player().StepEffects();
    EXPECT_FLOAT_EQ(beam->DepthOffset, -10.0f);
    EXPECT_LT(beam->AngleDegrees, 27.0f);
}

TEST_F(ItemTrailRulesTest, TheMouthBeamStartsOnlyWithMoreThanFifteenFramesLeft)
{
    struct Case
    {
        int32_t Timer;
        bool Starts;
    };
    // The timer counts down before it is compared: 16 becomes 15 and leaves nothing over, while 17
    // becomes 16 and leaves one frame for the beam. A timer of 0 stays at 0 and does not go
    // negative.
    for (const Case& c : {Case{16, false}, Case{17, true}, Case{0, false}})
    {
        ItemRulesWorld world{kItemFrameRulesTrailItems};
        world.Player().PickupBlockTimer = c.Timer;
        world.Player().StepEffects();
        EXPECT_EQ(world.Player().MouthBeam.Get() != nullptr, c.Starts) << "timer " << c.Timer;
        EXPECT_EQ(world.Player().PickupBlockTimer, std::max(c.Timer - 1, 0));
    }
}

TEST_F(ItemTrailPlayerTest, TheGrownFormKicksUpCloudsWhileItMovesFast)
{
    Player().Inventory.PlayerFormCounters[13] = 3;
    struct Case
    {
        const char* Label;
        int32_t Frame;
        Vector2 Velocity;
        size_t Clouds;
    };
    // The cases share one world, so the counts add up; the two that expect none must come before
    // the one that makes a cloud. Speed 1 is too slow even on frame 10, and speed 3 on frame 11
    // fails on the frame alone.
    for (const Case& c : {Case{"standing", 10, Vector2(1.0f, 0.0f), 0}, Case{"off its frame", 11, Vector2(3.0f, 0.0f), 0},
                          Case{"striding", 15, Vector2(3.0f, 0.0f), 1}})
    {
        m_host.Frame = c.Frame;
        Player().Velocity = c.Velocity;
        Player().StepEffects();
        EXPECT_EQ(Count(EntEffect, 59), c.Clouds) << c.Label;
    }
    const Entity* cloud = m_world.List().QueryType(EntEffect, 59, -1, false, false).Get(0);
    const auto* effect = dynamic_cast<const Entity_Effect*>(cloud);
    ASSERT_NE(effect, nullptr);
    EXPECT_LE(cloud->Position.Distance(kCentre), 20.0f);
    // The life is 15 plus a remainder of 15, so it runs from 15 to 29.
    EXPECT_GE(effect->GetLifeSpan(), 15);
    EXPECT_LT(effect->GetLifeSpan(), 30);
    EXPECT_LE(std::fabs(effect->Rotation), 5.0f);
}

TEST_F(ItemTrailPlayerTest, TheGrownFormsCloudDrawsItsValuesInOrder)
{
    Player().Inventory.PlayerFormCounters[13] = 3;
    Player().Velocity = Vector2(2.0f, 0.0f);
    m_host.Frame = 20;
    // Draws the values in the order the rule is expected to, then reseeds so that StepEffects
    // meets the same sequence. Unused draws are still made to keep the later ones in step: one
    // draw added, dropped or moved in the rule shifts the values after it.
    SeedRandom(77u);
    const float reach = RandomFloat();
    Random();
    const float turn = 2.0f * std::numbers::pi_v<float> * RandomFloat();
    // The cloud's own look as it appears: a frame of its puffs, a flip and a turn.
    Random();
    Random();
    RandomFloat();
    const float spin = 5.0f * RandomFloat();
    // The lowest bit picks the sign of the turn, drawn separately from its size.
    const bool backwards = (Random() & 1u) != 0;
    const int32_t life = 15 + static_cast<int32_t>(Random() % 15);
    SeedRandom(77u);
    Player().StepEffects();
    const Entity* cloud = m_world.List().QueryType(EntEffect, 59, -1, false, false).Get(0);
    ASSERT_NE(cloud, nullptr);
    // Its one step at once moves it by its velocity, 0.7 of the player's.
    const Vector2 expected =
        kCentre + Vector2(std::cos(turn), std::sin(turn)) * (20.0f * reach) + Vector2(1.4f, 0.0f);
    EXPECT_NEAR(cloud->Position.X, expected.X, 0.01f);
    EXPECT_NEAR(cloud->Position.Y, expected.Y, 0.01f);
    const auto* effect = dynamic_cast<const Entity_Effect*>(cloud);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->Rotation, backwards ? -spin : spin);
    EXPECT_EQ(effect->GetLifeSpan(), life);
}

TEST_F(ItemTrailPlayerTest, TheSpotLightHalvesAnEnemyShotOnce)
{
    Player().AddCollectible(425, 0, true);
    // Both shots are 60 from the player and move the same way, so only the side they are on tells
    // them apart. With the body rotation at 0 the light points along positive X.
    Entity* inside = m_world.GetFloor().Spawn(EntProjectile, 0, kCentre + Vector2(60.0f, 0.0f), Vector2(4.0f, 0.0f),
                                             nullptr, 0, 3);
    Entity* behind = m_world.GetFloor().Spawn(EntProjectile, 0, kCentre + Vector2(-60.0f, 0.0f), Vector2(4.0f, 0.0f),
                                             nullptr, 0, 4);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(behind, nullptr);
    m_world.List().UpdateCollisions();
    Player().SmoothBodyRotation = 0.0f;
    // The second pass is the real check: a shot halved again would drop from 2 to 1.
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        Player().StepEffects();
        EXPECT_FLOAT_EQ(inside->Velocity.X, 2.0f) << "pass " << pass;
        EXPECT_FLOAT_EQ(behind->Velocity.X, 4.0f) << "outside the light";
    }
    const auto* shot = dynamic_cast<const Entity_Projectile*>(inside);
    ASSERT_NE(shot, nullptr);
    // The bit is set on the shot that was slowed and is still there after both passes.
    EXPECT_EQ(shot->ProjectileFlags & 0x1000000u, 0x1000000u);
}

} // namespace
