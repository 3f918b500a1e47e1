#include <gtest/gtest.h>

#include <set>

#include "ActiveItemWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "items/PoolServices.h"
#include "items/ItemHistory.h"

namespace {

constexpr const char* kActivePlayerTypeItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="482" name="Type Turner" maxcharges="3" />
  <passive id="12" name="Older Gift" />
  <passive id="13" name="Newer Gift" />
</items>)";

// Every achievement a player type waits for.
const std::vector<int32_t> kTypeAchievements = {1, 2, 3, 209, 42, 67, 79, 80, 81, 82, 108, 199, 251, 340, 390};

class ActivePlayerTypeTest : public ::testing::Test
{
protected:
    ActivePlayerTypeTest() { SeedRandom(3); }

    ActivePlayer& Player() { return m_world.Player(); }
    void Use(int32_t id) { Player().Actives.UseActiveItem(Player(), id, false, true, false, true); }
    // A type-0 player with six half containers, five red halves and two soul halves.
    void ResetToFirstType()
    {
        Player().PlayerType = 0;
        PlayerHealth& health = Player().Health;
        health.MaxHearts = 6;
        health.Hearts = 5;
        health.SoulHearts = 2;
        health.BoneHearts = 0;
        health.BoneHeartMask = 0;
        health.BlackHearts = 0;
    }

    ActiveItemWorld m_world{kActivePlayerTypeItems};
};

TEST_F(ActivePlayerTypeTest, TheTypeDrawnIsUnlockedAndTheHealthFitsIt)
{
    struct Case
    {
        int32_t unlocked;
        int32_t type;
        int32_t maxHearts;
        int32_t hearts;
        int32_t soulHearts;
        int32_t boneHearts;
    };
    const Case cases[] = {
        {82, 10, 0, 0, 1, 0},
        {209, 4, 0, 0, 2, 0},
        {390, 16, 0, 5, 0, 3},
    };
    for (const Case& c : cases)
    {
        m_world.Host().Unlocked = {c.unlocked};
        bool drawn = false;
        for (int use = 0; use < 64 && !drawn; ++use)
        {
            ResetToFirstType();
            Use(482);
            drawn = Player().PlayerType == c.type;
            if (!drawn)
            {
                ASSERT_EQ(Player().PlayerType, 0) << "only type 0 and the unlocked type " << c.type << " are open";
            }
        }
        ASSERT_TRUE(drawn) << c.type;
        const PlayerHealth& health = Player().Health;
        EXPECT_EQ(health.MaxHearts, c.maxHearts) << c.type;
        EXPECT_EQ(health.Hearts, c.hearts) << c.type;
        EXPECT_EQ(health.SoulHearts, c.soulHearts) << c.type;
        EXPECT_EQ(health.BoneHearts, c.boneHearts) << c.type;
        EXPECT_EQ(health.BlackHearts, 0u) << c.type;
    }
}

TEST_F(ActivePlayerTypeTest, WithNothingUnlockedOnlyTheFirstTypeAndNeverTheLinkedHalf)
{
    for (int use = 0; use < 10; ++use)
    {
        ResetToFirstType();
        Use(482);
        EXPECT_EQ(Player().PlayerType, 0);
    }
    m_world.Host().Unlocked = kTypeAchievements;
    std::set<int32_t> seen;
    for (int use = 0; use < 300; ++use)
    {
        ResetToFirstType();
        Use(482);
        seen.insert(Player().PlayerType);
    }
    EXPECT_EQ(seen.count(17), 0u);
    EXPECT_EQ(seen.count(0), 1u);
    EXPECT_EQ(*seen.rbegin(), 16);
}

TEST_F(ActivePlayerTypeTest, TheLatestHeldItemOfTheHistoryIsGivenUp)
{
    ItemHistory* history = Pools().RunItemHistory();
    ASSERT_NE(history, nullptr);
    history->Clear();
    Player().AddCollectible(482, 3, false);
    for (int32_t id : {12, 13})
        Player().AddCollectible(id);
    for (int32_t id : {12, 13, 482})
    {
        ItemHistoryEntry entry;
        entry.ItemID = id;
        history->Add(entry);
    }

    Use(482);
    EXPECT_TRUE(Player().Inventory.HasCollectible(12));
    EXPECT_FALSE(Player().Inventory.HasCollectible(13));
    EXPECT_TRUE(Player().Inventory.HasCollectible(482)) << "the type changer never gives itself up";

    Use(482);
    EXPECT_FALSE(Player().Inventory.HasCollectible(12)) << "an entry no longer held is passed over";
    EXPECT_TRUE(Player().Inventory.HasCollectible(482));
}

} // namespace
