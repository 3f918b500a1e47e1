/*
 * Checks the steerable mark that a player can fire: when it is made, how input and homing move it,
 * what ends it, and how it redirects tears and pulls. The tests call FireWeapon directly instead
 * of updating the player, so one call stands for one firing step. The first call makes the mark
 * and stores a reference to it on the player's side, and later calls find it there and act on it.
 * Weapon types are mostly cleared first, so that the mark under test is the only weapon in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Math/Random.h"
#include "PlayerWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kTargetMark = 6;
constexpr int kMarkVariant = 30;

// Holds a player at a known spot with a fire delay already below zero, so the very first
// FireWeapon call can make a mark. The world is declared before the player and so outlives it,
// which keeps the item config the player points to valid.
class WeaponTargetMarkTest : public ::testing::Test
{
protected:
    WeaponTargetMarkTest()
    {
        SeedRandom(5);
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 31);
        m_player.Position = Vector2(200, 280);
        m_player.Stats.MaxFireDelay = 10;
        m_player.Stats.FireDelay = -1;
    }

    // Dead marks are left out, so the count gives the marks still in play even if a killed one is
    // still in the list.
    std::vector<Entity*> Marks()
    {
        std::vector<Entity*> marks;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntEffect && entity->Variant == kMarkVariant && !entity->IsDead())
                marks.push_back(entity);
        return marks;
    }

    std::vector<Entity*> Tears()
    {
        std::vector<Entity*> tears;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntTear)
                tears.push_back(entity);
        return tears;
    }

    PlayerWorld m_world;
    Entity_Player m_player;
};

// Creation and steering are separate steps. The first call places the mark on the player, restarts
// the delay at the maximum of 10 and ignores the direction for movement. The second finds the mark
// and sets its velocity to the direction times 8.
TEST_F(WeaponTargetMarkTest, AMarkIsMadeOnceTheDelayRanOutAndSteeredFromTheNextStep)
{
    m_player.Weapons.ClearWeaponTypes();
    m_player.Weapons.WeaponTypes[kTargetMark] = true;
    m_player.Weapons.FireWeapon(Vector2(1, 0), true);
    std::vector<Entity*> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(m_player.Weapons.WeaponEntity.Get(), marks[0]);
    EXPECT_EQ(marks[0]->Position, Vector2(200, 280));
    EXPECT_EQ(marks[0]->Velocity, Vector2()) << "not steered on the frame it is made";
    EXPECT_EQ(m_player.Stats.FireDelay, 10);
    EXPECT_EQ(m_player.Weapons.HeadFrameDelay, 10);

    m_player.Weapons.FireWeapon(Vector2(0, -1), true);
    EXPECT_EQ(Marks().size(), 1u) << "one mark at a time";
    EXPECT_EQ(marks[0]->Velocity, Vector2(0, -8));
    m_player.Weapons.FireWeapon(Vector2(0, -1), false);
    EXPECT_EQ(marks[0]->Velocity, Vector2(0, -8)) << "no input, no steering";
}

// With no weapon type set, the mark comes from the item state alone and is kept in
// ActiveWeaponEntity, not in the weapons' own WeaponEntity. The item state lasts as long as the
// mark: the first FireWeapon call after its death resets the state to 0 and drops the costume
// entry tied to it.
TEST_F(WeaponTargetMarkTest, AHeldMarksEndPutsTheItemAwayWithItsLook)
{
    m_player.Weapons.ClearWeaponTypes();
    m_player.Actives.ItemState = 47;
    PlayerCostumes::Entry held;
    // Ties the entry to the held item, which is why it has to vanish together with the item state.
    held.ItemStateOnly = true;
    m_player.Costumes.Entries.push_back(held);
    m_player.Weapons.FireWeapon(Vector2(1, 0), true);
    Entity* mark = m_player.ActiveWeaponEntity.Get();
    ASSERT_NE(mark, nullptr);
    m_player.Weapons.FireWeapon(Vector2(1, 0), true);
    EXPECT_EQ(m_player.Actives.ItemState, 47) << "held while the mark lives";
    EXPECT_EQ(m_player.Costumes.Entries.size(), 1u);
    mark->Kill();
    m_player.Weapons.FireWeapon(Vector2(1, 0), true);
    EXPECT_EQ(m_player.Actives.ItemState, 0);
    EXPECT_TRUE(m_player.Costumes.Entries.empty()) << "the held item's look goes with it";
}

// Item 394 makes the mark and fires in the same call, although the direction is zero and there is
// no input. The player at x 200 and the mark at x 320 share y 280, so the tear leaves straight
// right at speed 10.
TEST_F(WeaponTargetMarkTest, TheRemoteMarkDrawsTheTearsWithoutInput)
{
    m_player.Inventory.CollectibleNum[394] = 1;
    m_player.Weapons.FireWeapon(Vector2(), false);
    const Entity* mark = m_player.Weapons.WeaponEntity.Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Variant, kMarkVariant);
    EXPECT_EQ(mark->Position, Vector2(320, 280)) << "made at the middle of the screen";
    const std::vector<Entity*> tears = Tears();
    ASSERT_EQ(tears.size(), 1u);
    EXPECT_NEAR(tears[0]->Velocity.X, 10.0f, 1e-4f) << "fired at the mark, to the right";
    EXPECT_NEAR(tears[0]->Velocity.Y, 0.0f, 1e-4f);
    // Gives the player a movement that tears could inherit, so the zero result below isn't just
    // the result of standing still.
    m_player.VelocityBeforeUpdate = Vector2(0, 3);
    EXPECT_EQ(m_player.Weapons.GetTearMovementInheritance(Vector2(1, 0)), Vector2()) << "the mark's tears carry nothing";
}

// One homing case. Offsets are plain distances from the mark when edge is 0, but a unit direction
// when it is set, because the test then works out the distance itself.
struct PullCase
{
    const char* name;
    bool homing;
    std::vector<std::pair<int32_t, Vector2>> npcs; // type and offset from the mark
    Vector2 pull;                                  // times 1 / the mark's friction
    float edge = 0.0f; // when set, the one enemy stands this far past 200 plus its size
};

// The base fixture already derives from the gtest Test class, so only the parameter interface is
// added. TestWithParam would bring in a second Test base.
class WeaponTargetMarkPullTest : public WeaponTargetMarkTest, public ::testing::WithParamInterface<PullCase>
{
};

// The homing flag drifts a living mark toward the nearest enemy within 200 (plus the enemy's
// size), passing over the kinds a mark ignores; nothing drifts it without the flag.
TEST_P(WeaponTargetMarkPullTest, AHomingMarkDriftsTowardTheNearestEnemyInReach)
{
    const PullCase& c = GetParam();
    m_player.Weapons.ClearWeaponTypes();
    m_player.Weapons.WeaponTypes[kTargetMark] = true;
    if (c.homing)
        m_player.Stats.TearFlags |= 1ull << 2;
    for (const auto& [type, offset] : c.npcs)
    {
        Entity* npc = m_world.GetFloor().Spawn(type, 0, m_player.Position + offset, Vector2(), nullptr, 0, 7);
        ASSERT_NE(npc, nullptr);
        // The reach depends on the enemy's size, known only after the spawn. With an edge of -0.5
        // the enemy stands half a unit inside 200 plus its size, with 0.5 half a unit outside.
        if (c.edge != 0.0f)
            npc->Position = m_player.Position + offset * (200.0f + npc->Size + c.edge);
    }
    // Has to follow the moves above, so that the collision data is brought up to date with the
    // final positions before the mark looks for enemies.
    m_world.List().UpdateCollisions();
    m_player.Weapons.FireWeapon(Vector2(1, 0), true);
    Entity* mark = m_player.Weapons.WeaponEntity.Get();
    ASSERT_NE(mark, nullptr);
    // Guards the division below. A friction of 0.5, for example, would turn a pull of 1 into an
    // expected velocity of 2.
    ASSERT_NE(mark->Friction, 0.0f);
    const Vector2 expected = c.pull * (1.0f / mark->Friction);
    // The input to the right must not show here, since a new mark isn't steered yet. What remains
    // is the homing drift.
    EXPECT_NEAR(mark->Velocity.X, expected.X, 1e-4f);
    EXPECT_NEAR(mark->Velocity.Y, expected.Y, 1e-4f);
}

// In the skipped cases the ignored kind stands nearer than the real enemy and on another side, so
// choosing it would turn the pull the wrong way. The last argument builds the test names, which
// gtest needs to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponTargetMarkPullTest,
    ::testing::Values(PullCase{"NearestOfTwo", true, {{10, Vector2(150, 0)}, {10, Vector2(0, -100)}}, Vector2(0, -1)},
                      PullCase{"KeeperSkipped", true, {{NpcShopkeeper, Vector2(30, 0)}, {10, Vector2(-120, 0)}},
                               Vector2(-1, 0)},
                      PullCase{"FireplaceSkipped", true, {{NpcFireplace, Vector2(0, 40)}, {10, Vector2(0, 140)}},
                               Vector2(0, 1)},
                      PullCase{"JustInReach", true, {{10, Vector2(1, 0)}}, Vector2(1, 0), -0.5f},
                      PullCase{"JustOutOfReach", true, {{10, Vector2(1, 0)}}, Vector2(), 0.5f},
                      PullCase{"NoHomingFlag", false, {{10, Vector2(0, -100)}}, Vector2()}),
    [](const ::testing::TestParamInfo<PullCase>& info) { return std::string(info.param.name); });

// Each pass builds its own world and player from the same seed, so the two differ only in item
// 315.
TEST(WeaponTargetMarkAttractorTest, TheAttractorPullsAtTheMarkAndAtTheMarksThatFollowIt)
{
    for (const bool attractor : {true, false})
    {
        SCOPED_TRACE(attractor ? "with the attractor" : "without it");
        SeedRandom(5);
        PlayerWorld world;
        Entity_Player player;
        player.SetItemConfig(&world.Items());
        player.Init(EntPlayer, 0, 0, 31);
        player.Position = Vector2(200, 280);
        player.Stats.FireDelay = -1;
        player.Weapons.ClearWeaponTypes();
        player.Weapons.WeaponTypes[kTargetMark] = true;
        if (attractor)
            player.Inventory.CollectibleNum[315] = 1;
        player.Weapons.FireWeapon(Vector2(1, 0), true);
        Entity* mark = player.Weapons.WeaponEntity.Get();
        ASSERT_NE(mark, nullptr);
        // A coin right of the mark and an extra mark below the coin: one pull left, one down.
        Entity* coin = world.GetFloor().Spawn(EntPickup, PickupCoin, Vector2(250, 280), Vector2(), nullptr, 1, 9);
        Entity* follower = world.GetFloor().Spawn(EntEffect, kMarkVariant, Vector2(250, 330), Vector2(), nullptr, 1, 4);
        ASSERT_NE(coin, nullptr);
        ASSERT_NE(follower, nullptr);
        // The parent link is what makes the extra mark a follower of the first.
        follower->SetParent(mark);
        // Clears any speed from the spawn, so what is measured afterwards comes from the pulls
        // alone.
        coin->Velocity = Vector2();
        player.Weapons.FireWeapon(Vector2(), false);
        if (attractor)
        {
            EXPECT_LT(coin->Velocity.X, 0.0f) << "pulled toward the mark";
            EXPECT_GT(coin->Velocity.Y, 0.0f) << "pulled toward the mark that follows it";
            EXPECT_NEAR(coin->Velocity.X, -coin->Velocity.Y, 1e-4f) << "both from 50 away";
        }
        else
            EXPECT_EQ(coin->Velocity, Vector2());
    }
}

} // namespace
