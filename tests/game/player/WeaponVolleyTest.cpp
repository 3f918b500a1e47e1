/*
 * Covers how a volley is built from the player's items: the number of shots and their spreads, the
 * direction and start of each shot, and the look, damage and size of a tear. GetMultiShotParams
 * turns items and form steps into counts and angles, and GetMultiShotPositionVelocity turns those
 * and a shot index into a position and velocity. Most tests check these steps separately with
 * hand-set values. Two drive the whole path through key presses and player updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "PlayerWorld.h"
#include "RequireContent.h"
#include "core/ids/EntityTypeIds.h"

namespace {

using ZIRK::Math::Vector2;
using Params = MultiShotParams;

class WeaponVolleyTest : public ::testing::Test
{
protected:
    WeaponVolleyTest()
    {
        SeedRandom(3);
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 31);
    }

    // Replaces the whole inventory, so nothing from an earlier case stays. Form counters are not
    // touched and must be reset by the test itself. Item ids index the array directly and must lie
    // within it.
    void Hold(const std::vector<std::pair<int, int>>& items)
    {
        std::fill(std::begin(m_player.Inventory.CollectibleNum), std::end(m_player.Inventory.CollectibleNum), 0);
        for (auto [item, count] : items)
            m_player.Inventory.CollectibleNum[item] = count;
    }

    PlayerWorld m_world;
    Entity_Player m_player;
};

// The total is lanes times groups: two two-ways and a triple give 2 x 4 = 8 shots. Totals stop at
// 16, but the spreads keep growing with each copy: 8 copies give 8 x 6.5 = 52 for tears and 8 x 7
// = 56 for lasers. Both stop at 90. The knife spread is 2.14 times the laser spread before that
// limit, so 18 copies give 126 x 2.14 = 269.64 while the laser reads 90.
TEST_F(WeaponVolleyTest, TheVolleyCountsItsShotsGroupsAndSpreadsFromTheItems)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> items;
        int tears, lanes, groups;
        float tearSpread, laserSpread, knifeSpread, groupSpread;
    };
    const Case cases[] = {
        {"nothing", {}, 1, 1, 1, 0.0f, 0.0f, 0.0f, 0.0f},
        {"two beams", {{118, 2}}, 2, 2, 1, 2.167f, 2.333f, 2.333f * 2.14f, 0.0f},
        {"one two-way", {{358, 1}}, 2, 1, 2, 0.0f, 3.0f, 6.42f, 45.0f},
        {"one triple shot", {{2, 1}}, 3, 3, 1, 6.5f, 7.0f, 14.98f, 0.0f},
        {"quad shot", {{153, 1}}, 4, 4, 1, 6.5f, 7.0f, 14.98f, 0.0f},
        {"triple and double", {{2, 1}, {245, 1}}, 5, 5, 1, 2.6f, 9.0f, 19.26f, 0.0f},
        {"two two-ways and a triple", {{358, 2}, {2, 1}}, 8, 2, 4, 6.5f, 13.0f, 27.82f, 55.0f},
        {"many", {{153, 5}, {2, 3}}, 16, 16, 1, 52.0f, 56.0f, 119.84f, 0.0f},
        {"more", {{153, 9}}, 16, 16, 1, 58.5f, 63.0f, 134.82f, 0.0f},
        {"spreads stop at 90", {{153, 9}, {2, 9}}, 16, 16, 1, 90.0f, 90.0f, 269.64f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Hold(c.items);
        const Params p = m_player.Weapons.GetMultiShotParams();
        EXPECT_EQ(p.NumTears, c.tears);
        EXPECT_EQ(p.NumLanes, c.lanes);
        EXPECT_EQ(p.NumGroups, c.groups);
        EXPECT_NEAR(p.SpreadAngleTears, c.tearSpread, 1e-3f);
        EXPECT_NEAR(p.SpreadAngleLaser, c.laserSpread, 1e-3f);
        EXPECT_NEAR(p.SpreadAngleKnife, c.knifeSpread, 1e-2f);
        EXPECT_NEAR(p.GroupSpreadAngle, c.groupSpread, 1e-4f);
        EXPECT_FALSE(p.DiagonalPair);
    }
}

// Three steps of form 7 add two shots to the single one. With the two-way item there is no
// diagonal pair, and the two shots join the lanes instead: 2 lanes x 2 groups = 4.
TEST_F(WeaponVolleyTest, TheDiagonalFormAddsAPairUnlessShotsGoBothWays)
{
    m_player.Inventory.PlayerFormCounters[7] = 3;
    Hold({});
    Params p = m_player.Weapons.GetMultiShotParams();
    EXPECT_EQ(p.NumTears, 3);
    EXPECT_TRUE(p.DiagonalPair);
    Hold({{358, 1}});
    p = m_player.Weapons.GetMultiShotParams();
    EXPECT_FALSE(p.DiagonalPair);
    EXPECT_EQ(p.NumTears, 4) << "the two extra shots fill a second lane of both groups";
    m_player.Inventory.PlayerFormCounters[7] = 2;
    Hold({});
    EXPECT_EQ(m_player.Weapons.GetMultiShotParams().NumTears, 1) << "the form needs three steps";
}

// The spread is the angle to each side, not the full width: 10 gives lanes at -10, 0 and 10
// degrees. The start positions follow the half ellipse, 0.8 to the sides and 1.15 ahead for the
// middle lane. Speed stays 2 for every lane, as turning must not change it.
TEST_F(WeaponVolleyTest, LanesFanOverTheSpreadOnAHalfEllipse)
{
    Params p;
    p.NumTears = 3;
    p.NumLanes = 3;
    p.SpreadAngleTears = 10.0f;
    const Vector2 right(1, 0);
    struct Lane
    {
        int index;
        float angle;
        Vector2 position;
    };
    for (const Lane& lane : {Lane{0, -10.0f, Vector2(0, -0.8f)}, Lane{1, 0.0f, Vector2(1.15f, 0)},
                             Lane{2, 10.0f, Vector2(0, 0.8f)}})
    {
        SCOPED_TRACE(lane.index);
        const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(lane.index, 1, right, 2.0f, p);
        const float angle = std::atan2(pv.Velocity.Y, pv.Velocity.X) * 180.0f / static_cast<float>(M_PI);
        EXPECT_NEAR(angle, lane.angle, 1e-4f);
        EXPECT_NEAR(pv.Velocity.Length(), 2.0f, 1e-5f);
        EXPECT_NEAR(pv.Position.X, lane.position.X, 1e-5f);
        EXPECT_NEAR(pv.Position.Y, lane.position.Y, 1e-5f);
    }
    // Beams fan too, but leave from the origin.
    const PlayerWeapons::PosVel beam = PlayerWeapons::GetMultiShotPositionVelocity(0, 2, right, 1.0f, p);
    EXPECT_EQ(beam.Position, Vector2());
}

// With one lane per group, a group spread of 45 sends the two groups to -45 and 45 degrees. In the
// diagonal volley the last two indexes are the pair and go out at 45 whatever the tear spread is,
// while index 0 still turns by the 20 degree spread.
TEST_F(WeaponVolleyTest, GroupsSpreadAndTheDiagonalPairGoesOutAtFortyFive)
{
    Params groups;
    groups.NumTears = 2;
    groups.NumLanes = 1;
    groups.NumGroups = 2;
    groups.GroupSpreadAngle = 45.0f;
    for (auto [index, angle] : {std::pair{0, -45.0f}, std::pair{1, 45.0f}})
    {
        const Vector2 v = PlayerWeapons::GetMultiShotPositionVelocity(index, 1, Vector2(1, 0), 1.0f, groups).Velocity;
        EXPECT_NEAR(std::atan2(v.Y, v.X) * 180.0f / static_cast<float>(M_PI), angle, 1e-4f);
    }
    Params diagonal;
    diagonal.NumTears = 3;
    diagonal.NumLanes = 3;
    diagonal.SpreadAngleTears = 20.0f;
    diagonal.DiagonalPair = true;
    for (auto [index, angle] : {std::pair{0, -20.0f}, std::pair{1, -45.0f}, std::pair{2, 45.0f}})
    {
        SCOPED_TRACE(index);
        const PlayerWeapons::PosVel pv =
            PlayerWeapons::GetMultiShotPositionVelocity(index, 1, Vector2(1, 0), 1.0f, diagonal);
        EXPECT_NEAR(std::atan2(pv.Velocity.Y, pv.Velocity.X) * 180.0f / static_cast<float>(M_PI), angle, 1e-4f);
    }
}

// One update with the key held must put all three tears in the list at once. The lane order is
// also checked, through the sign of the sideways velocity.
TEST_F(WeaponVolleyTest, AVolleyOfThreeLeavesTogetherFromThePlayer)
{
    Hold({{2, 1}});
    m_player.ControllerIndex = m_world.Keyboard();
    m_player.Position = Vector2(320, 280);
    m_player.Stats.FireDelay = 0;
    m_world.Press(7);
    m_player.Update();
    std::vector<Entity*> tears;
    for (Entity* entity : m_world.List().GetUpdateList())
        if (entity->Type == EntTear)
            tears.push_back(entity);
    ASSERT_EQ(tears.size(), 3u);
    // Fired down, the first lane turns by -6.5 degrees, toward +x.
    EXPECT_GT(tears[0]->Velocity.X, 0.0f);
    EXPECT_NEAR(tears[1]->Velocity.X, 0.0f, 1e-4f);
    EXPECT_LT(tears[2]->Velocity.X, 0.0f);
}

TEST_F(WeaponVolleyTest, TheFlyGiftBabyLetsOutABlueFlyNowAndThenWhileEnemiesStand)
{
    // Reseeds and clears the fly count on every run, so runs with equal settings start from the
    // same random sequence. Resetting the fire delay before each update lets every pass of the
    // loop shoot.
    const auto shoot = [this](int volleys) {
        SeedRandom(5);
        m_player.NumBlueFlies = 0;
        for (int i = 0; i < volleys; ++i)
        {
            m_player.Stats.FireDelay = 0;
            m_world.Press(7);
            m_player.Update();
        }
        return m_player.NumBlueFlies;
    };
    m_player.ControllerIndex = m_world.Keyboard();
    m_player.Position = Vector2(320, 280);
    // Both the variant and the skin have to match. The runs with another skin and without enemies
    // come first and must give no fly, so the final count is due to the enemy alone.
    m_player.Variant = PlayerCoopBaby;
    m_player.CoOp.BabySkin = 21;
    EXPECT_EQ(shoot(200), 0) << "another skin lets out none";
    m_player.CoOp.BabySkin = 22;
    EXPECT_EQ(shoot(200), 0) << "none in a room without enemies";
    Entity* enemy = m_world.GetFloor().Spawn(10, 0, Vector2(100, 150), Vector2(), nullptr, 0, 9);
    ASSERT_NE(enemy, nullptr);
    // Lets the floor take in the new enemy before the living ones are counted. The assertion after
    // it stops the test if the room would still count as empty.
    m_world.GetFloor().Update();
    ASSERT_GT(m_world.List().GetAliveEnemiesCount(), 0);
    // The global generator seeded with 5 draws a multiple of 50 this often in 200 volleys.
    EXPECT_EQ(shoot(200), 2);
}

// The size comes from 0.15 x sqrt(d) + 0.04 x d + 0.6, where d is the damage times the damage
// scale. For d = 3.5 that is 0.2806 + 0.14 + 0.6 = 1.0206. A scale of 2 feeds 7 into the size but
// leaves the damage at 3.5.
TEST_F(WeaponVolleyTest, APlainShotTakesThePlayersOwnValues)
{
    m_player.Stats.Damage = 3.5f;
    m_player.Stats.TearHeight = -23.75f;
    m_player.Stats.TearFlags = 1ull << 40;
    PlayerWeapons::TearParams p = m_player.Weapons.GetTearHitParams(1, 1.0f, 1);
    EXPECT_EQ(p.TearVariant, 0);
    EXPECT_FLOAT_EQ(p.TearDamage, 3.5f);
    EXPECT_FLOAT_EQ(p.TearHeight, -23.75f);
    EXPECT_EQ(p.TearFlags, 1ull << 40);
    EXPECT_NEAR(p.TearScale, 1.0206f, 1e-4f);
    p = m_player.Weapons.GetTearHitParams(1, 2.0f, 1);
    EXPECT_FLOAT_EQ(p.TearDamage, 3.5f) << "the damage scale sizes the shot only";
    EXPECT_NEAR(p.TearScale, 0.15f * std::sqrt(7.0f) + 0.04f * 7.0f + 0.6f, 1e-5f);
}

// The displacement picks the eye, -1 for left and 1 for right, which matters only for item 444
// here. The other rows show which look wins when items are combined, so the order in which the
// looks are applied must be kept.
TEST_F(WeaponVolleyTest, TheBloodLookAndItsExceptions)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> items;
        int displacement;
        int variant;
    };
    const Case cases[] = {
        {"blood item", {{7, 1}}, 1, 1},
        {"small tears override it", {{330, 1}, {229, 1}}, 1, 0},
        {"but not this one", {{330, 1}, {440, 1}}, 1, 1},
        {"the twin's left eye", {{444, 1}}, -1, 1},
        {"the twin's right eye", {{444, 1}}, 1, 0},
        {"a heavy look turns heavy blood", {{48, 1}, {7, 1}}, 1, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Hold(c.items);
        EXPECT_EQ(m_player.Weapons.GetTearHitParams(3, 1.0f, c.displacement).TearVariant, c.variant);
    }
}

// The piercing rule assigns the damage instead of adding to it: 2 x 3.2 = 6.4. Keeping the earlier
// +2 would give 8.4, and multiplying after it 12.8, so the value shows both the order and the
// replacement.
TEST_F(WeaponVolleyTest, LateDamageRulesReplaceEarlierAdditions)
{
    Hold({{154, 1}, {150, 1}});
    m_player.Stats.Damage = 2.0f;
    m_player.Stats.Luck = 20.0f;
    const PlayerWeapons::TearParams p = m_player.Weapons.GetTearHitParams(1, 1.0f, -1);
    EXPECT_FLOAT_EQ(p.TearDamage, 6.4f) << "the piercing rule sets 3.2 times the damage, dropping the +2";
    EXPECT_EQ(p.TearVariant, 2);
}

} // namespace
