/*
 * Exercises clubs, the short-lived sweeps they spawn and knives that follow a path. Most tests
 * spawn a knife for the player, set its swing or flight state by hand, run an update and then read
 * the damage queued on a monster or the entities left in the room. Sweep hits depend on three
 * things being ready before UpdateSwing: the target spawned, the room's cells filled and the
 * sprite on a striking frame. The world's frame count is set by hand and starts at 40.
 */
#include <gtest/gtest.h>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// Clubs, their swings and the knives that fly along paths, in the headless room of a player.
class KnifeSwingTest : public ::testing::Test
{
protected:
    KnifeSwingTest()
    {
        SeedRandom(11);
        m_world.Player.Weapons.ClearWeaponTypes();
        m_world.Player.Weapons.WeaponTypes[WeaponTypeKnife] = true;
        m_world.Player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
        m_world.SetFrameCount(m_frame);
    }

    Entity_Knife* Knife(int32_t variant, int32_t subtype, const Vector2& at)
    {
        auto* knife = dynamic_cast<Entity_Knife*>(
            m_world.Spawn(EntKnife, variant, at, Vector2(), &m_world.Player, subtype, 3));
        // The base damage of 3.5 is what the expected hits are multiples of: 10.5 is three times
        // it and 5.25 one and a half times.
        if (knife != nullptr)
        {
            knife->SetParent(&m_world.Player);
            knife->SetCollisionDamage(3.5f);
        }
        return knife;
    }
    Entity* Monster(const Vector2& at)
    {
        Entity* monster = m_world.Spawn(11, 0, at, Vector2(), nullptr, 0, 5);
        // With 100 hit points the monster stands well above the largest single hit expected here,
        // 10.5.
        if (monster != nullptr)
            monster->HitPoints = 100.0f;
        return monster;
    }
    // The swing's hits ask the room's cells, which the collision pass fills.
    void FillCells() { m_world.GetRoom().GetEntities()->UpdateCollisions(); }
    // Only the given entity is updated. Other knives in the room do not age or move, which lets a
    // test count what one club spawned.
    void Frame(Entity& entity)
    {
        // The count goes up by two so that it stays even, the frames on which the logic update
        // runs.
        m_frame += 2;
        m_world.SetFrameCount(m_frame);
        entity.Update();
    }
    int32_t CountSweeps()
    {
        int32_t sweeps = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntKnife && entity->SubType == KnifeSwing && entity->Exists())
                ++sweeps;
        return sweeps;
    }

    FloorWorld m_world;
    int32_t m_frame = 40;
};

TEST_F(KnifeSwingTest, ASweepHitsOnlyOnItsFramesTwoToSevenAtItsReach)
{
    struct Case
    {
        int32_t variant;
        int32_t frame;
        float reach;
        float damage; // 0 when the sweep misses
    };
    // The striking frames are tested at both edges: 1 and 8 miss while 2 and 7 hit. Variant 1
    // reaches 28 units for 3.5 * 3 = 10.5, and variant 2 reaches 40 units for 3.5 * 1.5 = 5.25.
    const Case cases[] = {
        {1, 1, 28.0f, 0.0f}, {1, 2, 28.0f, 10.5f}, {1, 7, 28.0f, 10.5f}, {1, 8, 28.0f, 0.0f},
        {2, 2, 40.0f, 5.25f}, {2, 7, 40.0f, 5.25f}, {2, 8, 40.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " frame " << c.frame);
        Entity_Knife* sweep = Knife(c.variant, KnifeSwing, Vector2(200, 280));
        ASSERT_NE(sweep, nullptr);
        sweep->Swing();
        // Angle 0 points the sweep to the right, where the monster is placed at exactly the reach
        // under test.
        sweep->CurrentAngle = 0.0f;
        Entity* monster = Monster(sweep->Position + Vector2(c.reach, 0.0f));
        ASSERT_NE(monster, nullptr);
        // This must come after the monster is spawned and before UpdateSwing, or the sweep finds
        // no one in the cells.
        FillCells();
        sweep->GetSprite().SetFrame(static_cast<float>(c.frame));
        ASSERT_EQ(sweep->GetSprite().GetFrame(), c.frame) << "the sweep's sprite has its frames";
        sweep->UpdateSwing();
        // The second call on the same frame shows that a sweep remembers whom it has hit: the
        // count must stay at one.
        sweep->UpdateSwing();
        if (c.damage == 0.0f)
            EXPECT_EQ(monster->GetPendingDamageCount(), 0u);
        else
        {
            ASSERT_EQ(monster->GetPendingDamageCount(), 1u) << "one hit per swing however long it stays";
            EXPECT_FLOAT_EQ(monster->GetPendingDamage()[0].Amount, c.damage);
        }
        sweep->Remove();
        monster->Remove();
    }
}

TEST_F(KnifeSwingTest, ASweepThatHitsOnlyAnEnemyChargesTheFocusOnceForTheHeldClub)
{
    m_world.Player.Inventory.CollectibleNum[CollectibleFocusCharge] = 1;
    // At 28 units the enemy is within the sweep's reach; at 80 it is out of reach, so neither the
    // charge nor the held club's SwingHit may change.
    for (const auto& [reach, charges] : {std::pair{28.0f, true}, std::pair{80.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << "enemy at " << reach);
        // The charge lives on the player and would carry over from the first case.
        m_world.Player.Stats.DeadEyeCharge = 0;
        Entity_Knife* held = Knife(1, KnifeHeld, m_world.Player.Position);
        ASSERT_NE(held, nullptr);
        // The hit is reported on the held club although the sweep is a separate entity, so the
        // player must have that club as its active weapon.
        Entity::SetTracked(m_world.Player.ActiveWeaponEntity, held);
        Entity_Knife* sweep = Knife(1, KnifeSwing, Vector2(200, 280));
        ASSERT_NE(sweep, nullptr);
        sweep->Swing();
        sweep->CurrentAngle = 0.0f;
        Entity* monster = Monster(sweep->Position + Vector2(reach, 0.0f));
        ASSERT_NE(monster, nullptr);
        FillCells();
        sweep->GetSprite().SetFrame(2.0f);
        sweep->UpdateSwing();
        sweep->UpdateSwing();
        EXPECT_EQ(monster->GetPendingDamageCount(), charges ? 1u : 0u);
        EXPECT_EQ(held->SwingHit, charges);
        EXPECT_EQ(m_world.Player.Stats.DeadEyeCharge, charges ? 1 : 0) << "once however often it hits";
        sweep->Remove();
        monster->Remove();
        held->Remove();
    }
}

TEST_F(KnifeSwingTest, AClubSpawnsItsSwingCopiesOnEveryOtherTick)
{
    Entity_Knife* club = Knife(1, KnifeHeld, m_world.Player.Position);
    ASSERT_NE(club, nullptr);
    Frame(*club);
    club->SwingCopies = 3;
    club->SwingTick = 0;
    club->Swing();
    ASSERT_TRUE(club->IsSwinging);
    // A copy is spawned when the tick is even: ticks 0, 2 and 4 each add one and ticks 1, 3 and 5
    // add none. Three copies are thus used up after the fifth update, and the sixth changes
    // nothing.
    const int32_t expected[] = {1, 1, 2, 2, 3, 3};
    for (int32_t update = 0; update < 6; ++update)
    {
        Frame(*club);
        EXPECT_EQ(CountSweeps(), expected[update]) << "after update " << update;
    }
    EXPECT_EQ(club->SwingCopies, 0);
}

TEST_F(KnifeSwingTest, AThrownLightClubHitsOnceOutAndOnceBack)
{
    Entity* monster = Monster(Vector2(400, 280));
    ASSERT_NE(monster, nullptr);
    Entity_Knife* club = Knife(1, KnifeHeld, m_world.Player.Position);
    ASSERT_NE(club, nullptr);
    Frame(*club);
    club->Shoot(1.0f, 100.0f);
    // The limit of 60 frames keeps the test from hanging if the club does not come back.
    for (int32_t i = 0; i < 60 && club->IsFlying(); ++i)
    {
        Frame(*club);
        // The collision is forced on each frame, wherever the club is. Two hits in all therefore
        // mean that the club remembers the monster during a leg and forgets it once between the
        // way out and the way back.
        club->HandleCollision(monster, true);
    }
    EXPECT_FALSE(club->IsFlying());
    ASSERT_EQ(monster->GetPendingDamageCount(), 2u);
    EXPECT_FLOAT_EQ(monster->GetPendingDamage()[0].Amount, 5.25f);
}

TEST_F(KnifeSwingTest, ASweepBatsAnEnemyShotBackAsTheOwnersTear)
{
    // The player holds this item for the whole test, and the shot below is expected to be batted
    // back with it.
    m_world.Player.Inventory.CollectibleNum[213] = 1;
    Entity_Knife* sweep = Knife(1, KnifeSwing, Vector2(200, 280));
    ASSERT_NE(sweep, nullptr);
    sweep->Swing();
    sweep->CurrentAngle = 0.0f;
    // The shot is placed 28 units out, the reach of variant 1, and flies left towards the sweep,
    // so a positive X velocity afterwards proves the direction was turned round.
    auto* shot = dynamic_cast<Entity_Projectile*>(
        m_world.Spawn(EntProjectile, ProjectileStreak, sweep->Position + Vector2(28, 0), Vector2(-4, 0),
                                nullptr, 0, 7));
    ASSERT_NE(shot, nullptr);
    shot->Height = -20.0f;
    FillCells();
    // Frame 3 lies within the striking frames 2 to 7.
    sweep->GetSprite().SetFrame(3.0f);
    sweep->UpdateSwing();
    EXPECT_FALSE(shot->Exists());
    Entity_Tear* tear = nullptr;
    // The projectile is not turned in place: it is gone, and a new tear entity has to be looked up
    // in the room.
    for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
        if (entity->Type == EntTear && entity->Exists())
            tear = dynamic_cast<Entity_Tear*>(entity);
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(tear->Variant, TearEyeShot);
    EXPECT_GT(tear->Velocity.X, 0.0f) << "away from the owner, who stands to the left";
    EXPECT_NEAR(tear->Velocity.Length(), 18.0f, 0.5f);
    EXPECT_FLOAT_EQ(tear->BaseDamage, 3.5f);
}

TEST_F(KnifeSwingTest, APathKnifeLivesThreeHundredFramesAlongItsPath)
{
    struct Case
    {
        int32_t age;
        bool alive;
    };
    // The limit is inclusive. A path begun at frame 40 still has its knife at frame 340 and loses
    // it at 341.
    for (const Case& c : {Case{300, true}, Case{301, false}})
    {
        SCOPED_TRACE(c.age);
        // The previous case left the clock 300 frames ahead; setting it back gives both knives the
        // same starting frame.
        m_world.SetFrameCount(m_frame);
        Entity_Knife* knife = Knife(0, KnifeLoose, Vector2(120, 280));
        ASSERT_NE(knife, nullptr);
        // InitPath is called at the starting frame, before the clock is moved on, so the age is
        // counted from there.
        knife->InitPath(Vector2(1, 0), nullptr, 0.0f);
        EXPECT_GE(knife->GetHomingLaser().ControlPoints.Size(), 2);
        // The knife is moved 30 units along its path to the right, so steering has to keep a
        // positive X velocity.
        knife->Position = Vector2(150, 280);
        m_world.SetFrameCount(m_frame + c.age);
        knife->Update();
        EXPECT_EQ(knife->Exists(), c.alive);
        EXPECT_GT(knife->Velocity.X, 0.0f) << "it steers along the path";
        knife->Remove();
    }
}

TEST_F(KnifeSwingTest, APathKnifeLeavingTheRoomGoesUnlessItWrapsOnce)
{
    for (bool wraps : {false, true})
    {
        SCOPED_TRACE(wraps);
        Entity_Knife* knife = Knife(0, KnifeLoose, Vector2(120, 280));
        ASSERT_NE(knife, nullptr);
        // With the flag the knife re-enters from the left and loses the flag in the same update,
        // so a second exit would remove it like a plain knife.
        knife->TearFlags = wraps ? TearFlagBit(TearFlagWrapAround) : 0;
        knife->InitPath(Vector2(1, 0), nullptr, 0.0f);
        // Far past the right wall, yet on its path.
        knife->Position = Vector2(900, 280);
        knife->Update();
        EXPECT_EQ(knife->Exists(), wraps);
        if (wraps)
        {
            EXPECT_LT(knife->Position.X, 320.0f) << "it comes back in on the left";
            EXPECT_FALSE(HasTearFlag(knife->TearFlags, TearFlagWrapAround)) << "only once";
        }
        knife->Remove();
    }
}

} // namespace
