/*
 * Checks how an ItemPool deals collectibles, trinkets, cards and pills, using a small catalogue
 * and pool list held as XML text. Most tests call Start, which hands the pool its catalogue and
 * draw input, seeds it and then reads the pool list; after that a result depends on the seeds
 * passed in, the pool's own generator and what has already been removed or blacklisted. Because
 * draws leave marks behind, tests that loop over seeds often reset the room blacklist on each
 * round. Many expected values are exact results for given seeds, so a change to the draw
 * arithmetic shows up here even when the items handed out are still legal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"

namespace {

// Collectibles 1..12 plus 25 (the fallback) and 33 (the upgrade book); 7 and 8 are active,
// 11 is locked by achievement 5 and 12 is special. Trinkets 1..6, trinket 6 locked.
const char* kItems = R"(<items version="1">
<passive id="1" name="One" /><passive id="2" /><passive id="3" /><passive id="4" /><passive id="5" />
<passive id="6" /><active id="7" /><active id="8" /><passive id="9" name="Nine" /><passive id="10" />
<passive id="11" achievement="5" /><passive id="12" special="true" />
<passive id="25" /><active id="33" />
<trinket id="1" /><trinket id="2" /><trinket id="3" /><trinket id="4" /><trinket id="5" />
<trinket id="6" achievement="5" />
</items>)";

// Cards and runes share one run of ids, 1..54, with 32..41 written as runes. Card 4 needs the
// locked achievement 5, while card 3 and pill effect 9 are barred from wave runs; the card and
// pill tests rely on these exact ids.
std::string PocketItems()
{
    std::string text = "<pocketitems>";
    for (int id = 1; id <= 54; ++id)
        text += (id >= 32 && id <= 41 ? "<rune id=\"" : "<card id=\"") + std::to_string(id) + "\"" +
                (id == 3 ? " wavemode=\"false\"" : "") + (id == 4 ? " achievement=\"5\"" : "") + " />";
    // Effects start at 0, unlike cards, so 0 is a valid effect and a colour without one has to be
    // reported as -1.
    for (int id = 0; id <= 20; ++id)
        text += "<pilleffect id=\"" + std::to_string(id) + "\"" + (id == 9 ? " wavemode=\"false\"" : "") + " />";
    return text + "</pocketitems>";
}

// The tests address these pools by number: treasure 0, shop 1, boss 2, devil 3, angel 4, secret 5,
// library 6 and bombBum 25. The name "nowhere" matches no pool and id 900 matches no collectible,
// so both go through the reader's skipping. Changing an entry can shift the seeded results
// expected further down.
const char* kPools = R"(<ItemPools>
<Pool Name="treasure"><Item Id="1" Weight="1" /><Item Id="2" Weight="1" /><Item Id="3" Weight="1" />
  <Item Id="4" Weight="1" /><Item Id="5" Weight="1" /><Item Id="6" Weight="1" /></Pool>
<Pool Name="shop"><Item Id="11" /><Item Id="11" /></Pool>
<Pool Name="boss"><Item Id="9" Weight="1.0" DecreaseBy="0.5" RemoveOn="0.1" /><Item Id="10" /></Pool>
<Pool Name="devil"><Item Id="7" /><Item Id="8" /><Item Id="1" /></Pool>
<Pool Name="angel"><Item Id="2" Name="Nine" /><Item Name="Nine" Id="3" /><Item Name="Nobody" Id="4" /></Pool>
<Pool Name="secret"><Item Id="12" /><Item Id="1" /></Pool>
<Pool Name="library"><Item Id="11" /><Item Id="5" /></Pool>
<Pool Name="nowhere"><Item Id="1" /></Pool>
<Pool Name="bombBum"><Item Id="900" /><Item Id="4" /></Pool>
</ItemPools>)";

// With this answer collectible 11, trinket 6 and card 4 stay locked, and everything else in the
// catalogue is open.
bool OnlyAchievementFiveLocked(int32_t achievement)
{
    return achievement != 5;
}

// The catalogue is built anew for each test and handed to pools by address. Pools are locals of
// the test body, so they are gone before m_config is destroyed.
class ItemPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config.ReadItems("items.xml", kItems, std::strlen(kItems), nullptr);
        const std::string pocket = PocketItems();
        m_config.ReadPocketItems("pocketitems.xml", pocket.data(), pocket.size(), false);
    }

    // A pool started as a run would, with the fixture's pools read in place of the file.
    void Start(ItemPool& pool, uint32_t seed, ItemDrawInput input = {})
    {
        // Overwrites whatever check the caller put in the input, so a test that needs other locks
        // can't go through Start.
        input.IsAchievementUnlocked = OnlyAchievementFiveLocked;
        pool.SetConfig(&m_config);
        pool.SetInput(input);
        // The path leads to no file, so Init brings in no entries and the pool list read next is
        // the whole content.
        pool.Init(seed, "/nonexistent/itempools.xml");
        pool.ReadPools("itempools.xml", kPools, std::strlen(kPools), true);
    }

    ItemConfig m_config;
};

TEST_F(ItemPoolTest, SameStartSeedPoolAndSeedGiveTheSameItems)
{
    ItemPool first, second;
    Start(first, 1234);
    Start(second, 1234);
    std::vector<int32_t> a, b;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        a.push_back(first.GetCollectible(0, true, seed * 7919));
        b.push_back(second.GetCollectible(0, true, seed * 7919));
        first.ResetRoomBlacklist();
        second.ResetRoomBlacklist();
    }
    EXPECT_EQ(a, b);
    // Guards against a trivial pass: two pools that returned one constant item would also be
    // equal.
    EXPECT_GT(std::set<int32_t>(a.begin(), a.end()).size(), 1u);
    EXPECT_EQ(first.GetLastPool(), 0);
}

TEST_F(ItemPoolTest, ReadingPoolsFollowsDocumentOrderAndSkipsUnknowns)
{
    // Has to exist before Start, since the message about the unknown pool is written while the
    // list is being read.
    CapturedLog log;
    ItemPool pool;
    Start(pool, 99);
    const ItemPool::Pool& angel = *pool.GetPool(4);
    ASSERT_EQ(angel.Items.size(), 3u);
    // The attribute that comes last decides the id. Id="2" followed by Name="Nine" gives 9,
    // Name="Nine" followed by Id="3" gives 3, and the unknown name "Nobody" leaves the 4 that
    // follows it in force.
    EXPECT_EQ(angel.Items[0].ID, 9);
    EXPECT_EQ(angel.Items[1].ID, 3);
    EXPECT_EQ(angel.Items[2].ID, 4);
    EXPECT_EQ(pool.GetPool(0)->TotalWeight, 6.0f);
    const ItemPool::Pool& boss = *pool.GetPool(2);
    // Entry 1 is item 10, which states neither attribute, so these are the defaults. They equal
    // the values written out for item 9.
    EXPECT_EQ(boss.Items[1].DecreaseBy, 0.5f);
    EXPECT_EQ(boss.Items[1].RemoveOn, 0.1f);
    // A locked entry is kept in the pool and marked; it is the draw that passes it over.
    EXPECT_FALSE(pool.GetPool(1)->Items[0].Unlocked);
    EXPECT_TRUE(pool.GetPool(5)->Items[0].Special);
    // Of the two entries written for this pool, the one with id 900 is dropped and item 4 remains.
    ASSERT_EQ(pool.GetPool(25)->Items.size(), 1u);
    EXPECT_TRUE(log.Contains("Pool nowhere not found, please recheck config or item pool list"));
}

TEST_F(ItemPoolTest, DrawingWithRemovalExhaustsAnEntry)
{
    ItemPool pool;
    Start(pool, 5);
    // The reference is read again after each draw, so it relies on draws changing an entry's
    // weight in place and not rebuilding the list.
    const ItemPool::PoolItem& entry = pool.GetPool(2)->Items[0];
    std::vector<float> weights;
    // Boss holds items 9 and 10, and which one a seed picks isn't fixed here, so seeds are tried
    // until 9 has come up twice. Its weight goes 1.0 - 0.5 = 0.5, then 0.5 - 0.5 = 0, which is
    // below its mark of 0.1 and removes it.
    for (uint32_t seed = 1; seed < 400 && weights.size() < 2; ++seed)
    {
        pool.ResetRoomBlacklist();
        if (pool.GetCollectible(2, true, seed) == 9)
            weights.push_back(entry.Weight);
    }
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_EQ(weights[0], 0.5f);
    EXPECT_EQ(weights[1], 0.0f);
    EXPECT_TRUE(pool.IsCollectibleRemoved(9));
    // The return value tells whether this call did the removing, so a second removal gives false.
    EXPECT_FALSE(pool.RemoveCollectible(9));
}

// Only ids inside the catalogue can be removed, on both ends.
TEST_F(ItemPoolTest, RemovingACollectibleOutsideTheCatalogueIsRefused)
{
    ItemPool pool;
    Start(pool, 5);
    const int32_t size = static_cast<int32_t>(m_config.GetCollectibles().size());
    ASSERT_GT(size, 1);
    // The limit is the table's size, not whether a record exists: id 0 has no record in the
    // catalogue and is still accepted. The last valid id is size - 1.
    const std::pair<int32_t, bool> cases[] = {{-1, false}, {0, true}, {size - 1, true}, {size, false}, {size + 64, false}};
    for (const auto& [id, removed] : cases)
        EXPECT_EQ(pool.RemoveCollectible(id), removed) << id;
}

// A drawn entry loses its decrease and goes once its weight falls below its mark, not on it.
TEST_F(ItemPoolTest, AnEntryGoesOnlyOnceItsWeightFallsBelowItsMark)
{
    const struct
    {
        // One draw takes the weight from 1 to 0.5. With a mark of 0.5 the entry stays at 0.5, as
        // it isn't below the mark; with 0.6 it is removed and its weight is set to 0.
        const char* RemoveOn;
        bool Removed;
    } cases[] = {{"0.5", false}, {"0.6", true}};
    for (const auto& c : cases)
    {
        ItemPool pool;
        ItemDrawInput input;
        input.IsAchievementUnlocked = OnlyAchievementFiveLocked;
        pool.SetConfig(&m_config);
        pool.SetInput(input);
        // Start isn't used, because it would also read the shared list and put six more entries in
        // the treasure pool. With a single entry the draw can't land elsewhere.
        pool.Init(5, "/nonexistent/itempools.xml");
        const std::string pools = std::string("<ItemPools><Pool Name=\"treasure\"><Item Id=\"1\" Weight=\"1\" "
                                              "DecreaseBy=\"0.5\" RemoveOn=\"") +
                                  c.RemoveOn + "\" /></Pool></ItemPools>";
        pool.ReadPools("itempools.xml", pools.data(), pools.size(), true);
        // The checks after this one describe what happens to a drawn entry, so they mean nothing
        // unless item 1 was the item handed out.
        ASSERT_EQ(pool.GetCollectible(0, true, 1), 1) << c.RemoveOn;
        EXPECT_EQ(pool.IsCollectibleRemoved(1), c.Removed) << c.RemoveOn;
        EXPECT_EQ(pool.GetPool(0)->Items[0].Weight, c.Removed ? 0.0f : 0.5f) << c.RemoveOn;
    }
}

TEST_F(ItemPoolTest, DrawingWithoutRemovalBlacklistsForTheRoomOnly)
{
    ItemPool pool;
    Start(pool, 5);
    const int32_t first = pool.GetCollectible(0, false, 4242);
    EXPECT_TRUE(pool.IsRoomBlacklisted(first));
    EXPECT_FALSE(pool.IsCollectibleRemoved(first));
    for (const ItemPool::PoolItem& entry : pool.GetPool(0)->Items)
        EXPECT_EQ(entry.Weight, 1.0f);
    // The same seed has to land elsewhere while the first item is blacklisted, and on the first
    // item again once the list is reset. That holds because a draw without removal leaves the
    // weights alone.
    EXPECT_NE(pool.GetCollectible(0, false, 4242), first);
    pool.ResetRoomBlacklist();
    EXPECT_EQ(pool.GetCollectible(0, false, 4242), first);
}

TEST_F(ItemPoolTest, OnlyIdsOfTheCatalogueAreBlacklistedForTheRoom)
{
    ItemPool pool;
    Start(pool, 5);
    const int32_t past = static_cast<int32_t>(m_config.GetCollectibles().size());
    const struct
    {
        int32_t Id;
        bool Listed;
    } cases[] = {{-1, false}, {0, true}, {past - 1, true}, {past, false}};
    for (const auto& c : cases)
    {
        // Empties the list between cases, so an id counted as listed was put there by its own
        // case.
        pool.ResetRoomBlacklist();
        pool.AddRoomBlacklist(c.Id);
        EXPECT_EQ(pool.IsRoomBlacklisted(c.Id), c.Listed) << c.Id;
    }
}

TEST_F(ItemPoolTest, PoolsAreFoundOnlyByTheirNumbers)
{
    ItemPool pool;
    Start(pool, 5);
    const struct
    {
        int32_t Type;
        bool Found;
    } cases[] = {{-1, false}, {0, true}, {ItemPool::kPoolCount - 1, true}, {ItemPool::kPoolCount, false}};
    for (const auto& c : cases)
        EXPECT_EQ(pool.GetPool(c.Type) != nullptr, c.Found) << c.Type;
}

// The library mixes locked item 11 with open item 5, while the shop holds 11 twice and nothing
// else. A shop draw therefore finds nothing to give and goes on to treasure.
TEST_F(ItemPoolTest, LockedEntriesAreNeverHandedOut)
{
    ItemPool pool;
    Start(pool, 77);
    // A second pool with the same start seed serves as the reference for what a plain treasure
    // draw would give.
    ItemPool fresh;
    Start(fresh, 77);
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        pool.ResetRoomBlacklist();
        fresh.ResetRoomBlacklist();
        EXPECT_NE(pool.GetCollectible(6, false, seed), 11);
        // A pool of nothing but locked entries falls back to the treasure pool's draw.
        EXPECT_EQ(pool.GetCollectible(1, false, seed), fresh.GetCollectible(0, false, seed));
    }
}

TEST_F(ItemPoolTest, ExhaustedPoolsFallBackToTreasureThenToTheFallbackItem)
{
    CapturedLog log;
    ItemPool pool;
    Start(pool, 31);
    ItemPool fresh;
    Start(fresh, 31);
    // None of the pools in the list is number 12, so it is empty and the draw passes to treasure
    // with the same result as asking for treasure directly.
    EXPECT_EQ(pool.GetCollectible(12, false, 99), fresh.GetCollectible(0, false, 99));
    // Ids 1..8 cover all six treasure entries and all three devil entries (7, 8 and 1), so neither
    // the pool asked for nor the treasure pool behind it has anything left.
    for (int32_t id = 1; id <= 8; ++id)
        pool.RemoveCollectible(id);
    EXPECT_EQ(pool.GetCollectible(0, true, 99), 25);
    // Item 25 comes again although the draw before it asked for removal, so the last resort
    // doesn't run out.
    EXPECT_EQ(pool.GetCollectible(3, true, 99), 25);
    EXPECT_TRUE(log.Contains("[warn] item pool ran out of repicks\n"));
    // A pool number below the range gives 0, no item at all, and not the fallback item.
    EXPECT_EQ(pool.GetCollectible(-1, true, 99), 0);
}

TEST_F(ItemPoolTest, ActiveItemBanKeepsActivesOut)
{
    ItemDrawInput input;
    input.NoActiveItems = true;
    ItemPool pool;
    Start(pool, 8, input);
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        pool.ResetRoomBlacklist();
        // Devil holds actives 7 and 8 and passive 1, so the ban leaves one possible answer.
        // Without the reset above, item 1 would still be blacklisted from the round before.
        EXPECT_EQ(pool.GetCollectible(3, false, seed), 1) << seed;
    }
}

TEST_F(ItemPoolTest, AnIdWithoutARecordIsNeverHandedOutAndTheBanRepicksPastIt)
{
    // Collectible 20 lies inside the table but has no record. Without the ban its entry is
    // picked and then refused as locked, which costs a fresh draw; with the ban the pick itself
    // passes over it and aims again from where it landed, so the same seeds give other items.
    const char* extra =
        R"(<ItemPools><Pool Name="challenge"><Item Id="20" /><Item Id="2" /><Item Id="3" /></Pool></ItemPools>)";
    struct Row
    {
        bool Ban;
        std::vector<int32_t> Drawn;
    };
    // Expected items for the seeds 1 * 7919 to 12 * 7919, in order. Without the ban item 2 comes
    // up four times; with it the same seeds give 3 throughout.
    const Row rows[] = {
        {false, {3, 2, 3, 3, 3, 2, 3, 2, 3, 2, 3, 3}},
        {true, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Row& row : rows)
    {
        ItemDrawInput input;
        input.NoActiveItems = row.Ban;
        ItemPool pool;
        Start(pool, 8, input);
        pool.ReadPools("extra.xml", extra, std::strlen(extra), true);
        std::vector<int32_t> drawn;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            pool.ResetRoomBlacklist();
            drawn.push_back(pool.GetCollectible(7, false, seed * 7919));
        }
        EXPECT_EQ(drawn, row.Drawn) << row.Ban;
    }
}

TEST_F(ItemPoolTest, DailySpecialDatesChangeTheDraw)
{
    const std::set<int32_t> listA = {37,  125, 106, 19,  190, 140, 220, 65,  42,  137, 250,
                                     131, 209, 52,  256, 344, 223, 353, 371, 432, 366, 367};
    const std::set<int32_t> set47 = {209, 220, 140, 131, 125, 137, 106, 37, 19, 401, 378, 371, 367, 366, 353, 432};
    // Gives a fresh pool for each date, so removals made under one date don't reach the next. All
    // of them start from seed 64.
    auto withDate = [this](int32_t date) {
        ItemDrawInput input;
        input.DailySpecialDate = date;
        auto pool = std::make_unique<ItemPool>();
        Start(*pool, 64, input);
        return pool;
    };
    // Boss holds just 9 and 10, so 443 and 26 come from the date and not from the pool. Neither
    // has a record in the catalogue, which shows a dated item is handed out without one.
    EXPECT_EQ(withDate(45)->GetCollectible(2, true, 5), 443);
    EXPECT_EQ(withDate(16)->GetCollectible(2, true, 5), 26);
    EXPECT_TRUE(set47.count(withDate(47)->GetCollectible(0, true, 5)));
    const auto dated = withDate(1);
    std::set<int32_t> drawn;
    // The list has 22 items and 22 draws are made, so the equality after the loop holds only if no
    // item repeats. The 23rd draw then comes from the ordinary treasure entries 1..6.
    for (uint32_t seed = 1; seed <= 22; ++seed)
    {
        const int32_t id = dated->GetCollectible(0, true, seed);
        EXPECT_TRUE(listA.count(id)) << seed;
        EXPECT_TRUE(dated->IsCollectibleRemoved(id));
        drawn.insert(id);
    }
    EXPECT_EQ(drawn, listA);
    const int32_t afterList = dated->GetCollectible(0, true, 23);
    EXPECT_TRUE(afterList >= 1 && afterList <= 6);
}

// The two dated treasure sets hand out every one of their items, and only those, by the seed.
TEST_F(ItemPoolTest, TheDatedTreasureSetsHandOutEachOfTheirItemsByTheSeed)
{
    const struct
    {
        int32_t date;
        std::set<int32_t> items;
        int32_t seedFive;
    } cases[] = {
        {47, {209, 220, 140, 131, 125, 137, 106, 37, 19, 401, 378, 371, 367, 366, 353, 432}, 37},
        {51, {334, 335, 333, 331}, 331},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.date);
        ItemDrawInput input;
        input.DailySpecialDate = c.date;
        ItemPool pool;
        Start(pool, 64, input);
        std::set<int32_t> drawn;
        // Unlike the dated lists, these sets don't run out: 400 removing draws still give nothing
        // but their 16 or 4 items.
        for (uint32_t seed = 1; seed <= 400; ++seed)
            drawn.insert(pool.GetCollectible(0, true, seed));
        EXPECT_EQ(drawn, c.items);
        // Seed 5 was already used in the loop, and after 400 draws it must still give the listed
        // item, so the choice rests on the seed and not on earlier draws.
        EXPECT_EQ(pool.GetCollectible(0, true, 5), c.seedFive);
    }
}

// The second dated list hands out each of its items once, in the seed's order, then the pool.
TEST_F(ItemPoolTest, TheSecondDatedListHandsOutEachOfItsItemsOnce)
{
    const std::set<int32_t> listB = {282, 382, 210, 60, 338, 12, 121, 120, 71, 243, 54, 415, 21, 164, 289};
    ItemDrawInput input;
    input.DailySpecialDate = 18;
    ItemPool pool;
    Start(pool, 64, input);
    std::set<int32_t> drawn;
    // Fifteen seeds for fifteen items, so a single repeat would leave the set one short. The
    // sixteenth draw finds the list used up and gets a treasure item.
    for (uint32_t seed = 1; seed <= 15; ++seed)
    {
        const int32_t id = pool.GetCollectible(0, true, seed);
        EXPECT_TRUE(listB.count(id)) << seed;
        drawn.insert(id);
    }
    EXPECT_EQ(drawn, listB);
    const int32_t afterList = pool.GetCollectible(0, true, 16);
    EXPECT_TRUE(afterList >= 1 && afterList <= 6) << afterList;
}

TEST_F(ItemPoolTest, RandomPoolsDrawTheEffectivePoolFromTheSeed)
{
    ItemDrawInput input;
    input.RandomPools = true;
    ItemPool pool;
    Start(pool, 64, input);
    std::set<int32_t> pools;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        pool.ResetRoomBlacklist();
        pool.GetCollectible(0, false, seed);
        pools.insert(pool.GetLastPool());
    }
    // The list fills just eight pools, so more than ten different numbers means empty pools are
    // reported too: the last pool is the one chosen at random, even when the draw then falls back
    // to treasure.
    EXPECT_GT(pools.size(), 10u);
    for (int32_t type : pools)
        EXPECT_TRUE((type >= 0 && type <= 15) || type == 25) << type;
}

TEST_F(ItemPoolTest, PoolForRoomInNormalAndWaveRuns)
{
    CapturedLog log;
    ItemPool normal;
    Start(normal, 3);
    ItemDrawInput waveInput;
    waveInput.WaveRun = true;
    ItemPool wave;
    Start(wave, 3, waveInput);
    // Each row is a room type, then its pool in a normal run and in a wave run. Room 20 keeps pool
    // 8 in both, and room 1 has no pool, shown as -1.
    const std::array<std::array<int32_t, 3>, 8> cases = {{
        {2, 1, 18}, {4, 0, 16}, {5, 2, 17}, {10, 12, 21}, {12, 6, 23}, {15, 4, 20}, {20, 8, 8}, {1, -1, -1},
    }};
    for (const auto& [room, expectNormal, expectWave] : cases)
    {
        EXPECT_EQ(normal.GetPoolForRoom(room, 1), expectNormal) << room;
        EXPECT_EQ(wave.GetPoolForRoom(room, 1), expectWave) << room;
    }
    EXPECT_EQ(normal.GetPoolForRoom(24, 1), -1);
    EXPECT_TRUE(log.Contains("RoomType out of bounds\n"));
    // Room type 3 picks its pool by the seed, and no pool (-1) is among the possible answers, so a
    // caller has to be ready for it.
    const std::set<int32_t> normalPools = {-1, 0, 1, 2, 3, 4, 5, 6, 8, 12};
    for (uint32_t seed = 1; seed < 50; ++seed)
        EXPECT_TRUE(normalPools.count(normal.GetPoolForRoom(3, seed))) << seed;
}

TEST_F(ItemPoolTest, BibleUpgradeTurnsDrawsIntoTheBook)
{
    ItemPool pool;
    Start(pool, 3);
    // As a target, 0..25 names one pool, 26 means all of them and 27 matches none.
    pool.AddBibleUpgrade(1, 27);
    for (int32_t type = 0; type < 26; ++type)
        EXPECT_EQ(pool.GetPool(type)->BibleUpgrade, 0);
    pool.AddBibleUpgrade(100, 26);
    for (int32_t type = 0; type < 26; ++type)
        EXPECT_EQ(pool.GetPool(type)->BibleUpgrade, 100);
    // The book isn't an entry of the treasure pool; the upgrade puts it in place of the drawn
    // item. It still goes on the room blacklist, which is why the next draw in the same room gives
    // something else.
    EXPECT_EQ(pool.GetCollectible(0, false, 11), 33);
    EXPECT_TRUE(pool.IsRoomBlacklisted(33));
    EXPECT_NE(pool.GetCollectible(0, false, 12), 33);
}

TEST_F(ItemPoolTest, ABibleUpgradeForOnePoolReachesOnlyThatPoolAtBothEndsOfTheList)
{
    // Covers both ends of the list and one number beyond each. 26 is left out because it addresses
    // all pools at once.
    for (const int32_t target : {-1, 0, 1, 24, 25, 27})
    {
        SCOPED_TRACE(target);
        ItemPool pool;
        Start(pool, 3);
        pool.AddBibleUpgrade(7, target);
        for (int32_t type = 0; type < 26; ++type)
            EXPECT_EQ(pool.GetPool(type)->BibleUpgrade, type == target ? 7 : 0) << type;
    }
}

TEST_F(ItemPoolTest, CollectibleFromList)
{
    ItemPool pool;
    Start(pool, 3);
    const int32_t removed[] = {1, 2};
    for (int32_t id : removed)
        pool.RemoveCollectible(id);
    // Both listed items are removed, so the last argument, 4, is returned, and it is blacklisted
    // for the room like a drawn item.
    EXPECT_EQ(pool.GetCollectibleFromList(removed, 5, 4), 4);
    EXPECT_TRUE(pool.IsRoomBlacklisted(4));
    // Item 1 is removed and 11 is locked, which leaves 5 and 6. The fallback 4 must not appear
    // while either can be given.
    const int32_t mixed[] = {1, 5, 11, 6};
    for (uint32_t seed = 1; seed < 30; ++seed)
    {
        pool.ResetRoomBlacklist();
        const int32_t id = pool.GetCollectibleFromList(mixed, seed, 4);
        EXPECT_TRUE(id == 5 || id == 6) << seed;
        EXPECT_FALSE(pool.IsCollectibleRemoved(id));
    }
}

TEST_F(ItemPoolTest, SpecialItemsLowerTheSpecialFactor)
{
    ItemPool pool;
    Start(pool, 3);
    std::vector<float> factors = {pool.GetSpecialFactor()};
    // Draws here don't remove, yet each time special item 12 is handed out the factor drops. It
    // goes from 1 to 0.5, 0.1, 0.02 and 0.01 and then stays, as 0.01 is its lower bound; a
    // restored state is held to the same bound.
    for (uint32_t seed = 1; seed < 2000 && factors.size() < 6; ++seed)
    {
        pool.ResetRoomBlacklist();
        if (pool.GetCollectible(5, false, seed) == 12)
            factors.push_back(pool.GetSpecialFactor());
    }
    const std::vector<float> expected = {1.0f, 0.5f, 0.1f, 0.02f, 0.01f, 0.01f};
    ASSERT_EQ(factors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(factors[i], expected[i], 1e-6f) << i;
}

TEST_F(ItemPoolTest, TrinketsComeOnceEachUntilTheListRefills)
{
    ItemPool pool;
    Start(pool, 21);
    // Six trinkets are in the catalogue, but the locked one isn't put on the list.
    EXPECT_EQ(pool.GetTrinketsRemaining(), 5);
    std::set<int32_t> handed;
    for (int i = 0; i < 5; ++i)
        handed.insert(pool.GetTrinket());
    EXPECT_EQ(handed, (std::set<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(pool.GetTrinketsRemaining(), 0);
    // A failed removal doesn't refill the empty list. The refill comes with the next GetTrinket,
    // which puts five back and takes one, leaving 4.
    EXPECT_FALSE(pool.RemoveTrinket(3));
    EXPECT_EQ(pool.GetTrinketsRemaining(), 0);
    const int32_t again = pool.GetTrinket();
    EXPECT_TRUE(again >= 1 && again <= 5);
    EXPECT_EQ(pool.GetTrinketsRemaining(), 4);
    EXPECT_FALSE(pool.RemoveTrinket(6));
    EXPECT_FALSE(pool.RemoveTrinket(129));
}

TEST_F(ItemPoolTest, CardDrawsKeepToTheirRanges)
{
    ItemPool pool;
    Start(pool, 21);
    std::set<int32_t> drawn;
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        // With all three flags set the draw stays within the runes, 32..41. With none set it gives
        // ids 1..22 or 42..54, skipping the runes and also 23..31.
        const int32_t rune = pool.GetCard(seed, true, true, true);
        EXPECT_TRUE(rune >= 32 && rune <= 41) << seed;
        const int32_t card = pool.GetCard(seed, false, false, false);
        EXPECT_TRUE((card >= 1 && card <= 22) || (card >= 42 && card <= 54)) << seed;
        EXPECT_NE(card, 4);
        drawn.insert(card);
    }
    // Shows that card 3 does come up in a normal run with these seeds, without which its absence
    // from the wave run would prove nothing.
    EXPECT_TRUE(drawn.count(3));

    ItemDrawInput waveInput;
    waveInput.WaveRun = true;
    ItemPool wave;
    Start(wave, 21, waveInput);
    for (uint32_t seed = 1; seed <= 300; ++seed)
        EXPECT_NE(wave.GetCard(seed, false, false, false), 3);
}

TEST(ItemPoolEmptyTest, DrawsWithoutACatalogueFindNothing)
{
    CapturedLog log;
    ItemPool pool;
    // No catalogue was ever set, so each kind of draw has to answer with its own value for nothing
    // found: item 25, trinket 0, card 0 and effect -1. A seed of 0 is logged, but the draw still
    // goes through.
    pool.Init(1, "/nonexistent/itempools.xml");
    EXPECT_EQ(pool.GetCollectible(2, true, 0), 25);
    EXPECT_EQ(pool.GetTrinket(), 0);
    EXPECT_EQ(pool.GetCard(9, true, true, false), 0);
    EXPECT_EQ(pool.GetDealtPillEffect(1), -1);
    EXPECT_TRUE(log.Contains("ItemPool::GetCollectible Seed is 0\n"));
    EXPECT_TRUE(log.Contains("[warn] trinket pool is empty from the start\n"));
    EXPECT_TRUE(log.Contains("No unlocked cards/runes to pick from!\n"));
}

TEST(ItemPoolPillTest, PillColourFollowsTheSeed)
{
    // The colour is the seed modulo 13, plus 1: 12 gives 13, and 13 wraps round to 1. Colour 0 is
    // therefore never produced.
    EXPECT_EQ(ItemPool::GetPill(0), 1);
    EXPECT_EQ(ItemPool::GetPill(12), 13);
    EXPECT_EQ(ItemPool::GetPill(13), 1);
}

TEST_F(ItemPoolTest, PillColoursAreDealtDistinctEffects)
{
    for (bool waveRun : {false, true})
    {
        ItemDrawInput input;
        input.WaveRun = waveRun;
        ItemPool pool;
        Start(pool, 555, input);
        std::set<int32_t> effects;
        for (int32_t colour = 1; colour <= 13; ++colour)
        {
            const int32_t effect = pool.GetDealtPillEffect(colour);
            EXPECT_TRUE(effect >= 0 && effect <= 20);
            // Effect 9 is closed to wave runs, which leaves 20 effects for 13 colours, still
            // enough for all to differ.
            EXPECT_FALSE(waveRun && effect == 9);
            effects.insert(effect);
            EXPECT_FALSE(pool.IsPillIdentified(colour));
        }
        EXPECT_EQ(effects.size(), 13u);
        EXPECT_EQ(pool.GetDealtPillEffect(0), -1);
    }
}

// An effect no colour holds takes the colour the pool's generator draws, out of 1..13.
TEST_F(ItemPoolTest, AnUndealtEffectTakesTheColourTheSeedGives)
{
    // Start seed and the colour it leads to. Effect 999 isn't in the catalogue, so no colour can
    // have been dealt it, and it is accepted all the same.
    const std::pair<uint32_t, int32_t> cases[] = {{1, 10}, {2, 9}, {3, 3}, {555, 9}, {9001, 9}};
    for (const auto& [seed, colour] : cases)
    {
        ItemPool pool;
        Start(pool, seed);
        EXPECT_EQ(pool.ForceAddPillEffect(999), colour) << seed;
    }
}

// Error rooms draw their pool from the seed.
TEST_F(ItemPoolTest, AnErrorRoomsPoolFollowsTheSeed)
{
    ItemPool pool;
    Start(pool, 5);
    const std::pair<uint32_t, int32_t> cases[] = {{1, 0}, {2, 0}, {3, -1}, {4, 3}, {5, 1}, {6, 5}};
    for (const auto& [seed, expected] : cases)
        EXPECT_EQ(pool.GetPoolForRoom(3, seed), expected) << seed;
}

TEST_F(ItemPoolTest, PillPairsAndHealthRules)
{
    ItemPool pool;
    Start(pool, 555);
    const int32_t dealtColour = 5;
    // An effect that some colour already holds keeps that colour, and nothing is dealt again.
    EXPECT_EQ(pool.ForceAddPillEffect(pool.GetDealtPillEffect(dealtColour)), dealtColour);
    const int32_t one = pool.ForceAddPillEffect(1);
    const int32_t six = pool.ForceAddPillEffect(6);
    // If both effects had landed on one colour, the second would have replaced the first and the
    // table below couldn't be checked.
    ASSERT_NE(one, six);
    struct Case
    {
        bool pairs;
        int32_t redAndSoul, containers, soul, type;
        int32_t expectOne, expectSix;
    };
    // With plenty of hearts effects 1 and 6 stay as they are; with 2 they become 5 and 7. Pairs
    // turn 1 into 2 even when hearts are low. For player type 4, 2 containers leave 6 alone, while
    // 2 soul hearts turn it into 7.
    const Case cases[] = {
        {false, 24, 24, 24, 0, 1, 6}, {false, 2, 2, 24, 0, 5, 7}, {true, 2, 2, 24, 0, 2, 7},
        {false, 24, 2, 24, 4, 1, 6},  {false, 24, 24, 2, 4, 1, 7},
    };
    for (const Case& c : cases)
    {
        ItemDrawInput input;
        input.PillPairs = c.pairs;
        input.RedAndSoulHearts = c.redAndSoul;
        input.HeartContainers = c.containers;
        input.SoulHearts = c.soul;
        input.PlayerType = c.type;
        // Changes the input without starting the pool again: the colours keep their dealt effects,
        // and the rules are applied when GetPillEffect is asked.
        pool.SetInput(input);
        EXPECT_EQ(pool.GetPillEffect(one), c.expectOne);
        EXPECT_EQ(pool.GetPillEffect(six), c.expectSix);
    }
    ItemDrawInput daily;
    daily.DailySpecialDate = 42;
    pool.SetInput(daily);
    EXPECT_EQ(pool.GetPillEffect(one), 4);
    pool.IdentifyPill(one);
    EXPECT_TRUE(pool.IsPillIdentified(one));
}

// With pill pairs on, each effect of a pair becomes its partner; the partners stay themselves.
TEST_F(ItemPoolTest, PillPairsTurnEachFirstEffectIntoItsPartner)
{
    // No partner on the right is also a first effect on the left, so the change is a single step
    // and never chains. Effects 25 and 37 share the partner 23.
    const struct
    {
        int32_t from, to;
    } pairs[] = {{6, 7},   {17, 18}, {13, 14}, {11, 12}, {15, 16}, {25, 23}, {1, 2},
                 {27, 36}, {29, 28}, {31, 19}, {37, 23}, {22, 24}, {39, 40}, {42, 41}};
    for (const auto& p : pairs)
        for (const bool paired : {false, true})
        {
            SCOPED_TRACE(testing::Message() << p.from << (paired ? " paired" : " alone"));
            ItemDrawInput input;
            input.PillPairs = paired;
            // High counts keep the heart rules out of the way; with low hearts effects 1 and 6
            // would change even without pairs.
            input.RedAndSoulHearts = input.HeartContainers = input.SoulHearts = 24;
            ItemPool pool;
            Start(pool, 555, input);
            const int32_t colour = pool.ForceAddPillEffect(p.from);
            EXPECT_EQ(pool.GetPillEffect(colour), paired ? p.to : p.from);
            ItemPool partner;
            Start(partner, 555, input);
            EXPECT_EQ(partner.GetPillEffect(partner.ForceAddPillEffect(p.to)), p.to);
        }
}

TEST_F(ItemPoolTest, SavedStateContinuesTheSameDraws)
{
    ItemPool played;
    Start(played, 8080);
    for (uint32_t seed = 1; seed <= 6; ++seed)
        played.GetCollectible(2, true, seed * 31);
    played.GetTrinket();
    played.GetTrinket();
    played.IdentifyPill(4);
    played.AddBibleUpgrade(2, 6);
    ItemPoolState state;
    played.SaveState(state);

    ItemPool restored;
    // The pools have to be read before restoring: Start rebuilds the entries from the saved start
    // seed, and RestoreState then sets the saved weights, removals and pill effects on them.
    Start(restored, state.StartSeed);
    restored.RestoreState(state);
    EXPECT_EQ(restored.GetTrinketsRemaining(), played.GetTrinketsRemaining());
    EXPECT_TRUE(restored.IsPillIdentified(4));
    EXPECT_EQ(restored.GetPool(6)->BibleUpgrade, 2);
    for (int32_t colour = 0; colour <= 13; ++colour)
        EXPECT_EQ(restored.GetDealtPillEffect(colour), played.GetDealtPillEffect(colour));
    for (uint32_t seed = 100; seed < 130; ++seed)
    {
        played.ResetRoomBlacklist();
        restored.ResetRoomBlacklist();
        EXPECT_EQ(restored.GetCollectible(2, true, seed), played.GetCollectible(2, true, seed)) << seed;
        EXPECT_EQ(restored.GetCollectible(0, true, seed), played.GetCollectible(0, true, seed)) << seed;
    }
    // Two of the five trinkets were taken before saving, so three draws empty the list and five
    // more run through a refilled one. The restored pool therefore has to match in its generator
    // as well as in what was left.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(restored.GetTrinket(), played.GetTrinket());
    EXPECT_EQ(restored.ForceAddPillEffect(19), played.ForceAddPillEffect(19));
}

TEST_F(ItemPoolTest, RestoredStateIsChecked)
{
    ItemPool pool;
    Start(pool, 8080);
    ItemPoolState state;
    pool.SaveState(state);
    // A restored effect must be a known one, so 999 and -7 both come back as -1, although
    // ForceAddPillEffect takes 999 during play.
    state.PillEffects[3] = 999;
    state.PillEffects[4] = -7;
    state.LastPool = 40;
    state.SpecialFactor = -3.0f;
    // Fifty weights for a pool of six entries: the surplus adds no entries, and the negative first
    // weight is raised to 0.
    state.PoolWeights[0].assign(50, 1e30f);
    state.PoolWeights[0][0] = -1.0f;
    state.Removed.assign(5000, true);
    pool.RestoreState(state);
    EXPECT_EQ(pool.GetDealtPillEffect(3), -1);
    EXPECT_EQ(pool.GetDealtPillEffect(4), -1);
    EXPECT_EQ(pool.GetLastPool(), 0);
    EXPECT_EQ(pool.GetSpecialFactor(), 0.01f);
    EXPECT_EQ(pool.GetPool(0)->Items[0].Weight, 0.0f);
    EXPECT_EQ(pool.GetPool(0)->Items.size(), 6u);
}

} // namespace
