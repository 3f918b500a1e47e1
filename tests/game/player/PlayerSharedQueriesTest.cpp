/*
 * Checks small questions about a player against tables of inputs and worked answers. The donation
 * machine and animation name tests call plain functions and need no world. The others share a
 * fixture that loads two items, hands that config to the player manager of a PlayerWorld and
 * mostly asks player 0, after setting the fields the query reads. GoogleTest builds a new fixture
 * for each test, so changes to the player do not carry over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PlayerWorld.h"
#include "player/AimAxis.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

constexpr char kSharedQueriesItems[] = R"(<items>
  <active id="45" name="Small Lamp" maxcharges="6" />
  <active id="46" name="Old Bell" maxcharges="2" />
</items>)";

TEST(PlayerSharedQueries, DonationMachineBreakChance)
{
    struct Case
    {
        int32_t Type;
        int32_t Given;
        int32_t Difficulty;
        float Chance;
    };
    // The chance climbs with the amount given and stops at 20: 199 gives 19, while 200 and 900
    // both give 20. Difficulty 3 brings the 16 at 190 down to 1. Types 18 and 21 expect 99.9 even
    // with nothing given or at difficulty 3.
    const Case cases[] = {
        {0, 0, 0, 0.0f},   {0, 190, 0, 16.0f}, {0, 198, 0, 19.0f}, {0, 199, 0, 19.0f}, {0, 200, 0, 20.0f},
        {0, 900, 0, 20.0f}, {0, 190, 3, 1.0f},  {0, 0, 3, 0.0f},    {17, 190, 0, 16.0f}, {18, 0, 0, 99.9f},
        {21, 500, 3, 99.9f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Entity_Player::WaveDonationBreakChance(c.Type, c.Given, c.Difficulty), c.Chance)
            << "type " << c.Type << " given " << c.Given << " difficulty " << c.Difficulty;
}

TEST(PlayerSharedQueries, DirectionalNamesFollowTheStrongerAxis)
{
    const std::string left = "L", up = "U", right = "R", down = "D";
    struct Case
    {
        float X, Y;
        const std::string* Expected;
    };
    const Case cases[] = {{-3, 3, &down}, {-4, 3, &left}, {4, -3, &right}, {3, -3, &up},
                          {0, 0, &down},  {0.5f, -0.6f, &up}, {0.7f, 0.6f, &right}};
    // Addresses are compared, so the function must return a reference to one of the four strings
    // passed in; an equal copy would not do. Ties go to the vertical axis: (-3, 3) is down and (3,
    // -3) is up.
    for (const Case& c : cases)
        EXPECT_EQ(&SelectDirectionalAnimName(left, up, right, down, c.X, c.Y), c.Expected)
            << c.X << ", " << c.Y;
}

class PlayerSharedQueriesTest : public ::testing::Test
{
protected:
    PlayerSharedQueriesTest()
    {
        m_items.ReadItems("query-items", kSharedQueriesItems, std::strlen(kSharedQueriesItems), nullptr);
        m_world.GetFloor().GetPlayerManager().SetItemConfig(&m_items);
        m_world.GetFloor().GetPlayerManager().Init(0, 0x5eed);
    }
    Entity_Player& Player() { return *m_world.GetFloor().GetPlayerManager().GetPlayer(0); }

    // Declared before m_world and so destroyed after it, because the world's player manager is
    // given this object's address.
    ItemConfig m_items;
    PlayerWorld m_world;
};

TEST_F(PlayerSharedQueriesTest, SpotLightReachesTwoHundredUnitsWithinTwentyDegrees)
{
    Player().Position = Vector2(100, 100);
    Player().SmoothBodyRotation = 0.0f;
    struct Case
    {
        Vector2 Target;
        bool Lit;
    };
    // From (100, 100) facing along +X, a target at 299.9 is 199.9 units away and lit, while 300 is
    // exactly 200 and dark. At 100 units ahead, 36 sideways is about 19.8 degrees and 37 about
    // 20.3, one on each side of the limit.
    const Case cases[] = {
        {{299.9f, 100}, true}, {{300, 100}, false}, {{200, 136}, true},  {{200, 137}, false},
        {{0, 100}, false},     {{100, 100}, false}, {{150, 90}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Player().IsPosInSpotLight(c.Target), c.Lit) << c.Target.X << ", " << c.Target.Y;
    Player().SmoothBodyRotation = 90.0f;
    EXPECT_TRUE(Player().IsPosInSpotLight(Vector2(100, 250))) << "the cone turns with the body";
    EXPECT_FALSE(Player().IsPosInSpotLight(Vector2(250, 100)));
}

TEST_F(PlayerSharedQueriesTest, ItemChargeSplitsIntoTheBattery)
{
    struct Case
    {
        int32_t Id;
        int32_t Charge;
        bool Set;
        int32_t Main, Battery, SecondCharge, SecondBattery;
    };
    // Charge above the item's maximum goes to the battery: 8 on item 45 becomes 6 and 2. A
    // negative charge is stored as it is. Items 47 and 99 are in neither slot, so the call returns
    // false and changes nothing.
    const Case cases[] = {
        {45, 8, true, 6, 2, 0, 0},  {45, -1, true, -1, 0, 0, 0}, {45, 6, true, 6, 0, 0, 0},
        {46, 5, true, 0, 0, 2, 3},  {47, 3, false, 0, 0, 0, 0},   {99, 3, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        PlayerActiveItems& actives = Player().Actives;
        actives.ActiveItems[0] = 45;
        actives.ActiveCharge = actives.BatteryCharge = 0;
        actives.SecondaryActiveItem = {};
        actives.SecondaryActiveItem.Item = 46;
        EXPECT_EQ(Player().Actives.SetItemCharge(Player(), c.Id, c.Charge), c.Set) << c.Id << " " << c.Charge;
        EXPECT_EQ(actives.ActiveCharge, c.Main) << c.Id << " " << c.Charge;
        EXPECT_EQ(actives.BatteryCharge, c.Battery) << c.Id << " " << c.Charge;
        EXPECT_EQ(actives.SecondaryActiveItem.Charge, c.SecondCharge) << c.Id << " " << c.Charge;
        EXPECT_EQ(actives.SecondaryActiveItem.BatteryCharge, c.SecondBattery) << c.Id << " " << c.Charge;
    }
}

TEST_F(PlayerSharedQueriesTest, ShootingPermissionByTypeAndBabySkin)
{
    struct Case
    {
        int32_t Variant;
        int32_t Subtype;
        bool CanShoot;
    };
    // Type 13 is the one player type of the content that cannot shoot.
    const Case cases[] = {{0, 0, true}, {0, 13, false}, {1, 26, false}, {1, 25, true}, {1, 3, true}};
    for (const Case& c : cases)
    {
        auto player = m_world.MakePlayer(c.Variant, c.Subtype, 9);
        EXPECT_EQ(player->CanShootFlag, c.CanShoot) << c.Variant << " " << c.Subtype;
        // Starting from the wrong value shows that UpdateCanShoot works the flag out again,
        // whether it has to set or clear it.
        player->CanShootFlag = !c.CanShoot;
        player->UpdateCanShoot();
        EXPECT_EQ(player->CanShootFlag, c.CanShoot) << "again, " << c.Variant << " " << c.Subtype;
    }
}

TEST_F(PlayerSharedQueriesTest, HeadTurnsUnlessASpinningKnifeHoldsIt)
{
    Entity* knife = m_world.GetFloor().GetRoom().Spawn(EntKnife, 0, Vector2(100, 100), Vector2(), nullptr, 1, 3);
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(Player().CanTurnHead());
    // The head is held once weapon type 4 is on, WeaponEntity tracks the knife and the knife's
    // SubType is not 0. The checks add these conditions in turn, then take the last away.
    Player().Weapons.WeaponTypes[4] = true;
    EXPECT_TRUE(Player().CanTurnHead()) << "a knife type without its entity";
    Entity::SetTracked(Player().Weapons.WeaponEntity, knife);
    EXPECT_FALSE(Player().CanTurnHead());
    knife->SubType = 0;
    EXPECT_TRUE(Player().CanTurnHead());
}

TEST_F(PlayerSharedQueriesTest, OwnedEntitiesGoButTheLadderAndBodyStay)
{
    Room& room = m_world.GetFloor().GetRoom();
    const auto make = [&room] { return room.Spawn(EntEffect, 15, Vector2(100, 100), Vector2(), nullptr, 0, 3); };
    Entity* weapon = make();
    Entity* marker = make();
    Entity* ladder = make();
    Entity* body = make();
    Entity::SetTracked(Player().Weapons.WeaponEntity, weapon);
    Entity::SetTracked(Player().TargetMarkers[1], marker);
    Entity::SetTracked(Player().LadderEntity, ladder);
    Entity::SetTracked(Player().CoOp.LinkedBody, body);
    Player().RemoveOwnedEntities();
    // The raw pointers are read after the removal, so removed entities must still be in memory at
    // this point.
    EXPECT_FALSE(weapon->Exists());
    EXPECT_FALSE(marker->Exists());
    EXPECT_EQ(Player().Weapons.WeaponEntity.Get(), nullptr);
    EXPECT_TRUE(ladder->Exists());
    EXPECT_TRUE(body->Exists());
    EXPECT_EQ(Player().TargetTrapDoor, nullptr);
}

} // namespace
