/*
 * Checks single entities: what Init takes from the configuration and resets, and how size, grid
 * points, state queries, movement and render depth are worked out. Most tests initialise a dummy
 * straight from its pool and never add it to a list, so nothing updates it unless the test calls
 * Update itself. Configuration records and the stage must be in place before Init, which reads
 * them once for the entity. Expected values are mostly plain numbers that follow from the record
 * or formula under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CapturedLog.h"
#include "EntityWorld.h"
#include "core/ContentXmlDocument.h"
#include "entity/Entity_Dummy.h"
#include "entity/VectorDirection.h"

namespace {

using ZIRK::Math::Vector2;

constexpr float kPi = 3.14159265f;

class EntityModelTest : public ::testing::Test
{
protected:
    // Adds records to the store from entity elements written here.
    void AddConfig(const std::string& elements)
    {
        // Wraps the elements in the root element, so a test writes only the records it needs.
        const std::string text = "<entities version=\"5\">" + elements + "</entities>";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", false);
    }

    // Takes a new slot on each call, so dummies made earlier in a test keep their state. Init runs
    // here at once; a test that must change the entity before Init has to fetch a slot itself.
    Entity_Dummy& Dummy(int32_t type, int32_t variant = 0, int32_t subtype = 0)
    {
        Entity_Dummy& dummy = m_world.Factory().GetDummies().At(m_nextDummy++);
        dummy.Init(type, variant, subtype, 1234);
        return dummy;
    }

    EntityWorld m_world;
    uint32_t m_nextDummy = 0;
};

TEST_F(EntityModelTest, InitResetsEverythingGameplayReadsWhenASlotIsReused)
{
    auto& npcs = m_world.Factory().GetNPCs();
    Entity* first = m_world.Spawn(11, 0, Vector2(40, 40));
    ASSERT_EQ(first, &npcs.At(1));
    // From here on the fields are set to values a fresh entity does not have, so anything Init
    // forgets shows up after reuse.
    first->AddEntityFlags(EntityFlag::Burning | EntityFlag::Friendly);
    first->HitPoints = 1.0f;
    first->Velocity = Vector2(5, 5);
    first->RenderZOffset = 99;
    first->BaseColor.SetTint(0.5f, 0.5f, 0.5f, 1.0f);
    first->SetInvincible(true);
    first->SetEntityCollisionClass(EntityCollisionClass::None);
    first->Remove();
    // Remove alone does not take the entity out of the lists; the update does, and the slot can
    // then be handed out again.
    m_world.Step();

    // Slots 2 to 511, then 0; the freed slot 1 comes next.
    for (uint32_t i = 2; i <= 512; ++i)
        ASSERT_NE(m_world.Spawn(11), nullptr);
    Entity* again = m_world.Spawn(11, 0, Vector2(80, 80));
    ASSERT_EQ(again, first);
    // Burning and Friendly are gone; a newly spawned entity carries the Appearing flag alone.
    EXPECT_EQ(again->GetEntityFlags(), static_cast<uint64_t>(EntityFlag::Appearing));
    EXPECT_FLOAT_EQ(again->HitPoints, again->MaxHitPoints);
    EXPECT_EQ(again->Velocity, Vector2());
    EXPECT_EQ(again->RenderZOffset, 0);
    EXPECT_EQ(again->BaseColor, ColorMod());
    EXPECT_EQ(again->GetColor(), ColorMod());
    EXPECT_FALSE(again->IsInvincible());
    EXPECT_FALSE(again->IsDead());
    EXPECT_EQ(again->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_EQ(again->SpawnGridIndex, -1);
}

TEST_F(EntityModelTest, ConfigurationGivesShapeHealthAndGridClass)
{
    AddConfig(R"(<entity id="30" variant="0" shadowSize="35" collisionDamage="2" collisionMass="9" friction="0.75"
                          collisionRadius="12" collisionRadiusXMulti="1.5" collisionRadiusYMulti="0.5"
                          numGridCollisionPoints="6" baseHP="10" stageHP="2" />)");
    struct Stage
    {
        int32_t stage;
        float hitPoints;
    };
    // Health is baseHP plus stageHP times a stage factor: 10 + 2 * 1 = 12 and 10 + 2 * 4 = 18.
    // Stage 5 still counts as 4, and stage 12 as 8, giving 26.
    for (const Stage& s : {Stage{1, 12}, Stage{4, 18}, Stage{5, 18}, Stage{12, 26}})
    {
        // Set before the dummy is made, because Init works out the health and a later stage change
        // would not reach it.
        m_world.GetGame().GetLevel().SetStage(s.stage);
        Entity_Dummy& dummy = Dummy(30);
        EXPECT_FLOAT_EQ(dummy.MaxHitPoints, s.hitPoints) << "stage " << s.stage;
        EXPECT_FLOAT_EQ(dummy.HitPoints, s.hitPoints);
    }
    Entity_Dummy& dummy = Dummy(30);
    // The file gives the shadow size in hundredths: 35 becomes 0.35.
    EXPECT_FLOAT_EQ(dummy.ShadowSize, 0.35f);
    EXPECT_FLOAT_EQ(dummy.CollisionDamage, 2.0f);
    EXPECT_FLOAT_EQ(dummy.Mass, 9.0f);
    EXPECT_FLOAT_EQ(dummy.Friction, 0.75f);
    EXPECT_FLOAT_EQ(dummy.Size, 12.0f);
    EXPECT_EQ(dummy.SizeMulti, Vector2(1.5f, 0.5f));
    EXPECT_EQ(dummy.GetGridCollisionPoints().size(), 6u);
    EXPECT_EQ(dummy.GetGridCollisionClass(), EntityGridCollisionClass::Ground) << "empty name with points";
}

TEST_F(EntityModelTest, GridCollisionNamesMapToClasses)
{
    AddConfig(R"(<entity id="31" variant="0" gridCollision="none" numGridCollisionPoints="4" />
                 <entity id="31" variant="1" gridCollision="walls" />
                 <entity id="31" variant="2" gridCollision="ground" />
                 <entity id="31" variant="3" numGridCollisionPoints="0" />
                 <entity id="31" variant="4" gridCollision="Ground" />)");
    // A name wins over the point count: this record has 4 points and still gets None.
    EXPECT_EQ(Dummy(31, 0).GetGridCollisionClass(), EntityGridCollisionClass::None);
    EXPECT_EQ(Dummy(31, 1).GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    EXPECT_EQ(Dummy(31, 2).GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    // Without a name the points decide: none gives Walls, some give Ground as in the test above.
    EXPECT_EQ(Dummy(31, 3).GetGridCollisionClass(), EntityGridCollisionClass::Walls);

    // Fetched by index, clear of the slots Dummy hands out, so that the class can be set before
    // Init. Names are case-sensitive, so "Ground" matches nothing and the class set here must
    // survive.
    Entity_Dummy& odd = m_world.Factory().GetDummies().At(100);
    odd.SetGridCollisionClass(EntityGridCollisionClass::Bullet);
    CapturedLog log;
    odd.Init(31, 4, 0, 1);
    EXPECT_TRUE(log.Contains("Invalid grid collision class for entity config 31.4.0"));
    EXPECT_EQ(odd.GetGridCollisionClass(), EntityGridCollisionClass::Bullet) << "left unchanged";
}

TEST_F(EntityModelTest, AnEntityWithoutConfigurationGetsFixedDefaults)
{
    CapturedLog log;
    Entity_Dummy& dummy = Dummy(977, 3);
    EXPECT_TRUE(log.Contains("config for entity 977.3 is missing\n"));
    // A missing record is logged and leaves a null config, so code that reads GetConfig has to
    // allow for that.
    EXPECT_EQ(dummy.GetConfig(), nullptr);
    EXPECT_EQ(dummy.Size, 1.0f);
    EXPECT_EQ(dummy.SizeMulti, Vector2(1, 1));
    EXPECT_FLOAT_EQ(dummy.ShadowSize, 1.0f / 64.0f);
    EXPECT_EQ(dummy.MaxHitPoints, 0.0f);
    EXPECT_EQ(dummy.Friction, 1.0f);
    EXPECT_TRUE(dummy.GetGridCollisionPoints().empty());
    EXPECT_EQ(dummy.GetGridCollisionClass(), EntityGridCollisionClass::Walls);
}

TEST_F(EntityModelTest, GridPointsListEvenAnglesFirstAndRebuildOnlyForANewShape)
{
    AddConfig(R"(<entity id="32" variant="0" collisionRadius="10" numGridCollisionPoints="8" />)");
    Entity_Dummy& dummy = Dummy(32);
    // Eight points lie 45 degrees apart. Indices 0, 2, 4, 6 come first and give the quarter turns,
    // then 1, 3, 5, 7 give the diagonals.
    const float expectedDegrees[] = {0, 90, 180, 270, 45, 135, 225, 315};
    const auto& points = dummy.GetGridCollisionPoints();
    ASSERT_EQ(points.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        const float radians = expectedDegrees[i] * kPi / 180.0f;
        EXPECT_NEAR(points[i].X, 10.0f * std::cos(radians), 1e-4f) << i;
        EXPECT_NEAR(points[i].Y, 10.0f * std::sin(radians), 1e-4f) << i;
    }

    dummy.SetSize(10.0f, Vector2(1, 1), 3);
    EXPECT_EQ(dummy.GetGridCollisionPoints().size(), 8u) << "another point count alone keeps the old points";
    // Negative arguments mean "keep": the count stays 8, and the first point lies at +20, so the
    // multiplier of -1 was not applied.
    dummy.SetSize(20.0f, Vector2(-1, -1), -1);
    EXPECT_EQ(dummy.GetGridCollisionPoints().size(), 8u);
    EXPECT_NEAR(dummy.GetGridCollisionPoints()[0].X, 20.0f, 1e-4f);
    // The changed multiplier makes this a new shape, so the count of 0 takes effect and clears the
    // points.
    dummy.SetSize(20.0f, Vector2(2, 1), 0);
    EXPECT_TRUE(dummy.GetGridCollisionPoints().empty());
}

TEST_F(EntityModelTest, AHugePointCountFromAFileIsCut)
{
    AddConfig(R"(<entity id="33" variant="0" collisionRadius="5" numGridCollisionPoints="2000000000" />)");
    CapturedLog log;
    Entity_Dummy& dummy = Dummy(33);
    // The count is limited to 64 and the cut is logged, so a bad file cannot ask for two billion
    // points.
    EXPECT_EQ(dummy.GetGridCollisionPoints().size(), 64u);
    EXPECT_TRUE(log.Contains("grid collision points"));
}

TEST_F(EntityModelTest, QueriesAboutKindAndState)
{
    Entity_Dummy& enemy = Dummy(11);
    EXPECT_TRUE(enemy.IsEnemy());
    EXPECT_TRUE(enemy.IsActiveEnemy(false));
    EXPECT_TRUE(enemy.IsVulnerableEnemy());
    // Each step breaks one condition of a vulnerable enemy and restores it before the next: the
    // collision class, then the NotTargetable flag, and last being alive.
    enemy.SetEntityCollisionClass(EntityCollisionClass::PlayerOnly);
    EXPECT_FALSE(enemy.IsVulnerableEnemy());
    enemy.SetEntityCollisionClass(EntityCollisionClass::Enemies);
    enemy.AddEntityFlags(EntityFlag::NotTargetable);
    EXPECT_FALSE(enemy.IsVulnerableEnemy());
    enemy.ClearEntityFlags(EntityFlag::NotTargetable);
    enemy.Die();
    EXPECT_FALSE(enemy.IsVulnerableEnemy());
    EXPECT_FALSE(enemy.IsActiveEnemy(false));
    // The argument says whether dead enemies count as active.
    EXPECT_TRUE(enemy.IsActiveEnemy(true));

    // These types are not active enemies even with dead ones included, so the type itself rules
    // them out.
    for (int32_t type : {17, 33, 245, 292})
        EXPECT_FALSE(Dummy(type).IsActiveEnemy(true)) << type;
    for (int32_t type : {9, 1000, 1})
        EXPECT_FALSE(Dummy(type).IsEnemy()) << type;
    EXPECT_TRUE(Dummy(999).IsEnemy());

    const EntityGridCollisionClass classes[] = {
        EntityGridCollisionClass::None,   EntityGridCollisionClass::WallsX, EntityGridCollisionClass::WallsY,
        EntityGridCollisionClass::Walls,  EntityGridCollisionClass::Bullet, EntityGridCollisionClass::Ground,
        EntityGridCollisionClass::NoPits,
    };
    for (EntityGridCollisionClass c : classes)
    {
        enemy.SetGridCollisionClass(c);
        // Classes with a value up to 3 count as flying, so the numeric order of the enum matters.
        EXPECT_EQ(enemy.IsFlying(), static_cast<int32_t>(c) <= 3) << static_cast<int32_t>(c);
    }

    EXPECT_TRUE(enemy.MatchesVariantSubType(-1, -1));
    EXPECT_TRUE(Dummy(11, 1, 2).MatchesVariantSubType(1, -1));
    EXPECT_FALSE(Dummy(11, 1, 2).MatchesVariantSubType(-1, 3));
}

TEST_F(EntityModelTest, FramesCountFromTheGameAndStopWhilePaused)
{
    Game& game = m_world.GetGame();
    Entity_Dummy& dummy = Dummy(11);
    std::string matches;
    for (int32_t frame = 0; frame < 10; ++frame)
    {
        game.SetFrameCount(frame);
        // Matches when frame plus offset divides by the frequency: 2 + 1, 5 + 1 and 8 + 1 are
        // multiples of 3. The dummy is never updated here, so the count comes from the game.
        if (dummy.IsFrame(3, 1))
            matches += std::to_string(frame) + " ";
    }
    EXPECT_EQ(matches, "2 5 8 ");
    // Frame 5 matched in the loop, so the two refusals below come from the hold and from the flag.
    game.SetFrameCount(5);
    game.SetFrameHold(2);
    EXPECT_FALSE(dummy.IsFrame(3, 1));
    game.SetFrameHold(0);
    dummy.AddEntityFlags(EntityFlag::InterpolationUpdate);
    EXPECT_FALSE(dummy.IsFrame(3, 1));
    dummy.ClearEntityFlags(EntityFlag::InterpolationUpdate);
    // A frequency of zero must be caught before the remainder is taken, as an integer division by
    // zero is undefined.
    EXPECT_FALSE(dummy.IsFrame(0, 0)) << "a zero frequency never matches";
}

TEST_F(EntityModelTest, DirectionsAndVelocity)
{
    EXPECT_EQ(Vector::ToDirection(Vector2(-3, 1)), 0);
    EXPECT_EQ(Vector::ToDirection(Vector2(3, -1)), 2);
    EXPECT_EQ(Vector::ToDirection(Vector2(1, -3)), 1);
    // On a tie the vertical axis wins, and a zero vector also ends up as 3.
    EXPECT_EQ(Vector::ToDirection(Vector2(2, 2)), 3);
    EXPECT_EQ(Vector::ToDirection(Vector2()), 3);

    Entity_Dummy& dummy = Dummy(11);
    dummy.Friction = 0.5f;
    // The push is divided by the friction: (1, -2) / 0.5 = (2, -4).
    dummy.AddVelocity(Vector2(1, -2));
    EXPECT_EQ(dummy.Velocity, Vector2(2, -4));
    EXPECT_EQ(dummy.GetVelocityDirection(), 1);
    dummy.Friction = 0.0f;
    // Dividing by zero friction is avoided by ignoring the push, so the velocity stays as it was.
    dummy.AddVelocity(Vector2(1, 1));
    EXPECT_EQ(dummy.Velocity, Vector2(2, -4));
}

TEST_F(EntityModelTest, ADummyCoastsToAStopAndLeavesOnceDead)
{
    Entity_Dummy& dummy = Dummy(11);
    const float friction = dummy.Friction;
    ASSERT_FLOAT_EQ(friction, 0.8f);
    dummy.Velocity = Vector2(10, 0);
    dummy.Update();
    // Friction applies before the move and the factor 0.965 after it: 10 * 0.8 = 8 moved, 7.72
    // left as velocity, and then 7.72 * 0.8 = 6.176 moved in the second update.
    EXPECT_FLOAT_EQ(dummy.Position.X, 10.0f * friction);
    EXPECT_FLOAT_EQ(dummy.Velocity.X, 10.0f * friction * 0.965f);
    const float before = dummy.Position.X;
    dummy.Update();
    EXPECT_FLOAT_EQ(dummy.Position.X - before, 10.0f * friction * 0.965f * friction);

    // Kill marks the dummy dead; it goes on existing until its next Update removes it.
    dummy.Kill();
    EXPECT_TRUE(dummy.IsDead());
    EXPECT_TRUE(dummy.Exists());
    dummy.Update();
    EXPECT_FALSE(dummy.Exists());
}

TEST_F(EntityModelTest, RenderDepthByIndexOrPosition)
{
    Entity_Dummy& dummy = Dummy(11);
    dummy.Position = Vector2(0, 100);
    // The key is Y * 100 + 10030, here 10000 + 10030. DepthOffset joins Y before the scaling, so
    // 0.5 adds 50, while RenderZOffset is added as it is.
    EXPECT_EQ(dummy.GetRenderZ(), 20030u);
    dummy.DepthOffset = 0.5f;
    EXPECT_EQ(dummy.GetRenderZ(), 20080u);
    dummy.RenderZOffset = -30;
    EXPECT_EQ(dummy.GetRenderZ(), 20050u);
    dummy.Position = Vector2(0, -1000);
    dummy.DepthOffset = 0;
    dummy.RenderZOffset = 0;
    EXPECT_EQ(dummy.GetRenderZ(), static_cast<uint32_t>(-89970)) << "above the room the key wraps";
    dummy.Position = Vector2(0, std::nanf(""));
    // NaN has no integer value, so it is given the key 0.
    EXPECT_EQ(dummy.GetRenderZ(), 0u);
}

TEST_F(EntityModelTest, RenderDepthRoundsDownOnBothSidesOfZero)
{
    Entity_Dummy& dummy = Dummy(11);
    // Depths whose key is negative with a fraction, negative whole, around zero, positive
    // with a fraction and beyond what a 64-bit integer holds.
    const float depths[] = {-100.456f, -100.305f, -100.3f, -100.295f, -100.3051f, -100.0f, -99.999f,
                            12.3456f, 0.0f, -0.0f, 4.0e16f, -4.0e16f, 1.0e20f, -1.0e20f, INFINITY};
    for (const float y : depths)
    {
        dummy.Position = Vector2(0, y);
        // Adding 0.5 and taking the floor rounds to the nearest whole key. For -100.456 the sum is
        // about -15.1, which must give -16; cutting off the fraction would give -15.
        const float key = std::floor(y * 100.0f + 10030.0f + 0.5f);
        // Goes through a signed 64-bit integer, so a negative key wraps into the unsigned range by
        // a defined conversion. Sums too large for 64 bits, infinity included, give 0, as
        // converting them would be undefined.
        const uint32_t expected =
            std::fabs(key) < 9.0e18f ? static_cast<uint32_t>(static_cast<int64_t>(key)) : 0u;
        EXPECT_EQ(dummy.GetRenderZ(), expected) << "y = " << y;
    }
}

} // namespace
