/*
 * Fires beams with Entity_Laser::ShootAngle into a headless world and steps them by hand, checking
 * their course, turning, timeouts, damage rules and impact effects. Tests that need SpawnerType or
 * OneHit set them between firing and the first update, because that update already settles whether
 * the beam is sampled. Damage lands on even frames other than the one of firing, so UpdateAt sets
 * the world's counter before it steps an entity. Hits are read from the pending damage records,
 * not from hit points.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FloorWorld.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "room/Room.h"
#include "roomgrid/GridEntityType.h"
#include "grid/GridEntity.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// A headless room of 15 by 9 cells with one player and one monster, where beams are fired
// and stepped by hand: the game's frame counter is set by the test.
class LaserEntityTest : public ::testing::Test
{
protected:
    // m_world is already built when this body runs, so the seed covers the draws made from here
    // on. Frame 10 is also the frame on which a test's first beam is fired.
    LaserEntityTest()
    {
        SeedRandom(11);
        m_world.SetFrameCount(10);
        m_world.Player.Position = Vector2(100, 380);
    }

    // The 100 hit points are far more than the 2 a test beam deals per hit. The result may be
    // null, so callers assert on it.
    Entity* Monster(const Vector2& position)
    {
        Entity* monster = m_world.Spawn(11, 0, position, Vector2(), nullptr, 0, 77);
        if (monster != nullptr)
            monster->HitPoints = 100.0f;
        return monster;
    }
    // Every beam deals 2 per hit, which makes a total of 2 one hit and a total of 4 two. Without a
    // source the beam has no parent to follow.
    Entity_Laser* Beam(int32_t variant, const Vector2& position, float angle, int32_t timeout,
                       Entity* source = nullptr)
    {
        Entity_Laser* laser = Entity_Laser::ShootAngle(variant, position, angle, timeout, Vector2(), source);
        if (laser != nullptr)
            laser->SetCollisionDamage(2.0f);
        return laser;
    }
    void UpdateAt(Entity& entity, int32_t frame)
    {
        m_world.SetFrameCount(frame);
        entity.Update();
    }
    // Adds up the amounts instead of counting records, so it shows both that a hit landed and how
    // strong it was.
    static float Pending(const Entity& entity)
    {
        float total = 0.0f;
        for (const Entity::DamageRecord& record : entity.GetPendingDamage())
            total += record.Amount;
        return total;
    }
    int32_t Cell(int column, int row) { return m_world.GetRoom().GetGridIndexAt(column, row); }

    FloorWorld m_world;
};

TEST_F(LaserEntityTest, ShootAngleSetsTheCourseAndFollowsOnlyASource)
{
    Entity_Laser* loose = Beam(LaserBeam, Vector2(200, 280), 30.0f, 15);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(loose->ParentOffset.X, 0.0f);
    EXPECT_FLOAT_EQ(loose->AngleDegrees, 30.0f);
    EXPECT_FLOAT_EQ(loose->StartAngleDegrees, 30.0f);
    EXPECT_EQ(loose->Timeout, 15);

    Entity_Laser* held = Beam(LaserBeam, Vector2(120, 370), 0.0f, 15, &m_world.Player);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetParent(), &m_world.Player);
    // The offset is the firing point minus the parent's position: (120, 370) - (100, 380) = (20,
    // -10).
    EXPECT_FLOAT_EQ(held->ParentOffset.X, 20.0f);
    EXPECT_FLOAT_EQ(held->ParentOffset.Y, -10.0f);
}

TEST_F(LaserEntityTest, ActiveRotationSetsItsTimeoutAndTurnsBySpeedPerLogicFrame)
{
    Entity_Laser* laser = Beam(LaserLight, Vector2(200, 280), 0.0f, 0);
    ASSERT_NE(laser, nullptr);
    // With the last argument true the timeout is set to outlast the turn: the first argument 10,
    // plus 90 / 3 = 30 frames of turning, plus 1, gives 41.
    laser->SetActiveRotation(10, 90.0f, 3.0f, true);
    EXPECT_EQ(laser->Timeout, 41);

    Entity_Laser* turning = Beam(LaserGuide, Vector2(200, 280), 0.0f, 0);
    ASSERT_NE(turning, nullptr);
    // Degrees and speed share their sign, here for a turn the other way. The last argument is
    // false, and the beam is still checked at frame 80, long after the turn has ended.
    turning->SetActiveRotation(0, -90.0f, -3.0f, false);
    // The first update turns by its logic half; every later frame turns by a whole -3.
    UpdateAt(*turning, 10);
    EXPECT_NEAR(turning->AngleDegrees, -1.5f, 0.001f);
    // Update and UpdateMovement together make one whole frame of -3. Step 1 ends at -4.5 and step
    // 29 at -88.5; step 30 would reach -91.5 and is held at -90.
    for (int32_t step = 1; step <= 30; ++step)
    {
        UpdateAt(*turning, 10 + 2 * step);
        turning->UpdateMovement();
        turning->RestoreRealPosition();
        EXPECT_NEAR(turning->AngleDegrees, -std::min(1.5f + 3.0f * static_cast<float>(step), 90.0f), 0.001f) << step;
    }
    EXPECT_FALSE(turning->IsActiveRotating) << "the rotation ends once the degrees are used up";
    UpdateAt(*turning, 80);
    EXPECT_NEAR(turning->AngleDegrees, -90.0f, 0.001f);
}

TEST_F(LaserEntityTest, TimeoutsShrinkThickBeamsAndEndThinOnes)
{
    struct Case
    {
        const char* name;
        int32_t variant;
        int32_t timeout;
        bool shrinks;
        bool dead;
    };
    // A timeout of 0 means no limit. A timeout of 1 is used up by the single update each beam gets
    // here, while 2 survives it with neither mark set.
    const Case cases[] = {
        {"no limit", LaserBeam, 0, false, false},
        {"a thick beam of one frame", LaserBeam, 1, true, false},
        {"a thin beam of one frame", LaserLight, 1, false, true},
        {"a thick beam of two frames", LaserBeam, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity_Laser* laser = Beam(c.variant, Vector2(200, 280), 0.0f, c.timeout);
        ASSERT_NE(laser, nullptr);
        UpdateAt(*laser, 10);
        EXPECT_EQ(laser->Shrink, c.shrinks);
        EXPECT_EQ(laser->IsDead(), c.dead);
        laser->Remove();
    }
}

// After its time runs out a thick beam narrows a little each update; a thin beam and a cone go
// on the update after their dead mark.
TEST_F(LaserEntityTest, AnExpiredThickBeamNarrowsWhileThinBeamsAndConesGoAtOnce)
{
    struct Case
    {
        const char* name;
        int32_t variant;
        bool fades;
    };
    const Case cases[] = {
        {"a thick beam", LaserBeam, true},
        {"a thin beam", LaserLight, false},
        {"a cone", LaserCone, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity_Laser* laser = Beam(c.variant, Vector2(200, 280), 0.0f, 1);
        ASSERT_NE(laser, nullptr);
        // A cone's first update only fixes its end, so its count starts one update later.
        int32_t frame = 10;
        // The loop stops at the first sign of expiry, and the limit of 14 keeps a beam that never
        // expires from hanging the test. The increment leaves frame at the next unused frame for
        // the update below.
        while (!laser->IsDead() && !laser->Shrink && frame < 14)
            UpdateAt(*laser, frame++);
        ASSERT_TRUE(laser->IsDead() || laser->Shrink) << "the one frame ran out";
        // Taken after expiry, so the comparison spans exactly one shrinking update: a width of 1
        // would become 0.895.
        const float width = laser->GetSprite().Scale.X;
        UpdateAt(*laser, frame);
        EXPECT_EQ(laser->Exists(), c.fades);
        if (c.fades)
        {
            EXPECT_FLOAT_EQ(laser->GetSprite().Scale.X, width * 0.895f);
        }
        laser->Remove();
    }
}

TEST_F(LaserEntityTest, BeamsHurtOnEvenFramesButNotOnTheFrameTheyAreFired)
{
    Entity* monster = Monster(Vector2(450, 280));
    ASSERT_NE(monster, nullptr);
    Entity_Laser* laser = Beam(LaserBeam, Vector2(200, 280), 0.0f, 0);
    ASSERT_NE(laser, nullptr);
    // Frame 10 is even, so only the rule about the frame of firing can hold the damage back here.
    UpdateAt(*laser, 10);
    EXPECT_EQ(monster->GetPendingDamageCount(), 0u) << "the frame it was fired on";
    UpdateAt(*laser, 11);
    EXPECT_EQ(monster->GetPendingDamageCount(), 0u) << "an odd frame";
    UpdateAt(*laser, 12);
    EXPECT_FLOAT_EQ(Pending(*monster), 2.0f);
    laser->UpdateMovement();
    EXPECT_FLOAT_EQ(Pending(*monster), 2.0f) << "the interpolated half step hurts nothing";
}

TEST_F(LaserEntityTest, ABeamHitsOnlyWhatLiesAlongItAndAOneHitBeamHitsOnce)
{
    // The beam runs along y 280 from x 200: the first monster is 5 off that line, the second 60
    // off it, and the third is on the line but 50 behind the start.
    Entity* ahead = Monster(Vector2(450, 285));
    Entity* aside = Monster(Vector2(450, 340));
    Entity* behind = Monster(Vector2(150, 280));
    ASSERT_TRUE(ahead != nullptr && aside != nullptr && behind != nullptr);
    Entity_Laser* laser = Beam(LaserBeam, Vector2(200, 280), 0.0f, 0);
    ASSERT_NE(laser, nullptr);
    laser->OneHit = true;
    UpdateAt(*laser, 10);
    // The first hit lands here, as frame 10 is the frame of firing. Without OneHit, frame 14 would
    // raise the total to 4.
    UpdateAt(*laser, 12);
    UpdateAt(*laser, 14);
    EXPECT_FLOAT_EQ(Pending(*ahead), 2.0f) << "the second pass deals nothing";
    EXPECT_EQ(aside->GetPendingDamageCount(), 0u);
    EXPECT_EQ(behind->GetPendingDamageCount(), 0u);
}

TEST_F(LaserEntityTest, APlayersBeamHurtsObstaclesAheadAtAnyDistanceAndNeverBehind)
{
    const int32_t ahead = Cell(12, 4);
    const int32_t behind = Cell(2, 4);
    // The start is seven columns short of the obstacle ahead and three past the one behind, all in
    // row 4, so only the beam's direction tells the two apart.
    const Vector2 start = m_world.GetRoom().GetGridPosition(Cell(5, 4));
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held ? "a beam held by the player follows its samples" : "a straight beam");
        ASSERT_TRUE(m_world.GetRoom().SpawnGridEntity(ahead, GridEntityType::Poop, 0, 1, 0));
        ASSERT_TRUE(m_world.GetRoom().SpawnGridEntity(behind, GridEntityType::Poop, 0, 1, 0));
        m_world.Player.Position = start;
        Entity_Laser* laser = Beam(LaserBeam, start, 0.0f, 0, held ? &m_world.Player : nullptr);
        ASSERT_NE(laser, nullptr);
        // Marks the beam as a player's in both rounds; the unheld one has no source that could
        // show it.
        laser->SpawnerType = EntPlayer;
        UpdateAt(*laser, 10);
        EXPECT_EQ(laser->SampleLaser, held);
        UpdateAt(*laser, 12);
        EXPECT_GT(m_world.GetRoom().GetGridEntity(ahead)->GetState(), 0);
        EXPECT_EQ(m_world.GetRoom().GetGridEntity(behind)->GetState(), 0);
        laser->Remove();
        // Both obstacles are taken out so that the next round spawns new ones whose state starts
        // at 0.
        m_world.GetRoom().RemoveGridEntity(behind, 0, false);
        m_world.GetRoom().RemoveGridEntity(ahead, 0, false);
    }
}

TEST_F(LaserEntityTest, AnEnemysBeamSparesItsOwnKindUnlessCharmed)
{
    Entity* shooter = Monster(Vector2(150, 280));
    Entity* kin = Monster(Vector2(400, 280));
    ASSERT_TRUE(shooter != nullptr && kin != nullptr);
    Entity_Laser* laser = Beam(LaserBeam, Vector2(200, 280), 0.0f, 0, shooter);
    ASSERT_NE(laser, nullptr);
    // CanDamage is asked directly and no update runs, so this tests who may be hurt, not who is
    // reached.
    EXPECT_FALSE(laser->CanDamage(*kin));
    EXPECT_FALSE(laser->CanDamage(*shooter));
    EXPECT_TRUE(laser->CanDamage(m_world.Player));
    // Set after the beam was fired, so the answer has to come from the shooter's flags at the time
    // of the call.
    shooter->AddEntityFlags(EntityFlag::Charmed);
    EXPECT_TRUE(laser->CanDamage(*kin));
}

// The shot blocker stands in enemies' beams for its player (it hands the hit on, as the familiar
// tests show), even while it has no collision of its own; the players' own beams pass it by.
TEST_F(LaserEntityTest, AnEnemysBeamMayHitTheShotBlockerButAPlayersBeamNever)
{
    Entity* shooter = Monster(Vector2(150, 280));
    Entity* blocker = m_world.Spawn(EntFamiliar, FamiliarShotBlocker, Vector2(400, 280), Vector2(),
                                              &m_world.Player, 0, 5);
    // The counterpart to the blocker: same entity type and same player, so only the variant can
    // account for the different answer.
    Entity* breaker = m_world.Spawn(EntFamiliar, FamiliarRockBreaker, Vector2(450, 280), Vector2(),
                                              &m_world.Player, 0, 6);
    ASSERT_TRUE(shooter != nullptr && blocker != nullptr && breaker != nullptr);
    Entity_Laser* laser = Beam(LaserBeam, Vector2(200, 280), 0.0f, 0, shooter);
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->CanDamage(*blocker));
    EXPECT_FALSE(laser->CanDamage(*breaker)) << "only the shielding familiars stand in";
    blocker->SetEntityCollisionClass(EntityCollisionClass::None);
    EXPECT_TRUE(laser->CanDamage(*blocker));

    Entity_Laser* own = Beam(LaserBeam, Vector2(200, 280), 0.0f, 0, &m_world.Player);
    ASSERT_NE(own, nullptr);
    own->SpawnerType = EntPlayer;
    EXPECT_FALSE(own->CanDamage(*blocker)) << "a player's beam passes its own familiars by";
}

TEST_F(LaserEntityTest, ABeamSplitByAPrismDropsFromItsParentsSeedOnAStreamOfItsOwn)
{
    m_world.Player.Position = Vector2(100, 280);
    // Stands on the beam's line, 200 units ahead of the player at (100, 280).
    Entity* prism = m_world.Spawn(EntFamiliar, 101, Vector2(300, 280), Vector2(), nullptr, 0, 5);
    ASSERT_NE(prism, nullptr);
    prism->Position = Vector2(300, 280);
    prism->Size = 10.0f;
    Entity_Laser* laser = Beam(LaserBeam, m_world.Player.Position, 0.0f, 0, &m_world.Player);
    ASSERT_NE(laser, nullptr);
    laser->SpawnerType = EntPlayer;
    // Has to come before the update, since the beams split off during it are expected to take
    // their drop seed from this one.
    laser->SetDropSeed(0x1234567u);
    UpdateAt(*laser, 10);
    ASSERT_TRUE(laser->SampleLaser);
    for (const EntityHandle& handle : laser->TwinSplitLasers)
    {
        auto* child = dynamic_cast<Entity_Laser*>(handle.Get());
        ASSERT_NE(child, nullptr);
        RNG expected;
        // Built anew for every child, so each must start the same stream from its beginning.
        // Comparing three draws also shows that nothing was drawn from the child's generator
        // before.
        expected.SetSeed(0x1234567u, 30);  // the (4, 3, 17) row
        for (int draw = 0; draw < 3; ++draw)
            EXPECT_EQ(child->GetDropRNG().Next(), expected.Next()) << draw;
    }
}

TEST_F(LaserEntityTest, APlayersHeldBeamCutShortByARockTurnsItsImpactAlongItsLastPieceAndSparksFromItsEnd)
{
    // A rock just past the start piece cuts the path down to the two samples it always keeps.
    const Vector2 start = m_world.GetRoom().GetGridPosition(Cell(5, 4));
    const struct
    {
        float Angle;
        int RockColumn; // -1: none
        // The beam's angle plus 90, kept within half a turn: 0 gives 90, 45 gives 135, and 180
        // gives 270, which is written as -90.
        float Rotation;
        // Whether the path ends less than 80 units from the start. Cells are 40 apart and the
        // rocks stand two columns away, so a short path stops before the rock's centre.
        bool Short;
    } cases[] = {{0.0f, 7, 90.0f, true}, {180.0f, 3, -90.0f, true}, {45.0f, -1, 135.0f, false}};
    int32_t frame = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "angle " << c.Angle << " rock " << c.RockColumn);
        frame += 10; // the grid's collision map is refreshed once a frame
        if (c.RockColumn >= 0)
        {
            // Rocks stay in the room for the later cases without disturbing them: the one in
            // column 7 is behind the beam fired left, and the diagonal beam leaves row 4.
            ASSERT_TRUE(m_world.GetRoom().SpawnGridEntity(Cell(c.RockColumn, 4), GridEntityType::Rock, 0, 1, 0));
        }
        m_world.Player.Position = start;
        Entity_Laser* laser = Beam(LaserBeam, start, c.Angle, 0, &m_world.Player);
        ASSERT_NE(laser, nullptr);
        laser->SpawnerType = EntPlayer;
        laser->SetGridCollisionClass(EntityGridCollisionClass::NoPits);
        UpdateAt(*laser, frame);
        const auto& samples = laser->GetPath().Samples;
        // Guards the index below and makes sure there is a last piece for the impact to be turned
        // along.
        ASSERT_GE(samples.Size(), 2);
        const Vector2 end = samples[samples.Size() - 1];
        EXPECT_EQ(end.Distance(start) < 80.0f, c.Short) << end.X;
        const Entity* impact = laser->GetChild();
        ASSERT_NE(impact, nullptr);
        EXPECT_NEAR(impact->GetSprite().GetRotation(), c.Rotation, 0.01f) << "turned along the beam's last piece";
        // The impact is placed through its offset from the beam's own position, so the last sample
        // is compared after subtracting that position.
        EXPECT_NEAR(impact->PositionOffset.X, end.X - laser->Position.X, 0.01f) << "drawn at the last sample";
        EXPECT_NEAR(impact->PositionOffset.Y, end.Y - laser->Position.Y, 0.01f);
        int32_t sparks = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == EntEffect && entity->Variant == EffectFlyingDroplet)
            {
                ++sparks;
                // Up to 20 from the end, then one step at up to 11.
                EXPECT_LE(entity->Position.Distance(end), 31.0f) << "thrown from around the end";
                // Removed so that the next case counts only the spark of its own beam.
                entity->Remove();
            }
        EXPECT_EQ(sparks, 1);
        laser->Remove();
    }
}

} // namespace
