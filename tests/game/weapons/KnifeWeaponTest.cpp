/*
 * Drives the knife and bomb blocks of the player's weapon step directly, without an input or
 * player update. Step builds a step from the aim, the trigger and the player's current delay and
 * charge; the weapon's Fire changes that step, and FireKnives copies the charge back so that later
 * calls continue from it. Knives are created by a first step and then charged, thrown or aimed by
 * the following ones. Bombs are instead gated by the fire delay or, when steered, by the chain
 * still being out.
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
#include "player/WeaponBombs.h"
#include "player/WeaponKnives.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// The held knife and fired bombs blocks of the player's weapon step.
class KnifeWeaponTest : public ::testing::Test
{
protected:
    KnifeWeaponTest()
    {
        SeedRandom(31);
        Entity_Player& player = m_world.Player;
        player.Weapons.ClearWeaponTypes();
        player.Weapons.WeaponTypes[WeaponTypeKnife] = true;
        // A fire delay of 10 sets the full knife charge at 4 * 10 = 40 steps.
        player.Stats.MaxFireDelay = 10;
        // A delay of -1 means ready to fire; at 0 the weapon still waits.
        player.Stats.FireDelay = -1;
        m_world.SetFrameCount(20);
    }

    WeaponStep Step(bool shooting, int32_t numTears = 1, Vector2 aim = Vector2(1, 0))
    {
        WeaponStep step;
        step.Aim = aim;
        step.Shooting = shooting;
        step.Volley.NumTears = numTears;
        step.Volley.NumGroups = 1;
        // Delay and charge are copied here, so a test must change the player's values before it
        // calls Step.
        step.FireDelay = m_world.Player.Stats.FireDelay;
        step.Charge = m_world.Player.Weapons.WeaponCharge;
        return step;
    }
    Entity_Knife* FireKnives(WeaponStep step)
    {
        WeaponKnives::Fire(m_world.Player, step);
        // Fire works on the local copy of the step. Without this line charging would start from
        // the same value on each call.
        m_world.Player.Weapons.WeaponCharge = step.Charge;
        m_last = step;
        // The result is null if the player has no weapon entity or it is not a knife.
        return dynamic_cast<Entity_Knife*>(m_world.Player.Weapons.WeaponEntity.Get());
    }
    template <typename T>
    std::vector<T*> All(int32_t type)
    {
        std::vector<T*> found;
        // Held knives stay with the player and live in the persistent list.
        for (const auto* list : {&m_world.GetRoom().GetEntities()->GetRoomList(),
                                 &m_world.GetRoom().GetEntities()->GetPersistentList()})
            for (Entity* entity : *list)
                if (entity->Exists() && entity->Type == type)
                    found.push_back(dynamic_cast<T*>(entity));
        return found;
    }
    void Give(int32_t item) { m_world.Player.Inventory.CollectibleNum[item] = 1; }

    FloorWorld m_world;
    WeaponStep m_last;
};

TEST_F(KnifeWeaponTest, TheThrowRangeIsTenTimesTheTearHeightWithinItsCaps)
{
    struct Case
    {
        float tearHeight;
        bool longRange;
        float range;
    };
    // The range is -10 * height held between 0.1 and 300: -30.5 would give 305 and is cut to 300,
    // and a positive height of 5 falls to the lower bound. Long range lifts the upper cap, so -40
    // gives the full 400.
    const Case cases[] = {
        {-23.75f, false, 237.5f}, {-30.0f, false, 300.0f},   {-30.5f, false, 300.0f}, {-40.0f, false, 300.0f},
        {-40.0f, true, 400.0f},   {-0.01f, false, 0.1f},     {-0.02f, false, 0.2f},   {5.0f, false, 0.1f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WeaponKnives::ThrowRange(c.tearHeight, c.longRange), c.range) << c.tearHeight;
}

TEST_F(KnifeWeaponTest, TheReleaseThrowsByTheChargeUpToFourFireDelays)
{
    struct Case
    {
        int32_t charge;
        float fraction;
    };
    // The fraction is the charge over 40, at most 1: 20 gives 0.5 and a throw of 0.5 * 237.5 =
    // 118.75 units, while 55 throws no further than 40.
    const Case cases[] = {{1, 0.025f}, {20, 0.5f}, {39, 0.975f}, {40, 1.0f}, {55, 1.0f}};
    Entity_Player& player = m_world.Player;
    player.Stats.TearHeight = -23.75f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charge);
        Entity_Knife* knife = FireKnives(Step(false));
        ASSERT_NE(knife, nullptr);
        // After the first case the knife is still flying, and a flying knife is not thrown again,
        // so its flight is ended here.
        knife->Reset();
        player.Weapons.WeaponCharge = c.charge;
        FireKnives(Step(false));
        EXPECT_TRUE(knife->IsFlying());
        EXPECT_FLOAT_EQ(knife->Charge, c.fraction);
        EXPECT_NEAR(knife->MaxDistance, c.fraction * 237.5f, 1e-3f);
        EXPECT_EQ(m_last.Charge, 0);
        EXPECT_EQ(player.Weapons.HeadFrameDelay, 15) << "the knife is just leaving";
    }
}

TEST_F(KnifeWeaponTest, HoldingChargesAndLettingGoOfAFlyingKnifeKeepsTheCharge)
{
    Entity_Player& player = m_world.Player;
    Entity_Knife* knife = FireKnives(Step(false));
    ASSERT_NE(knife, nullptr);
    EXPECT_FALSE(knife->IsFlying()) << "the first step only makes the knife";
    FireKnives(Step(true));
    FireKnives(Step(true));
    EXPECT_EQ(player.Weapons.WeaponCharge, 2);
    // The throw is started on the knife itself, bypassing the release, so the charge of 2 is still
    // there to be kept.
    knife->Shoot(1.0f, 100.0f);
    FireKnives(Step(true));
    EXPECT_EQ(player.Weapons.WeaponCharge, 2) << "no charging while the knife flies";
    FireKnives(Step(false));
    EXPECT_EQ(player.Weapons.WeaponCharge, 2) << "nothing thrown, the charge kept";
}

TEST_F(KnifeWeaponTest, TheKnifeAimsWithTheInputOrTheHeadWhileHeld)
{
    struct Case
    {
        Vector2 aim;
        int32_t head;
        bool quickAim;
        float rotation;
    };
    // A non-zero aim wins over the head, and a zero aim takes the head's direction. Y grows
    // downwards, so -90 degrees is up. With item 397 the aim snaps to its larger axis: (0.8, 0.6)
    // becomes 0 degrees instead of about 36.9.
    const Case cases[] = {
        {Vector2(0, -1), 3, false, -90.0f},
        {Vector2(0, 0), 0, false, 180.0f},
        {Vector2(0, 0), 1, false, -90.0f},
        {Vector2(0.6f, 0.8f), 3, false, 53.130100f},
        {Vector2(0.8f, 0.6f), 3, true, 0.0f},
        {Vector2(-0.7f, -0.7f), 3, true, -90.0f},  // a tie goes up, keeping the sign of y
    };
    Entity_Player& player = m_world.Player;
    Entity_Knife* knife = FireKnives(Step(false));
    ASSERT_NE(knife, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aim.X << "," << c.aim.Y);
        player.Inventory.CollectibleNum[397] = c.quickAim ? 1 : 0;
        player.Weapons.HeadDirection = c.head;
        FireKnives(Step(false, 1, c.aim));
        EXPECT_NEAR(knife->Rotation, c.rotation, 1e-3f);
        EXPECT_FLOAT_EQ(knife->RotationOffset, 0.0f);
    }
}

TEST_F(KnifeWeaponTest, TheExtraKnivesFollowTheirItems)
{
    Entity_Player& player = m_world.Player;
    Give(87);
    Entity_Knife* knife = FireKnives(Step(false));
    ASSERT_NE(knife, nullptr);
    // The aim is turned down, to 90 degrees, so that the extra knives are checked against the main
    // knife's angle and not against a fixed one.
    FireKnives(Step(false, 1, Vector2(0, 1)));
    const float angles[] = {-90.0f, 180.0f, 0.0f};  // 90 + 180, 90 + 90, 90 - 90
    for (int i = 0; i < 3; ++i)
    {
        auto* extra = dynamic_cast<Entity_Knife*>(player.Weapons.WeaponEntityExtras[i].Get());
        ASSERT_NE(extra, nullptr) << i;
        // Angles are compared modulo a full turn: 270 and -90 differ by 360, which leaves a
        // remainder of 0.
        EXPECT_NEAR(std::remainder(extra->Rotation - angles[i], 360.0f), 0.0f, 1e-3f) << i;
    }
    // The pointer is taken before the items change, to show that the knife itself is removed and
    // not merely dropped from its slot.
    Entity* second = player.Weapons.WeaponEntityExtras[1].Get();
    player.Inventory.CollectibleNum[87] = 0;
    // This item keeps the first extra knife and gives up the other two; without either item the
    // first slot empties as well.
    Give(55);
    FireKnives(Step(false));
    EXPECT_NE(player.Weapons.WeaponEntityExtras[0].Get(), nullptr);
    EXPECT_EQ(player.Weapons.WeaponEntityExtras[1].Get(), nullptr);
    EXPECT_EQ(player.Weapons.WeaponEntityExtras[2].Get(), nullptr);
    EXPECT_FALSE(second->Exists());
    player.Inventory.CollectibleNum[55] = 0;
    FireKnives(Step(false));
    EXPECT_EQ(player.Weapons.WeaponEntityExtras[0].Get(), nullptr);
}

TEST_F(KnifeWeaponTest, AVolleyThrowsOneKnifePerTearAroundTheMainOne)
{
    Entity_Player& player = m_world.Player;
    Entity_Knife* knife = FireKnives(Step(false));
    ASSERT_NE(knife, nullptr);
    // A full charge makes the release a throw.
    player.Weapons.WeaponCharge = 40;
    FireKnives(Step(false, 3));
    int32_t copies = 0;
    for (Entity_Knife* each : All<Entity_Knife>(EntKnife))
        copies += each->GetParent() == knife ? 1 : 0;
    // Three tears mean the main knife plus two copies, and the copies have the main knife as their
    // parent, not the player.
    EXPECT_EQ(copies, 2);
}

TEST_F(KnifeWeaponTest, TheSteeredKnifeFliesFreeAndPullsAChainAsLongAsTheVolley)
{
    Entity_Player& player = m_world.Player;
    Give(329);
    Entity_Knife* knife = FireKnives(Step(false));
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(HasTearFlag(knife->TearFlags, TearFlagGuided));
    knife->Update();
    knife->Update();
    ASSERT_TRUE(knife->Exists()) << "a steered knife stays";
    struct Case
    {
        int32_t numTears;
        int32_t chain;
    };
    // The chain has one link fewer than the volley has tears. The order of the cases makes it
    // shrink, vanish and grow again on the same main knife.
    for (const Case& c : {Case{4, 3}, Case{2, 1}, Case{1, 0}, Case{3, 2}})
    {
        SCOPED_TRACE(c.numTears);
        FireKnives(Step(false, c.numTears));
        int32_t chain = 0;
        for (Entity* link = knife->GetChild(); link != nullptr; link = link->GetChild())
        {
            EXPECT_TRUE(link->Exists());
            ++chain;
        }
        EXPECT_EQ(chain, c.chain);
        // Counting the knives in the world as well shows that links cut from the chain are
        // removed, since walking the children would not find them.
        EXPECT_EQ(static_cast<int32_t>(All<Entity_Knife>(EntKnife).size()), c.chain + 1);
    }
    const Vector2 before = knife->Velocity;
    player.Stats.ShotSpeed = 1.0f;
    FireKnives(Step(true, 1, Vector2(0, 2)));
    // The aim (0, 2) is reduced to length 1 before it pushes the knife; used as it is, it would
    // add 2.5 instead of 1.25.
    EXPECT_NEAR(knife->Velocity.Y - before.Y, 1.25f / knife->Friction, 1e-4f) << "a long aim counts as a unit one";
}

TEST_F(KnifeWeaponTest, BombsFireOnTheClockAlongTheAimsLargerAxis)
{
    Entity_Player& player = m_world.Player;
    player.Weapons.ClearWeaponTypes();
    player.Weapons.WeaponTypes[WeaponTypeBombs] = true;
    struct Case
    {
        Vector2 aim;
        Vector2 direction;
    };
    const Case cases[] = {
        {Vector2(0.8f, 0.6f), Vector2(1, 0)},
        {Vector2(-0.7f, -0.7f), Vector2(0, -1)},  // a tie goes up, keeping the sign of y
        {Vector2(0.7f, 0.7f), Vector2(0, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aim.X << "," << c.aim.Y);
        // Bombs of earlier cases would spoil the count of one and could be taken for the new bomb.
        for (Entity_Bomb* bomb : All<Entity_Bomb>(EntBomb))
            bomb->Remove();
        player.Stats.FireDelay = -1;
        WeaponStep step = Step(true, 1, c.aim);
        WeaponBombs::Fire(player, step);
        // The new delay, the player's maximum of 10, is written to the step.
        EXPECT_EQ(step.FireDelay, 10);
        const std::vector<Entity_Bomb*> bombs = All<Entity_Bomb>(EntBomb);
        ASSERT_EQ(bombs.size(), 1u);
        const Vector2 v = bombs[0]->Velocity.Normalized();
        EXPECT_NEAR(v.X, c.direction.X, 1e-4f);
        EXPECT_NEAR(v.Y, c.direction.Y, 1e-4f);
    }
    // The bomb of the last case is still there, so a count of one means that nothing was added.
    player.Stats.FireDelay = 0;
    WeaponStep waiting = Step(true);
    WeaponBombs::Fire(player, waiting);
    EXPECT_EQ(All<Entity_Bomb>(EntBomb).size(), 1u) << "not before the fire delay runs out";
}

TEST_F(KnifeWeaponTest, SteeredBombsFireOnlyWhileNoChainIsOut)
{
    Entity_Player& player = m_world.Player;
    player.Weapons.ClearWeaponTypes();
    player.Weapons.WeaponTypes[WeaponTypeBombs] = true;
    Give(329);
    WeaponStep first = Step(true, 3);
    WeaponBombs::Fire(player, first);
    auto* head = dynamic_cast<Entity_Bomb*>(player.Weapons.WeaponEntity.Get());
    ASSERT_NE(head, nullptr);
    int32_t chain = 0;
    // The count starts at the head itself, so three tears give a chain of three bombs.
    for (Entity* link = head; link != nullptr; link = link->GetChild())
        ++chain;
    EXPECT_EQ(chain, 3);
    WeaponStep again = Step(true, 3);
    WeaponBombs::Fire(player, again);
    EXPECT_EQ(All<Entity_Bomb>(EntBomb).size(), 3u) << "no new bombs while the chain is out";
    // The delay stays at -1, so the blocked step does not use up the shot.
    EXPECT_EQ(again.FireDelay, -1);
    head->Remove();
    // The player's handle is emptied along with the removal of the head, so the next step finds no
    // chain out.
    player.Weapons.WeaponEntity = EntityHandle();
    WeaponStep after = Step(true, 1);
    WeaponBombs::Fire(player, after);
    EXPECT_EQ(after.FireDelay, 10) << "a new chain once the old one is gone";
}

} // namespace
