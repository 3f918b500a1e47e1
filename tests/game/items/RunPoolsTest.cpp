/*
 * Checks that RunPools answers with what the current run's item pools, history and seen record
 * give. It reaches them only through four lookup functions, so the objects behind those sit in
 * file-level variables that the fixture sets before a test and clears after it. The fixture also
 * starts two equal ItemPool objects: a request goes to one through RunPools and to the other
 * directly, and the answers and saved states must agree. Further tests cover having no run, list
 * draws and the order of seen marks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "items/ItemConfig.h"
#include "items/ItemHistory.h"
#include "items/ItemPool.h"
#include "items/ItemPoolState.h"
#include "items/RunPools.h"

namespace {

// Collectibles 1..9 and 25 (the fallback), trinkets 1..4.
const char* kRunPoolsItems = R"(<items version="1">
<passive id="1" /><passive id="2" /><passive id="3" /><passive id="4" /><passive id="5" />
<passive id="6" /><passive id="7" /><passive id="8" /><passive id="9" /><passive id="25" />
<trinket id="1" /><trinket id="2" /><trinket id="3" /><trinket id="4" />
</items>)";

const char* kRunPoolsPools = R"(<ItemPools>
<Pool Name="treasure"><Item Id="1" /><Item Id="2" /><Item Id="3" /><Item Id="4" /></Pool>
<Pool Name="shop"><Item Id="5" /><Item Id="6" /></Pool>
<Pool Name="boss"><Item Id="7" /><Item Id="8" /><Item Id="9" /></Pool>
</ItemPools>)";

// Ids 32 to 41 become runes and the rest of 1 to 54 cards: 31 gives a card entry, 32 and 41 rune
// entries, 42 a card again. Pill effects start at 0, so 0 is a real effect id.
std::string RunPoolsPocketItems()
{
    std::string text = "<pocketitems>";
    for (int id = 1; id <= 54; ++id)
        text += (id >= 32 && id <= 41 ? "<rune id=\"" : "<card id=\"") + std::to_string(id) + "\" />";
    for (int id = 0; id <= 20; ++id)
        text += "<pilleffect id=\"" + std::to_string(id) + "\" />";
    return text + "</pocketitems>";
}

// The lookups below are free functions with no object to keep their state in, so it lives here.
// The two pointers own nothing.
ItemPool* s_linkedPool = nullptr;
ItemHistory* s_linkedHistory = nullptr;
std::vector<int32_t> s_markedSeen;
std::vector<int32_t> s_askedSeen;

ItemPool* LinkedPool()
{
    return s_linkedPool;
}
ItemHistory* LinkedHistory()
{
    return s_linkedHistory;
}
void RecordMarkedSeen(int32_t id)
{
    s_markedSeen.push_back(id);
}
// Only collectible 3 counts as seen, so a wrong id passed on shows.
bool OnlyThreeSeen(int32_t id)
{
    s_askedSeen.push_back(id);
    return id == 3;
}

// Compares saved states, not answers, so two pools that answered alike but moved their generators
// differently still count as different. Only the eight fields named here are compared.
bool SamePools(const ItemPool& a, const ItemPool& b)
{
    ItemPoolState left;
    ItemPoolState right;
    a.SaveState(left);
    b.SaveState(right);
    return left.PoolWeights == right.PoolWeights && left.BibleUpgrades == right.BibleUpgrades &&
           left.LastPool == right.LastPool && left.PoolRngSeed == right.PoolRngSeed &&
           left.TrinketRngSeed == right.TrinketRngSeed && left.Removed == right.Removed &&
           left.TrinketsAvailable == right.TrinketsAvailable && left.PillsIdentified == right.PillsIdentified;
}

class RunPoolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config.ReadItems("items.xml", kRunPoolsItems, std::strlen(kRunPoolsItems), nullptr);
        const std::string pocket = RunPoolsPocketItems();
        m_config.ReadPocketItems("pocketitems.xml", pocket.data(), pocket.size(), false);
        // Both pools get the same seed, config and pool text, so a later difference can only come
        // from the requests made to them.
        Start(m_linked);
        Start(m_twin);
        s_linkedPool = &m_linked;
        s_linkedHistory = &m_history;
        s_markedSeen.clear();
        s_askedSeen.clear();
    }
    void TearDown() override
    {
        // The pointers would otherwise outlive the fixture members they name.
        s_linkedPool = nullptr;
        s_linkedHistory = nullptr;
    }

    void Start(ItemPool& pool)
    {
        ItemDrawInput input;
        input.IsAchievementUnlocked = [](int32_t) { return true; };
        pool.SetConfig(&m_config);
        pool.SetInput(input);
        // The path leads to no file; the pools come from the text read by the next call.
        pool.Init(777, "/nonexistent/itempools.xml");
        pool.ReadPools("itempools.xml", kRunPoolsPools, std::strlen(kRunPoolsPools), true);
    }

    ItemConfig m_config;
    ItemPool m_linked;
    ItemPool m_twin;
    ItemHistory m_history;
    // Only the lookups are handed over, so changing the s_ variables changes what m_pools finds at
    // its next call.
    RunPools m_pools{{&LinkedPool, &LinkedHistory, &RecordMarkedSeen, &OnlyThreeSeen}};
};

TEST_F(RunPoolsTest, EveryAnswerIsNeutralWithoutARun)
{
    // There are two ways to have no run: no lookups at all, and lookups that answer null. Both
    // must accept every call and give the neutral answer, which for a pill effect is -1 because 0
    // is a real effect.
    RunPools unlinked({});
    s_linkedPool = nullptr;
    s_linkedHistory = nullptr;
    const int32_t ids[] = {1, 2};
    for (RunPools* pools : {&unlinked, &m_pools})
    {
        SCOPED_TRACE(pools == &unlinked ? "no lookups" : "lookups naming no run");
        pools->AddPoolUpgrade(3, 0);
        pools->IdentifyPill(2);
        pools->ResetRoomBlacklist();
        EXPECT_EQ(pools->TakeCollectibleFromPool(0, 5), 0);
        EXPECT_EQ(pools->DrawCollectibleFromPool(0, 5), 0);
        EXPECT_FALSE(pools->RemoveTrinketFromPool(1));
        EXPECT_FALSE(pools->RemoveCollectibleFromPool(1));
        EXPECT_EQ(pools->LastItemPoolType(), 0);
        EXPECT_EQ(pools->DrawCard(5, true, true, false), 0);
        EXPECT_EQ(pools->DrawTrinket(), 0);
        EXPECT_EQ(pools->TakeCollectibleFromList(ids, 2, 5, 25), 0);
        EXPECT_EQ(pools->DrawCollectibleFromList(ids, 2, 5, 25), 0);
        EXPECT_EQ(pools->PillEffectOfColour(1), -1);
        EXPECT_EQ(pools->RunItemHistory(), nullptr);
        EXPECT_FALSE(pools->IsCollectibleTaken(1));
        EXPECT_EQ(pools->PoolForRoom(1, 5), 0);
        EXPECT_FALSE(pools->IsInItemHistory(1));
    }
    // Asked of the unlinked object only: the seen lookups do not use the two cleared pointers, so
    // m_pools still has working ones here.
    EXPECT_FALSE(unlinked.IsCollectibleSeen(3));
    unlinked.MarkCollectibleSeen(3);
    EXPECT_TRUE(s_markedSeen.empty());
}

// Each answer is the one the run's own pools give for the same request, and leaves them as that
// request would: a twin of the linked pools takes every request directly.
TEST_F(RunPoolsTest, DrawsAndTakesAsTheRunsPoolsDo)
{
    for (const uint32_t seed : {11u, 12u, 13u})
    {
        // Draw matches GetCollectible with false, Take the same call with true. Switching between
        // pools 2 and 0 makes a stale last pool type show.
        EXPECT_EQ(m_pools.DrawCollectibleFromPool(2, seed), m_twin.GetCollectible(2, false, seed));
        EXPECT_EQ(m_pools.LastItemPoolType(), 2);
        EXPECT_EQ(m_pools.TakeCollectibleFromPool(0, seed), m_twin.GetCollectible(0, true, seed));
        EXPECT_EQ(m_pools.LastItemPoolType(), 0);
        EXPECT_EQ(m_pools.PoolForRoom(static_cast<int32_t>(seed % 5), seed),
                  m_twin.GetPoolForRoom(static_cast<int32_t>(seed % 5), seed));
        EXPECT_EQ(m_pools.DrawTrinket(), m_twin.GetTrinket());
        // Stops at the first difference, since later seeds would fail merely because the pools had
        // already parted.
        ASSERT_TRUE(SamePools(m_linked, m_twin));
    }
    struct CardDraw
    {
        bool Playing;
        bool Runes;
        bool OnlyRunes;
    };
    for (const CardDraw draw : {CardDraw{true, false, false}, CardDraw{false, true, false}, CardDraw{true, true, true}})
        for (const uint32_t seed : {1u, 2u, 3u, 4u})
            EXPECT_EQ(m_pools.DrawCard(seed, draw.Playing, draw.Runes, draw.OnlyRunes),
                      m_twin.GetCard(seed, draw.Playing, draw.Runes, draw.OnlyRunes));

    // From here some changes go to the linked pools alone, so only single answers are compared
    // with the twin, no longer whole states.
    EXPECT_TRUE(m_pools.RemoveCollectibleFromPool(6));
    EXPECT_TRUE(m_pools.IsCollectibleTaken(6));
    EXPECT_FALSE(m_pools.IsCollectibleTaken(5));
    // The loop above drew three trinkets and 2 may have been among them, so the first removal is
    // checked against the twin and not a fixed answer.
    EXPECT_EQ(m_pools.RemoveTrinketFromPool(2), m_twin.RemoveTrinket(2));
    EXPECT_FALSE(m_pools.RemoveTrinketFromPool(2)) << "the trinket already went";
    // The amount comes first, then the pool: pool 1 goes up by 3 and pool 0 stays at 0.
    m_pools.AddPoolUpgrade(3, 1);
    EXPECT_EQ(m_linked.GetPool(1)->BibleUpgrade, 3);
    EXPECT_EQ(m_linked.GetPool(0)->BibleUpgrade, 0);
    for (int32_t colour = 1; colour < ItemPool::kPillColourCount; ++colour)
        EXPECT_EQ(m_pools.PillEffectOfColour(colour), m_twin.GetPillEffect(colour));
    m_pools.IdentifyPill(4);
    EXPECT_TRUE(m_linked.IsPillIdentified(4));
    EXPECT_FALSE(m_linked.IsPillIdentified(5));
}

// A draw from a list keeps its collectible out of the room's later draws until the next room; a
// list of nothing draws nothing, not even the fallback.
TEST_F(RunPoolsTest, ADrawFromAListKeepsTheCollectibleOutOfTheRoom)
{
    const int32_t ids[] = {1, 2, 3, 4};
    const int32_t drawn = m_pools.DrawCollectibleFromList(ids, 4, 21, 25);
    EXPECT_EQ(drawn, m_twin.GetCollectibleFromList(ids, 21, 25));
    EXPECT_TRUE(m_linked.IsRoomBlacklisted(drawn));
    m_pools.ResetRoomBlacklist();
    EXPECT_FALSE(m_linked.IsRoomBlacklisted(drawn));
    // The same seed gives the same collectible only because the blacklist was cleared and the
    // earlier draw left it in the pools.
    EXPECT_EQ(m_pools.TakeCollectibleFromList(ids, 4, 21, 25), drawn);
    EXPECT_TRUE(m_linked.IsRoomBlacklisted(drawn));
    m_pools.ResetRoomBlacklist();
    // A count of 0 and a null list with a count of 4 both mean an empty list.
    EXPECT_EQ(m_pools.TakeCollectibleFromList(ids, 0, 21, 25), 0);
    EXPECT_EQ(m_pools.DrawCollectibleFromList(nullptr, 4, 21, 25), 0);
    EXPECT_FALSE(m_linked.IsRoomBlacklisted(25));
}

TEST_F(RunPoolsTest, TheHistoryIsTheRunsOwn)
{
    // The addresses must match, so an entry added straight to m_history is found through RunPools
    // at once.
    EXPECT_EQ(m_pools.RunItemHistory(), &m_history);
    EXPECT_FALSE(m_pools.IsInItemHistory(5));
    ItemHistoryEntry entry;
    entry.ItemID = 5;
    m_history.Add(entry);
    EXPECT_TRUE(m_pools.IsInItemHistory(5));
    EXPECT_FALSE(m_pools.IsInItemHistory(6));
}

// The save slot's collection hears every mark at once, in order, and answers for the id asked.
TEST_F(RunPoolsTest, TheSeenRecordGoesToTheProgramInOrder)
{
    m_pools.MarkCollectibleSeen(7);
    m_pools.MarkCollectibleSeen(3);
    // A repeated mark is passed on again, not merged with the first.
    m_pools.MarkCollectibleSeen(7);
    EXPECT_EQ(s_markedSeen, (std::vector<int32_t>{7, 3, 7}));
    EXPECT_TRUE(m_pools.IsCollectibleSeen(3));
    EXPECT_FALSE(m_pools.IsCollectibleSeen(7));
    EXPECT_EQ(s_askedSeen, (std::vector<int32_t>{3, 7}));
}

} // namespace
