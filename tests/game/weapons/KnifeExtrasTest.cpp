/*
 * Checks what knives and clubs do beyond flying out and back: path knives, the bouncing arc, free
 * knives with orbiters, the ring of a thrown club, and the damage, bones and beams of a hit. A
 * test gives the player an item by its number or sets tear flags, drives the knife by hand and
 * then looks at the knife or searches the room's entity list for what appeared. Several results
 * hang on the global random sequence, so those tests set the seed close before the draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// The extras of a thrown knife (scattered and returning path knives), the arc of the bouncing
// flag and the free knife of the guided flag, in a headless room.
class KnifeExtrasTest : public ::testing::Test
{
protected:
    // The knife weapon has to be on, because a free knife is removed once its player no longer has
    // it. The frame counter starts at an even 40 and Frame adds 2, so it stays even.
    KnifeExtrasTest()
    {
        SeedRandom(21);
        m_world.Player.Weapons.ClearWeaponTypes();
        m_world.Player.Weapons.WeaponTypes[WeaponTypeKnife] = true;
        m_world.SetFrameCount(m_frame);
    }

    // The parent decides the role: under the player this is a main or free knife, under another
    // knife it is a copy or an orbiter. The player is passed to the spawn in either case. Flags
    // and damage are written after the spawn, so they replace whatever it set.
    Entity_Knife* Knife(Entity* parent, uint64_t flags = 0, int32_t subtype = KnifeHeld, int32_t variant = 0)
    {
        auto* knife = dynamic_cast<Entity_Knife*>(
            m_world.Spawn(EntKnife, variant, m_world.Player.Position, Vector2(), &m_world.Player, subtype, 3));
        if (knife == nullptr)
            return nullptr;
        knife->SetParent(parent);
        knife->TearFlags = flags;
        knife->SetCollisionDamage(3.5f);
        return knife;
    }
    // One logic frame, worth two game frames. Update and UpdateMovement each advance a flying
    // knife by half a step, and the bounce test runs the two halves separately to see both.
    void Frame(Entity_Knife& knife)
    {
        m_frame += 2;
        m_world.SetFrameCount(m_frame);
        knife.Update();
        knife.UpdateMovement();
        knife.RestoreRealPosition();
    }
    // Matching on the parent leaves out the path knives of other knives. Removed entities can
    // still stand in the list, hence the Exists check, and the type check is what makes the static
    // cast valid.
    std::vector<Entity_Knife*> PathKnivesOf(const Entity& parent)
    {
        std::vector<Entity_Knife*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == EntKnife && entity->SubType == KnifeLoose &&
                entity->GetParent() == &parent)
                found.push_back(static_cast<Entity_Knife*>(entity));
        return found;
    }
    int32_t Count(int32_t type, int32_t variant)
    {
        int32_t n = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            n += entity->Exists() && entity->Type == type && entity->Variant == variant ? 1 : 0;
        return n;
    }

    FloorWorld m_world;
    int32_t m_frame = 40;
};

TEST_F(KnifeExtrasTest, TheScatterItemThrowsPathKnivesOnlyAboveAQuarterCharge)
{
    struct Case
    {
        float charge;
        uint32_t seed;
        size_t knives;
    };
    // Random() % 3 + 3 knives times the charge, rounded down: seed 1 draws 4, seed 5 draws 5
    // and seed 7 draws 3.
    const Case cases[] = {
        {0.25f, 1, 0}, {0.26f, 1, 1}, {0.26f, 7, 0}, {0.26f, 5, 1}, {1.0f, 1, 4}, {1.0f, 5, 5}, {1.0f, 7, 3},
    };
    m_world.Player.Inventory.CollectibleNum[229] = 1;
    // At 0.26 the rounding shows: 4 * 0.26 = 1.04 leaves one knife and 3 * 0.26 = 0.78 leaves
    // none. At 0.25 a draw of 4 would still give exactly one, so the empty result there comes from
    // the threshold.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.charge << " seed " << c.seed);
        Entity_Knife* knife = Knife(&m_world.Player);
        ASSERT_NE(knife, nullptr);
        knife->Update();
        // Set after the spawn and the first update, so that no number drawn by those can shift the
        // draws made in Shoot.
        SeedRandom(c.seed);
        knife->Shoot(c.charge, 200.0f);
        const std::vector<Entity_Knife*> knives = PathKnivesOf(*knife);
        EXPECT_EQ(knives.size(), c.knives);
        for (Entity_Knife* path : knives)
        {
            EXPECT_FLOAT_EQ(path->PathFollowSpeed, 0.05f);
            EXPECT_FLOAT_EQ(path->CollisionDamage, 3.5f);
            EXPECT_FLOAT_EQ(path->PathOffset, 0.0f);
            EXPECT_GE(path->GetHomingLaser().ControlPoints.Size(), 2);
            path->Remove();
        }
        knife->Remove();
    }
}

TEST_F(KnifeExtrasTest, TheScatterItemLeavesClubsAndCopiesAlone)
{
    m_world.Player.Inventory.CollectibleNum[229] = 1;
    Entity_Knife* main = Knife(&m_world.Player);
    ASSERT_NE(main, nullptr);
    Entity_Knife* copy = Knife(main);
    ASSERT_NE(copy, nullptr);
    // A full charge would give at least three path knives if the copy counted as a main knife.
    copy->Shoot(1.0f, 200.0f);
    EXPECT_TRUE(PathKnivesOf(*copy).empty()) << "a knife held by a knife scatters nothing";
}

TEST_F(KnifeExtrasTest, TheReturningItemDropsWeakerPathKnivesOnlyOnTheWayBack)
{
    m_world.Player.Inventory.CollectibleNum[118] = 1;
    Entity_Knife* knife = Knife(&m_world.Player);
    ASSERT_NE(knife, nullptr);
    // The dropped knives are expected to deal 4, which is 0.4 of this.
    knife->SetCollisionDamage(10.0f);
    Frame(*knife);
    knife->Shoot(1.0f, 100.0f);
    // KnifeVelocity is positive on the way out, so the loop stops where the knife turns back.
    while (knife->KnifeVelocity > 0.0f)
        Frame(*knife);
    EXPECT_TRUE(PathKnivesOf(*knife).empty()) << "none on the way out";
    int32_t frames = 0;
    // The limit of 100 frames ends the loop even if the knife never gets back, and the count is
    // compared with the number of knives dropped.
    while (knife->IsFlying() && frames < 100)
    {
        Frame(*knife);
        ++frames;
    }
    const std::vector<Entity_Knife*> dropped = PathKnivesOf(*knife);
    ASSERT_FALSE(dropped.empty());
    // Every logic frame of this test is an even game frame: one knife each, none on the half steps.
    EXPECT_EQ(static_cast<int32_t>(dropped.size()), frames);
    for (Entity_Knife* path : dropped)
    {
        EXPECT_FLOAT_EQ(path->CollisionDamage, 4.0f);
        EXPECT_GE(path->PathOffset, -25.0f);
        EXPECT_LT(path->PathOffset, 25.0f);
    }
}

TEST_F(KnifeExtrasTest, ABouncingKnifeRisesFallsAndBouncesWhereItLands)
{
    Entity_Knife* knife = Knife(&m_world.Player, TearFlagBit(TearFlagBounceOffFloor));
    ASSERT_NE(knife, nullptr);
    Frame(*knife);
    // Taken before the throw, because the arc is added on top of the offset the knife already has.
    // Upward is negative for both the height and the speed.
    const float base = knife->PositionOffset.Y;
    knife->Shoot(1.0f, 100.0f);
    EXPECT_FLOAT_EQ(knife->ArcSpeed, -10.0f);
    EXPECT_FLOAT_EQ(knife->ArcHeight, 0.0f);
    // Each update: height += speed, then speed += 1.5 on the way out; the 15th lands.
    const float heights[] = {-10.0f, -18.5f, -25.5f, -31.0f, -35.0f, -37.5f, -38.5f, -38.0f,
                             -36.0f, -32.5f, -27.5f, -21.0f, -13.0f, -3.5f, 0.0f};
    const int32_t splashes = Count(EntEffect, 14);
    for (size_t i = 0; i < std::size(heights); ++i)
    {
        SCOPED_TRACE(i);
        // Even entries run Update and odd ones UpdateMovement, so two entries of the table make
        // one frame and the arc moves in both halves.
        if (i % 2 == 0)
        {
            m_frame += 2;
            m_world.SetFrameCount(m_frame);
            knife->Update();
        }
        else
        {
            knife->UpdateMovement();
            knife->RestoreRealPosition();
        }
        EXPECT_FLOAT_EQ(knife->ArcHeight, heights[i]);
        EXPECT_FLOAT_EQ(knife->PositionOffset.Y, base + heights[i]);
    }
    EXPECT_GT(knife->KnifeVelocity, 0.0f) << "still going out";
    // The 15th step would reach -3.5 + 11 = 7.5, past the floor, so the height becomes 0. The
    // speed has then grown to 12.5 and is turned around at 0.8 of its size.
    EXPECT_FLOAT_EQ(knife->ArcSpeed, -10.0f) << "12.5 x -0.8: it bounces";
    EXPECT_EQ(Count(EntEffect, 14), splashes + 1);
}

TEST_F(KnifeExtrasTest, AFreeKnifePlacesItsOrbitersEvenlyAroundIt)
{
    Entity_Knife* free = Knife(&m_world.Player, TearFlagBit(TearFlagGuided));
    ASSERT_NE(free, nullptr);
    free->Position = Vector2(300, 260);
    Entity_Knife* previous = free;
    // SetChild links the orbiters into a chain behind the free knife, while each of them has the
    // free knife itself as parent. Only the free knife is updated below, and that one call places
    // the whole chain.
    for (int i = 0; i < 3; ++i)
    {
        Entity_Knife* orbiter = Knife(free, TearFlagBit(TearFlagGuided));
        ASSERT_NE(orbiter, nullptr);
        previous->SetChild(orbiter);
        previous = orbiter;
    }
    // Orbiters keep five times the size as their distance, 50 units here.
    free->Size = 10.0f;
    free->Update();
    EXPECT_FALSE(free->IsFlying());
    std::vector<float> angles;
    for (Entity* link = free->GetChild(); link != nullptr; link = link->GetChild())
    {
        const Vector2 d = link->Position - free->Position;
        EXPECT_NEAR(d.Length(), free->Size * 5.0f, 1e-3f);
        angles.push_back(d.GetAngleDegrees());
    }
    ASSERT_EQ(angles.size(), 3u);
    // Angles wrap around, so a step from 150 to -90 reads as -240. The remainder folds that back
    // to 120.
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_NEAR(std::remainder(angles[i] - angles[i - 1], 360.0f), 120.0f, 1e-2f);
}

TEST_F(KnifeExtrasTest, AFreeKnifeGoesWithItsPlayersWeaponAndStaysInTheRoom)
{
    Entity_Knife* free = Knife(&m_world.Player, TearFlagBit(TearFlagGuided));
    ASSERT_NE(free, nullptr);
    free->Position = Vector2(-500, 280);
    free->Update();
    ASSERT_TRUE(free->Exists());
    EXPECT_GT(free->Position.X, 0.0f) << "clamped into the room without the wrapping flag";
    // The knife outlived the update before this, so its removal now comes from the lost weapon and
    // not from where it was.
    m_world.Player.Weapons.WeaponTypes[WeaponTypeKnife] = false;
    free->Update();
    EXPECT_FALSE(free->Exists());
}

TEST_F(KnifeExtrasTest, AThrownClubCarriesARingThatGrowsWithTheCharge)
{
    struct Case
    {
        float charge;
        float radius;
    };
    // The radius is 20 + 60 * charge with the charge held at 1: 0.5 gives 50, and 1.5 gives the
    // same 80 as 1.
    const Case cases[] = {{0.0f, 20.0f}, {0.5f, 50.0f}, {1.0f, 80.0f}, {1.5f, 80.0f}};
    m_world.Player.Inventory.CollectibleNum[395] = 1;
    m_world.Player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charge);
        Entity_Knife* club = Knife(&m_world.Player, 0, KnifeHeld, 1);
        ASSERT_NE(club, nullptr);
        // The ring is expected to deal a third of this, 3.
        club->SetCollisionDamage(9.0f);
        club->Shoot(c.charge, 100.0f);
        auto* ring = dynamic_cast<Entity_Laser*>(club->RingLaser.Get());
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->Variant, 2);
        EXPECT_EQ(ring->SubType, 3);
        EXPECT_EQ(ring->GetParent(), club);
        EXPECT_FLOAT_EQ(ring->Radius, c.radius);
        EXPECT_EQ(ring->Timeout, 600);
        EXPECT_NEAR(ring->CollisionDamage, 3.0f, 1e-3f);
        club->Remove();
        club->ClearReferences();  // as the list does when it drops a removed entity
        EXPECT_FALSE(ring->Exists()) << "the ring goes with its club";
    }
}

TEST_F(KnifeExtrasTest, AClubBackInHandLetsItsRingFadeOverEightFrames)
{
    m_world.Player.Inventory.CollectibleNum[395] = 1;
    m_world.Player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
    Entity_Knife* club = Knife(&m_world.Player, 0, KnifeHeld, 1);
    ASSERT_NE(club, nullptr);
    club->Shoot(1.0f, 100.0f);
    auto* ring = dynamic_cast<Entity_Laser*>(club->RingLaser.Get());
    ASSERT_NE(ring, nullptr);
    // Puts the club back in hand at once, without flying the way back. The next frame cuts the
    // ring's time to 8 and the one after widens it by 4. The test never updates the ring itself,
    // so both changes come from the club's own frame.
    club->Reset();
    Frame(*club);
    EXPECT_EQ(ring->Timeout, 8);
    const float radius = ring->Radius;
    Frame(*club);
    EXPECT_FLOAT_EQ(ring->Radius, radius + 4.0f) << "it spreads as it fades";
}

TEST_F(KnifeExtrasTest, AClubHitsHarderFarFromItsOwnerWithOneFlagAndSofterWithTheOther)
{
    struct Case
    {
        int flag;
        float away;
        float damage;
    };
    // A light club hits for 1.5 times its collision damage of 10 before the flags.
    const Case cases[] = {
        {TearFlagGrowInFlight, 0.0f, 15.0f},  {TearFlagGrowInFlight, 900.0f, 45.0f},
        {TearFlagGrowInFlight, 1800.0f, 75.0f}, {TearFlagGrowInFlight, 2400.0f, 75.0f},
        {TearFlagDwindle, 0.0f, 15.0f},       {TearFlagDwindle, 100.0f, 7.5f},
        {TearFlagDwindle, 170.0f, 2.25f},     {TearFlagDwindle, 180.0f, 1.5f},
        {TearFlagDwindle, 250.0f, 1.5f},
    };
    Entity_Knife* club = Knife(&m_world.Player, 0, KnifeHeld, 1);
    ASSERT_NE(club, nullptr);
    club->SetCollisionDamage(10.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flag << " at " << c.away);
        club->TearFlags = TearFlagBit(c.flag);
        club->Position = m_world.Player.Position + Vector2(c.away, 0.0f);
        // A separate copy goes into the call, so that a change made to the flags there would show
        // against the club's own.
        uint64_t flags = club->TearFlags;
        EXPECT_NEAR(club->GetOwnedHitDamage(&m_world.Player, flags), c.damage, 1e-3f);
        EXPECT_EQ(flags, club->TearFlags) << "a club keeps its own flags";
    }
}

TEST_F(KnifeExtrasTest, AKnifeOfAnOwnerWithTheShotEatingItemDestroysEnemyShotsByChance)
{
    Entity* shot = m_world.Spawn(EntProjectile, 0, Vector2(300, 200), Vector2(), nullptr, 0, 7);
    ASSERT_NE(shot, nullptr);
    Entity_Knife* knife = Knife(&m_world.Player);
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(knife->HandleCollision(shot, true));
    EXPECT_FALSE(shot->IsDead()) << "not without the item";
    m_world.Player.Inventory.CollectibleNum[213] = 1;
    int32_t destroyed = 0;
    int32_t guidedDestroyed = 0;
    Entity_Knife* guided = Knife(&m_world.Player, TearFlagBit(TearFlagGuided));
    ASSERT_NE(guided, nullptr);
    // Both knives get the same seed in turn, so each starts from the same point of the random
    // sequence. The shot is brought back to life before every try, or one death would be counted
    // again and again. The two chances together make 0.2 + 0.8 * 0.05 = 0.24, which is 48 of 200.
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        shot->CancelDeath();
        SeedRandom(seed);
        knife->HandleCollision(shot, true);
        destroyed += shot->IsDead() ? 1 : 0;
        shot->CancelDeath();
        SeedRandom(seed);
        guided->HandleCollision(shot, true);
        guidedDestroyed += shot->IsDead() ? 1 : 0;
    }
    // One in five, else one in twenty: about 24 in 100; the free knife only has the second
    // chance, about 5 in 100. The seeds 1 to 200 give these.
    EXPECT_EQ(destroyed, 48);
    EXPECT_EQ(guidedDestroyed, 6);
}

TEST_F(KnifeExtrasTest, AClubsHitSpreadsBonesFromTheEdgeOfWhatItHit)
{
    struct Case
    {
        int flag;
        bool fromCollision;
        int32_t bones;
    };
    // The cross split answers to a swing but not to a touch, while the sideways split answers to
    // both. The poison row shows that a flag without bones of its own brings none.
    const Case cases[] = {
        {TearFlagSplitSideways, false, 2}, {TearFlagSplitSideways, true, 2}, {TearFlagShardsOnLanding, true, 2},
        {TearFlagCrossSplit, false, 4},    {TearFlagCrossSplit, true, 0},    {TearFlagPoison, false, 0},
    };
    m_world.Player.Stats.ShotSpeed = 1.0f;
    Entity_Knife* club = Knife(&m_world.Player, 0, KnifeHeld, 1);
    ASSERT_NE(club, nullptr);
    club->SetCollisionDamage(8.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flag << (c.fromCollision ? " by touch" : " by a swing"));
        club->TearFlags = TearFlagBit(c.flag);
        // The hit runs from x = 200 to a target at x = 300 with a size of 10, so a sideways bone
        // starts at 300 - 10 - 8 = 282. Each bone deals half of the 8 passed in.
        club->SpawnHitEffects(Vector2(200, 280), Vector2(300, 280), 8.0f, 0, c.fromCollision, 10.0f);
        int32_t bones = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
        {
            auto* tear = dynamic_cast<Entity_Tear*>(entity);
            if (tear == nullptr || !tear->Exists() || tear->Variant != TearBone)
                continue;
            ++bones;
            EXPECT_FLOAT_EQ(tear->CollisionDamage, 4.0f);
            const int kept = c.flag == TearFlagSplitSideways ? TearFlagGuided : c.flag;
            EXPECT_EQ(tear->TearFlags & TearFlagBit(kept), 0u);
            if (c.flag == TearFlagSplitSideways)
            {
                // Sideways to the hit, from 8 units short of the edge 10 units short of the target.
                EXPECT_NEAR(tear->Velocity.X, 0.0f, 1e-3f);
                EXPECT_GT(std::fabs(tear->Velocity.Y), 0.0f);
                EXPECT_NEAR(tear->Position.X, 282.0f, 1e-3f);
            }
            // A removed tear fails the Exists check, so the next case counts just its own bones.
            tear->Remove();
        }
        EXPECT_EQ(bones, c.bones);
    }
}

TEST_F(KnifeExtrasTest, AThrownHeavyClubSpreadsItsHitEffectsOnAQuarterOfItsHitsOnly)
{
    const struct
    {
        int32_t variant;
        // Every hit of the light club fires beams, while the heavy one does so on 5 of 20, the
        // quarter.
        size_t beamHits;
    } cases[] = {{1, 20}, {2, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variant);
        // Seeded again for each club, so the second result does not depend on how many numbers the
        // first club drew.
        SeedRandom(5);
        Entity_Knife* club = Knife(&m_world.Player, TearFlagBit(TearFlagBeamsOnLanding), KnifeHeld, c.variant);
        ASSERT_NE(club, nullptr);
        club->Shoot(1.0f, 200.0f);
        size_t beamHits = 0;
        for (int i = 0; i < 20; ++i)
        {
            // Each hit gets a new monster, so nothing left over from an earlier hit can affect it,
            // and 1000 hit points leave it far from dying.
            Entity* monster = m_world.Spawn(10, 0, Vector2(300, 280), Vector2(), nullptr, 0, 40 + i);
            ASSERT_NE(monster, nullptr);
            monster->HitPoints = 1000.0f;
            ASSERT_TRUE(monster->IsVulnerableEnemy());
            // Hits are counted here and not beams, since a single hit may fire two. The lasers are
            // removed at once so that the next hit does not find them.
            bool beamed = false;
            club->HandleCollision(monster, true);
            for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
                if (auto* laser = dynamic_cast<Entity_Laser*>(entity); laser != nullptr && laser->Exists())
                {
                    beamed = true;
                    laser->Remove();
                }
            beamHits += beamed ? 1 : 0;
            monster->Remove();
        }
        EXPECT_EQ(beamHits, c.beamHits) << "seed 5";
        club->Remove();
    }
}

TEST_F(KnifeExtrasTest, AClubsHitWithTheBeamFlagFiresOneOrTwoShortBeams)
{
    struct Case
    {
        uint32_t seed;
        size_t beams;
    };
    const Case cases[] = {{1, 2}, {2, 1}};
    Entity_Knife* club = Knife(&m_world.Player, TearFlagBit(TearFlagBeamsOnLanding), KnifeHeld, 1);
    ASSERT_NE(club, nullptr);
    club->SetCollisionDamage(8.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        // The number of beams is drawn at random: seed 1 leads to two and seed 2 to one.
        SeedRandom(c.seed);
        club->SpawnHitEffects(Vector2(200, 280), Vector2(300, 280), 8.0f, 0, true, 10.0f);
        std::vector<Entity_Laser*> beams;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (auto* laser = dynamic_cast<Entity_Laser*>(entity); laser != nullptr && laser->Exists())
                beams.push_back(laser);
        EXPECT_EQ(beams.size(), c.beams);
        for (Entity_Laser* laser : beams)
        {
            EXPECT_EQ(laser->Variant, 2);
            EXPECT_TRUE(laser->OneHit);
            EXPECT_FLOAT_EQ(laser->CollisionDamage, 4.0f);
            // The target at x = 300 has a size of 10, so its near edge is at 290.
            EXPECT_EQ(laser->TargetPosition, Vector2(290, 280)) << "from the edge, inside the room";
            laser->Remove();
        }
    }
}

} // namespace
