#include <gtest/gtest.h>

#include <cstring>

#include "CapturedLog.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"

namespace {

// Two plain collectibles in the treasure pool; every other pool is empty, so a draw from it
// falls back without drawing another pool.
const char* kSeedItems = R"(<items version="1"><passive id="1" /><passive id="25" /></items>)";
const char* kSeedPools = R"(<ItemPools><Pool Name="treasure"><Item Id="1" Weight="1" /></Pool></ItemPools>)";

class RandomPoolSeedTest : public ::testing::Test
{
protected:
    void SetUp() override { m_config.ReadItems("items.xml", kSeedItems, std::strlen(kSeedItems), nullptr); }

    // The pool a treasure draw of the seed was taken from while every draw takes a random pool.
    int32_t PoolOfSeed(uint32_t seed, bool wave)
    {
        ItemDrawInput input;
        input.RandomPools = true;
        input.WaveRun = wave;
        ItemPool pool;
        pool.SetConfig(&m_config);
        pool.SetInput(input);
        pool.Init(99, "/nonexistent/itempools.xml");
        pool.ReadPools("itempools.xml", kSeedPools, std::strlen(kSeedPools), true);
        pool.GetCollectible(0, false, seed);
        return pool.GetLastPool();
    }

    CapturedLog m_log;
    ItemConfig m_config;
};

TEST_F(RandomPoolSeedTest, EachSeedTakesItsOwnPoolAndTheSeventeenthIsPoolTwentyFive)
{
    struct Case
    {
        uint32_t Seed;
        int32_t Pool;
    };
    const Case cases[] = {{1, 25}, {2, 15}, {3, 14}, {8, 8}, {16, 25}, {19, 0}, {35, 25}, {50, 25}, {62, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(PoolOfSeed(c.Seed, false), c.Pool) << "seed " << c.Seed;
}

TEST_F(RandomPoolSeedTest, AWaveRunTakesOneOfItsNinePools)
{
    struct Case
    {
        uint32_t Seed;
        int32_t Pool;
    };
    const Case cases[] = {{3, 16}, {66, 17}, {39, 18}, {2, 19}, {71, 20}, {33, 21}, {1, 22}, {67, 23}, {35, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(PoolOfSeed(c.Seed, true), c.Pool) << "seed " << c.Seed;
}

} // namespace
