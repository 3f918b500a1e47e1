/*
 * Checks a memory manager in its two modes: with no heap set up it hands out malloc blocks and
 * knows nothing of their size, and with an initialised heap it serves from that and counts the
 * bytes. Two callbacks registered by the fixture record the code passed to them on exhaustion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CapturedLog.h"
#include "Memory/MemoryManager.h"

namespace {

using ZIRK::Memory::Manager;

// The callbacks are plain functions without a user pointer, so their records have to be global and
// SetUp clears them for each test.
std::vector<int> g_firstCodes;
std::vector<int> g_secondCodes;

void FirstCallback(int code)
{
    g_firstCodes.push_back(code);
}

void SecondCallback(int code)
{
    g_secondCodes.push_back(code);
}

class MemoryManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_firstCodes.clear();
        g_secondCodes.clear();
        ASSERT_TRUE(m_manager.AddOutOfMemoryCallback(FirstCallback));
        ASSERT_TRUE(m_manager.AddOutOfMemoryCallback(SecondCallback));
    }

    Manager m_manager;
};

TEST_F(MemoryManagerTest, WithoutAHeapAllocationIsMalloc)
{
    EXPECT_TRUE(m_manager.Init());
    EXPECT_TRUE(m_manager.IsActive());
    void* block = m_manager.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 100);
    // A malloc block has no recorded size and reports 0, which later tells it from a heap block.
    EXPECT_EQ(m_manager.GetBlockSize(block), 0u);
    EXPECT_EQ(m_manager.GetUsedBytes(1), 0u);
    m_manager.Free(block);
    m_manager.Shutdown();
    EXPECT_FALSE(m_manager.IsActive());
    EXPECT_TRUE(g_firstCodes.empty());
}

TEST_F(MemoryManagerTest, OnlyHeapOneIsKnown)
{
    CapturedLog log;
    ASSERT_TRUE(m_manager.GetHeap().Init(1, 512));
    EXPECT_EQ(m_manager.GetFreeBytes(1), 512u);
    // Only the identifier 1 is accepted; 2 and 0 log an assertion and read as 0 bytes.
    EXPECT_EQ(m_manager.GetFreeBytes(2), 0u);
    EXPECT_EQ(m_manager.GetUsedBytes(0), 0u);
    EXPECT_TRUE(log.Contains("[ASSERT] - Invalid heap identifier specified"));
}

TEST_F(MemoryManagerTest, AnInitialisedHeapServesAndReportsExhaustion)
{
    ASSERT_TRUE(m_manager.GetHeap().Init(1, 1024));
    void* block = m_manager.Allocate(300, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_manager.GetBlockSize(block), 300u);
    EXPECT_EQ(m_manager.GetUsedBytes(1), 300u);
    EXPECT_TRUE(g_firstCodes.empty());

    // 300 of 1024 bytes are taken, so 724 at most remain and the request fails. Both callbacks
    // then receive 1, the identifier the heap was given.
    EXPECT_EQ(m_manager.Allocate(1024, 1), nullptr);
    EXPECT_EQ(g_firstCodes, std::vector<int>{1});
    EXPECT_EQ(g_secondCodes, std::vector<int>{1});

    m_manager.Free(block);
    EXPECT_EQ(m_manager.GetFreeBytes(1), 1024u);
}

TEST_F(MemoryManagerTest, ShutdownDestroysTheHeapAndFallsBackToMalloc)
{
    CapturedLog log;
    ASSERT_TRUE(m_manager.Init());
    ASSERT_TRUE(m_manager.GetHeap().Init(1, 256));
    // Left allocated on purpose, since Shutdown is expected to report the leak and still destroy
    // the heap.
    ASSERT_NE(m_manager.Allocate(16, 1), nullptr);
    m_manager.Shutdown();
    EXPECT_TRUE(log.Contains("Heap still has allocations"));
    EXPECT_FALSE(m_manager.GetHeap().IsActive());

    // Larger than the old 256-byte heap, so only malloc can serve it.
    void* block = m_manager.Allocate(4096, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_manager.GetBlockSize(block), 0u);
    m_manager.Free(block);
}

TEST_F(MemoryManagerTest, StreamsReportThroughTheSameCallbacks)
{
    m_manager.ReportOutOfMemory(0);
    EXPECT_EQ(g_firstCodes, std::vector<int>{0});
    EXPECT_EQ(g_secondCodes, std::vector<int>{0});

    // The fixture registered two callbacks and this loop adds six, which fills all eight places.
    // The same function may be registered repeatedly.
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE(m_manager.AddOutOfMemoryCallback(FirstCallback));
    EXPECT_FALSE(m_manager.AddOutOfMemoryCallback(SecondCallback));
    EXPECT_FALSE(m_manager.AddOutOfMemoryCallback(nullptr));
}

} // namespace
