/*
 * Spawns pickups from chosen kinds and seeds and checks what they turn into: the variant and
 * subtype drawn, the upgrades that held items bring, their worth, and the tag that shows their
 * price. A draw follows from the seed passed in, so results over many seeds can be held against a
 * golden file or exact counts. Spawning also reads the first player's inventory, so a test that
 * changes it must clear one item before it tries the next. The later tests work on a living
 * pickup, where SetPrice and Morph have to bring sprite, price and collision class into line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GoldenFile.h"
#include "PickupWorld.h"
#include "core/WindowLayout.h"
#include "pickups/PickupDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

class PickupInitTest : public ::testing::Test
{
protected:
    // Spawns one pickup and names what it became as variant.subtype, for instance 10.1, or "none"
    // if nothing was spawned. The text is built before the pickup is removed, and the removal
    // keeps the many spawns from piling up in the world.
    std::string Resolve(int32_t variant, int32_t subtype, uint32_t seed)
    {
        Entity_Pickup* pickup = m_world.Pickup(variant, subtype, seed);
        if (pickup == nullptr)
            return "none";
        const std::string result = std::to_string(pickup->Variant) + "." + std::to_string(pickup->SubType);
        pickup->Remove();
        return result;
    }

    PickupWorld m_world;
};

TEST_F(PickupInitTest, EveryInitialisationTableGivesTheSameKindForTheSameSeed)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
    } tables[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 7}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
    // Twelve tables with 24 seeds each give 288 lines. Their order is part of the golden text, so
    // moving a table or changing the seeds changes the expected file too.
    std::string text;
    for (const auto& table : tables)
        for (uint32_t seed = 1; seed <= 24; ++seed)
        {
            // The product wraps at 32 bits. The factor is odd, so different small seeds still give
            // different, widely spread values, and none of them becomes 0.
            const std::string first = Resolve(table.Variant, table.SubType, seed * 2654435761u);
            // The second spawn runs in the same world right after the first, so it also shows that
            // an earlier spawn leaves nothing behind that sways the draw.
            EXPECT_EQ(Resolve(table.Variant, table.SubType, seed * 2654435761u), first) << table.Variant << "." << table.SubType;
            char line[96];
            std::snprintf(line, sizeof(line), "%d.%d seed %u -> %s\n", table.Variant, table.SubType, seed * 2654435761u,
                          first.c_str());
            text += line;
        }
    std::string message;
    EXPECT_TRUE(GoldenFile("pickups/init.golden").Matches(text, message)) << message;
}

TEST_F(PickupInitTest, TheKeyAndBombTableNeverGivesACoinAndGivesKeysAFifthOfTheTime)
{
    int32_t keys = 0;
    constexpr int32_t kDraws = 2000;
    for (uint32_t seed = 1; seed <= kDraws; ++seed)
    {
        Entity_Pickup* pickup = m_world.Pickup(0, 3, seed * 2654435761u);
        ASSERT_NE(pickup, nullptr);
        EXPECT_NE(pickup->Variant, 20) << seed;
        keys += pickup->Variant == 30 ? 1 : 0;
        pickup->Remove();
    }
    // A fifth of 2000 draws is 400 keys, and the tolerance accepts roughly 340 to 460. The seeds
    // are fixed, so the count does not vary between runs.
    EXPECT_NEAR(static_cast<double>(keys) / kDraws, 0.2, 0.03);
}

TEST_F(PickupInitTest, HeldItemsUpgradeHeartsAndTheFullHeartsTrinketFillsHalves)
{
    m_world.First().Inventory.Trinkets[0] = 87;
    EXPECT_EQ(m_world.Pickup(10, 2)->SubType, 1) << "a half heart becomes whole";
    // The trinket goes before the item comes. With both held, the half heart below could turn
    // whole, and the check that it stays a half would fail.
    m_world.First().Inventory.Trinkets[0] = 0;
    m_world.First().Inventory.CollectibleNum[203] = 1;
    EXPECT_EQ(m_world.Pickup(10, 1)->SubType, 5) << "a heart becomes a double heart";
    EXPECT_EQ(m_world.Pickup(10, 2)->SubType, 2) << "a half heart stays";
    EXPECT_EQ(m_world.Pickup(20, 1)->SubType, 4);
    EXPECT_EQ(m_world.Pickup(30, 1)->SubType, 3);
    EXPECT_EQ(m_world.Pickup(40, 1)->SubType, 2);
}

TEST_F(PickupInitTest, ChestsStartClosedUnlessTheyBecomeASackWhichKeepsItsSubType)
{
    int32_t sacks = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed)
    {
        Entity_Pickup* chest = m_world.Pickup(50, 0, seed * 40503u);
        ASSERT_NE(chest, nullptr);
        // A sack is the one result that keeps the SubType 0 it was asked for. The other variants
        // drawn here must come out with 1, the closed state.
        if (chest->Variant == 69)
        {
            ++sacks;
            EXPECT_EQ(chest->SubType, 0);
        }
        else
            EXPECT_EQ(chest->SubType, 1) << chest->Variant;
        chest->Remove();
    }
    // Makes sure that the sack branch above was really reached; without a single sack its check
    // would pass unseen.
    EXPECT_GT(sacks, 0);
}

TEST_F(PickupInitTest, OnlyPlainAndLockedChestsBecomeTheCountingChestOneTimeInSixteenHundred)
{
    const struct
    {
        int32_t Variant;
        uint32_t FirstCounting;  // 0: none of the seeds tried
        int32_t Counting;
    } chests[] = {{50, 2138, 6}, {60, 1376, 6}, {51, 0, 0}, {52, 0, 0}, {54, 0, 0}};
    for (const auto& chest : chests)
    {
        SCOPED_TRACE(chest.Variant);
        uint32_t first = 0;
        int32_t counting = 0;
        for (uint32_t seed = 1; seed <= 8000; ++seed)
        {
            Entity_Pickup* pickup = m_world.Pickup(chest.Variant, 0, seed * 40503u);
            ASSERT_NE(pickup, nullptr);
            if (pickup->Variant == 53)
            {
                // Keeps only the first hit. Zero can stand for "none yet" because the seeds start
                // at 1.
                first = first == 0 ? seed : first;
                ++counting;
            }
            pickup->Remove();
        }
        // One in 1600 over 8000 seeds would be 5 on average, and these seeds give 6. Pinning the
        // first seed as well catches a change in how the draws are made even where the rate stays
        // the same.
        EXPECT_EQ(first, chest.FirstCounting);
        EXPECT_EQ(counting, chest.Counting);
    }
}

TEST_F(PickupInitTest, HeartAndCoinValuesFollowTheirTables)
{
    const int32_t hearts[] = {2, 1, 3, 5, 4, 4, 6, 2, 2, 2, 4};
    for (int32_t index = 0; index < 11; ++index)
        EXPECT_EQ(Entity_Pickup::GetHeartPickupValue(index), hearts[index]) << index;
    // Indexes on either side of the table, which runs from 0 to 10, fall back to 1.
    EXPECT_EQ(Entity_Pickup::GetHeartPickupValue(11), 1);
    EXPECT_EQ(Entity_Pickup::GetHeartPickupValue(-1), 1);
    const int32_t coins[] = {1, 5, 10, 2, 1, 5};
    for (int32_t subtype = 1; subtype <= 6; ++subtype)
        EXPECT_EQ(m_world.Pickup(20, subtype)->GetCoinValue(), coins[subtype - 1]) << subtype;
    // A pickup that is not a coin is worth 0, so the value can be asked of it as well.
    EXPECT_EQ(m_world.Pickup(30, 1)->GetCoinValue(), 0);
}

// The digit shown on a layer of the tag: the key frame its track stands on.
int32_t ShownFrame(const ANM2& sprite, int32_t layer)
{
    // Frames are stored by track, not by layer id, so the id is translated first. A layer without
    // a track gives -1, which cannot be mistaken for a digit.
    const int32_t track = sprite.MainAnimation.Data->LayerIndexById[layer];
    return track < 0 ? -1 : sprite.MainAnimation.LayerFrame[track];
}

bool LayerVisible(ANM2& sprite, int32_t layer)
{
    return sprite.GetLayer(layer)->Visible;
}

TEST_F(PickupInitTest, ThePriceTagShowsTwoDigitsHidesTheTensBelowTenAndShowsHeartsForDeals)
{
    Entity_Pickup* ware = m_world.Pickup(30, 1);
    ASSERT_NE(ware, nullptr);
    ware->SetPrice(25);
    ASSERT_TRUE(ware->PriceSprite.Loaded);
    EXPECT_EQ(ware->PriceSprite.MainAnimation.GetName(), "NumbersWhite");
    EXPECT_TRUE(LayerVisible(ware->PriceSprite, 0));
    // For 25 the tens layer stands on frame 2 and the ones layer on frame 5, so frame number and
    // digit are the same.
    EXPECT_EQ(ShownFrame(ware->PriceSprite, 0), 2);
    EXPECT_EQ(ShownFrame(ware->PriceSprite, 1), 5);
    EXPECT_EQ(ShownFrame(ware->PriceSprite, 2), 10) << "the coin sign";
    // Setting a price also narrows the collision class, so only players touch a ware.
    EXPECT_EQ(ware->GetEntityCollisionClass(), EntityCollisionClass::PlayerOnly);

    // The same sprite is used from price to price. The tens layer hidden here for 7 has to be
    // switched on again for 10.
    ware->SetPrice(7);
    EXPECT_FALSE(LayerVisible(ware->PriceSprite, 0));
    EXPECT_EQ(ShownFrame(ware->PriceSprite, 1), 7);
    ware->SetPrice(10);
    EXPECT_TRUE(LayerVisible(ware->PriceSprite, 0)) << "ten shows its tens again";
    EXPECT_EQ(ShownFrame(ware->PriceSprite, 0), 1);

    // Not every negative price is a deal in hearts: this one shows a red 0, while -2 and -3 below
    // switch to the hearts.
    ware->SetPrice(-1000);
    EXPECT_EQ(ware->PriceSprite.MainAnimation.GetName(), "NumbersRed");
    EXPECT_FALSE(LayerVisible(ware->PriceSprite, 0));
    EXPECT_EQ(ShownFrame(ware->PriceSprite, 1), 0);
    ware->SetPrice(3);
    EXPECT_EQ(ware->PriceSprite.MainAnimation.GetName(), "NumbersRed") << "below the room's price of 5";

    ware->SetPrice(-2);
    EXPECT_EQ(ware->PriceSprite.MainAnimation.GetName(), "Hearts");
    // The frame is one less than the number of the deal: -2 shows frame 1 and -3 shows frame 2.
    EXPECT_EQ(ware->PriceSprite.GetFrame(), 1);
    ware->SetPrice(-3);
    EXPECT_EQ(ware->PriceSprite.GetFrame(), 2);

    ware->SetPrice(0);
    EXPECT_FALSE(ware->PriceSprite.Loaded);
}

// Every ware of a shop shows its tag where the ware itself is drawn (a pedestal's item at its
// lifted place), with the look its price asks for.
TEST_F(PickupInitTest, EachWaresTagIsDrawnAtTheWaresPlaceWithItsLook)
{
    // The heart at 3 is white while the bomb at 2 is red, because the colour depends on the usual
    // price of the kind and not on the number alone.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Price;
        const char* Look;
    } wares[] = {
        {100, 1, 15, "NumbersWhite"},
        {10, 1, 3, "NumbersWhite"},
        {30, 1, 5, "NumbersWhite"},
        {40, 1, 2, "NumbersRed"},
        {100, 2, -1, "Hearts"},
    };
    std::vector<Entity_Pickup*> spawned;
    float x = 140.0f;
    for (const auto& ware : wares)
    {
        Entity_Pickup* pickup = m_world.Pickup(ware.Variant, ware.SubType);
        ASSERT_NE(pickup, nullptr);
        pickup->Position = ZIRK::Math::Vector2(x, 300.0f);
        pickup->SetPrice(ware.Price);
        spawned.push_back(pickup);
        // Spacing the wares 80 apart gives each tag a place of its own, so one ware's line cannot
        // stand in for another's.
        x += 80.0f;
    }
    PickupDrawLog log;
    PickupDrawLog::Attach(&log);
    for (Entity_Pickup* pickup : spawned)
        pickup->Render(ZIRK::Math::Vector2());
    // The log is a local object, so it is detached as soon as the drawing is done.
    PickupDrawLog::Attach(nullptr);
    for (size_t i = 0; i < spawned.size(); ++i)
    {
        // PositionOffset carries the lift of a pedestal's item. Leaving it out would look for the
        // tag at the floor position.
        const ZIRK::Math::Vector2 at =
            WorldToScreenPoint(spawned[i]->Position + spawned[i]->PositionOffset, true);
        char line[96];
        // The text must match the log character for character, with one decimal for each
        // coordinate. The line break at the end keeps a longer number from matching by its
        // beginning.
        std::snprintf(line, sizeof(line), "price tag %s %d at %.1f %.1f\n", wares[i].Look, wares[i].Price, at.X, at.Y);
        EXPECT_NE(log.Text.find(line), std::string::npos) << line << log.Text;
    }
}

TEST_F(PickupInitTest, MorphKeepsPlaceMotionAndTouchAndKeepsOrDropsThePrice)
{
    Entity_Pickup* pickup = m_world.Pickup(20, 1);
    pickup->Position = Vector2(200, 250);
    pickup->Velocity = Vector2(1.5f, -2);
    pickup->Touched = true;
    pickup->SetPrice(7);
    const uint32_t seed = pickup->InitSeed;
    pickup->Morph(EntPickup, 30, 1, true);
    EXPECT_EQ(pickup->Variant, 30);
    EXPECT_EQ(pickup->Position, Vector2(200, 250));
    EXPECT_EQ(pickup->Velocity, Vector2(1.5f, -2));
    EXPECT_TRUE(pickup->Touched);
    EXPECT_EQ(pickup->Price, 7);
    // Position, velocity and touch carry over, but the seed must not, or a later draw would repeat
    // the one already made.
    EXPECT_NE(pickup->InitSeed, seed) << "the seed steps on";

    pickup->Morph(EntPickup, 40, 1, false);
    EXPECT_EQ(pickup->Price, 0);
    EXPECT_FALSE(pickup->PriceSprite.Loaded);

    pickup->SetPrice(9);
    // SubType 0 asks for a new draw. Even with the price kept, the 9 gives way to the room's own
    // price: 3 for subtypes 1 and 2, otherwise 5.
    pickup->Morph(EntPickup, 10, 0, true);
    EXPECT_EQ(pickup->Variant, 10);
    EXPECT_NE(pickup->SubType, 0) << "the slot is stocked anew";
    EXPECT_EQ(pickup->Price, pickup->SubType == 1 || pickup->SubType == 2 ? 3 : 5) << "priced as the room prices it";
}

} // namespace
