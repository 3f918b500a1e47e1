/*
 * Tests active items that reroll, absorb, store or copy the pickups in a room, and one that
 * rerolls the player's own items. A test spawns pickups with chosen seeds, sets the fields that
 * should exempt some of them, uses the item and compares the pickups or the player's inventory.
 * Many expectations depend on the global generator or on spawn seeds, so adding a draw or changing
 * the spawn order can shift the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "Math/Random.h"
#include "BundledPlayWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Pickup.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

// A headless run over the bundled content, its player holding the bundled catalogue.
class ActiveRerollsTest : public ::testing::Test
{
protected:
    ActiveRerollsTest()
    {
        SeedRandom(11);
        ReadyBundledPlayer(m_world);
    }

    Entity_Player& Player() { return m_world.Player; }
    Room& GetRoom() { return m_world.GetRoom(); }
    // Gives null when the spawned entity is not a pickup. Note the argument order of the room's
    // Spawn, where the spawner comes before the subtype and the seed is last.
    Entity_Pickup* Spawn(int32_t variant, int32_t subtype, const Vector2& position, uint32_t seed = 77)
    {
        return dynamic_cast<Entity_Pickup*>(GetRoom().Spawn(EntPickup, variant, position, Vector2(), nullptr, subtype,
                                                            seed));
    }
    void Use(int32_t id, bool keepActive = true) { Player().Actives.UseActiveItem(Player(), id, false, keepActive, false, true); }
    // The live pickups of the room of a variant (-1 any), in list order.
    std::vector<Entity_Pickup*> Pickups(int32_t variant = -1)
    {
        std::vector<Entity_Pickup*> found;
        // Dead entities can still be in the room list, so they are filtered out here, and a
        // consumed pickup is not counted.
        for (Entity* entity : GetRoom().GetEntities()->GetRoomList())
            if (auto* pickup = dynamic_cast<Entity_Pickup*>(entity);
                pickup != nullptr && !pickup->IsDead() && (variant < 0 || pickup->Variant == variant))
                found.push_back(pickup);
        return found;
    }
    // Adds up the steps of all stats, so a test can check how many were gained without knowing
    // which stats were drawn.
    int32_t StatStepSum() const
    {
        const auto& steps = m_world.Player.Stats.StatSteps;
        return std::accumulate(std::begin(steps), std::end(steps), 0);
    }

    PlayWorld m_world;
};

// Touched serves as the tracer. It is set on two pedestals before the use, and a reroll clears it,
// which shows the change even if the draw were to land on the same item.
TEST_F(ActiveRerollsTest, PedestalRerollLeavesLeavingOptionsAndEmptyPedestals)
{
    Entity_Pickup* plain = Spawn(PickupCollectible, 44, Vector2(200.0f, 200.0f));
    Entity_Pickup* leaving = Spawn(PickupCollectible, 78, Vector2(300.0f, 200.0f));
    Entity_Pickup* empty = Spawn(PickupCollectible, 0, Vector2(400.0f, 200.0f));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(empty, nullptr);
    // Written by hand so that the pedestal is empty whatever the spawn made of subtype 0.
    empty->SubType = 0;
    for (Entity_Pickup* pickup : {plain, leaving})
        pickup->Touched = true;
    // An option of a choice whose timeout is already running is on its way out, and the reroll
    // must pass it by.
    leaving->TheresOptionsPickup = true;
    leaving->Timeout = 3;

    Use(105);

    EXPECT_FALSE(plain->Touched);
    EXPECT_NE(plain->SubType, 0);
    EXPECT_TRUE(leaving->Touched);
    EXPECT_EQ(leaving->SubType, 78);
    EXPECT_EQ(empty->SubType, 0);
}

TEST_F(ActiveRerollsTest, PickupRerollPricesWaresAgainHalvingOnlyTheSaleSlot)
{
    Entity_Pickup* ware = Spawn(PickupCollectible, 44, Vector2(200.0f, 200.0f));
    Entity_Pickup* onSale = Spawn(PickupCollectible, 44, Vector2(260.0f, 200.0f));
    Entity_Pickup* pricedBomb = Spawn(PickupBomb, 1, Vector2(300.0f, 200.0f));
    // 99 is a placeholder price, so that the new pricing is visible when it happens.
    for (Entity_Pickup* pickup : {ware, onSale})
        pickup->SetPrice(99);
    // The ware's shop slot equals the room's discount index, 2, which is what makes it the one on
    // sale.
    onSale->ShopItemId = 2;
    m_world.Descriptor.ShopItemDiscountIdx = 2;
    pricedBomb->SetPrice(5);
    // Read before the use as the full price. The sale ware must end at HalvePrice of this value,
    // the other at the value itself.
    const int32_t price = GetRoom().Shop().GetShopItemPrice(PickupCollectible, 44);

    Use(166);

    EXPECT_EQ(ware->Price, price) << "a ware outside the sale slot keeps its full price";
    EXPECT_EQ(onSale->Price, HalvePrice(price));
    // A priced collectible gets a new price but stays the same item.
    EXPECT_EQ(ware->SubType, 44);
    // The bomb may end up with a different price, but it must not become free.
    EXPECT_NE(pricedBomb->Price, 0);
}

TEST_F(ActiveRerollsTest, UnpricedPickupsTakeTheKindsTheGlobalGeneratorDraws)
{
    // Six pennies, 60 units apart from X 120 to 420, with seeds 100 to 105.
    for (int32_t i = 0; i < 6; ++i)
        Spawn(PickupCoin, CoinPenny, Vector2(120.0f + 60.0f * static_cast<float>(i), 200.0f), 100 + i);
    // Reseeded after the spawns, so their draws cannot shift the sequence the reroll reads.
    SeedRandom(2024);

    Use(166);

    std::vector<int32_t> kinds;
    for (Entity_Pickup* pickup : Pickups())
        kinds.push_back(pickup->Variant);
    // The order matters too, since the kinds are listed in room order. One extra or missing draw
    // during the reroll would change the list from that point on.
    EXPECT_EQ(kinds, (std::vector<int32_t>{PickupTrinket, PickupChest, PickupCard, PickupKey, PickupHeart, PickupKey}));
}

// Item 10 is exempt, 73 and 214 are rerolled, and 105 is the active item. With keepActive the two
// passives give two new items. Without it 105 is drawn again as well, giving three and leaving the
// active slot at 0.
TEST_F(ActiveRerollsTest, OwnItemsRerollSparesTheSkippedItemsAndTheActiveItemWhenAsked)
{
    struct Case
    {
        bool keepActive;
        int32_t activeAfter;
        int32_t newItems;
    };
    // Without keeping it, the active item is drawn again like the others.
    for (const Case& c : {Case{true, 105, 2}, Case{false, 0, 3}})
    {
        SCOPED_TRACE(c.keepActive);
        // Both rows share one player, so it is initialised again to drop the items left by the row
        // before.
        Player().Init(EntPlayer, 0, 0, 1);
        Player().AddCollectible(10);
        Player().AddCollectible(73);
        Player().AddCollectible(214);
        Player().AddCollectible(105);

        Use(284, c.keepActive);

        EXPECT_EQ(Player().GetActiveItem(), c.activeAfter);
        EXPECT_GE(Player().GetCollectibleNum(10), 1) << "the item the reroll skips stays";
        EXPECT_EQ(Player().GetCollectibleNum(73) + Player().GetCollectibleNum(214), 0);
        int32_t passives = 0;
        // Counts the items that are new. Items 10 and 105 are left out, as they are held from the
        // start and would blur the total.
        for (int32_t id = 1; id < 600; ++id)
            if (id != 10 && id != 105)
                passives += Player().GetCollectibleNum(id);
        EXPECT_EQ(passives, c.newItems) << "each rerolled copy became one new item";
    }
}

// The kept active, 326, is recorded by id and used at once. The passive, 73, is turned into two
// stat steps instead, and the priced pedestal is not taken.
TEST_F(ActiveRerollsTest, AbsorbingTakesFreePedestalsOnlyAndUsesTheActivesItKeeps)
{
    Entity_Pickup* active = Spawn(PickupCollectible, 326, Vector2(200.0f, 200.0f));
    Entity_Pickup* passive = Spawn(PickupCollectible, 73, Vector2(300.0f, 200.0f));
    Entity_Pickup* ware = Spawn(PickupCollectible, 214, Vector2(400.0f, 200.0f));
    ware->SetPrice(15);
    const int32_t before = StatStepSum();
    // Cleared first, so that the cooldown checked below can be put down to this use.
    Player().ResetDamageCooldown();

    Use(477);

    EXPECT_EQ(Player().AbsorbedItems, std::vector<int32_t>{326});
    EXPECT_EQ(StatStepSum() - before, 2) << "the passive raised two stats by a step";
    // A timeout of 4 marks a pedestal as taken, and the ware must not carry it.
    EXPECT_EQ(active->Timeout, 4);
    EXPECT_EQ(passive->Timeout, 4);
    EXPECT_NE(ware->Timeout, 4);
    EXPECT_GE(Player().GetDamageCooldown(), 8) << "the kept item guards the player";
    EXPECT_TRUE(Player().HasEntityFlags(EntityFlag::DrawDuringDamageBlink));
}

// Of the four pickups the coin alone qualifies. The bomb has a price, and the chest and the
// pedestal are both at subtype 0, which stands for nothing left inside.
TEST_F(ActiveRerollsTest, StoringTakesTheFreePickupsInAndTheNextUseGivesThemBack)
{
    Spawn(PickupCoin, CoinPenny, Vector2(200.0f, 200.0f), 31);
    Entity_Pickup* ware = Spawn(PickupBomb, 1, Vector2(300.0f, 200.0f));
    ware->SetPrice(5);
    Spawn(PickupChest, 0, Vector2(400.0f, 200.0f))->SubType = 0;
    Entity_Pickup* empty = Spawn(PickupCollectible, 0, Vector2(400.0f, 300.0f));
    empty->SubType = 0;

    Use(523);

    ASSERT_EQ(Player().ChargedItems.size(), 1u);
    EXPECT_EQ(Player().ChargedItems[0].Variant, PickupCoin);
    // The seed is stored with the pickup, so the second use can bring back the coin with the same
    // InitSeed, 31.
    EXPECT_EQ(Player().ChargedItems[0].Seed, 31);
    EXPECT_TRUE(Pickups(PickupCoin).empty());

    Use(523);

    EXPECT_TRUE(Player().ChargedItems.empty());
    const std::vector<Entity_Pickup*> coins = Pickups(PickupCoin);
    ASSERT_EQ(coins.size(), 1u);
    // A returned pickup counts as touched already.
    EXPECT_TRUE(coins[0]->Touched);
    EXPECT_EQ(coins[0]->InitSeed, 31u);
}

// The coin and the trinket double from one to two. The pedestal holding the item's own id and the
// chest at subtype 0 stay single.
TEST_F(ActiveRerollsTest, DuplicatingCopiesAllButItselfEmptyPedestalsAndOpenChests)
{
    Player().AddCollectible(347);
    Spawn(PickupCoin, CoinPenny, Vector2(200.0f, 200.0f), 5);
    Spawn(PickupCollectible, 347, Vector2(300.0f, 200.0f));
    Spawn(PickupChest, 0, Vector2(400.0f, 200.0f))->SubType = 0;
    Spawn(PickupTrinket, 5, Vector2(400.0f, 300.0f));

    Use(347);

    EXPECT_EQ(Pickups(PickupCoin).size(), 2u);
    EXPECT_EQ(Pickups(PickupCollectible).size(), 1u);
    EXPECT_EQ(Pickups(PickupChest).size(), 1u);
    EXPECT_EQ(Pickups(PickupTrinket).size(), 2u);
    // The item uses itself up, even though Use passes keepActive as true here.
    EXPECT_EQ(Player().GetCollectibleNum(347), 0);
}

} // namespace
