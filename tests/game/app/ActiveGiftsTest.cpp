/*
 * Uses active items on a headless player and checks what they leave behind: pickups in the room,
 * health, log lines, or cards and pills in the pocket. Most tests share the fixture's world and go
 * through Use; those that loop over floors or seeds build a fresh PlayWorld for each round, so
 * that pickups from one use cannot be counted in the next. Results that depend on chance are
 * pinned by seeds or checked as a range of allowed outcomes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Math/Random.h"
#include "BundledPlayWorld.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"

namespace {

using ZIRK::Math::Vector2;

// A headless run over the bundled content and its item pools, its player holding the bundled
// catalogue.
class ActiveGiftsTest : public ::testing::Test
{
protected:
    ActiveGiftsTest()
    {
        // Seeds the global generator before the player is made ready, so draws from it repeat from
        // run to run.
        SeedRandom(5);
        ReadyBundledPlayer(m_world);
    }

    Entity_Player& Player() { return m_world.Player; }
    // The four flags match those the other tests pass when they call UseActiveItem on a world of
    // their own.
    void Use(int32_t id) { Player().Actives.UseActiveItem(Player(), id, false, true, false, true); }
    // The live pickups of the room as (variant, subtype) pairs, in list order.
    std::vector<std::pair<int32_t, int32_t>> Pickups()
    {
        std::vector<std::pair<int32_t, int32_t>> found;
        // Dead entities can still be in the list, so they are left out of what counts as given.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntPickup && !entity->IsDead())
                found.emplace_back(entity->Variant, entity->SubType);
        return found;
    }
    size_t Count(int32_t variant)
    {
        size_t count = 0;
        for (const auto& [v, s] : Pickups())
            count += v == variant ? 1 : 0;
        return count;
    }

    PlayWorld m_world;
};

TEST_F(ActiveGiftsTest, TheBoxGivesByTheFloorAndLogsTheFloorsItCannotServe)
{
    struct Case
    {
        int32_t stage;
        int32_t difficulty;
        int32_t variant;
        size_t count;
        bool logged;
    };
    // Each row checks one variant, so a floor that gives two kinds has two rows: stage 1 at
    // difficulty 0 must give 2 keys and also 2 bombs. Stage 9 is the row that expects no
    // collectible and a log line instead.
    const Case cases[] = {
        {1, 0, PickupKey, 2, false},  {1, 0, PickupBomb, 2, false},  {3, 0, PickupCoin, 20, false},
        {4, 0, PickupCollectible, 2, false}, {9, 0, PickupCollectible, 0, true}, {1, 2, PickupHeart, 2, false},
        {8, 2, PickupCollectible, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", difficulty " << c.difficulty);
        PlayWorld world;
        ReadyBundledPlayer(world);
        Entity_Player& player = world.Player;
        player.AddCollectible(297);
        // Stage and difficulty must be set before the use, as the box chooses its gift by them.
        world.GetLevel().SetStage(c.stage);
        world.GetGame().Difficulty = c.difficulty;
        // Capturing starts after the setup, so only what the use logs is searched.
        CapturedLog log;

        player.Actives.UseActiveItem(player, 297, false, true, false, true);

        size_t count = 0;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == EntPickup && entity->Variant == c.variant ? 1 : 0;
        EXPECT_EQ(count, c.count);
        // Compares presence with the expected flag, so a message on a floor that can be served
        // fails as well as a missing one on stage 9.
        EXPECT_EQ(log.Text().find("can't generate a specific collectible for the current stage 9") != std::string::npos,
                  c.logged);
        EXPECT_EQ(player.GetActiveItem(), 0) << "the box goes with its use";
    }
}

TEST_F(ActiveGiftsTest, AHitForCoinsHurtsOnceAndPaysOneOrTwoCoins)
{
    Player().Health.MaxHearts = 6;
    // Health is counted in half hearts: 6 is three full hearts, and the hit takes it to 5.
    Player().Health.Hearts = 6;

    Use(135);

    EXPECT_EQ(Player().Health.Hearts, 5) << "a hit of half a heart";
    const size_t coins = Count(PickupCoin);
    // The number of coins is drawn, so both ends of the range are checked instead of one value.
    EXPECT_GE(coins, 1u);
    EXPECT_LE(coins, 2u);
}

TEST_F(ActiveGiftsTest, TheGambleDrawsFromTwoOutcomesOnlyAtLowLuck)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        PlayWorld world;
        ReadyBundledPlayer(world, seed);
        Entity_Player& player = world.Player;
        // Luck this low shuts out the third outcome, in which the pedestal picks its own item, so
        // each of the twelve seeds must give 36 or 132.
        player.Stats.Luck = -10.0f;

        player.Actives.UseActiveItem(player, 515, false, true, false, true);

        std::vector<int32_t> items;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntPickup && entity->Variant == PickupCollectible)
                items.push_back(entity->SubType);
        // Exactly one pedestal is required before items[0] is read. A failure here ends the whole
        // test, including the seeds still to come.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(items[0] == 36 || items[0] == 132) << items[0];
    }
}

// The gamble's sparkle is dark after the losing draw and dull grey after either other, at a
// height drawn from the global generator.
TEST_F(ActiveGiftsTest, TheGamblesSparkleTakesTheColourOfItsDraw)
{
    struct Case
    {
        uint32_t seed;
        float luck;
        int32_t item; // 0: the pedestal chooses its own item
        bool dark;
        // Depends on the exact sequence of draws from the global generator, so adding, removing or
        // reordering a draw during the use changes this value.
        float height;
    };
    const Case cases[] = {{1, -10.0f, 36, false, 0.99718481f},
                          {4, -10.0f, 132, true, 0.90062147f},
                          {3, 0.0f, 0, false, 0.070724882f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", luck " << c.luck);
        PlayWorld world;
        ReadyBundledPlayer(world, c.seed);
        Entity_Player& player = world.Player;
        player.Stats.Luck = c.luck;
        // Seeded again after the world is built, so that draws made during setup do not shift the
        // ones the use makes.
        SeedRandom(c.seed);

        player.Actives.UseActiveItem(player, 515, false, true, false, true);

        // Stays -1 if no pedestal appears, which fails both branches below: it equals neither
        // named item and is not above 0.
        int32_t item = -1;
        std::vector<const Entity_Effect*> sparkles;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type == EntPickup && entity->Variant == PickupCollectible)
                item = entity->SubType;
            // The cast gives null for an entity that is not an Entity_Effect; the ASSERT_NE below
            // catches that before the pointer is used.
            if (entity->Type == EntEffect && entity->Variant == EffectPoof)
                sparkles.push_back(dynamic_cast<const Entity_Effect*>(entity));
        }
        if (c.item != 0)
            EXPECT_EQ(item, c.item);
        else
            EXPECT_TRUE(item > 0 && item != 36 && item != 132) << item;
        ASSERT_EQ(sparkles.size(), 1u);
        ASSERT_NE(sparkles[0], nullptr);
        const ColorMod& k = sparkles[0]->GetColor();
        // Dull grey is a tint of 70 / 255, about 0.275, plus an offset of 15 / 255, about 0.059,
        // on red, green and blue alike. Dark is zero for both, while alpha stays 1 either way.
        const float tint = c.dark ? 0.0f : 70.0f / 255.0f;
        const float offset = c.dark ? 0.0f : 15.0f / 255.0f;
        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_FLOAT_EQ(k.Tint[channel], tint) << channel;
            EXPECT_FLOAT_EQ(k.Offset[channel], offset) << channel;
        }
        EXPECT_FLOAT_EQ(k.Tint[3], 1.0f);
        EXPECT_FLOAT_EQ(sparkles[0]->m_height, c.height);
    }
}

TEST_F(ActiveGiftsTest, TheHeldCardIsUsedAndTheSwapCardMovesThePocketUp)
{
    // The item that gives the pocket its second slot.
    Player().AddCollectible(416);
    // The newest card takes slot 0 and pushes the earlier one to slot 1, so after these two calls
    // card 48 is the one in hand and card 1 waits behind it.
    Player().Pocket.AddCard(Player(), 1);
    Player().Pocket.AddCard(Player(), 48);
    ASSERT_EQ(Player().Pocket.GetCard(0), 48);
    ASSERT_EQ(Player().Pocket.GetCard(1), 1);

    Use(286);

    EXPECT_EQ(Player().Pocket.GetCard(0), 1) << "the second slot moved up";
    // A pocket slot that reads 0 is empty: card 1 has moved up, and nothing follows it.
    EXPECT_EQ(Player().Pocket.GetCard(1), 0);
}

TEST_F(ActiveGiftsTest, TheHeldPillIsTakenByItsColoursEffect)
{
    Use(348);
    EXPECT_EQ(Player().Inventory.LastPillColor, 0) << "no pill, nothing taken";

    // The first use found an empty pocket and left LastPillColor at 0, so the 3 checked next can
    // only come from this pill.
    Player().Pocket.AddPill(Player(), 3);
    Use(348);
    EXPECT_EQ(Player().Inventory.LastPillColor, 3);
    EXPECT_EQ(Player().Pocket.GetPill(0), 3) << "the item takes the pill's effect and leaves the pill";
}

TEST_F(ActiveGiftsTest, ThePocketGiversGiveACardOrAPillAndTheSwappersTurnThem)
{
    struct Case
    {
        int32_t item;
        int32_t swapper;
        bool card;
    };
    // Without a swapper, item 85 gives a card and 102 a pill; 252 turns the card into a pill, and
    // 251 the pill into a card.
    const Case cases[] = {{85, 0, true}, {85, 252, false}, {102, 0, false}, {102, 251, true}};
    for (const Case& c : cases)
    {
        // Rows share one world, and the checks need the pocket and swapper of the row before to be
        // gone, so the player is made ready again with the same seed.
        ReadyBundledPlayer(m_world, 9);
        if (c.swapper != 0)
            Player().AddCollectible(c.swapper);
        Use(c.item);
        EXPECT_EQ(Player().Pocket.GetCard(0) > 0, c.card) << c.item << " with " << c.swapper;
        EXPECT_EQ(Player().Pocket.GetPill(0) > 0, !c.card) << c.item << " with " << c.swapper;
    }
    ReadyBundledPlayer(m_world, 9);
    // Set after the player is made ready and before the use, so that only the variant differs from
    // the first row, where item 85 gave a card.
    Player().Variant = PlayerCoopBaby;
    Use(85);
    EXPECT_EQ(Player().Pocket.GetCard(0), 0) << "a child player gets nothing";
}

} // namespace
