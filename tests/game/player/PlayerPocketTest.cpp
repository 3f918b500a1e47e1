/*
 * Runs the pocket inside whole player worlds. The first tests start player types from a written
 * players.xml and try their keys on a locked door. The later ones script a keyboard frame by
 * frame, so that an action passes through the player's update to the slots, and they find what was
 * dropped by counting pickups in the entity list. The slots, the hold counter and the key state
 * carry over from frame to frame, so a test lets an action go before it presses it again. Two
 * service classes answer for the daily date and the seen collection entries while they are in
 * scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "InstalledServices.h"
#include "ItemRulesWorld.h"
#include "FloorWorld.h"
#include "PlayerWorld.h"
#include "TempDir.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/PlayerConfig.h"
#include "items/PoolServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "pickups/Entity_Pickup.h"

namespace {

using Door = GridEntity_Door;

// The door cell of the right wall of a 15 by 9 room.
constexpr int kRightSlot = 2;
// Row 4, column 14 of a grid 15 cells wide, which makes cell 74.
constexpr int kRightDoorCell = 4 * 15 + 14;
constexpr int kTreasureRoomType = 4;

// One player type that starts with a key and some coins and bombs, one that starts with none.
constexpr const char* kPlayers = R"(<players>
    <player id="0" name="Keyholder" hp="2" keys="1" coins="3" bombs="2" />
    <player id="1" name="Emptyhand" hp="2" />
</players>)";

// A world whose player is started afresh as one of the fixture's player types.
class PocketWorld
{
public:
    explicit PocketWorld(int32_t playerType)
    {
        // The file is written and loaded before Init, because Init takes the type's starting keys,
        // coins and bombs from the loaded config.
        m_dir.WriteFile("players.xml", kPlayers);
        EXPECT_TRUE(PlayerConfig::Load((m_dir / "players.xml").c_str(), false));
        m_world.Player.Init(1, 0, playerType, 1);
    }

    Entity_Player& Player() { return m_world.Player; }

    // The locked door of a treasure room on the second floor, which only a key opens.
    Door& LockedDoor()
    {
        m_world.GetLevel().SetStage(2);
        EXPECT_TRUE(m_world.GetRoom().SpawnDoor(kRightSlot, kRightDoorCell));
        Door& door = *m_world.GetRoom().GetDoor(kRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(1, kTreasureRoomType);
        // Checks the setup itself: if the door came out in another variant, the unlock results of
        // the tests would say nothing about keys.
        EXPECT_EQ(door.GetDoorVariant(), 1);
        return door;
    }

private:
    // Declared before the world, so the directory is destroyed after it.
    TempDir m_dir;
    FloorWorld m_world;
};

TEST(PlayerPocketTest, ThePlayerTypesStartingKeyOpensALockedDoor)
{
    struct Case
    {
        int32_t playerType;
        bool opens;
        int32_t keysLeft, coins, bombs;
    };
    // Type 0 spends its one key on the door and ends with 0, while its 3 coins and 2 bombs stay.
    // Type 1 names no counts in its entry and so starts with 0 of each, which leaves the door
    // shut.
    const Case cases[] = {
        {0, true, 0, 3, 2},
        {1, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "player type " << c.playerType);
        PocketWorld world(c.playerType);
        Door& door = world.LockedDoor();
        EXPECT_EQ(door.TryUnlock(false), c.opens);
        EXPECT_EQ(door.IsOpen(), c.opens);
        EXPECT_EQ(world.Player().GetNumKeys(), c.keysLeft);
        EXPECT_EQ(world.Player().GetNumCoins(), c.coins);
        EXPECT_EQ(world.Player().GetNumBombs(), c.bombs);
    }
}

TEST(PlayerPocketTest, TheGoldenKeyOpensDoorsUntilTheNextFloor)
{
    {
        // The block ends this world before the next one is built, so the two do not exist at the
        // same time.
        PocketWorld world(1);
        world.Player().AddGoldenKey();
        world.Player().GiveStartingItems();
        EXPECT_TRUE(world.LockedDoor().TryUnlock(false)) << "the golden key opens without a key";
    }
    PocketWorld world(1);
    world.Player().AddGoldenKey();
    world.Player().GiveStartingItems();
    // Both halves of the test make the same calls up to here, so the new stage alone accounts for
    // the lost golden key.
    world.Player().TriggerNewStage();
    EXPECT_FALSE(world.Player().HasGoldenKey());
    Door& door = world.LockedDoor();
    EXPECT_FALSE(door.TryUnlock(false)) << "the golden key lasts one floor";
    EXPECT_FALSE(door.IsOpen());
}

} // namespace

namespace {

using ZIRK::Math::Vector2;

constexpr int kPocketAction = 10;
constexpr int kDropAction = 11;

constexpr const char* kPocketItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="416" name="Second Pocket" />
  <trinket id="3" name="Bent Nail" />
</items>)";

// A player of a small catalogue in a headless game, its keyboard scripted frame by frame.
class PocketSlotsTest : public ::testing::Test
{
protected:
    PocketSlotsTest()
    {
        m_items.ReadItems("pocket-items", kPocketItems, std::strlen(kPocketItems), nullptr);
        m_player.SetItemConfig(&m_items);
        m_player.Init(EntPlayer, PlayerMain, 0, 17);
        m_player.ControllerIndex = m_world.Keyboard();
        m_player.Position = Vector2(320, 280);
        m_world.GetFloor().GetPlayerManager().AddPlayer(&m_player);
    }
    // Members are destroyed in reverse order, so m_player goes while m_world and its player
    // manager still stand. The manager was given the player's address, and taking the player out
    // here keeps it from holding on to a destroyed one.
    ~PocketSlotsTest() override { m_world.GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    // Writes the count of item 416 directly, so the second slot opens without any pickup handling.
    void OpenSecondSlot() { m_player.Inventory.CollectibleNum[416] = 1; }
    // Writes the slots as they are given, without the pushing back and dropping that AddCard and
    // AddPill do.
    void Hold(const PlayerPocket::PocketItem& first, const PlayerPocket::PocketItem& second)
    {
        m_player.Pocket.PocketItems[0] = first;
        m_player.Pocket.PocketItems[1] = second;
    }
    // One logic frame with the action held (or let go); a new frame of input comes first.
    void Frame(int action, bool held)
    {
        ZIRK::Input::g_InputManager.Update();
        m_world.Press(action, held ? 1.0f : 0.0f);
        m_player.Update();
    }
    // A subtype of -1 counts the pickups of every subtype of the variant.
    size_t Pickups(int32_t variant, int32_t subtype)
    {
        return m_world.List().QueryType(EntPickup, variant, subtype, false, false).Count;
    }
    PlayerPocket::PocketItem Slot(int slot) const { return m_player.Pocket.PocketItems[slot]; }

    PlayerWorld m_world;
    ItemConfig m_items;
    Entity_Player m_player;
};

using Pocket = PlayerPocket::PocketItem;

TEST_F(PocketSlotsTest, ANewItemPushesTheOlderBackAndAFullRowDropsSlotZero)
{
    struct Case
    {
        const char* name;
        bool twoSlots;
        Pocket before[2];
        Pocket added;
        Pocket after[2];
        // A droppedVariant of 0 means the row had room and nothing falls to the floor.
        int32_t droppedVariant, droppedSubtype;
    };
    // With one usable slot the held item falls out as the new one comes in. With two slots and one
    // item, card 5 moves back to slot 1 and pill 3 takes slot 0. With both filled, card 5 falls
    // from slot 0, card 9 takes its place and pill 7 stays in slot 1.
    const Case cases[] = {
        {"one slot, empty", false, {{0, true}, {0, true}}, {2, true}, {{2, true}, {0, true}}, 0, 0},
        {"one slot, a card held", false, {{5, true}, {0, true}}, {3, false}, {{3, false}, {0, true}}, PickupCard, 5},
        {"one slot, a pill held", false, {{9, false}, {0, true}}, {4, true}, {{4, true}, {0, true}}, PickupPill, 9},
        {"two slots, one held", true, {{5, true}, {0, true}}, {3, false}, {{3, false}, {5, true}}, 0, 0},
        {"two slots, both held", true, {{5, true}, {7, false}}, {9, true}, {{9, true}, {7, false}}, PickupCard, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written in each case, because the cases share one player and an opened second slot would
        // stay open.
        m_player.Inventory.CollectibleNum[416] = c.twoSlots ? 1 : 0;
        EXPECT_EQ(PlayerPocket::UsableSlots(m_player), c.twoSlots ? 2 : 1);
        Hold(c.before[0], c.before[1]);
        // Pickups dropped by earlier cases stay in the list, card 5 being dropped twice in the
        // table, so the counts from before the add are subtracted afterwards.
        const size_t cards = Pickups(PickupCard, -1), pills = Pickups(PickupPill, -1);
        const size_t sameKind = c.droppedVariant != 0 ? Pickups(c.droppedVariant, c.droppedSubtype) : 0;
        if (c.added.IsCard)
            m_player.Pocket.AddCard(m_player, c.added.Id);
        else
            m_player.Pocket.AddPill(m_player, c.added.Id);
        for (int slot = 0; slot < 2; ++slot)
        {
            EXPECT_EQ(Slot(slot).Id, c.after[slot].Id) << "slot " << slot;
            EXPECT_EQ(Slot(slot).IsCard, c.after[slot].IsCard) << "slot " << slot;
        }
        // Both kinds are compared in each case, so an item dropped as the wrong kind shows up as
        // well as a missing one.
        EXPECT_EQ(Pickups(PickupCard, -1) - cards, c.droppedVariant == PickupCard ? 1u : 0u);
        EXPECT_EQ(Pickups(PickupPill, -1) - pills, c.droppedVariant == PickupPill ? 1u : 0u);
        if (c.droppedVariant != 0)
        {
            EXPECT_EQ(Pickups(c.droppedVariant, c.droppedSubtype) - sameKind, 1u);
        }
    }
}

TEST_F(PocketSlotsTest, SlotAccessorsAnswerOnlyForTheirKindAndIgnoreOtherSlots)
{
    Hold({6, true}, {0, true});
    m_player.Pocket.SetPill(1, 11);
    // The row has slots 0 and 1 alone, so card 30 and pill 4 go nowhere.
    m_player.Pocket.SetCard(2, 30);
    m_player.Pocket.SetPill(-1, 4);
    EXPECT_EQ(m_player.Pocket.GetCard(0), 6);
    EXPECT_EQ(m_player.Pocket.GetPill(0), 0);
    EXPECT_EQ(m_player.Pocket.GetPill(1), 11);
    EXPECT_EQ(m_player.Pocket.GetCard(1), 0);
    EXPECT_EQ(m_player.Pocket.GetCard(2), 0) << "an outside slot reads empty";

    m_player.Pocket.DropPocketItem(m_player, 1, Vector2(100, 200));
    EXPECT_EQ(Slot(1).Id, 0);
    EXPECT_EQ(Slot(0).Id, 6) << "dropping leaves the other slot in place";
    // The fixture builds a new world for each test, so a plain count serves here without one from
    // before.
    EXPECT_EQ(Pickups(PickupPill, 11), 1u);
    m_player.Pocket.DropPocketItem(m_player, 1, Vector2(100, 200));
    EXPECT_EQ(Pickups(PickupPill, -1), 1u) << "an empty slot drops nothing";
}

TEST_F(PocketSlotsTest, ADroppedCardOrPillCarriesTheDroppedStateWord)
{
    Hold({6, true}, {0, true});
    // One slot is usable, so pill 11 pushes card 6 out to the floor. SetPill then fills slot 1
    // although it is not usable, which gives the direct drop below something to drop.
    m_player.Pocket.AddPill(m_player, 11);
    m_player.Pocket.SetPill(1, 9);
    m_player.Pocket.DropPocketItem(m_player, 1, Vector2(100, 200));
    // Pill 3 is spawned straight into the room without passing through the pocket, which makes it
    // the one to compare with.
    m_world.GetFloor().GetRoom().Spawn(EntPickup, PickupPill, Vector2(300, 200), Vector2(), nullptr, 3, 5);
    // The state word of the one pickup of that kind; -1 when there is not exactly one.
    const auto state = [&](int32_t variant, int32_t subtype) {
        int32_t word = -1;
        int found = 0;
        // The count goes up for each entity that casts to a pickup, while the word is taken from
        // the first. A second match therefore leaves the word alone but turns the answer into -1.
        for (Entity* entity : m_world.List().QueryType(EntPickup, variant, subtype, false, false))
            if (const auto* pickup = dynamic_cast<const Entity_Pickup*>(entity); pickup != nullptr && ++found == 1)
                word = pickup->EndSequenceState;
        return found == 1 ? word : -1;
    };
    EXPECT_EQ(state(PickupCard, 6), 4) << "pushed out of a full row";
    EXPECT_EQ(state(PickupPill, 9), 4) << "dropped from its slot";
    EXPECT_EQ(state(PickupPill, 3), 0) << "a pill found on the floor carries none";
}

TEST_F(PocketSlotsTest, ThePocketActionUsesSlotZeroAndMovesSlotOneUp)
{
    OpenSecondSlot();
    // A suit card that doubles the coins, then a pill.
    m_player.Pocket.SetStartingCounts(0, 3, 0);
    Hold({24, true}, {2, false});
    Frame(kPocketAction, true);
    // Card 24 turns the 3 coins into 6, which shows that slot 0 was used and not the pill behind
    // it.
    EXPECT_EQ(m_player.GetNumCoins(), 6);
    EXPECT_EQ(Slot(0).Id, 2);
    EXPECT_FALSE(Slot(0).IsCard);
    EXPECT_EQ(Slot(1).Id, 0);
    EXPECT_EQ(m_player.LastActionTriggers & 0x8u, 0x8u);

    // The released frame makes the next press a new one, so the refusal that follows comes from
    // the card held up and not from a key that was still down.
    Frame(kPocketAction, false);
    Frame(kPocketAction, true);
    EXPECT_EQ(Slot(0).Id, 2) << "not while the card is still held up";
    // Waits for the held-up animation to finish. The limit of 200 frames keeps an animation that
    // never ends from hanging the test.
    for (int frame = 0; frame < 200 && m_player.Look.ExtraAnimSprite.IsPlaying("UseItem"); ++frame)
        Frame(kPocketAction, false);
    m_player.ControlsEnabled = false;
    Frame(kPocketAction, true);
    EXPECT_EQ(Slot(0).Id, 2) << "without controls nothing is used";
    m_player.ControlsEnabled = true;
    // The key was still down on the frame without controls, so it is let go before the press that
    // has to count.
    Frame(kPocketAction, false);
    Frame(kPocketAction, true);
    EXPECT_EQ(Slot(0).Id, 0) << "the pill is used";
}

TEST_F(PocketSlotsTest, ATapSwapsTwoHeldSlotsAndLeavesALoneItemInPlace)
{
    OpenSecondSlot();
    Hold({5, true}, {7, false});
    Frame(kDropAction, true);
    EXPECT_EQ(Slot(0).Id, 7);
    EXPECT_EQ(Slot(1).Id, 5);
    Frame(kDropAction, false);
    // With slot 1 empty a swap would leave slot 0 bare, so the tap changes nothing and card 5
    // stays where the next use finds it.
    Hold({5, true}, {0, true});
    Frame(kDropAction, true);
    EXPECT_EQ(Slot(0).Id, 5);
    EXPECT_EQ(Slot(1).Id, 0);
}

TEST_F(PocketSlotsTest, HoldingTheDropActionDropsEverythingOnItsHundredAndTwentyFirstFrame)
{
    OpenSecondSlot();
    m_player.Inventory.AddTrinket(3);
    Hold({5, true}, {7, false});
    // The first 120 held frames only raise the counter, apart from the tap on the first one. The
    // drop belongs to the next frame that counts.
    for (int frame = 1; frame <= 120; ++frame)
        Frame(kDropAction, true);
    EXPECT_EQ(m_player.DropHoldFrames, 120);
    // The flag marks this update as a pass between logic frames, so the counter stays at 120
    // although the key is down. It is cleared again right after, or the next frame would not count
    // either.
    m_player.AddEntityFlags(EntityFlag::InterpolationUpdate);
    Frame(kDropAction, true);
    m_player.ClearEntityFlags(EntityFlag::InterpolationUpdate);
    EXPECT_EQ(m_player.DropHoldFrames, 120) << "the pass between two logic frames does not count";
    EXPECT_EQ(Pickups(PickupTrinket, -1), 0u);
    EXPECT_EQ(Pickups(PickupCard, -1) + Pickups(PickupPill, -1), 0u);
    // The first frame's tap swapped the slots.
    EXPECT_EQ(Slot(0).Id, 7);

    // This is the 121st counted frame. The trinket and both slots fall to the floor in one go, and
    // the counter returns to 0 in the same update.
    Frame(kDropAction, true);
    EXPECT_EQ(m_player.DropHoldFrames, 0) << "the count starts again";
    EXPECT_EQ(m_player.Inventory.Trinkets[0], 0);
    EXPECT_EQ(Pickups(PickupTrinket, 3), 1u);
    EXPECT_EQ(Pickups(PickupPill, 7), 1u);
    EXPECT_EQ(Pickups(PickupCard, 5), 1u);
    EXPECT_EQ(Slot(0).Id, 0);
    EXPECT_EQ(Slot(1).Id, 0);
    EXPECT_EQ(m_player.LastActionTriggers & 0x20u, 0x20u);

    Frame(kDropAction, false);
    EXPECT_EQ(m_player.DropHoldFrames, 0) << "letting go restarts the count";
}

// The daily run's date; every other answer is the running game's.
class DatedWorld : public RunStateServices
{
public:
    explicit DatedWorld(int32_t date) : m_date(date) {}
    // Not copyable, because m_runState is tied to this very object and a copy would not be the one
    // it refers to.
    DatedWorld(const DatedWorld&) = delete;
    DatedWorld& operator=(const DatedWorld&) = delete;

    int32_t DailySpecialDate() const override { return m_date; }

private:
    int32_t m_date;
    InstalledServices<RunStateServices> m_runState{*this, RunState()};
};

TEST_F(PocketSlotsTest, OnTheNoDropDateTheHoldNeverDropsButATapStillSwaps)
{
    DatedWorld dated(4);
    OpenSecondSlot();
    Hold({5, true}, {7, false});
    // 200 frames go well past the 121st, where the hold would otherwise have dropped both items
    // and put the counter back to 0. Here the counter runs on to 200.
    for (int frame = 1; frame <= 200; ++frame)
        Frame(kDropAction, true);
    EXPECT_EQ(Slot(0).Id, 7) << "the tap swapped";
    EXPECT_EQ(Slot(1).Id, 5) << "nothing dropped";
    EXPECT_EQ(m_player.DropHoldFrames, 200);
}

// Answers which collection entries are seen and notes the ones marked; the rest is the game's.
class CollectionWorld : public PoolServices
{
public:
    explicit CollectionWorld(std::vector<int32_t> seen) : m_seen(std::move(seen)) {}
    CollectionWorld(const CollectionWorld&) = delete;
    CollectionWorld& operator=(const CollectionWorld&) = delete;

    void MarkCollectibleSeen(int32_t id) override { Marked.push_back(id); }
    bool IsCollectibleSeen(int32_t id) const override
    {
        return std::find(m_seen.begin(), m_seen.end(), id) != m_seen.end();
    }

    // Keeps the ids in call order with duplicates, so an entry marked twice for one pill would
    // show as two values.
    std::vector<int32_t> Marked;

private:
    std::vector<int32_t> m_seen;
    InstalledServices<PoolServices> m_pools{*this, Pools()};
};

TEST_F(PocketSlotsTest, AUsedPillMarksItsEntryAndCompletesTheCollectionSets)
{
    struct Case
    {
        const char* Label;
        std::vector<int32_t> Seen;
        std::vector<int32_t> Unlocked;
    };
    // A set unlocks its entry once all its members are seen: 116, 63 and 356 give 381, and 337
    // with 232 gives 363. The results are compared as ordered lists, so with both sets complete
    // 381 has to come before 363.
    const Case cases[] = {
        {"nothing seen", {}, {}},
        {"the trio", {116, 63, 356}, {381}},
        {"two of the trio", {116, 356}, {}},
        {"the pair", {337, 232}, {363}},
        {"half the pair", {232}, {}},
        {"both sets", {116, 63, 356, 337, 232}, {381, 363}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        // The host and the collection are built anew in each case, so the unlocked and marked
        // lists start empty.
        ItemRulesRunHost host;
        CollectionWorld collection(c.Seen);
        Hold({3, false}, {0, true});
        // Lets go of the key that the case before left down, so the press in the next frame counts
        // as a new one.
        Frame(kPocketAction, false);
        Frame(kPocketAction, true);
        EXPECT_EQ(Slot(0).Id, 0) << "the pill is used";
        // Pill 3 marks entry 43: the collection goes by an id of its own and not by the pill's.
        EXPECT_EQ(collection.Marked, std::vector<int32_t>{43});
        EXPECT_EQ(host.Unlocked, c.Unlocked);
    }
}

} // namespace
