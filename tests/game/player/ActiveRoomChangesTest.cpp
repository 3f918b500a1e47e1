#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ActiveItemWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/FloorServices.h"
#include "entity/WorldServices.h"
#include "pickups/Entity_Pickup.h"
#include "player/ItemHistory.h"
#include "player/TemporaryEffects.h"
#include "room/Room.h"
#include "ui/GiantBook.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kActiveRoomChangesItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="478" name="Still Clock" maxcharges="4" cooldown="600" />
  <active id="482" name="Type Turner" maxcharges="3" />
  <active id="522" name="Shot Catcher" maxcharges="3" />
  <active id="85" name="Card Giver" maxcharges="1" />
  <active id="102" name="Pill Giver" maxcharges="3" />
  <active id="521" name="Price Cutter" maxcharges="2" />
  <active id="536" name="Familiar Altar" maxcharges="2" />
  <active id="545" name="Bone Caller" maxcharges="1" />
  <active id="35" name="Blast Book" maxcharges="2" />
  <active id="291" name="Stone Book" maxcharges="2" />
  <active id="158" name="Map Bell" maxcharges="4" />
  <active id="475" name="Room Wipe" maxcharges="1" />
  <passive id="112" name="Guard Friend" />
  <passive id="12" name="Older Gift" />
  <passive id="13" name="Newer Gift" />
  <passive id="251" name="Card Swapper" />
  <passive id="252" name="Pill Swapper" />
</items>)";

const Vector2 kStand(320.0f, 280.0f);

// A player whose per-frame item rules a test can run on their own.
class RulesStepPlayer : public Entity_Player
{
public:
    using Entity_Player::UpdatePlayerEffects;
};

class ActiveRoomChangesTest : public ::testing::Test
{
protected:
    ActiveRoomChangesTest()
    {
        SeedRandom(21);
        Player().Position = kStand;
        m_catcher->SetItemConfig(Player().Items());
        m_catcher->Init(EntPlayer, PlayerMain, 0, ActiveItemWorld::kSeed);
        m_catcher->EvaluateItems();
        m_catcher->Position = kStand;
    }

    ActivePlayer& Player() { return m_world.Player(); }
    void Use(int32_t id) { Player().Actives.UseActiveItem(Player(), id, false, true, false, true); }
    Entity* Spawn(int32_t type, int32_t variant, const Vector2& at, const Vector2& velocity = Vector2(),
                  int32_t subtype = 0)
    {
        return m_world.GetGame().GetRoom()->Spawn(type, variant, at, velocity, nullptr, subtype, 77);
    }
    std::vector<Entity*> Live(int32_t type, int32_t variant = -1)
    {
        std::vector<Entity*> found;
        for (Entity* entity : m_world.List().QueryType(type, variant, -1, false, false))
            if (!entity->IsDead())
                found.push_back(entity);
        return found;
    }

    ActiveItemWorld m_world{kActiveRoomChangesItems};
    std::unique_ptr<RulesStepPlayer> m_catcher = std::make_unique<RulesStepPlayer>();
};

TEST_F(ActiveRoomChangesTest, StoppedTimeHoldsEnemiesAndEffectsUntilTheItemsEffectEnds)
{
    Entity* enemy = Spawn(NpcHeadWalker, 0, Vector2(200.0f, 200.0f));
    Entity* boss = Spawn(NpcHoppingBoss, 0, Vector2(420.0f, 200.0f));
    Entity* effect = Spawn(EntEffect, 1, Vector2(300.0f, 320.0f));
    Entity* pickup = Spawn(EntPickup, PickupCoin, Vector2(260.0f, 320.0f), Vector2(), CoinPenny);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(pickup, nullptr);
    ASSERT_TRUE(boss->IsBoss());

    Use(478);

    struct Case
    {
        Entity* entity;
        int32_t frozen;
    };
    for (const Case& c : {Case{enemy, -1}, Case{boss, 900}, Case{effect, -1}, Case{pickup, 0}})
        EXPECT_EQ(c.entity->GetFrozenTime(), c.frozen) << "type " << c.entity->Type;

    // While stopped an enemy and an effect stay where they stood; the boss's count runs down.
    const Vector2 effectAt = effect->Position;
    effect->Velocity = Vector2(0.0f, 6.0f);
    effect->Update();
    EXPECT_EQ(effect->Position, effectAt);
    EXPECT_EQ(effect->GetFrozenTime(), -1);
    const Vector2 enemyAt = enemy->Position;
    for (int i = 0; i < 3; ++i)
    {
        enemy->Velocity = Vector2(6.0f, 0.0f);
        enemy->Update();
        boss->Update();
    }
    EXPECT_EQ(enemy->Position, enemyAt);
    EXPECT_EQ(enemy->GetFrozenTime(), -1);
    EXPECT_EQ(boss->GetFrozenTime(), 897);

    Player().GetEffects().RemoveCollectibleEffect(478);
    for (Entity* entity : {enemy, boss, effect})
        EXPECT_EQ(entity->GetFrozenTime(), 0) << "type " << entity->Type;
}

TEST_F(ActiveRoomChangesTest, AChildPlayersUseStopsNothing)
{
    Entity* enemy = Spawn(NpcHeadWalker, 0, Vector2(200.0f, 200.0f));
    ASSERT_NE(enemy, nullptr);
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 478, true, true, false, true);
    EXPECT_EQ(enemy->GetFrozenTime(), 0);
}

TEST_F(ActiveRoomChangesTest, TheShotCatcherRunsPastTheBatteryDrainsItAndTurnsNearShotsIntoTears)
{
    RulesStepPlayer& catcher = *m_catcher;
    catcher.AddCollectible(522, 3, false);
    catcher.Actives.BatteryCharge = 2;
    catcher.Actives.UseActiveItem(catcher, 522, false, true, false, true);
    EXPECT_EQ(catcher.ItemTimerC, 102);

    Entity* nearShot = Spawn(EntProjectile, 0, kStand + Vector2(30.0f, 0.0f), Vector2(-4.0f, 0.0f));
    Entity* farShot = Spawn(EntProjectile, 0, kStand + Vector2(150.0f, 0.0f), Vector2(-4.0f, 0.0f));
    ASSERT_NE(nearShot, nullptr);
    ASSERT_NE(farShot, nullptr);
    m_world.GetGame().Update();
    nearShot->Position = kStand + Vector2(30.0f, 0.0f);
    farShot->Position = kStand + Vector2(150.0f, 0.0f);
    catcher.Position = kStand;
    const int32_t timer = catcher.ItemTimerC;

    catcher.UpdatePlayerEffects();

    EXPECT_EQ(catcher.ItemTimerC, timer - 1);
    EXPECT_EQ(catcher.Actives.BatteryCharge, 1) << "the battery drains before the charge";
    EXPECT_EQ(catcher.Actives.ActiveCharge, 3);
    EXPECT_TRUE(nearShot->IsDead() || !nearShot->Exists());
    EXPECT_FALSE(farShot->IsDead());
    std::vector<Entity*> tears = Live(EntTear, TearBlood);
    ASSERT_EQ(tears.size(), 1u);
    EXPECT_EQ(tears[0]->Velocity, Vector2(4.0f, 0.0f));
    EXPECT_EQ(tears[0]->Position, kStand + Vector2(34.0f, 0.0f));
    EXPECT_EQ(tears[0]->GetParent(), &catcher);

    // Past the battery the charge itself drains; once the timer is out the item fills again.
    catcher.Actives.BatteryCharge = 0;
    catcher.ItemTimerC = 1;
    catcher.UpdatePlayerEffects();
    EXPECT_EQ(catcher.ItemTimerC, 0);
    EXPECT_EQ(catcher.Actives.ActiveCharge, 2);
    catcher.UpdatePlayerEffects();
    EXPECT_EQ(catcher.Actives.ActiveCharge, 3);
}

TEST_F(ActiveRoomChangesTest, ThePriceCutterFreesOnePricedPickupAndNothingElse)
{
    struct Case
    {
        int32_t priced;
        int32_t freed;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 1}})
    {
        std::vector<Entity_Pickup*> pickups;
        for (int32_t i = 0; i < 4; ++i)
        {
            auto* pickup = dynamic_cast<Entity_Pickup*>(
                Spawn(EntPickup, PickupKey, Vector2(120.0f + 60.0f * static_cast<float>(i), 200.0f), Vector2(), 1));
            ASSERT_NE(pickup, nullptr);
            if (i < c.priced)
                pickup->SetPrice(15);
            pickups.push_back(pickup);
        }

        Use(521);

        int32_t freed = 0;
        for (int32_t i = 0; i < c.priced; ++i)
            freed += pickups[static_cast<size_t>(i)]->Price == 0 ? 1 : 0;
        EXPECT_EQ(freed, c.freed) << c.priced << " priced";
        for (int32_t i = 0; i < c.priced; ++i)
            EXPECT_TRUE(pickups[static_cast<size_t>(i)]->Price == 0 || pickups[static_cast<size_t>(i)]->Price == 15);
        for (Entity_Pickup* pickup : pickups)
            pickup->Remove();
        m_world.GetGame().Update();
    }
}

TEST_F(ActiveRoomChangesTest, TheAltarTurnsBlueFliesToPenniesAndTradesAFamiliarForAListedItem)
{
    Player().AddCollectible(536, 2, false);
    Player().AddCollectible(112);
    Entity* fly = Spawn(EntFamiliar, FamiliarAllyFly, Vector2(200.0f, 200.0f));
    Entity* friendFamiliar = Spawn(EntFamiliar, 32, Vector2(420.0f, 200.0f));
    ASSERT_NE(fly, nullptr);
    ASSERT_NE(friendFamiliar, nullptr);
    const Vector2 flyAt = fly->Position;

    Use(536);

    EXPECT_TRUE(fly->IsDead());
    bool penny = false;
    for (Entity* coin : Live(EntPickup, PickupCoin))
        penny = penny || (coin->SubType == CoinPenny && coin->Position == flyAt);
    EXPECT_TRUE(penny) << "the blue fly leaves a penny where it flew";
    EXPECT_FALSE(Player().HasCollectible(112)) << "the familiar's item goes with it";
    EXPECT_FALSE(friendFamiliar->Exists() && !friendFamiliar->IsDead());
    size_t hearts = 0;
    for (Entity* heart : Live(EntPickup, PickupHeart))
        hearts += heart->SubType == HeartBlended ? 1 : 0;
    EXPECT_EQ(hearts, 2u) << "the guarding familiar leaves two blended hearts";
    EXPECT_FALSE(Player().HasCollectible(536)) << "the altar is used up";
    const std::vector<int32_t> rewards = {34,  477, 526, 408, 391, 420, 412, 216, 241, 278, 259, 113,
                                          409, 225, 215, 519, 79,  433, 51,  172, 468, 417, 122, 230,
                                          118, 442, 237, 462, 360, 311, 82,  399, 114, 80,  159};
    std::vector<Entity*> pedestals = Live(EntPickup, PickupCollectible);
    ASSERT_EQ(pedestals.size(), 1u);
    EXPECT_NE(std::find(rewards.begin(), rewards.end(), pedestals[0]->SubType), rewards.end())
        << pedestals[0]->SubType;
}

TEST_F(ActiveRoomChangesTest, TheAltarWithNothingToGiveKeepsItself)
{
    Player().AddCollectible(536, 2, false);
    Use(536);
    EXPECT_TRUE(Player().HasCollectible(536));
    EXPECT_TRUE(Live(EntPickup).empty());
}

TEST_F(ActiveRoomChangesTest, TheBoneCallerRaisesRememberedDeathsOnceEach)
{
    Room& room = *m_world.GetGame().GetRoom();
    // Each raised death leaves two or three bone bursts.
    const auto bursts = [this] {
        size_t count = 0;
        for (Entity* effect : Live(EntEffect, 5))
            count += effect->SubType == 1 ? 1 : 0;
        return count;
    };
    Use(545);
    EXPECT_EQ(bursts(), 0u) << "nothing remembered, nothing raised";
    EXPECT_EQ(m_world.Host().Played(316), 0u);

    for (int32_t i = 0; i < 3; ++i)
    {
        RoomDeathRecord record;
        record.Position = Vector2(160.0f + 80.0f * static_cast<float>(i), 200.0f);
        record.Type = NpcHeadWalker;
        room.AddRecentDeath(record);
    }
    Vector2 places[32];
    int32_t keys[32];
    ASSERT_EQ(ActiveRoom().RecentDeaths(places, keys, 32), 3);

    Use(545);
    const int32_t left = ActiveRoom().RecentDeaths(places, keys, 32);
    EXPECT_LE(left, 2) << "the oldest death always comes back";
    EXPECT_GT(bursts(), 0u);
    EXPECT_EQ(m_world.Host().Played(316), 1u);

    // Each use takes at least one more; none is raised twice, so the record empties.
    int32_t uses = 1;
    for (int32_t before = left; before > 0; before = ActiveRoom().RecentDeaths(places, keys, 32), ++uses)
    {
        Use(545);
        EXPECT_LT(ActiveRoom().RecentDeaths(places, keys, 32), before);
    }
    EXPECT_LE(uses, 3);
    EXPECT_EQ(m_world.Host().Played(316), static_cast<size_t>(uses));
}

TEST_F(ActiveRoomChangesTest, SomeItemsShowTheirBookPageBeforeTheButtonsUse)
{
    struct Case
    {
        int32_t item;
        int32_t page;
        int32_t delay;
    };
    GiantBook& book = m_world.GetGame().GetItemOverlay();
    for (const Case& c : {Case{35, 1, 3}, Case{291, 19, 0}, Case{85, -1, 0}})
    {
        book.CurrentEntry = -1;
        book.Delay = 0;
        Player().Actives.ActiveItems[0] = c.item;
        Player().Actives.ActiveCharge = PlayerActiveItems::MaxChargesOf(Player(), c.item);
        m_world.World().Press(9, 0.0f);
        Player().UpdateActiveItemInput();
        m_world.World().Press(9);
        Player().UpdateActiveItemInput();
        m_world.World().Press(9, 0.0f);
        m_world.GetGame().ApplyFeedback();
        EXPECT_EQ(book.CurrentEntry, c.page) << c.item;
        EXPECT_EQ(book.Delay, c.delay) << c.item;
    }
}

TEST_F(ActiveRoomChangesTest, TheMapBellShowsTheWholeFloor)
{
    ASSERT_FALSE(Floor().LevelStateFlag(10));
    Use(158);
    EXPECT_TRUE(Floor().LevelStateFlag(10));
}

TEST_F(ActiveRoomChangesTest, TheRoomWipeKillsItsUserNinetyFramesLater)
{
    Player().AddCollectible(475, 1, false);
    Use(475);
    EXPECT_EQ(Player().ItemTimerB, 90);
    EXPECT_FALSE(Player().HasCollectible(475)) << "the wipe is used up";
}

TEST_F(ActiveRoomChangesTest, ShootingEndsTheStoppedTime)
{
    Entity* enemy = Spawn(NpcHeadWalker, 0, Vector2(200.0f, 200.0f));
    ASSERT_NE(enemy, nullptr);
    Use(478);
    Player().Update();
    EXPECT_EQ(enemy->GetFrozenTime(), -1) << "a step without a shot leaves time stopped";

    m_world.World().Press(5);
    Player().Update();
    m_world.World().Press(5, 0.0f);
    EXPECT_FALSE(Player().GetEffects().HasCollectibleEffect(478));
    EXPECT_EQ(enemy->GetFrozenTime(), 0);
}

} // namespace
