#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "PlayWorld.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "room/Room.h"
#include "room/RoomLayout.h"

namespace {

constexpr int kCollectibleKind = 7;

// A shop of 15 by 9 cells with the first player in it.
class RoomShopTableTest : public ::testing::Test
{
protected:
    RoomShopTableTest()
    {
        GetRoom().Type = ROOM_SHOP;
        m_world.Descriptor.AwardSeed = 24680u;
    }

    Room& GetRoom() { return m_world.GetRoom(); }
    Entity_Player& Player() { return m_world.Player; }
    RoomDescriptor& Record() { return m_world.Descriptor; }

    int Price(int variant, int subtype) { return GetRoom().Shop().GetShopItemPrice(variant, subtype); }

    // A placeholder ware spawned as the layout spawns it.
    Entity_Pickup* Placeholder(float x, uint32_t seed)
    {
        return dynamic_cast<Entity_Pickup*>(GetGame().Spawn(5, 150, ZIRK::Math::Vector2(x, 200.0f),
                                                            ZIRK::Math::Vector2(), nullptr, 0, seed));
    }
    Game& GetGame() { return m_world.GetGame(); }
    // The pickups of the room still in it.
    std::vector<Entity_Pickup*> Pickups()
    {
        std::vector<Entity_Pickup*> pickups;
        const EntityList::EL& list = GetRoom().GetEntities()->GetRoomList();
        for (uint32_t i = 0; i < list.Count; ++i)
            if (auto* pickup = dynamic_cast<Entity_Pickup*>(list.Get(i)); pickup != nullptr && pickup->Exists())
                pickups.push_back(pickup);
        return pickups;
    }

    PlayWorld m_world;
};

TEST(RoomHalvePriceTest, HalvesRoundingUpOnlyBelowSix)
{
    const int cases[][2] = {{15, 7}, {6, 3}, {5, 3}, {3, 2}, {1, 1}, {0, 0}, {-1, -1}, {-3, -3}, {-1000, -1000}};
    for (const auto& c : cases)
        EXPECT_EQ(HalvePrice(c[0]), c[1]) << c[0];
}

TEST(RoomWaveShopKindTest, MapsTheValueModuloTen)
{
    const int kinds[10] = {3, 1, 0, 4, 7, 9, 5, 2, 6, 10};
    for (uint32_t value = 0; value < 30; ++value)
        EXPECT_EQ(RoomShop::GetWaveShopItemKind(value + 1000u), kinds[(value + 1000u) % 10]) << value;
}

// Prices of a shop by ware and by the number of discount items held.
TEST_F(RoomShopTableTest, ShopPricesFollowWareAndDiscounts)
{
    const struct
    {
        int Variant;
        int Subtype;
        int Discounts;
        int Price;
    } cases[] = {
        {100, 5, 0, 15}, {100, 5, 1, 7}, {100, 5, 2, -1000}, {10, 1, 0, 3}, {10, 2, 0, 3},
        {10, 3, 0, 5},   {40, 1, 0, 5},  {10, 1, 1, 2},      {40, 1, 1, 3},
    };
    for (const auto& c : cases)
    {
        Player().Inventory.CollectibleNum[64] = c.Discounts;
        EXPECT_EQ(Price(c.Variant, c.Subtype), c.Price)
            << c.Variant << "." << c.Subtype << " with " << c.Discounts << " discounts";
    }
}

// The free-shop trinket frees every ware of a shop, but not of a black market.
TEST_F(RoomShopTableTest, FreeShopTrinketOnlyActsInShops)
{
    Player().Inventory.Trinkets[0] = 13;
    EXPECT_EQ(Price(100, 5), -1000);
    EXPECT_EQ(Price(40, 1), -1000);
    GetRoom().Type = ROOM_BLACK_MARKET;
    Player().Health.MaxHearts = 6;
    EXPECT_LT(Price(100, 5), 0);
    EXPECT_NE(Price(100, 5), -1000);
}

// Deals cost hearts: three soul hearts without containers (even with the cheap-deal trinket),
// one container with it; discounts leave heart prices alone.
TEST_F(RoomShopTableTest, DevilPricesAreHearts)
{
    GetRoom().Type = ROOM_DEVIL;
    Player().Health.MaxHearts = 0;
    Player().Inventory.Trinkets[0] = 56;
    EXPECT_EQ(Price(100, 5), -3);
    Player().Health.MaxHearts = 6;
    EXPECT_EQ(Price(100, 5), -1);
    Player().Inventory.Trinkets[0] = 0;
    Player().Inventory.CollectibleNum[64] = 2;
    const int price = Price(100, 5);
    EXPECT_TRUE(price == -1 || price == -2) << price;
}

// A shop below level 4 sells the seven plain kinds once each, with a collectible of the room's
// pool in one of the first three slots; the table and its sale come from the award seed alone.
TEST_F(RoomShopTableTest, TableIsAShuffledSetWithACollectibleUpFront)
{
    GetRoom().Shop().InitShopItems();
    const std::array<int32_t, 8> kinds = Record().ShopItemKinds;
    EXPECT_EQ(Record().ShopItemIdx, 0);
    EXPECT_GE(Record().ShopItemDiscountIdx, -1);
    EXPECT_LT(Record().ShopItemDiscountIdx, 6);
    EXPECT_TRUE(std::find(kinds.begin(), kinds.begin() + 3, kCollectibleKind) != kinds.begin() + 3);
    // Six of the seven plain kinds survive the collectible's slot, each once.
    std::array<int, 8> seen{};
    for (int slot = 0; slot < 7; ++slot)
        ++seen[kinds[slot]];
    int distinct = 0;
    for (int kind = 0; kind < 7; ++kind)
        distinct += seen[kind] == 1 ? 1 : 0;
    EXPECT_EQ(distinct, 6);
    EXPECT_NE(Record().AwardSeed, 24680u);

    Record().AwardSeed = 24680u;
    GetRoom().Shop().InitShopItems();
    EXPECT_EQ(Record().ShopItemKinds, kinds);
}

TEST_F(RoomShopTableTest, DevilTablesSellOnlyCollectiblesAndKeepTheirSeed)
{
    GetRoom().Type = ROOM_DEVIL;
    GetRoom().Shop().InitShopItems();
    for (int32_t kind : Record().ShopItemKinds)
        EXPECT_EQ(kind, kCollectibleKind);
    EXPECT_EQ(Record().ShopItemIdx, -1);
    EXPECT_EQ(Record().AwardSeed, 24680u);
}

TEST_F(RoomShopTableTest, WaveShopsStartWithKeyHeartAndTwoCollectibles)
{
    m_world.GetGame().Difficulty = 2;
    GetRoom().Shop().InitShopItems();
    EXPECT_EQ(Record().ShopItemKinds[0], 3);
    EXPECT_EQ(Record().ShopItemKinds[1], 0);
    EXPECT_EQ(Record().ShopItemKinds[2], 7);
    EXPECT_EQ(Record().ShopItemKinds[3], 8);
}

// Wares are handed out slot by slot; the ninth reuses slot 0, and the sale slot's price is
// halved once more.
TEST_F(RoomShopTableTest, WaresGoSlotBySlotWithTheSaleHalved)
{
    Record().ShopItemIdx = -1;
    int32_t variant = 0;
    int32_t subtype = 0;
    int32_t price = 0;
    for (int32_t expected = 0; expected < 9; ++expected)
    {
        const int32_t slot = GetRoom().Shop().GetNextShopItem(variant, subtype, price, 100u + static_cast<uint32_t>(expected));
        EXPECT_EQ(slot, expected % 8);
        const int32_t full = GetRoom().Shop().GetShopItemPrice(variant, subtype);
        EXPECT_EQ(price, slot == Record().ShopItemDiscountIdx ? HalvePrice(full) : full) << "slot " << slot;
    }
    // A collectible on sale costs 7.
    Record().ShopItemKinds[2] = kCollectibleKind;
    Record().ShopItemDiscountIdx = 2;
    Record().ShopItemIdx = 2;
    GetRoom().Shop().GetNextShopItem(variant, subtype, price, 5u);
    EXPECT_EQ(variant, 100);
    EXPECT_EQ(price, 7);
}

// A queued restock hands out the bought ware's slot without moving the table on.
TEST_F(RoomShopTableTest, RestockTakesTheBoughtSlotFirst)
{
    GetRoom().Shop().InitShopItems();
    Record().ShopItemIdx = 5;
    GetRoom().Shop().QueueShopRestock(40, 3);
    int32_t variant = 0;
    int32_t subtype = 0;
    int32_t price = 0;
    EXPECT_EQ(GetRoom().Shop().GetNextShopItem(variant, subtype, price, 9u), 3);
    EXPECT_EQ(Record().ShopItemIdx, 5);
}

// Reshuffling keeps the pool's collectibles where they were when asked to.
TEST_F(RoomShopTableTest, ReshuffleCanKeepTheCollectibleSlots)
{
    Record().ShopItemKinds = {7, 0, 1, 2, 7, 3, 4, 5};
    for (uint32_t seed = 1; seed < 20; ++seed)
    {
        Record().AwardSeed = seed * 31u;
        Record().ShopItemKinds = {7, 0, 1, 2, 7, 3, 4, 5};
        GetRoom().Shop().ShopReshuffle(true, false);
        EXPECT_EQ(Record().ShopItemKinds[0], 7) << seed;
        EXPECT_EQ(Record().ShopItemKinds[4], 7) << seed;
        std::array<int32_t, 8> sorted = Record().ShopItemKinds;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int32_t, 8>{0, 1, 2, 3, 4, 5, 7, 7}));
    }
}

// Placeholders become the table's wares slot by slot, each at its slot's price; the ware in the
// sale slot is halved and its tag turns red.
TEST_F(RoomShopTableTest, PlaceholdersBecomeTheTablesWaresAtTheirPrices)
{
    Record().ShopItemKinds = {0, 1, 3, 4, 0, 1, 3, 4};
    Record().ShopItemIdx = 0;
    Record().ShopItemDiscountIdx = 1;
    const struct
    {
        int Variant, Subtype, Price;
        const char* Tag;
    } wares[] = {{10, 1, 3, "NumbersWhite"}, {40, 1, 3, "NumbersRed"}, {30, 1, 5, "NumbersWhite"},
                 {10, 3, 5, "NumbersWhite"}};
    for (int slot = 0; slot < 4; ++slot)
    {
        SCOPED_TRACE(slot);
        const float x = 120.0f + 60.0f * static_cast<float>(slot);
        Entity_Pickup* ware = Placeholder(x, 1000u + static_cast<uint32_t>(slot));
        ASSERT_NE(ware, nullptr);
        EXPECT_EQ(ware->ShopItemId, slot);
        EXPECT_EQ(ware->Variant, wares[slot].Variant);
        EXPECT_EQ(ware->SubType, wares[slot].Subtype);
        EXPECT_EQ(ware->Price, wares[slot].Price);
        EXPECT_EQ(ware->PriceSprite.MainAnimation.GetName(), wares[slot].Tag);
    }
    EXPECT_EQ(Record().ShopItemIdx, 4);

    // One discount item: every ware keeps to the room's price, the sale halving once more.
    Player().Inventory.CollectibleNum[64] = 1;
    for (Entity_Pickup* ware : Pickups())
        ware->Update();
    const std::vector<Entity_Pickup*> lying = Pickups();
    ASSERT_EQ(lying.size(), 4u);
    const int discounted[] = {2, 2, 3, 3};
    for (const Entity_Pickup* ware : lying)
        EXPECT_EQ(ware->Price, discounted[ware->ShopItemId]) << "slot " << ware->ShopItemId;
}

// A ware changed with its price kept takes what its own slot sells now, stays in its slot and
// is priced there, the sale included.
TEST_F(RoomShopTableTest, AChangedWareTakesItsSlotsWareAgain)
{
    Record().ShopItemKinds = {0, 1, 3, 4, 0, 1, 3, 4};
    Record().ShopItemIdx = 0;
    Record().ShopItemDiscountIdx = 1;
    Entity_Pickup* first = Placeholder(120.0f, 7u);
    Entity_Pickup* onSale = Placeholder(200.0f, 8u);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(onSale, nullptr);
    Record().ShopItemKinds[0] = 3;
    Record().ShopItemKinds[1] = 4;
    const ZIRK::Math::Vector2 place = onSale->Position;
    first->Morph(5, 100, 0, true);
    onSale->Morph(5, 100, 0, true);
    EXPECT_EQ(first->Variant, 30);
    EXPECT_EQ(first->ShopItemId, 0);
    EXPECT_EQ(first->Price, 5);
    EXPECT_EQ(onSale->Variant, 10);
    EXPECT_EQ(onSale->SubType, 3);
    EXPECT_EQ(onSale->ShopItemId, 1);
    EXPECT_EQ(onSale->Price, 3) << "5 halved in the sale slot";
    EXPECT_EQ(onSale->Position.X, place.X);
    EXPECT_EQ(Record().ShopItemIdx, 2) << "no new slot handed out";
}

// The restock machine's restock replaces the shop's wares: the ware lying there goes and the
// layout's placeholder brings a new one from a table built anew.
TEST_F(RoomShopTableTest, TheRestockMachineRestocksTheShop)
{
    RoomLayout layout;
    layout.Type = ROOM_SHOP;
    layout.Width = 13;
    layout.Height = 7;
    RoomLayoutSpawn spawn;
    spawn.X = 3;
    spawn.Y = 2;
    spawn.AddEntry({5, 150, 0, 1.0f});
    layout.Spawns.push_back(spawn);
    Record().Data = &layout;
    Record().SpawnSeed = 321u;
    Record().ShopItemIdx = 5;
    Entity_Pickup* old = Placeholder(120.0f, 3u);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(old->Price, 0);

    auto* machine = dynamic_cast<Entity_Slot*>(GetGame().Spawn(6, 10, ZIRK::Math::Vector2(400.0f, 300.0f),
                                                               ZIRK::Math::Vector2(), nullptr, 0, 5u));
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(machine->TakeDamage(10.0f, 4, EntityRef(), 0));
    for (int frame = 0; frame < 30 && machine->RestockCount == 0; ++frame)
        machine->Update();
    ASSERT_EQ(machine->RestockCount, 1);

    EXPECT_FALSE(old->Exists());
    std::vector<Entity_Pickup*> wares;
    for (Entity_Pickup* pickup : Pickups())
        if (pickup->Price != 0)
            wares.push_back(pickup);
    ASSERT_EQ(wares.size(), 1u);
    EXPECT_EQ(wares[0]->ShopItemId, 0) << "the first slot of the new table";
    EXPECT_EQ(Record().ShopItemIdx, 1);
    EXPECT_EQ(GetRoom().GetGridIndex(wares[0]->Position), GetRoom().GetGridIndexAt(4, 3));
}

} // namespace

namespace {

// Outside a shop the full restock is the first player's use of the rerolling die: the room's
// table and its priced wares stay as they were.
TEST_F(RoomShopTableTest, AFullRestockOutsideAShopUsesTheDieAndLeavesTheTable)
{
    Record().ShopItemIdx = 3;
    Entity_Pickup* ware = Placeholder(120.0f, 3u);
    ASSERT_NE(ware, nullptr);
    const int32_t price = ware->Price;
    for (const int type : {ROOM_DEFAULT, ROOM_TREASURE})
    {
        SCOPED_TRACE(type);
        GetRoom().Type = type;
        Record().ShopItemIdx = 3;
        Player().Actives.ActiveUsedFlag = false;
        GetRoom().Shop().ShopRestockFull();
        EXPECT_TRUE(Player().Actives.ActiveUsedFlag) << "the die was used";
        EXPECT_EQ(Record().ShopItemIdx, 3);
        EXPECT_TRUE(ware->Exists());
        EXPECT_EQ(ware->Price, price);
    }
}

} // namespace
