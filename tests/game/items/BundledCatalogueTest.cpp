/*
 * Loads the bundled item, costume, pocket item and pool files and checks that they agree with each
 * other. The fixture reads them into one ItemConfig and hands it to an ItemPool with a fixed seed,
 * so each test starts from the same state. The tests then check the tables slot by slot, the
 * pools' coverage, and a recorded list of draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "TestDataDir.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"

namespace {

const std::string kResources = TestDataDir() + "/../../resources/";

class BundledCatalogueTest : public ::testing::Test
{
protected:
    // The order matters. Reading the items file clears cards and pills, and costumes attach to
    // items that already exist, so items come first. The pool gets its config before Init reads
    // the pools.
    void SetUp() override
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ASSERT_TRUE(m_config.LoadItems((kResources + "items.xml").c_str(), nullptr));
        ASSERT_TRUE(m_config.LoadCostumes((kResources + "costumes2.xml").c_str(), nullptr));
        ASSERT_TRUE(m_config.LoadPocketItems((kResources + "pocketitems.xml").c_str(), false));
        m_pool.SetConfig(&m_config);
        m_pool.Init(20261212, (kResources + "itempools.xml").c_str());
    }

    ItemConfig m_config;
    ItemPool m_pool;
};

TEST_F(BundledCatalogueTest, EveryNumberedSlotHoldsARecord)
{
    for (int32_t id = 1; id <= 552; ++id)
    {
        const ItemConfig::Item* item = m_config.GetCollectible(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->IsCollectible()) << id;
        EXPECT_FALSE(item->Name.empty()) << id;
        // The name index keeps the later of two equal names, so this also fails if two
        // collectibles share a name.
        EXPECT_EQ(m_config.FindCollectibleByName(item->Name), id) << item->Name;
        EXPECT_EQ(item->Type == ItemConfig::ITEM_ACTIVE, item->MaxCharges > 0) << id;
    }
    for (int32_t id = 1; id <= 128; ++id)
        EXPECT_NE(m_config.GetTrinket(id), nullptr) << id;
    for (int32_t id = 1; id <= 54; ++id)
        EXPECT_NE(m_config.GetCard(id), nullptr) << id;
    // Pill effects start at 0, while the loops above start at 1.
    for (int32_t id = 0; id <= 46; ++id)
        EXPECT_NE(m_config.GetPillEffect(id), nullptr) << id;
    EXPECT_TRUE(ItemConfig::ShouldAddCostumeOnPickup(*m_config.GetCollectible(40)));
}

TEST_F(BundledCatalogueTest, EveryPoolOffersItsOwnItems)
{
    std::set<int32_t> offered;
    for (int32_t type = 0; type < 26; ++type)
    {
        const ItemPool::Pool& pool = *m_pool.GetPool(type);
        EXPECT_GT(pool.Items.size(), 20u) << type;
        for (const ItemPool::PoolItem& entry : pool.Items)
        {
            EXPECT_TRUE(entry.Unlocked) << entry.ID;
            // An item may sit in several pools. The set counts it once, so 552 is the number of
            // distinct ids on offer.
            offered.insert(entry.ID);
        }
    }
    EXPECT_EQ(offered.size(), 552u);
}

// The draws of one bundled run, kept as text. Set ZIRK_WRITE_GOLDEN=1 to write the file anew
// after a deliberate change to the catalogue or the draws, and read its diff like code.
TEST_F(BundledCatalogueTest, DrawsOfOneRunMatchTheGoldenList)
{
    std::ostringstream text;
    for (int32_t type : {0, 1, 2, 3, 4, 5, 16, 25})
    {
        text << "pool " << type << ":";
        for (uint32_t seed = 1; seed <= 12; ++seed)
            text << ' ' << m_pool.GetCollectible(type, true, seed * 2654435761u);
        text << '\n';
        m_pool.ResetRoomBlacklist();
    }
    text << "trinkets:";
    // GetTrinket takes no seed, so its results come from the pool's own state. Moving or adding
    // draws before this can change the golden text.
    for (int i = 0; i < 12; ++i)
        text << ' ' << m_pool.GetTrinket();
    text << "\ncards:";
    for (uint32_t seed = 1; seed <= 12; ++seed)
        text << ' ' << m_pool.GetCard(seed * 40503u, true, true, false);
    text << "\npills:";
    for (int32_t colour = 1; colour <= 13; ++colour)
        text << ' ' << m_pool.GetPillEffect(colour);
    text << '\n';

    const std::string golden = TestDataDir() + "/items/bundled_draws.txt";
    // The temporary stream is closed at the end of this statement, so the read below already sees
    // the new file and the comparison passes.
    if (std::getenv("ZIRK_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden) << text.str();
    std::ifstream in(golden);
    std::stringstream stored;
    // If the golden file cannot be opened, the stored text stays empty and the comparison fails.
    stored << in.rdbuf();
    EXPECT_EQ(text.str(), stored.str());
}

} // namespace
