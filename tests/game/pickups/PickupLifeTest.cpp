/*
 * Drives single pickups in a headless room and reads back what became of them: animation,
 * collision class, velocity, contents and the sounds recorded by the run host. A case spawns a
 * pickup through the fixture's world, writes the fields that matter straight into it, then calls
 * the update, attraction, damage or opening method itself. Chest contents come from the seed, so
 * those cases either compare two runs of one seed or walk through many seeds and pin the first
 * that gives a rare result. Loops that share a world remove what they spawned before the next
 * round, as leftovers would be counted again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "InstalledServices.h"
#include "PickupWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/WorldServices.h"

namespace {

using ZIRK::Math::Vector2;

// Googletest builds a new fixture for each test, so inventory, room type and recorded sounds start
// afresh there. Within one test the world is shared by all rows of a table.
class PickupLifeTest : public ::testing::Test
{
protected:
    PickupWorld m_world;
};

TEST_F(PickupLifeTest, APickupAppearsUntouchableThenIdlesCollectable)
{
    Entity_Pickup* key = m_world.Pickup(30, 1);
    // As in a room already running: the room here has not started, so the pickup stands idle.
    key->GetSprite().Play("Appear", true);
    // Set to None by hand, so that the All expected at the end can come from nothing but the
    // updates.
    key->SetEntityCollisionClass(EntityCollisionClass::None);
    int32_t updates = 0;
    // The cap of 60 updates keeps an animation that never ends from hanging the test; the name
    // check below fails instead.
    while (key->GetSprite().MainAnimation.GetName() == "Appear" && updates < 60)
    {
        key->Update();
        ++updates;
    }
    EXPECT_EQ(key->GetSprite().MainAnimation.GetName(), "Idle");
    EXPECT_EQ(key->GetEntityCollisionClass(), EntityCollisionClass::All);
    // More than one update shows that the appearing animation was played through and not dropped
    // at the first update.
    EXPECT_GT(updates, 1);
}

TEST_F(PickupLifeTest, ATimeoutRemovesThePickupOnItsLastFrame)
{
    Entity_Pickup* coin = m_world.Pickup(20, 1);
    // The timeout counts updates: with 3 set, the coin survives two and is gone after the third.
    coin->Timeout = 3;
    coin->Update();
    coin->Update();
    EXPECT_TRUE(coin->Exists());
    coin->Update();
    EXPECT_FALSE(coin->Exists());
}

TEST_F(PickupLifeTest, AMagnetPullsFreePickupsButNeverPricedOnes)
{
    Entity_Player& first = m_world.First();
    first.Position = Vector2(100, 300);
    // Written straight into the count of item 53, which is what the attraction reads here.
    // UpdateAttraction is then called by itself, so the velocities checked hold its pull and
    // nothing else of an update.
    first.Inventory.CollectibleNum[53] = 1;
    Entity_Pickup* coin = m_world.Pickup(20, 1);
    Entity_Pickup* ware = m_world.Pickup(30, 1);
    ware->SetPrice(5);
    coin->Velocity = Vector2();
    coin->UpdateAttraction();
    // The coin stands at the default (300, 300) and the player at (100, 300), so the pull runs
    // along negative X: -0.5 * 0.8 = -0.4, with nothing on Y.
    EXPECT_NEAR(coin->Velocity.X, -0.4f, 1e-5f) << "half a unit towards the player, times 0.8";
    EXPECT_NEAR(coin->Velocity.Y, 0.0f, 1e-5f);
    // While it is drawn, a pickup collides with walls alone, so the change of grid class serves
    // below as the sign that the magnet works.
    EXPECT_EQ(coin->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    ware->Velocity = Vector2();
    ware->UpdateAttraction();
    EXPECT_EQ(ware->Velocity, Vector2());

    // Losing the item does not change the coin by itself; the next UpdateAttraction call puts the
    // grid class back.
    first.Inventory.CollectibleNum[53] = 0;
    coin->UpdateAttraction();
    EXPECT_EQ(coin->GetGridCollisionClass(), EntityGridCollisionClass::Ground) << "without the magnet it walks again";
    // Trinket 6 in the first slot attracts by variant: the key (30) keeps its zero velocity, while
    // the coin (20) takes the Walls class again.
    first.Inventory.Trinkets[0] = 6;
    Entity_Pickup* key = m_world.Pickup(30, 1);
    key->Velocity = Vector2();
    key->UpdateAttraction();
    EXPECT_EQ(key->Velocity, Vector2()) << "the coin trinket draws only coins";
    coin->UpdateAttraction();
    EXPECT_EQ(coin->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
}

// A touch pushes a pickup; a ware for sale is held on its spot, a free heart slides away.
TEST_F(PickupLifeTest, APricedHeartStaysOnItsSpotWhenPushedWhereAFreeOneSlides)
{
    // Both hearts share variant, subtype and seed, so apart from the spot the price is the one
    // difference between them.
    Entity_Pickup* ware = m_world.Spawn(EntPickup, 10, 1, 1, Vector2(200, 300));
    Entity_Pickup* free = m_world.Spawn(EntPickup, 10, 1, 1, Vector2(400, 300));
    ASSERT_NE(ware, nullptr);
    ASSERT_NE(free, nullptr);
    ware->SetPrice(3);
    for (int frame = 0; frame < 4; ++frame)
        for (Entity_Pickup* heart : {ware, free})
        {
            // The push is renewed every frame. Four pushes of 3 with no slowing would carry the
            // free heart 12 units, and the check asks for more than 5, which leaves room for
            // damping.
            heart->Velocity = Vector2(3, 0);
            heart->Update();
            heart->UpdateMovement();
        }
    EXPECT_NEAR(ware->Position.X, 200.0f, 1e-3f);
    EXPECT_NEAR(ware->Position.Y, 300.0f, 1e-3f);
    EXPECT_GT(free->Position.X, 405.0f);
}

// A closed hidden chest shows itself as a spiked one to a player closer than 50 units, once its
// touch cooldown has run out and it can be touched.
TEST_F(PickupLifeTest, AHiddenChestRevealsItselfToAPlayerJustInsideItsReach)
{
    // With the chest at x 300, a player at 250.1 is 49.9 away and reveals it, while one at 250.0
    // is exactly 50 away and does not. A cooldown of 1 reveals within the single update and 2 does
    // not, so the countdown is stepped before it is tested.
    const struct
    {
        const char* what;
        float playerX;
        int32_t cooldown;
        bool touchable;
        bool revealed;
    } cases[] = {
        {"just inside the reach", 250.1f, 0, true, true},
        {"exactly at the reach", 250.0f, 0, true, false},
        {"close as its cooldown runs out", 290.0f, 1, true, true},
        {"close but still cooling down", 290.0f, 2, true, false},
        {"close but untouchable", 290.0f, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The recorder belongs to the shared world; without clearing it, a sound 205 from an
        // earlier row would count for this one.
        m_world.Host().Sounds.clear();
        Entity_Pickup* chest = m_world.Pickup(54, 1);
        ASSERT_EQ(chest->Variant, 54);
        chest->Position = Vector2(300, 300);
        chest->Velocity = Vector2();
        chest->TouchCooldown = c.cooldown;
        chest->SetEntityCollisionClass(c.touchable ? EntityCollisionClass::All : EntityCollisionClass::None);
        m_world.First().Position = Vector2(c.playerX, 300);
        chest->Update();
        EXPECT_EQ(chest->Variant, c.revealed ? 52 : 54);
        // Revealing changes the variant, 54 to 52, and leaves the subtype at 1, so the chest is
        // still closed.
        EXPECT_EQ(chest->SubType, 1);
        const bool sounded =
            std::find(m_world.Host().Sounds.begin(), m_world.Host().Sounds.end(), 205) != m_world.Host().Sounds.end();
        EXPECT_EQ(sounded, c.revealed);
        chest->Remove();
    }
}

TEST_F(PickupLifeTest, CardsOfTheShellTypesSoundLikeShellsAndOtherCardsLikeCards)
{
    // Cards 32, 36, 49 and 41 are of the four shell-sounding card types; 31, 50 and 42 are not.
    const struct
    {
        int32_t card;
        bool shell;
    } cases[] = {{32, true}, {36, true}, {49, true}, {41, true}, {31, false}, {50, false}, {42, false}};
    // The world itself loads the item table alone, so the pocket items are read into a table of
    // this test, to which the host is pointed for a while.
    ItemConfig cards;
    ASSERT_TRUE(cards.LoadPocketItems("pocketitems.xml", false));
    const ItemConfig* items = m_world.Host().Items;
    m_world.Host().Items = &cards;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.card);
        Entity_Pickup* card = m_world.Pickup(300, c.card);
        ASSERT_NE(card, nullptr);
        // Cleared after the spawn, so that the comparison with a one-element list proves that the
        // call below plays exactly one sound.
        m_world.Host().Sounds.clear();
        card->PlayPickupSound();
        EXPECT_EQ(m_world.Host().Sounds, std::vector<int>({c.shell ? 252 : 8}));
        card->Remove();
    }
    // The host keeps a bare pointer and outlives the local table, so it has to point at the
    // world's own items again before that table is destroyed.
    m_world.Host().Items = items;
}

TEST_F(PickupLifeTest, TrollBombsTurnIntoLiveBombsOnTheirFirstUpdate)
{
    Entity_Pickup* troll = m_world.Pickup(40, 3);
    // One update is enough for the pickup to leave the room; no timer or touch is needed first.
    troll->Update();
    EXPECT_FALSE(troll->Exists());
}

TEST_F(PickupLifeTest, InACrawlSpaceAPickupFallsUnlessAWallIsUnderIt)
{
    // The two rows of room type 16 differ in height alone, so the fall of 0 in the last one comes
    // from what lies under the pickup. The 0.9 is the downward speed gained in one update from
    // rest.
    const struct
    {
        const char* what;
        int32_t roomType;
        float y;
        float fall;
    } cases[] = {
        {"a plain room", 1, 300.0f, 0.0f},
        {"in mid-air of a crawl space", 16, 300.0f, 0.9f},
        {"a wall under it", 16, 5000.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The type is written to the shared room and stays there, so every row has to set its own
        // before it spawns and updates its coin.
        m_world.Floor().GetRoom().Type = c.roomType;
        Entity_Pickup* coin = m_world.Pickup(20, 1);
        coin->Position = Vector2(300, c.y);
        coin->Velocity = Vector2();
        coin->SetGridCollisionClass(EntityGridCollisionClass::None);
        coin->Update();
        EXPECT_NEAR(coin->Velocity.Y, c.fall, 1e-5f);
        EXPECT_NEAR(coin->Velocity.X, 0.0f, 1e-5f);
        coin->Remove();
    }
}

// What a chest throws, in order: kind and launch of every pickup it spawns.
std::string ChestContents(PickupWorld& world, uint32_t seed)
{
    Entity_Pickup* chest = world.Pickup(50, 1, seed);
    // Makes it a closed chest of variant 50 with subtype 1, whatever the spawn settled on for this
    // seed.
    chest->Morph(EntPickup, 50, 1, false);
    std::string text;
    EntityList& list = world.World().List();
    // The chest has to be in the room list before the count is taken. Entries from that index on
    // are then read as what opening it threw, once the second step has run.
    world.World().Step();
    const uint32_t before = list.GetRoomList().Count;
    EXPECT_TRUE(chest->TryOpenChest());
    EXPECT_FALSE(chest->TryOpenChest()) << "an open chest stays open";
    world.World().Step();
    for (uint32_t i = before; i < list.GetRoomList().Count; ++i)
    {
        const Entity* entity = list.GetRoomList().Get(i);
        char line[96];
        // Three decimals of the velocity go into the text, so two runs match only if the launches
        // agree as well as the kinds and their order.
        std::snprintf(line, sizeof(line), "%d.%d (%.3f, %.3f); ", entity->Type, entity->Variant,
                      static_cast<double>(entity->Velocity.X), static_cast<double>(entity->Velocity.Y));
        text += line;
    }
    return text;
}

TEST_F(PickupLifeTest, TheSameChestSeedThrowsTheSameContentsTheSameWay)
{
    for (uint32_t seed : {11u, 4099u, 77777u})
    {
        std::string first;
        {
            PickupWorld once;
            // The product wraps at 32 bits, which spreads small seeds over the whole range: 11 *
            // 2654435761 becomes 3428989595. The first world is gone before the second is built,
            // so neither its list nor its player can affect the repeat.
            first = ChestContents(once, seed * 2654435761u);
        }
        PickupWorld again;
        // Two empty texts would compare equal, so the comparison needs proof that something was
        // thrown.
        EXPECT_FALSE(first.empty()) << seed;
        EXPECT_EQ(ChestContents(again, seed * 2654435761u), first) << seed;
    }
}

TEST_F(PickupLifeTest, ABoundChestIsEmptyAQuarterOfTheTimeAndOtherwiseClosesAgain)
{
    int32_t empty = 0;
    constexpr int32_t kChests = 400;
    for (uint32_t seed = 1; seed <= kChests; ++seed)
    {
        Entity_Pickup* chest = m_world.Pickup(53, 1, seed * 2654435761u);
        ASSERT_EQ(chest->Variant, 53);
        ASSERT_TRUE(chest->TryOpenChest());
        // Such a chest is no longer a chest, so it is left out of both branches below, yet it
        // still counts among the 400 that the share is taken of.
        if (chest->Variant != 53)
        {
            EXPECT_EQ(chest->Variant, 100) << "a bound chest may hold a collectible and become it";
            chest->Remove();
            continue;
        }
        // A countdown of 0 right after opening marks the empty chest, which stays open. One that
        // gave something has 60 and needs that many updates to close.
        if (chest->CloseCountdown == 0)
            ++empty;
        else
        {
            EXPECT_EQ(chest->CloseCountdown, 60);
            for (int frame = 0; frame < 60; ++frame)
                chest->Update();
            EXPECT_EQ(chest->SubType, 1) << "closed again";
            EXPECT_EQ(chest->Wait, 30);
        }
        chest->Remove();
    }
    // The tolerance accepts 80 to 120 empty chests out of 400.
    EXPECT_NEAR(static_cast<double>(empty) / kChests, 0.25, 0.05);
}

TEST_F(PickupLifeTest, AnEternalChestThatLetsSpidersOutThrowsTwoFromItself)
{
    int32_t spilling = 0;
    uint32_t firstSpilling = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed)
    {
        Entity_Pickup* chest = m_world.Pickup(360, 1, seed);
        ASSERT_EQ(chest->Variant, 360);
        EXPECT_TRUE(chest->TryOpenChest());
        int32_t spiders = 0;
        for (Entity* spider : m_world.World().List().QueryType(85, -1, -1, false, false))
        {
            // Spiders removed for an earlier seed must not be counted for this one, should the
            // query still return them.
            if (!spider->Exists())
                continue;
            ++spiders;
            EXPECT_EQ(spider->Position, chest->Position) << "thrown from the chest";
            EXPECT_FLOAT_EQ(spider->PositionOffset.Y, -30.0f);
            EXPECT_EQ(spider->SpawnerType, 5);
            spider->Remove();
        }
        EXPECT_TRUE(spiders == 0 || spiders == 2) << seed;
        // The counter is raised only when two spiders came out, because of the short circuit, and
        // equals 1 just once, so the first such seed is kept.
        if (spiders == 2 && ++spilling == 1)
            firstSpilling = seed;
        chest->Remove();
        m_world.World().Step();
    }
    // Pinned to the order of the random draws: one draw more or fewer before this choice would
    // move the seed, even if the odds stayed the same.
    EXPECT_EQ(firstSpilling, 9u) << "the first seed that lets spiders out";
    EXPECT_GT(spilling, 5);
    EXPECT_LT(spilling, 40);
}

// Some eternal chests give the first player three blue flies or three blue spiders instead of loot.
TEST_F(PickupLifeTest, AnEternalChestSometimesGivesThePlayerThreeFliesOrSpiders)
{
    int32_t giving = 0;
    uint32_t firstGiving = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed)
    {
        Entity_Pickup* chest = m_world.Pickup(360, 1, seed);
        EXPECT_TRUE(chest->TryOpenChest());
        // The gifts are of entity type 3 and are looked for after a step of the world, unlike the
        // spiders above, which are found directly after opening.
        m_world.World().Step();
        int32_t helpers = 0;
        for (Entity* familiar : m_world.World().List().QueryType(3, -1, -1, false, false))
            if (familiar->Exists())
            {
                ++helpers;
                familiar->Remove();
            }
        // The gift comes whole or not at all, so a count of one or two means that some went
        // missing.
        EXPECT_TRUE(helpers == 0 || helpers == 3) << seed;
        if (helpers == 3 && ++giving == 1)
            firstGiving = seed;
        chest->Remove();
        m_world.World().Step();
    }
    EXPECT_EQ(firstGiving, 8u) << "the first seed that gives them";
    EXPECT_GT(giving, 3);
}

TEST_F(PickupLifeTest, OnlyAnExplosionOpensTheStoneChest)
{
    Entity_Pickup* chest = m_world.Pickup(51, 1);
    ASSERT_EQ(chest->Variant, 51);
    chest->HandleCollision(&m_world.First(), false);
    EXPECT_EQ(chest->SubType, 1) << "a touch leaves it shut";
    // The flag value 4 marks the damage as an explosion. Subtype 0 is the open chest, as 1 is the
    // closed one.
    chest->TakeDamage(10.0f, 4, EntityRef(), 0);
    EXPECT_EQ(chest->SubType, 0);
}

// The floor's answers to a chest that sends the players away, written down in order.
class DealRoomWorld : public FloorServices, public FloorChangeServices, public FloorActionServices
{
public:
    DealRoomWorld() = default;
    // The service members are bound to this very object, so a copy would carry members that still
    // refer to the first one.
    DealRoomWorld(const DealRoomWorld&) = delete;
    DealRoomWorld& operator=(const DealRoomWorld&) = delete;

    int32_t CurrentRoomIndex() const override { return 5; }
    void PrepareDevilAngelRoom() override { Calls += "prepare "; }
    // Every entry ends in a space, so the calls and their arguments can be compared as a single
    // string, order included.
    void SetLeaveDoor(int32_t door) override { Calls += "leave " + std::to_string(door) + " "; }
    void StartRoomTransition(int32_t room, int32_t direction, int32_t animation) override
    {
        Calls += "move " + std::to_string(room) + " " + std::to_string(direction) + " " + std::to_string(animation) + " ";
    }

    std::string Calls;

private:
    // The three members put this object in place of the floor's services from construction on.
    // They are declared after Calls and so are destroyed before it, which keeps the log alive for
    // as long as calls can arrive.
    InstalledServices<FloorServices> m_floor{*this, Floor()};
    InstalledServices<FloorChangeServices> m_floorChanges{*this, FloorChanges()};
    InstalledServices<FloorActionServices> m_floorActions{*this, FloorActions()};
};

TEST_F(PickupLifeTest, AnEternalChestPreparesTheDealRoomBeforeSendingThePlayersThere)
{
    DealRoomWorld world;
    uint32_t sending = 0;
    // The loop ends with the first seed that makes a call, before the log is cleared again, so the
    // calls of that seed are still there for the last check.
    for (uint32_t seed = 1; seed <= 400 && sending == 0; ++seed)
    {
        world.Calls.clear();
        Entity_Pickup* chest = m_world.Pickup(360, 1, seed);
        ASSERT_EQ(chest->Variant, 360);
        EXPECT_TRUE(chest->TryOpenChest());
        if (!world.Calls.empty())
            sending = seed;
        // Everything except the first player goes, since loot of many chests would otherwise pile
        // up in the room over the seeds.
        for (Entity* entity : m_world.World().List().GetRoomList())
            if (entity != &m_world.First())
                entity->Remove();
        m_world.World().Step();
    }
    EXPECT_EQ(sending, 15u) << "the first seed that sends the players away";
    // Read as three calls: prepare, leave door -1, then move to room -1 with direction -1 and
    // animation 3. The room has to be prepared before the move, as the move leads into it.
    EXPECT_EQ(world.Calls, "prepare leave -1 move -1 -1 3 ");
}

} // namespace
