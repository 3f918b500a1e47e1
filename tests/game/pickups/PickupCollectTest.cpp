/*
 * Drives pickups through a collision with a player, or with an NPC that eats coins, and checks
 * both sides of the exchange: what the toucher gains or pays, and what becomes of the pickup. A
 * test spawns its pickup in the shared world, presets the fields the rule depends on, touches it
 * and reads the result at once. The bool a touch returns is checked apart from whether anything
 * was taken, since a refused ware also answers true. Collectibles and trinkets first wait in the
 * player's queue and count as owned only when that queue is emptied into the inventory.
 */
#include <gtest/gtest.h>

#include "Input/Manager.h"
#include "PickupWorld.h"
#include "ScriptedInputPlatform.h"
#include "core/RoomType.h"
#include "entity/Entity_NPC.h"
#include "room/Ambush.h"
#include "room/Room.h"

namespace {

// The id of the collectible waiting to be added; 0 when none is.
int32_t QueuedItemId(const Entity_Player& player)
{
    // Item is null while nothing is queued, so it is tested before ID is read. Trinkets use the
    // same queue as collectibles, so the id alone does not tell which of the two is waiting.
    return player.QueuedItem.Item != nullptr ? player.QueuedItem.Item->ID : 0;
}

using ZIRK::Math::Vector2;

// Googletest builds this fixture anew for each test, so changes to health, coins and inventory do
// not carry over. Tests that loop over cases have to reset the player themselves.
class PickupCollectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Entity_Player& first = m_world.First();
        first.Look.StopExtraAnimation();
        // Six of six with no soul hearts is full red health: a red heart finds no room, and
        // lowering Hearts to 5 makes room for exactly one point.
        first.Health.MaxHearts = 6;
        first.Health.Hearts = 6;
        first.Health.SoulHearts = 0;
    }
    // A touch as the collision pass makes it: the player is the first of the pair. The toucher
    // puts down what it held up from an earlier touch.
    bool Touch(Entity_Pickup& pickup, Entity_Player& toucher)
    {
        // A test that needs the toucher to go on holding its item must call HandleCollision
        // directly, because this puts the item down first.
        toucher.Look.ExtraAnimSprite.Reset();
        toucher.Look.StopExtraAnimation();
        return pickup.HandleCollision(&toucher, false);
    }

    // A second player the room's entities may still ask for while the world goes.
    Entity_Player m_second;
    // Members are destroyed in reverse order of declaration, so the world goes before m_second.
    // Swapping the two would leave the world's entities with a player that is already destroyed.
    PickupWorld m_world;
};

// This heart is worth 4 points. The first player takes 1 (5 to 6) and the toucher the other 3 (2
// to 5), so the sharing follows player order and not the touch.
TEST_F(PickupCollectTest, RedHeartsAreSharedInPlayerOrderWhoeverTouchesThem)
{
    m_second.Init(EntPlayer, 0, 0, 3);
    m_second.Health.MaxHearts = 6;
    m_second.Health.Hearts = 2;
    ASSERT_TRUE(m_world.Floor().GetPlayerManager().AddPlayer(&m_second));
    m_world.First().Health.Hearts = 5;

    Entity_Pickup* heart = m_world.Pickup(10, 5);
    ASSERT_EQ(heart->SubType, 5);
    // Set by hand, so the touch does not depend on the collision class the pickup spawns with.
    heart->SetEntityCollisionClass(EntityCollisionClass::All);
    EXPECT_TRUE(Touch(*heart, m_second)) << "a pickup taken is not pushed";
    EXPECT_EQ(m_world.First().Health.Hearts, 6) << "the first player fills first";
    EXPECT_EQ(m_second.Health.Hearts, 5) << "the toucher gets the rest";
    EXPECT_TRUE(heart->IsDead()) << "it plays its collect animation";
    // The manager was given a pointer to a fixture member, so the second player is taken out again
    // before the test ends.
    m_world.Floor().GetPlayerManager().RemovePlayer(&m_second);
}

TEST_F(PickupCollectTest, AFullPlayerLeavesRedHeartsButAMixedHeartFillsRedThenSoul)
{
    Entity_Pickup* heart = m_world.Pickup(10, 1);
    EXPECT_FALSE(Touch(*heart, m_world.First())) << "a pickup left is pushed";
    EXPECT_FALSE(heart->IsDead()) << "no room for red hearts";

    m_world.First().Health.Hearts = 5;
    Entity_Pickup* mixed = m_world.Pickup(10, 10);
    // The mixed heart brings 2 points: one lifts the red hearts from 5 to 6, and the one left over
    // becomes a soul heart point.
    Touch(*mixed, m_world.First());
    EXPECT_EQ(m_world.First().Health.Hearts, 6);
    EXPECT_EQ(m_world.First().Health.SoulHearts, 1);
    EXPECT_TRUE(mixed->IsDead());
}

TEST_F(PickupCollectTest, AShopWareIsBoughtOnlyWithEnoughCoinsAndTheCoinsArePaid)
{
    // One coin short, the exact price, and more than enough: 14 stays 14, 15 becomes 0 and 40
    // becomes 25.
    const struct
    {
        int32_t Coins;
        bool Bought;
    } cases[] = {{14, false}, {15, true}, {40, true}};
    for (const auto& row : cases)
    {
        Entity_Player& first = m_world.First();
        // Taking away the current count first makes the row's coins exact, whatever the row before
        // left unspent.
        first.AddCoins(-first.GetNumCoins());
        first.AddCoins(row.Coins);
        Entity_Pickup* ware = m_world.Pickup(30, 1);
        ware->SetPrice(15);
        const int32_t keys = first.GetNumKeys();
        // True comes back for a sale and a refusal alike, so only the coins, the keys and the
        // ware's existence tell whether it was bought.
        EXPECT_TRUE(Touch(*ware, first)) << "a priced ware is never pushed";
        EXPECT_EQ(first.GetNumCoins(), row.Bought ? row.Coins - 15 : row.Coins) << row.Coins;
        EXPECT_EQ(first.GetNumKeys(), keys + (row.Bought ? 1 : 0)) << row.Coins;
        EXPECT_EQ(ware->Exists(), !row.Bought) << row.Coins;
    }
}

TEST_F(PickupCollectTest, DevilDealsArePaidInHeartContainersOrSoulHearts)
{
    Entity_Player& first = m_world.First();
    // Two points make one heart. The price of -3 takes these 2 soul points and lowers MaxHearts
    // from 6 to 2, which is two containers.
    first.Health.SoulHearts = 2;
    Entity_Pickup* deal = m_world.Pickup(30, 1);
    deal->SetPrice(-3);
    Touch(*deal, first);
    EXPECT_EQ(first.Health.SoulHearts, 0) << "its one soul heart";
    EXPECT_EQ(first.Health.MaxHearts, 2) << "and two containers";
    // The payment leaves its bit in the flags of the player's last damage, so a deal can be told
    // from a plain change to the heart counts.
    EXPECT_NE(first.LastDamageFlags & 0x400, 0);

    Entity_Pickup* two = m_world.Pickup(30, 1);
    // Only one container (2 points) is left here. The deal takes it and still goes through, which
    // leaves nothing for the next one.
    two->SetPrice(-2);
    Touch(*two, first);
    EXPECT_EQ(first.Health.MaxHearts, 0);
    EXPECT_FALSE(two->Exists());

    Entity_Pickup* unpaid = m_world.Pickup(30, 1);
    unpaid->SetPrice(-1);
    EXPECT_TRUE(Touch(*unpaid, first));
    EXPECT_TRUE(unpaid->Exists()) << "no container left to pay with";
}

TEST_F(PickupCollectTest, TheStickyNickelIsNeverCollectedByTouchUntilAnExplosionFreesIt)
{
    Entity_Pickup* sticky = m_world.Pickup(20, 6);
    const int32_t coins = m_world.First().GetNumCoins();
    for (int touch = 0; touch < 3; ++touch)
    {
        // A touch during a cooldown also answers true and takes nothing. Without this reset the
        // later passes could succeed without ever reaching the rule for the sticky coin.
        sticky->TouchCooldown = 0;
        EXPECT_TRUE(Touch(*sticky, m_world.First()));
        EXPECT_EQ(sticky->GetSprite().MainAnimation.GetName(), "Touched");
    }
    EXPECT_EQ(m_world.First().GetNumCoins(), coins);
    EXPECT_FALSE(sticky->TakeDamage(5.0f, 0, EntityRef(), 0));
    EXPECT_EQ(sticky->SubType, 6) << "only an explosion frees it";
    // Same damage amount as before, only the flags differ. Both calls return false, so the freeing
    // shows in the SubType alone: 6 becomes 2, a coin worth 5.
    EXPECT_FALSE(sticky->TakeDamage(5.0f, 4, EntityRef(), 0));
    EXPECT_EQ(sticky->SubType, 2);
    Touch(*sticky, m_world.First());
    EXPECT_EQ(m_world.First().GetNumCoins(), coins + 5);
}

TEST_F(PickupCollectTest, ATouchDuringTheCooldownRearmsItAndTakesNothing)
{
    Entity_Pickup* key = m_world.Pickup(30, 1);
    key->TouchCooldown = 3;
    const int32_t keys = m_world.First().GetNumKeys();
    EXPECT_TRUE(Touch(*key, m_world.First()));
    // The cooldown goes up from 3 to 10 instead of running out, so a player who stays in contact
    // keeps putting the pickup off.
    EXPECT_EQ(key->TouchCooldown, 10);
    EXPECT_EQ(m_world.First().GetNumKeys(), keys);
}

TEST_F(PickupCollectTest, TakingAnActiveItemLeavesTheOldOneFreeOnThePedestal)
{
    Entity_Player& first = m_world.First();
    first.Actives.ActiveItems[0] = 33;
    first.Actives.ActiveCharge = 3;
    // The slot is filled by hand, so the inventory count is set to match and the player really
    // owns the item being swapped out.
    first.Inventory.CollectibleNum[33] = 1;
    Entity_Pickup* pedestal = m_world.Pickup(100, 34);
    pedestal->Wait = 0;
    pedestal->SetPrice(15);
    first.AddCoins(20);
    Touch(*pedestal, first);
    EXPECT_EQ(QueuedItemId(first), 34) << "the new item waits in the queue";
    EXPECT_EQ(pedestal->SubType, 33) << "the old item stays";
    EXPECT_EQ(pedestal->Charge, 3) << "with its charge";
    EXPECT_EQ(pedestal->Price, 0) << "and free";
    EXPECT_TRUE(pedestal->Touched);
    EXPECT_TRUE(pedestal->Exists());
    // The old item has left the slot, but the new one is still queued, so for now the slot is
    // empty.
    EXPECT_EQ(first.GetActiveItem(0), 0);
}

TEST_F(PickupCollectTest, APassiveItemLeavesAnEmptyPedestalAndOptionsVanish)
{
    Entity_Pickup* taken = m_world.Pickup(100, 1);
    Entity_Pickup* other = m_world.Pickup(100, 2);
    Entity_Pickup* unrelated = m_world.Pickup(100, 3);
    for (Entity_Pickup* pedestal : {taken, other, unrelated})
        pedestal->Wait = 0;
    // The flag ties these two pedestals together as one choice. The third stays unflagged to show
    // that its Timeout keeps the value -1.
    taken->TheresOptionsPickup = true;
    other->TheresOptionsPickup = true;
    m_world.World().Step();
    EXPECT_FALSE(Touch(*taken, m_world.First())) << "a collectible taken is not pushed";
    EXPECT_EQ(taken->SubType, 0);
    EXPECT_EQ(taken->GetSprite().MainAnimation.GetName(), "Empty");
    // The emptied pedestal leaves the choice, so touching it again cannot make other options
    // vanish.
    EXPECT_FALSE(taken->TheresOptionsPickup);
    EXPECT_EQ(other->Timeout, 4) << "the other option vanishes";
    EXPECT_EQ(unrelated->Timeout, -1);
    EXPECT_EQ(QueuedItemId(m_world.First()), 1);
}

TEST_F(PickupCollectTest, AFreshCollectibleCannotBeTakenWhileItWaits)
{
    Entity_Pickup* pedestal = m_world.Pickup(100, 1);
    // This starting value is why the other tests set Wait to 0 before they touch a pedestal.
    EXPECT_EQ(pedestal->Wait, 20);
    Touch(*pedestal, m_world.First());
    EXPECT_EQ(pedestal->SubType, 1);
    EXPECT_EQ(QueuedItemId(m_world.First()), 0);
}

TEST_F(PickupCollectTest, TheTakenItemIsLiftedOverTheHeadAndAddedOnceTheLiftHasPlayed)
{
    Entity_Player& first = m_world.First();
    Entity_Pickup* pedestal = m_world.Pickup(100, 1);
    pedestal->Wait = 0;
    Touch(*pedestal, first);
    EXPECT_TRUE(first.Look.IsHoldingItem());
    ASSERT_NE(first.QueuedItem.Item, nullptr);
    EXPECT_EQ(first.QueuedItem.Item->ID, 1);
    EXPECT_EQ(first.Inventory.CollectibleNum[1], 0) << "held up, not yet added";
    EXPECT_EQ(pedestal->SubType, 0) << "the pedestal is left empty";
    Entity_Pickup* next = m_world.Pickup(100, 2);
    next->Wait = 0;
    // Called directly because Touch would first put the held item down, and holding it is the very
    // thing that must block this second pedestal.
    next->HandleCollision(&first, false);
    EXPECT_EQ(next->SubType, 2) << "nothing is taken while an item is held up";

    // The player steps only while its controller is there: the keyboard of a scripted platform.
    ScriptedInputPlatform platform;
    ZIRK::Input::g_InputManager.SetInputPlatform(&platform);
    ZIRK::Input::g_InputManager.Init();
    ZIRK::Input::g_InputManager.StopDetection();
    int32_t frames = 0;
    // The limit of 120 frames turns a lift that never finishes into a failed check instead of an
    // endless loop.
    while (first.Inventory.CollectibleNum[1] == 0 && frames < 120)
    {
        first.Update();
        ++frames;
    }
    // The manager was given the address of the local platform, so it is shut down before that
    // object goes out of scope.
    ZIRK::Input::g_InputManager.Shutdown();
    EXPECT_EQ(first.Inventory.CollectibleNum[1], 1);
    EXPECT_GT(frames, 10) << "only once the lift has played";
    EXPECT_EQ(first.QueuedItem.Item, nullptr);
}

TEST_F(PickupCollectTest, ACollectibleTakenInAChallengeRoomStartsItsAmbush)
{
    for (const int32_t roomType : {ROOM_DEFAULT, ROOM_CHALLENGE})
    {
        Ambush& ambush = m_world.Floor().GetAmbush();
        // Each round starts with the ambush off, so an active one can only come from this round's
        // touch.
        ambush.MakeInactive();
        m_world.Floor().GetRoom().Type = roomType;
        Entity_Pickup* pedestal = m_world.Pickup(100, 1);
        pedestal->Wait = 0;
        Touch(*pedestal, m_world.First());
        EXPECT_EQ(ambush.IsActive(), roomType == ROOM_CHALLENGE) << roomType;
        // Without this the first round's item would still be queued when the second pedestal is
        // touched, and the challenge room would not get a fresh pickup.
        m_world.First().QueuedItem = {};
        m_world.First().Look.StopExtraAnimation();
    }
}

// A collectible waits while the player's item-hold cooldown runs.
TEST_F(PickupCollectTest, NoCollectibleIsTakenWhileTheHoldCooldownRuns)
{
    Entity_Player& first = m_world.First();
    Entity_Pickup* pedestal = m_world.Pickup(100, 1);
    pedestal->Wait = 0;
    first.Actives.ItemHoldCooldown = 1;
    Touch(*pedestal, first);
    EXPECT_EQ(pedestal->SubType, 1);
    EXPECT_EQ(QueuedItemId(first), 0);
    first.Actives.ItemHoldCooldown = 0;
    // The same pedestal is taken once the cooldown is 0, which shows that nothing else was holding
    // it back.
    Touch(*pedestal, first);
    EXPECT_EQ(QueuedItemId(first), 1);
}

// A player who may not pick up (just hurt, say) leaves a pill where it lies: a free one lets him
// pass over it, a priced one stops him like any ware.
TEST_F(PickupCollectTest, ABlockedPlayerTakesNoPillAndOnlyAPricedOneStopsHim)
{
    const struct
    {
        int32_t Price;
        bool Solid;
    } cases[] = {{0, false}, {3, true}};
    for (const auto& row : cases)
    {
        Entity_Player& first = m_world.First();
        // Ten coins cover the price of 3, so the refusal comes from the block timer and not from
        // an empty purse.
        first.AddCoins(10);
        Entity_Pickup* pill = m_world.Pickup(70, 1);
        pill->SetPrice(row.Price);
        first.PickupBlockTimer = 5;
        EXPECT_EQ(Touch(*pill, first), row.Solid) << row.Price;
        EXPECT_TRUE(pill->Exists()) << row.Price;
        first.PickupBlockTimer = 0;
        pill->Remove();
    }
}

// A trinket taken with full hands drops the held one and is lifted over the head; the binding
// trinket refuses every other but the one that frees it.
TEST_F(PickupCollectTest, ATrinketTakenWithFullHandsDropsTheHeldOne)
{
    Entity_Player& first = m_world.First();
    first.Inventory.Trinkets[0] = 2;
    Entity_Pickup* trinket = m_world.Pickup(350, 3);
    trinket->SetEntityCollisionClass(EntityCollisionClass::All);
    Touch(*trinket, first);
    EXPECT_EQ(QueuedItemId(first), 3);
    EXPECT_EQ(first.Inventory.Trinkets[0], 0) << "the held one is dropped";
    EXPECT_EQ(m_world.CountPickups(350), 1) << "the dropped one lies there, the taken one is gone";
    // Hands the queued trinket over at once, without stepping the player through the lift. Only
    // now does slot 0 change from 0 to 3.
    first.FlushQueueItem();
    EXPECT_EQ(first.Inventory.Trinkets[0], 3);

    first.Inventory.Trinkets[0] = 53;
    Entity_Pickup* refused = m_world.Pickup(350, 4);
    refused->SetEntityCollisionClass(EntityCollisionClass::All);
    Touch(*refused, first);
    // A refusal must leave both sides as they were: the held trinket in its slot, and the offered
    // one with its SubType, neither dead nor removed.
    EXPECT_EQ(first.Inventory.Trinkets[0], 53);
    EXPECT_EQ(refused->SubType, 4);
    EXPECT_TRUE(refused->Exists());
    EXPECT_FALSE(refused->IsDead());
}

// The lucky penny's luck reaches the player's statistics at once.
TEST_F(PickupCollectTest, DonatedLuckRaisesTheLuckStatistic)
{
    Entity_Player& first = m_world.First();
    const float luck = first.Stats.Luck;
    Entity_Pickup* penny = m_world.Pickup(20, 5);
    penny->SetEntityCollisionClass(EntityCollisionClass::All);
    Touch(*penny, first);
    EXPECT_EQ(first.Stats.DonationLuck, 1);
    // DonationLuck is the stored count and Luck the resulting statistic. Checking both shows that
    // the touch itself brought the statistic up to date.
    EXPECT_FLOAT_EQ(first.Stats.Luck, luck + 1.0f);
}

} // namespace

namespace {

// The coin-eating NPC keeps what it takes in its own purse.
TEST_F(PickupCollectTest, TheCoinEaterPocketsTheCoinsValue)
{
    Entity_NPC* eater = m_world.Spawn<Entity_NPC>(406, 0, 0, 5);
    ASSERT_NE(eater, nullptr);
    const struct
    {
        int32_t SubType;
        int32_t Value;
    } rows[] = {{1, 1}, {2, 5}};
    // A running total across the rows: 1 after the first coin, then 1 + 5 = 6 after the second, so
    // the eater must add and not overwrite.
    int32_t purse = 0;
    const int32_t coins = m_world.First().GetNumCoins();
    for (const auto& row : rows)
    {
        Entity_Pickup* coin = m_world.Pickup(20, row.SubType);
        ASSERT_NE(coin, nullptr);
        // Checked first, so a wrong coin value is reported as such and not as a fault of the
        // purse.
        ASSERT_EQ(coin->GetCoinValue(), row.Value);
        coin->HandleCollision(eater, false);
        purse += row.Value;
        // The coin-eating boss holds what it takes as its coin count (I2).
        EXPECT_EQ(eater->I2, purse) << row.SubType;
        EXPECT_EQ(m_world.First().GetNumCoins(), coins) << "no player is paid";
    }
}

} // namespace
