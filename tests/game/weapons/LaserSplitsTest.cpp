/*
 * Checks where a laser's sampled path gets cut and what live lasers do to the room around them.
 * The trim tests work on a bare path of eleven points and need no world. The others spawn lasers
 * in a small headless room, run Update by hand and then read back samples, pending damage, child
 * effects, tears or a bounce laser. They share a fixture that owns the room, the frame counter and
 * the random seed, so the results repeat from run to run. A laser's path and its effects are read
 * after an Update, and an entity is removed before the next case so that cases do not mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "room/Room.h"
#include "roomgrid/GridEntityType.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"
#include "weapons/HomingLaser.h"

namespace {

using ZIRK::Math::Vector2;

// A familiar stand-in for the crossing test: only its position and size matter.
class Marker : public Entity
{
public:
    Marker(const Vector2& at, float size)
    {
        Position = at;
        Size = size;
    }
    bool HandleCollision(Entity*, bool) override { return true; }
};

// Eleven points on the x axis, 10 units apart, so sample i lies at x = 10i. The expected counts in
// the trim tests can be read straight off a coordinate.
HomingLaser StraightSamples()
{
    HomingLaser path;
    for (int32_t i = 0; i <= 10; ++i)
        path.Samples.Append(Vector2(10.0f * static_cast<float>(i), 0.0f));
    return path;
}

// The cut drops the first sample closer than 10 units and what follows it. The comparison is
// strict: a player at (50, 0) is exactly 10 from sample 4 and 0 from sample 5, so samples 0 to 4
// stay and the count is 5. Samples 0 and 1 are exempt, which keeps at least one segment to draw.
TEST(LaserTrimTest, ABeamStopsShortOfThePlayerButNeverBeforeItsSecondSample)
{
    struct Case
    {
        Vector2 player;
        int32_t samplesLeft;
    };
    const Case cases[] = {
        {Vector2(50, 0), 5},      // on sample 5: cut there
        {Vector2(40, 9.9f), 4},   // just inside 10 units of sample 4
        {Vector2(40, 10.0f), 11}, // exactly 10 away: untouched
        {Vector2(25, 0), 2},      // near sample 2: the first two stay
        {Vector2(5, 0), 11},      // near samples 0 and 1 only: untouched
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.player.X << "," << c.player.Y);
        // CutNear shortens the path in place, so a fresh one is needed for the next case.
        HomingLaser path = StraightSamples();
        path.CutNear(c.player);
        EXPECT_EQ(path.Samples.Size(), c.samplesLeft);
    }
}

// When a segment passes within a familiar's size, the path keeps the samples before the crossing
// and gains the crossing as its new end. For (45, 3) with size 5 those are x = 0 to 40, five
// samples, plus (45, 0), which makes 6. A distance equal to the size does not count, and a
// familiar beside the first segment is passed over.
TEST(LaserTrimTest, AFamiliarOnTheBeamEndsItAtTheFirstSegmentThatPassesIt)
{
    struct Case
    {
        const char* name;
        // Positions of the two familiars in the order they are handed over. The last case puts the
        // one nearer the start second, so a search that let list order decide would cut at 85
        // instead of 25. (400, 400) is out of reach.
        Vector2 first, second;
        float size;
        bool found;
        Vector2 crossing;
        int32_t samplesLeft;
    };
    const Case cases[] = {
        {"inside its size", Vector2(45, 3), Vector2(400, 400), 5.0f, true, Vector2(45, 0), 6},
        {"at its size exactly", Vector2(45, 5), Vector2(400, 400), 5.0f, false, Vector2(), 11},
        {"beside the first segment only", Vector2(3, 0), Vector2(400, 400), 2.0f, false, Vector2(), 11},
        {"an earlier segment wins", Vector2(85, 1), Vector2(25, 1), 4.0f, true, Vector2(25, 0), 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HomingLaser path = StraightSamples();
        Marker a(c.first, c.size);
        Marker b(c.second, c.size);
        Entity* familiars[] = {&a, &b};
        Vector2 crossing;
        Vector2 direction;
        EXPECT_EQ(path.CutAtCrossing(crossing, direction, familiars, 2), c.found);
        EXPECT_EQ(path.Samples.Size(), c.samplesLeft);
        // Without a crossing there is no point or direction to compare, and the crossing column of
        // the case is just a filler.
        if (!c.found)
            continue;
        EXPECT_FLOAT_EQ(crossing.X, c.crossing.X);
        EXPECT_FLOAT_EQ(crossing.Y, c.crossing.Y);
        EXPECT_FLOAT_EQ(direction.X, 1.0f);
        EXPECT_FLOAT_EQ(path.Samples.Back().X, c.crossing.X);
    }
}

// Rings, impacts and reflections in the headless room of a player.
class LaserRingTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so m_frame already holds 40 here. The seed is
    // set before a test spawns its own entities.
    LaserRingTest()
    {
        SeedRandom(13);
        m_world.SetFrameCount(m_frame);
    }

    // Spawns a laser tied to the player, with damage 2. It also serves for plain beams, where the
    // subtype decides the kind. The result is null when the spawned entity is not an Entity_Laser,
    // so callers assert on it first.
    Entity_Laser* Ring(int32_t variant, int32_t subtype, const Vector2& at, float radius)
    {
        auto* ring = dynamic_cast<Entity_Laser*>(
            m_world.Spawn(EntLaser, variant, at, Vector2(), &m_world.Player, subtype, 3));
        if (ring != nullptr)
        {
            // Set before the caller's first Update, so that update already works with the wanted
            // radius.
            ring->Radius = radius;
            ring->SetParent(&m_world.Player);
            ring->SetCollisionDamage(2.0f);
        }
        return ring;
    }
    // May return null like Ring. The 100 hit points lie far above the 2 damage a laser from Ring
    // deals.
    Entity* Monster(const Vector2& at)
    {
        Entity* monster = m_world.Spawn(11, 0, at, Vector2(), nullptr, 0, 5);
        if (monster != nullptr)
            monster->HitPoints = 100.0f;
        return monster;
    }
    // Steps by two from 40, so the counter stays even. The world learns of the new value through
    // SetFrameCount alone.
    void NextFrame()
    {
        m_frame += 2;
        m_world.SetFrameCount(m_frame);
    }
    // Collects the entities of one type that still exist. T must be the class that belongs to the
    // type id: an entity of that type but another class would enter the list as a null pointer.
    template <typename T>
    std::vector<T*> All(int32_t type)
    {
        std::vector<T*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == type)
                found.push_back(dynamic_cast<T*>(entity));
        return found;
    }

    FloorWorld m_world;
    int32_t m_frame = 40;
};

// The ring starts 10 units from the left edge with radius 80, so it would stick out by 70. Its
// centre has to move to 80 from the edge. The 150 units down leave room above, so the push
// sideways is what gets tested.
TEST_F(LaserRingTest, ARingNearAWallIsPushedSoItsWholeCircleStaysInside)
{
    const Vector2 topLeft = m_world.GetRoom().GetGrid().GetTopLeftPos();
    Entity_Laser* ring = Ring(LaserLight, LaserSubTypeFlyingRing, topLeft + Vector2(10, 150), 80.0f);
    ASSERT_NE(ring, nullptr);
    ring->Update();
    NextFrame();
    ring->Update();
    EXPECT_FLOAT_EQ(ring->Position.X, topLeft.X + 80.0f);
    EXPECT_TRUE(ring->SampleLaser) << "every ring runs along its samples";
    const HomingLaser::SampleList& samples = ring->GetPath().Samples;
    ASSERT_EQ(samples.Size(), 51) << "fifty steps round";
    EXPECT_NEAR(samples[0].Distance(samples[50]), 0.0f, 0.01f) << "closed on its first sample";
}

// With radius 60 around (320, 280), the near monster is 50 away and the far one 80. DamageInRadius
// is called directly, and the damage is read while still pending on the monster.
TEST_F(LaserRingTest, TheAuraRingHurtsOnlyVulnerableEnemiesWithinItsRadius)
{
    Entity_Laser* ring = Ring(LaserAuraBeam, LaserSubTypeFollowingRing, Vector2(320, 280), 60.0f);
    ASSERT_NE(ring, nullptr);
    Entity* near = Monster(Vector2(370, 280));
    Entity* far = Monster(Vector2(320, 360));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    ring->DamageInRadius();
    // Fatal on purpose, since the next line indexes the first entry and would read past an empty
    // list.
    ASSERT_EQ(near->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(near->GetPendingDamage()[0].Amount, 2.0f);
    EXPECT_EQ(far->GetPendingDamageCount(), 0u);
}

// The impact is the laser's child after one update. Both variant and subtype matter: LaserBeam
// gets impact 1 as a beam and none as a drifting ring, while LaserCone gets none even as a beam.
TEST_F(LaserRingTest, BeamsOwnTheImpactOfTheirKindAtTheirEnd)
{
    struct Case
    {
        int32_t variant;
        int32_t subtype;
        int32_t impactSubType; // -1: none
    };
    const Case cases[] = {
        {LaserBeam, LaserSubTypeBeam, 1},
        {LaserLight, LaserSubTypeBeam, 0},
        {LaserBurstBeam, LaserSubTypeBeam, 2},
        {LaserCone, LaserSubTypeBeam, -1},
        {LaserBeam, LaserSubTypeDriftingRing, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " subtype " << c.subtype);
        Entity_Laser* laser = Ring(c.variant, c.subtype, Vector2(200, 280), 40.0f);
        ASSERT_NE(laser, nullptr);
        laser->Update();
        const Entity* impact = laser->GetChild();
        if (c.impactSubType < 0)
            EXPECT_EQ(impact, nullptr);
        else
        {
            ASSERT_NE(impact, nullptr);
            EXPECT_EQ(impact->Type, EntEffect);
            EXPECT_EQ(impact->Variant, EffectAttachedLoopAlt);
            EXPECT_EQ(impact->SubType, c.impactSubType);
        }
        laser->Remove();
    }
}

// The outside shot starts 100 units from the centre of a ring of radius 80, and the others about
// 14 units from it. A reflected shot is gone after its own update and leaves one tear behind, so
// the number of tears must match the number of vanished shots.
TEST_F(LaserRingTest, AReflectingRingTurnsAThirdOfTheShotsInItIntoPurpleTears)
{
    m_world.Player.Inventory.CollectibleNum[CollectibleReflectingRing] = 1;
    Entity_Laser* ring = Ring(LaserAuraBeam, LaserSubTypeFollowingRing, Vector2(320, 280), 80.0f);
    ASSERT_NE(ring, nullptr);
    auto* outside = dynamic_cast<Entity_Projectile*>(
        m_world.Spawn(EntProjectile, 0, Vector2(320, 380), Vector2(0, -3), nullptr, 0, 9));
    ASSERT_NE(outside, nullptr);
    outside->Update();
    EXPECT_FALSE(outside->IsLaserReflectChecked()) << "a shot outside the ring is not tested";
    outside->Remove();

    int32_t reflected = 0;
    for (int32_t i = 0; i < 30; ++i)
    {
        auto* shot = dynamic_cast<Entity_Projectile*>(
            m_world.Spawn(EntProjectile, 0, Vector2(330, 290), Vector2(4, 1), nullptr, 0, 9));
        ASSERT_NE(shot, nullptr);
        shot->Update();
        EXPECT_TRUE(shot->IsLaserReflectChecked());
        // Has to be asked before the Remove below, after which a reflected shot could no longer be
        // told from one that passed.
        if (!shot->Exists())
            ++reflected;
        shot->Remove();
    }
    // The seed decides which: this count is what seed 13 gives.
    EXPECT_EQ(reflected, 11);
    const std::vector<Entity_Tear*> tears = All<Entity_Tear>(EntTear);
    ASSERT_EQ(static_cast<int32_t>(tears.size()), reflected);
    ASSERT_FALSE(tears.empty());
    // The shot flew along (4, 1), whose length is the square root of 17, so the way back is about
    // (-0.970, -0.243).
    const Vector2 way = tears[0]->Velocity.Normalized();
    EXPECT_NEAR(way.X, -4.0f / std::sqrt(17.0f), 1e-3f) << "back along the shot's way";
    EXPECT_NEAR(way.Y, -1.0f / std::sqrt(17.0f), 1e-3f);
    EXPECT_EQ(tears[0]->TearFlags, TearFlagBit(TearFlagSeekTarget));
}

TEST_F(LaserRingTest, ABouncingBeamReflectsOffTheWallItEndsAtAndOnlyThere)
{
    // The wall ring's cells right of the player and above it.
    Room& room = m_world.GetRoom();
    // 59, 74 and 89 are 15 apart, one below the other in a column; 6, 7 and 8 lie side by side in
    // a row. Nothing is placed below the player, which the third case relies on.
    for (int32_t cell : {59, 74, 89, 6, 7, 8})
        ASSERT_TRUE(room.SpawnGridEntity(cell, GridEntityType::Wall, 0, 1, 0));
    m_world.Player.Position = Vector2(320, 280);
    for (const auto& [angle, bounces, expected] :
         {std::tuple{0.0f, true, 180.0f}, std::tuple{-90.0f, true, 90.0f}, std::tuple{90.0f, false, 0.0f}})
    {
        SCOPED_TRACE(angle);
        Entity_Laser* beam = Entity_Laser::ShootAngle(LaserBeam, m_world.Player.Position, angle, 30, Vector2(),
                                                      &m_world.Player);
        ASSERT_NE(beam, nullptr);
        beam->SetTearFlags(TearFlagBit(TearFlagGridRebound));
        beam->SetCollisionDamage(4.0f);
        beam->Update();
        NextFrame();
        beam->Update();
        ASSERT_TRUE(beam->SampleLaser);
        const auto* bounce = dynamic_cast<const Entity_Laser*>(beam->BounceLaser.Get());
        ASSERT_EQ(bounce != nullptr, bounces) << "open floor below: nothing to bounce off";
        if (bounce == nullptr)
        {
            beam->Remove();
            continue;
        }
        // Absolute values make 180 and -180 count as the same direction.
        EXPECT_NEAR(std::fabs(bounce->AngleDegrees), std::fabs(expected), 1.0f);
        // Half of the beam's 4 passes on to its bounce.
        EXPECT_FLOAT_EQ(bounce->CollisionDamage, 2.0f);
        EXPECT_FALSE(HasTearFlag(bounce->TearFlags, TearFlagGridRebound));
        // The bounce is still read through its pointer afterwards, so Remove must leave the object
        // in memory for the moment.
        beam->Remove();
        EXPECT_FALSE(bounce->Exists()) << "a beam takes its bounce with it";
    }
}

TEST_F(LaserRingTest, ABendingBeamEasesItsCurveTowardsTheShootersSidewaysSpeedAndBendsThatWay)
{
    m_world.Player.Position = Vector2(200, 280);
    // Fired along +x, so sideways is -y; 0.4 per unit of sideways speed, at most 1, by 0.01125 a step.
    struct Case
    {
        float sidewaysSpeed;
        bool bends;
        float curveAfterOne;
        float curveAfterThree;
    };
    const Case cases[] = {
        {0.05f, true, 0.01125f, 0.02f},       // the target 0.02 is met on the second step, never passed
        {-0.05f, true, -0.01125f, -0.02f},    // the other side
        {10.0f, true, 0.01125f, 0.03375f},    // far past 1: still one step at a time
        {0.05f, false, 0.0f, 0.0f},           // without the flag nothing bends
    };
    // Indexed like the cases. Entry 3, the beam that does not bend, is the reference axis for the
    // others, so a new case means adjusting this size, the loop bound and that index.
    float farEndY[4] = {};
    for (size_t i = 0; i < 4; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // A positive sideways speed is upward, hence the minus. For 0.05 the target is 0.4 * 0.05
        // = 0.02: the first step gives 0.01125, and the second would give 0.0225 but stops at
        // 0.02.
        m_world.Player.Velocity = Vector2(0.0f, -c.sidewaysSpeed);
        Entity_Laser* beam = Entity_Laser::ShootAngle(LaserBeam, m_world.Player.Position, 0.0f, 60, Vector2(),
                                                      &m_world.Player);
        ASSERT_NE(beam, nullptr);
        if (c.bends)
            beam->SetTearFlags(TearFlagBit(TearFlagReturnToOwner));
        beam->Update();
        ASSERT_TRUE(beam->SampleLaser);
        EXPECT_NEAR(beam->CurveStrength, c.curveAfterOne, 1e-6f);
        // The frame count stands still here: the curve eases once per Update call, so three calls
        // bring the fast case to 3 * 0.01125 = 0.03375.
        beam->Update();
        beam->Update();
        EXPECT_NEAR(beam->CurveStrength, c.curveAfterThree, 1e-6f);
        farEndY[i] = beam->GetPath().End.Y;
        beam->Remove();
    }
    const float axis = farEndY[3];
    EXPECT_NEAR(axis, 280.0f, 30.0f) << "the straight beam runs along its axis";
    EXPECT_GT(std::fabs(farEndY[0] - axis), 1.0f);
    EXPECT_NEAR(farEndY[0] - axis, axis - farEndY[1], 0.5f) << "opposite speeds bend to opposite sides alike";
    EXPECT_GT(std::fabs(farEndY[2] - axis), std::fabs(farEndY[0] - axis)) << "a stronger curve bends further";
}

} // namespace
