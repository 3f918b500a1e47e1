/*
 * Follows a held knife or club through its throw, return, damage, drawing order and removal. Shoot
 * turns charge and range into a distance and a starting speed, Frame then steps the flight, and
 * KnifeDistance, as a share of MaxDistance, decides both the hit damage and the pull towards a
 * target. Several tests write the distance or speed directly after Shoot to examine one point of
 * the flight without stepping to it. The player's weapon types must be on for a knife to outlive
 * its update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// Knives held by the player of a headless room, thrown and stepped logic frame by logic frame.
class KnifeTest : public ::testing::Test
{
protected:
    KnifeTest()
    {
        SeedRandom(9);
        // The set of weapons starts empty, so that switching one type off later leaves no other
        // entry to account for than the two set here.
        m_world.Player.Weapons.ClearWeaponTypes();
        m_world.Player.Weapons.WeaponTypes[WeaponTypeKnife] = true;
        m_world.Player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
        m_world.SetFrameCount(40);
    }

    Entity_Knife* Knife(int32_t variant, uint64_t flags = 0)
    {
        auto* knife = dynamic_cast<Entity_Knife*>(
            m_world.Spawn(EntKnife, variant, m_world.Player.Position, Vector2(), &m_world.Player, 0, 3));
        if (knife == nullptr)
            return nullptr;
        // A knife without a parent is removed on its update, so the parent is set before a test
        // steps the knife.
        knife->SetParent(&m_world.Player);
        knife->TearFlags = flags;
        knife->SetCollisionDamage(3.5f);
        return knife;
    }
    // One logic frame: the logic update on an even frame, then the half step between.
    void Frame(Entity_Knife& knife)
    {
        // Starting from 40 and adding two keeps the count even, which the logic update needs.
        m_frame += 2;
        m_world.SetFrameCount(m_frame);
        // The order matters: the logic update comes first, the half step adds movement in between,
        // and the real position is put back last, so that tests read the position of the logic
        // frame.
        knife.Update();
        knife.UpdateMovement();
        knife.RestoreRealPosition();
    }

    FloorWorld m_world;
    int32_t m_frame = 40;
};

TEST_F(KnifeTest, AThrowReachesChargeTimesRangeAtASpeedSetByItsDeceleration)
{
    struct Case
    {
        const char* name;
        int32_t variant;
        uint64_t flags;
        float charge, range;
        float maxDistance, velocity;
    };
    // The speed is the one that comes to rest at the range, the root of 2 * deceleration *
    // distance. A plain knife slows by 2, so 100 units need sqrt(400) = 20; spiralling slows by 1
    // and gives sqrt(200), while clubs and arcing knives slow by 1.5 and give sqrt(300). Half
    // charge of range 300 is 150 units, hence sqrt(600).
    const Case cases[] = {
        {"knife", 0, 0, 1.0f, 100.0f, 100.0f, 20.0f},
        {"knife spiralling", 0, TearFlagBit(TearFlagCircleOwner), 1.0f, 100.0f, 100.0f, 14.142136f},
        {"club", 1, 0, 1.0f, 100.0f, 100.0f, 17.320508f},
        {"knife arcing", 0, TearFlagBit(TearFlagBounceOffFloor), 1.0f, 100.0f, 100.0f, 17.320508f},
        {"knife at half charge", 0, 0, 0.5f, 300.0f, 150.0f, 24.494897f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity_Knife* knife = Knife(c.variant, c.flags);
        ASSERT_NE(knife, nullptr);
        knife->Shoot(c.charge, c.range);
        EXPECT_TRUE(knife->IsFlying());
        EXPECT_FLOAT_EQ(knife->MaxDistance, c.maxDistance);
        EXPECT_NEAR(knife->KnifeVelocity, c.velocity, 1e-4f);
        EXPECT_FLOAT_EQ(knife->KnifeDistance, 0.0f);
        knife->Remove();
    }
}

TEST_F(KnifeTest, AThrownKnifeStopsAtItsRangeAndComesBackFaster)
{
    Entity_Knife* knife = Knife(0);
    ASSERT_NE(knife, nullptr);
    // One frame puts the fresh knife at its held position; until then it is where it was spawned,
    // on the player.
    Frame(*knife);
    const Vector2 held = knife->Position;
    EXPECT_NEAR(held.Distance(m_world.Player.Position), 30.0f, 0.01f) << "held 30 units out";

    knife->Shoot(1.0f, 100.0f);
    int32_t out = 0;
    float furthest = 0.0f;
    // The way out ends when the speed is no longer positive. The cap of 100 frames stops the loop
    // if that does not happen.
    while (knife->KnifeVelocity > 0.0f && out < 100)
    {
        Frame(*knife);
        furthest = std::max(furthest, knife->KnifeDistance);
        ++out;
    }
    int32_t back = 0;
    while (knife->IsFlying() && back < 100)
    {
        Frame(*knife);
        ++back;
    }
    // The flight moves in steps, so the turning point need not fall exactly on 100.
    EXPECT_NEAR(furthest, 100.0f, 10.0f) << "it stops near its range";
    // A speed of 20 falling by 2 a frame reaches zero after 10 frames.
    EXPECT_EQ(out, 10);
    EXPECT_LT(back, out) << "the way back takes fewer frames";
    EXPECT_FALSE(knife->IsFlying());
    EXPECT_FLOAT_EQ(knife->KnifeDistance, 0.0f);
}

TEST_F(KnifeTest, ASeekingKnifeSteersHarderOnItsWayOutAndAtItsTurnThanOnItsWayBack)
{
    Entity* monster = m_world.Spawn(11, 0, m_world.Player.Position + Vector2(40, 80), Vector2(), nullptr, 0, 5);
    ASSERT_NE(monster, nullptr);
    monster->HitPoints = 100.0f;
    // Quarter out, the pull is a tenth of the gap times the share out times its factor.
    const struct
    {
        float velocity;
        float factor;
    } cases[] = {{0.5f, 2.0f}, {0.0f, 2.0f}, {-0.5f, 1.0f}};
    // The plain knife is the measure: both knives get the same throw, distance and speed, so the
    // difference of their positions is the pull alone.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.velocity);
        Entity_Knife* plain = Knife(0);
        Entity_Knife* seeking = Knife(0, TearFlagBit(TearFlagSeekTarget));
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(seeking, nullptr);
        for (Entity_Knife* knife : {plain, seeking})
        {
            knife->Shoot(1.0f, 100.0f);
            // The distance is set after Shoot, which starts it at 0.
            knife->KnifeDistance = 25.0f;
            knife->KnifeVelocity = c.velocity;
            knife->UpdateMovement(); // a half step: the speed stays as set
        }
        ASSERT_FLOAT_EQ(seeking->KnifeVelocity, c.velocity);
        EXPECT_EQ(seeking->GetTarget(), monster);
        // The share is read back after the step, so whatever distance the half step added is
        // counted. It enters squared: at 0.25 with factor 2 the pull is 0.1 * 0.0625 * 2, or 1.25
        // percent of the gap, and on the way back half of that.
        const float out = seeking->KnifeDistance / 100.0f;
        const Vector2 gap = monster->Position - plain->Position;
        const Vector2 pull = seeking->Position - plain->Position;
        EXPECT_NEAR(pull.X, gap.X * 0.1f * out * out * c.factor, 1e-3f);
        EXPECT_NEAR(pull.Y, gap.Y * 0.1f * out * out * c.factor, 1e-3f);
        plain->Remove();
        seeking->Remove();
    }
}

TEST_F(KnifeTest, AKnifeHitsTwiceItsBaseAtRestAndSixTimesFullyOut)
{
    Entity* monster = m_world.Spawn(11, 0, Vector2(400, 280), Vector2(), nullptr, 0, 5);
    ASSERT_NE(monster, nullptr);
    monster->HitPoints = 100.0f;
    Entity_Knife* knife = Knife(0);
    ASSERT_NE(knife, nullptr);
    // The damage grows evenly with the share of the range covered: base * (2 + 4 * share). With a
    // base of 3.5 that is 7 at rest, 14 at half way and 21 fully out.
    EXPECT_FLOAT_EQ(knife->GetHitDamage(), 7.0f);
    knife->Shoot(1.0f, 100.0f);
    knife->KnifeDistance = 100.0f;
    EXPECT_FLOAT_EQ(knife->GetHitDamage(), 21.0f);
    knife->KnifeDistance = 50.0f;
    EXPECT_FLOAT_EQ(knife->GetHitDamage(), 14.0f);

    EXPECT_TRUE(knife->HandleCollision(monster, true));
    // The second touch is still reported as handled, yet it queues no more damage.
    EXPECT_TRUE(knife->HandleCollision(monster, true));
    ASSERT_EQ(monster->GetPendingDamageCount(), 1u) << "one hit until the knife forgets it";
    EXPECT_FLOAT_EQ(monster->GetPendingDamage()[0].Amount, 14.0f);
}

TEST_F(KnifeTest, AResetClubStopsSpinningAndAResetKnifeKeepsItsAnimation)
{
    Entity_Knife* club = Knife(1);
    ASSERT_NE(club, nullptr);
    club->Shoot(1.0f, 100.0f);
    ASSERT_TRUE(club->GetSprite().IsPlaying("Spin")) << "a thrown club spins";
    club->Reset();
    EXPECT_EQ(std::string(club->GetSprite().MainAnimation.GetName()), "Idle");
    EXPECT_FALSE(club->IsFlying());

    Entity_Knife* knife = Knife(0);
    ASSERT_NE(knife, nullptr);
    // The name is copied into a string so that it can be compared after Reset has run.
    const std::string before(knife->GetSprite().MainAnimation.GetName());
    knife->Reset();
    EXPECT_EQ(std::string(knife->GetSprite().MainAnimation.GetName()), before);
}

TEST_F(KnifeTest, AKnifeSortsByTheHeightOfItsTip)
{
    Entity_Knife* knife = Knife(0);
    ASSERT_NE(knife, nullptr);
    knife->Position = Vector2(300, 100);
    // The order value is 100 * (y + tip offset) + 10030, so y 100 with an offset of 0 gives 10000
    // + 10030 = 20030.
    EXPECT_EQ(knife->GetRenderZ(), 20030u) << "at y 100 with its tip level";
    Entity_Knife* club = Knife(1);
    ASSERT_NE(club, nullptr);
    club->Position = Vector2(300, 100);
    club->Swing();
    for (int i = 0; i < 3; ++i)
        Frame(*club);
    // The frames may have moved the club, so the position is set again to keep y at 100 in the
    // expected value.
    club->Position = Vector2(300, 100);
    EXPECT_NE(club->TipOffsetY, 0.0f) << "a swinging club's tip stands off its middle";
    // Adding one half before the floor rounds to the nearest whole number.
    const auto expected = static_cast<uint32_t>(std::floor((club->TipOffsetY + 100.0f) * 100.0f + 10030.0f + 0.5f));
    EXPECT_EQ(club->GetRenderZ(), expected);
}

TEST_F(KnifeTest, AHeldClubNeverHurtsByTouch)
{
    Entity* monster = m_world.Spawn(11, 0, Vector2(400, 280), Vector2(), nullptr, 0, 5);
    ASSERT_NE(monster, nullptr);
    Entity_Knife* club = Knife(1);
    ASSERT_NE(club, nullptr);
    // The touch counts as handled but costs nothing; a club has to be thrown, or have its sweeps
    // strike, to do damage.
    EXPECT_TRUE(club->HandleCollision(monster, true));
    EXPECT_EQ(monster->GetPendingDamageCount(), 0u);
}

TEST_F(KnifeTest, AKnifeGoesWithItsOwnersWeapon)
{
    Entity_Knife* knife = Knife(0);
    ASSERT_NE(knife, nullptr);
    Frame(*knife);
    EXPECT_TRUE(knife->Exists());
    // The swinging type is still on at this point and does not keep a plain knife alive.
    m_world.Player.Weapons.WeaponTypes[WeaponTypeKnife] = false;
    Frame(*knife);
    EXPECT_FALSE(knife->Exists());

    Entity_Knife* orphan = Knife(0);
    ASSERT_NE(orphan, nullptr);
    orphan->SetParent(nullptr);
    Frame(*orphan);
    EXPECT_FALSE(orphan->Exists()) << "a knife without a parent is removed";
}

} // namespace
