/*
 * Checks what one update of two familiars, variants 101 and 123, does to the player's shots. The
 * tests spawn a shot with a set position and velocity, run the familiar's routine by hand and then
 * read the outcome from the live shots of that type. No test here calls Step, so the results come
 * from those routine calls and, for the doubler, the collision update before them. Several tests
 * run the routine again to see that nothing is split twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FamiliarWorld.h"
#include "entity/EntityList.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

// The familiars that split the player's shots: the doubler makes a faster pair of each tear,
// the prism fans tears, fired bombs, lasers and knives out into four coloured copies.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kDoubler = 101;
constexpr int32_t kPrism = 123;
// A bit number, not a mask: SetTearFlags gets it through TearFlagBit, while HasTearFlag takes the
// number itself.
constexpr int32_t kGuidedFlag = 60;

class FamiliarShotSplitTest : public ::testing::Test
{
protected:
    // Each shot gets the player as spawner and a new seed, the first being 901. A null result
    // means that the spawn failed or gave another class. Position and velocity are written again
    // so that the test starts from exactly these values.
    template <class Shot>
    Shot* SpawnShot(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity, int32_t subtype = 0)
    {
        auto* shot = dynamic_cast<Shot*>(
            m_world.GetFloor().Spawn(type, variant, position, velocity, &m_world.Player, subtype, ++m_seed));
        if (shot != nullptr)
        {
            shot->Position = position;
            shot->Velocity = velocity;
        }
        return shot;
    }
    // The live shots of a type, in list order.
    template <class Shot>
    std::vector<Shot*> Live(int32_t type)
    {
        std::vector<Shot*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
        {
            // Shot has to be the class that goes with the type, because a failed cast would put a
            // null in the list.
            if (entity->Type == type && entity->Exists() && !entity->IsDead())
                found.push_back(dynamic_cast<Shot*>(entity));
        }
        return found;
    }
    void RunWithPartitions(Entity_Familiar& familiar)
    {
        // Comes before the routine, so that the collision data takes in shots spawned or moved
        // since the last run.
        m_world.GetRoom().GetEntities()->UpdateCollisions();
        RunRoutine(familiar);
    }
    // The headings of the shots in degrees, sorted.
    template <class Shot>
    static std::vector<float> Headings(const std::vector<Shot*>& shots)
    {
        // Rounded to whole degrees so that lists can be compared exactly, and sorted so that the
        // order of the copies does not matter. A velocity of (5, -5) gives -45.
        std::vector<float> headings;
        for (const Shot* shot : shots)
            headings.push_back(std::round(std::atan2(shot->Velocity.Y, shot->Velocity.X) * 180.0f / 3.14159265f));
        std::sort(headings.begin(), headings.end());
        return headings;
    }

    FamiliarWorld m_world;
    uint32_t m_seed = 900;
};

// The tear is not replaced: it becomes one of the pair, with its variant changed, and a second
// joins it. From y 200 it moves back 5 to 195, and its partner stands 10 away from it. Its speed
// of 10 grows by a third to about 13.33.
TEST_F(FamiliarShotSplitTest, TheDoublerMakesTwoFasterHigherTearsTenApartAcrossTheLine)
{
    Entity_Familiar* doubler = m_world.SpawnStill(kDoubler, Vector2(200.0f, 200.0f));
    ASSERT_NE(doubler, nullptr);
    auto* tear = SpawnShot<Entity_Tear>(EntTear, 0, doubler->Position, Vector2(10.0f, 0.0f));
    ASSERT_NE(tear, nullptr);
    tear->SetHeight(-20.0f);
    RunWithPartitions(*doubler);
    const std::vector<Entity_Tear*> tears = Live<Entity_Tear>(EntTear);
    ASSERT_EQ(tears.size(), 2u);
    EXPECT_NEAR(tears[0]->Position.Y, 195.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(tears[1]->Position.Y - tears[0]->Position.Y), 10.0f, 0.5f);
    for (const Entity_Tear* each : tears)
    {
        EXPECT_TRUE(each->MultidimensionalTouched);
        EXPECT_NEAR(each->Height, -30.0f, 1.0f);
        EXPECT_NEAR(each->Velocity.X, 13.33f, 0.2f);
        EXPECT_NEAR(each->Velocity.Y, 0.0f, 1e-3f);
    }
    EXPECT_EQ(tear->Variant, 21);

    // Neither is doubled again.
    RunWithPartitions(*doubler);
    EXPECT_EQ(Live<Entity_Tear>(EntTear).size(), 2u);
}

TEST_F(FamiliarShotSplitTest, TheDoublerHeadsForWhereItsPlayerWasFiftyNineFramesAgo)
{
    Entity_Familiar* doubler = m_world.SpawnStill(kDoubler, Vector2(100.0f, 300.0f));
    ASSERT_NE(doubler, nullptr);
    // The player walks one unit a frame from x 200; the trail gives back x 200 up to frame 59.
    for (int32_t frame = 0; frame <= 61; ++frame)
    {
        m_world.Player.Position = Vector2(200.0f + static_cast<float>(frame), 300.0f);
        // Put back every frame, with no velocity and a friction of 1, so that the velocity read
        // afterwards is this frame's pull alone and not a sum over earlier ones.
        doubler->Position = Vector2(100.0f, 300.0f);
        doubler->Velocity = Vector2();
        doubler->Friction = 1.0f;
        RunRoutine(*doubler);
        // Frame 60 looks back to frame 1, when the player stood at 201, so the wanted velocity is
        // 10.1; frame 61 gives 10.2. Up to frame 59 it stays at 10.
        const float trailX = frame <= 59 ? 200.0f : 200.0f + static_cast<float>(frame - 59);
        EXPECT_FLOAT_EQ(doubler->Velocity.X, (trailX - 100.0f) * 0.1f) << frame;
    }
}

TEST_F(FamiliarShotSplitTest, TheDoublerKeepsSomeTearKindsAndSkipsOne)
{
    struct Row
    {
        int32_t Variant;
        int32_t After;
        size_t Tears;
    };
    // Variant 0 becomes 21 when doubled, while 35, 37 and 38 are doubled but keep their variant.
    // Variant 9 is passed over, so the one tear counted is the spawned one.
    const Row rows[] = {{0, 21, 2}, {35, 35, 2}, {37, 37, 2}, {38, 38, 2}, {9, 9, 1}};
    for (const Row& row : rows)
    {
        Entity_Familiar* doubler = m_world.SpawnStill(kDoubler, Vector2(200.0f, 200.0f));
        ASSERT_NE(doubler, nullptr);
        auto* tear = SpawnShot<Entity_Tear>(EntTear, row.Variant, doubler->Position, Vector2(0.0f, 8.0f));
        ASSERT_NE(tear, nullptr);
        RunWithPartitions(*doubler);
        EXPECT_EQ(tear->Variant, row.After) << row.Variant;
        const std::vector<Entity_Tear*> tears = Live<Entity_Tear>(EntTear);
        EXPECT_EQ(tears.size(), row.Tears) << row.Variant;
        for (Entity_Tear* each : tears)
            each->Remove();
        doubler->Remove();
    }
}

// A held tear has no velocity yet, so the speed-up goes to the velocity it will take after its
// wait. The course of -6 becomes -7.998; the tolerance of 0.001 tells the factor 1.333 from a true
// 4/3, which would give -8.
TEST_F(FamiliarShotSplitTest, AHeldTearIsSpedUpInTheCourseItWillTake)
{
    Entity_Familiar* doubler = m_world.SpawnStill(kDoubler, Vector2(200.0f, 200.0f));
    ASSERT_NE(doubler, nullptr);
    auto* tear = SpawnShot<Entity_Tear>(EntTear, 0, doubler->Position, Vector2());
    ASSERT_NE(tear, nullptr);
    tear->WaitFrames = 20;
    tear->ContinueVelocity = Vector2(0.0f, -6.0f);
    RunWithPartitions(*doubler);
    EXPECT_NEAR(tear->ContinueVelocity.Y, -6.0f * 1.333f, 1e-3f);
    EXPECT_EQ(tear->Velocity, Vector2());
    // Back 5 from the course (0, -1) turned a quarter, (1, 0).
    EXPECT_NEAR(tear->Position.X, 195.0f, 1e-3f);
}

// The headings lie 20 degrees apart, centred on the tear's own heading of 0. The damage is not
// shared out: each copy keeps the full 5. The tints are compared by place in the list, so the
// order of the copies matters there.
TEST_F(FamiliarShotSplitTest, ThePrismFansATearIntoFourColouredCopiesOnceAndRemovesIt)
{
    Entity_Familiar* prism = m_world.SpawnStill(kPrism, Vector2(200.0f, 200.0f));
    ASSERT_NE(prism, nullptr);
    auto* tear = SpawnShot<Entity_Tear>(EntTear, 0, prism->Position + Vector2(-10.0f, 0.0f), Vector2(10.0f, 0.0f));
    ASSERT_NE(tear, nullptr);
    tear->SetCollisionDamage(5.0f);
    RunRoutine(*prism);
    EXPECT_TRUE(!tear->Exists() || tear->IsDead());
    const std::vector<Entity_Tear*> copies = Live<Entity_Tear>(EntTear);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(Headings(copies), (std::vector<float>{-30.0f, -10.0f, 10.0f, 30.0f}));
    struct Tint
    {
        float R, G, B;
    };
    const Tint tints[] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f}, {0.1f, 0.1f, 1.0f}};
    for (size_t j = 0; j < copies.size(); ++j)
    {
        EXPECT_TRUE(copies[j]->FamiliarCopied);
        EXPECT_FALSE(copies[j]->CanTriggerStreakEnd);
        EXPECT_FLOAT_EQ(copies[j]->CollisionDamage, 5.0f);
        EXPECT_FLOAT_EQ(copies[j]->GetColor().Tint[0], tints[j].R) << j;
        EXPECT_FLOAT_EQ(copies[j]->GetColor().Tint[1], tints[j].G) << j;
        EXPECT_FLOAT_EQ(copies[j]->GetColor().Tint[2], tints[j].B) << j;
    }
    RunRoutine(*prism);
    EXPECT_EQ(Live<Entity_Tear>(EntTear).size(), 4u);
}

// The two distances lie just inside and just outside the reach. At 25.1 the one tear counted is
// the spawned one, left alone.
TEST_F(FamiliarShotSplitTest, ThePrismReachesTwentyFiveUnits)
{
    struct Row
    {
        float Away;
        size_t Tears;
    };
    const Row rows[] = {{24.9f, 4}, {25.1f, 1}};
    for (const Row& row : rows)
    {
        Entity_Familiar* prism = m_world.SpawnStill(kPrism, Vector2(200.0f, 200.0f));
        ASSERT_NE(prism, nullptr);
        SpawnShot<Entity_Tear>(EntTear, 0, prism->Position + Vector2(0.0f, row.Away), Vector2(0.0f, 1.0f));
        RunRoutine(*prism);
        const std::vector<Entity_Tear*> tears = Live<Entity_Tear>(EntTear);
        EXPECT_EQ(tears.size(), row.Tears) << row.Away;
        for (Entity_Tear* each : tears)
            each->Remove();
        prism->Remove();
    }
}

// A guided tear is not used up by the prism, so the copying is limited by time instead: it happens
// on frames where the frame count plus the tear's index divides by the fire delay.
TEST_F(FamiliarShotSplitTest, AGuidedTearStaysAndIsCopiedOncePerFireDelayWithPushedCopies)
{
    Entity_Familiar* prism = m_world.SpawnStill(kPrism, Vector2(200.0f, 200.0f));
    ASSERT_NE(prism, nullptr);
    auto* tear = SpawnShot<Entity_Tear>(EntTear, 0, prism->Position, Vector2(5.0f, 0.0f));
    ASSERT_NE(tear, nullptr);
    tear->SetTearFlags(TearFlagBit(kGuidedFlag));
    const int32_t delay = m_world.Player.ShotStatsNow().MaxFireDelay;
    // With a delay of 1 every frame would be on the beat, and no idle frame could be tested.
    ASSERT_GT(delay, 1);
    // Off the tear's beat: nothing.
    m_world.GetFloor().SetFrameCount(delay - tear->Index % delay + 1);
    RunRoutine(*prism);
    EXPECT_EQ(Live<Entity_Tear>(EntTear).size(), 1u);
    // With a delay of 10 and an index of 7 this gives frame 3, and 3 + 7 divides by 10. The frame
    // tried above would be 4, one past the beat.
    m_world.GetFloor().SetFrameCount(delay - tear->Index % delay);
    RunRoutine(*prism);
    const std::vector<Entity_Tear*> tears = Live<Entity_Tear>(EntTear);
    ASSERT_EQ(tears.size(), 5u);
    EXPECT_TRUE(tear->Exists());
    std::vector<Vector2> pushes;
    for (const Entity_Tear* each : tears)
    {
        if (each == tear)
            continue;
        EXPECT_FALSE(each->HasTearFlag(kGuidedFlag));
        pushes.push_back(each->Velocity - Vector2(5.0f, 0.0f));
    }
    const Vector2 expected[] = {Vector2(0.0f, 10.0f), Vector2(0.0f, -10.0f), Vector2(10.0f, 0.0f),
                                Vector2(-10.0f, 0.0f)};
    // The order of the copies is left open. The four pushes lie far more than 0.5 apart, so no
    // copy can match two of them and all four are accounted for.
    for (const Vector2& push : expected)
    {
        const bool found = std::any_of(pushes.begin(), pushes.end(),
                                       [&](const Vector2& p) { return (p - push).Length() < 0.5f; });
        EXPECT_TRUE(found) << push.X << "," << push.Y;
    }
}

// The placed bomb lies 10 from the prism, well within reach, so distance is not what spares it. It
// stays in the room for the second half and has to be left out of the copies.
TEST_F(FamiliarShotSplitTest, ThePrismFansFiredBombsButLetsPlacedOnesPass)
{
    Entity_Familiar* prism = m_world.SpawnStill(kPrism, Vector2(200.0f, 200.0f));
    ASSERT_NE(prism, nullptr);
    auto* placed = SpawnShot<Entity_Bomb>(EntBomb, 0, prism->Position + Vector2(0.0f, 10.0f), Vector2());
    ASSERT_NE(placed, nullptr);
    RunRoutine(*prism);
    EXPECT_EQ(Live<Entity_Bomb>(EntBomb).size(), 1u);

    auto* fired = SpawnShot<Entity_Bomb>(EntBomb, 0, prism->Position, Vector2(5.0f, 0.0f));
    ASSERT_NE(fired, nullptr);
    fired->IsFetus = true;
    fired->ExplosionDamage = 80.0f;
    RunRoutine(*prism);
    EXPECT_TRUE(!fired->Exists() || fired->IsDead());
    std::vector<Entity_Bomb*> copies;
    for (Entity_Bomb* bomb : Live<Entity_Bomb>(EntBomb))
        if (bomb != placed)
            copies.push_back(bomb);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(Headings(copies), (std::vector<float>{-30.0f, -10.0f, 10.0f, 30.0f}));
    for (const Entity_Bomb* copy : copies)
    {
        EXPECT_TRUE(copy->IsCopy);
        EXPECT_TRUE(copy->IsFetus);
        EXPECT_FLOAT_EQ(copy->ExplosionDamage, 80.0f);
    }
}

// The same laser is tried twice. At a radius of 60, half of it is exactly 30, which is not enough;
// at 61 it is 30.5 and the laser is split. The copies get the player, not the prism, as parent and
// spawner.
TEST_F(FamiliarShotSplitTest, ALasersCopiesBelongToThePlayer)
{
    Entity_Familiar* prism = m_world.SpawnStill(kPrism, Vector2(200.0f, 200.0f));
    ASSERT_NE(prism, nullptr);
    auto* laser = SpawnShot<Entity_Laser>(EntLaser, 1, prism->Position + Vector2(30.0f, 0.0f), Vector2(4.0f, 0.0f), 2);
    ASSERT_NE(laser, nullptr);
    // Half the radius reaches it: 30 away needs a radius above 60.
    laser->Radius = 60.0f;
    RunRoutine(*prism);
    EXPECT_EQ(Live<Entity_Laser>(EntLaser).size(), 1u);
    laser->Radius = 61.0f;
    RunRoutine(*prism);
    EXPECT_TRUE(!laser->Exists() || laser->IsDead());
    const std::vector<Entity_Laser*> copies = Live<Entity_Laser>(EntLaser);
    ASSERT_EQ(copies.size(), 4u);
    for (const Entity_Laser* copy : copies)
    {
        EXPECT_EQ(copy->GetParent(), &m_world.Player);
        EXPECT_EQ(copy->GetSpawnerEntity(), &m_world.Player);
        EXPECT_TRUE(copy->ColorSplitTouched);
        EXPECT_TRUE(copy->DisableFollowParent);
    }
}

// Unlike a tear, the knife stays in play after the split, so the room then holds five. The mark
// that stops another split is set on the knife as well as on its copies.
TEST_F(FamiliarShotSplitTest, AFlyingKnifeIsSplitIntoFourPathKnivesOnce)
{
    Entity_Familiar* prism = m_world.SpawnStill(kPrism, Vector2(200.0f, 200.0f));
    ASSERT_NE(prism, nullptr);
    auto* knife = SpawnShot<Entity_Knife>(EntKnife, 0, prism->Position + Vector2(10.0f, 0.0f), Vector2());
    ASSERT_NE(knife, nullptr);
    RunRoutine(*prism);
    EXPECT_EQ(Live<Entity_Knife>(EntKnife).size(), 1u) << "a held knife passes";
    knife->SetFlying(true);
    RunRoutine(*prism);
    EXPECT_TRUE(knife->IsSplit);
    std::vector<Entity_Knife*> copies;
    for (Entity_Knife* each : Live<Entity_Knife>(EntKnife))
        if (each != knife)
            copies.push_back(each);
    ASSERT_EQ(copies.size(), 4u);
    for (const Entity_Knife* copy : copies)
    {
        EXPECT_TRUE(copy->IsSplit);
        EXPECT_EQ(copy->GetParent(), knife);
    }
    RunRoutine(*prism);
    EXPECT_EQ(Live<Entity_Knife>(EntKnife).size(), 5u);
}

} // namespace
