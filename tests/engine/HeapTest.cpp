/*
 * Pins down where a first-fit heap places blocks, how freed blocks merge again and what refused or
 * wrong calls leave behind. The fixture gives the heap one region of 1024 bytes, and the tests
 * compare exact addresses and byte counts, so splitting a block must cost no bytes of the region
 * itself. Asking for a whole region in one request is the usual proof that the free space is a
 * single block again. Tests that expect an error message, or the lack of one, hold a CapturedLog
 * while they call the heap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CapturedLog.h"
#include "Memory/Heap.h"

namespace {

using ZIRK::Memory::Heap;

constexpr size_t kRegionSize = 1024;

class HeapTest : public ::testing::Test
{
protected:
    // A failed Init ends the setup as a fatal failure, so the test body does not run on a heap
    // without a region.
    void SetUp() override { ASSERT_TRUE(m_heap.Init(1, kRegionSize)); }

    // The address the region starts at: a first-fit heap hands it out first.
    uintptr_t RegionBase()
    {
        // One byte with alignment 1 fits the first free block wherever it starts. The result is
        // the region's start only while nothing is allocated there, so call this before other
        // allocations. Freeing the probe at once leaves the heap as it was.
        void* probe = m_heap.Allocate(1, 1);
        m_heap.Free(probe);
        return reinterpret_cast<uintptr_t>(probe);
    }

    Heap m_heap;
};

TEST_F(HeapTest, AlignmentLeavesAFreeBlockInFrontThatMergesBackOnFree)
{
    // Move the first free block to 16 bytes past a multiple of 64.
    const size_t shift = (16 + 64 - RegionBase() % 64) % 64;
    // With a base on a multiple of 64 the shift is 80 % 64 = 16; with a base 16 past one it is 0.
    // The zero case must skip the call, because a request for 0 bytes still takes one.
    void* pad = shift > 0 ? m_heap.Allocate(shift, 1) : nullptr;
    const size_t freeBefore = m_heap.GetFreeBytes();

    // The free block starts 16 bytes past a multiple of 64, so the next aligned address is 48
    // bytes on. Those 48 bytes stay free, which is why the free count drops by 100 and not by 148.
    uint8_t* aligned = static_cast<uint8_t*>(m_heap.Allocate(100, 64));
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_EQ(m_heap.GetBlockSize(aligned), 100u);
    EXPECT_EQ(m_heap.GetFreeBytes(), freeBefore - 100);

    // The 48 bytes in front are free and are the first fit for a small request.
    EXPECT_EQ(m_heap.Allocate(49, 1), aligned + 100);
    // A request for 49 had to pass over the gap, while 48 fills it exactly and ends where the
    // aligned block starts.
    void* front = m_heap.Allocate(48, 1);
    EXPECT_EQ(front, aligned - 48);

    m_heap.Free(front);
    m_heap.Free(aligned + 100);
    // The aligned block goes after its neighbours, so this free has to join free space on both
    // sides.
    m_heap.Free(aligned);
    // The pad is null when no shift was needed, so this also relies on Free accepting null.
    m_heap.Free(pad);
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize);
    EXPECT_EQ(m_heap.GetUsedBytes(), 0u);
    // One block again: the whole region fits in one request.
    void* whole = m_heap.Allocate(kRegionSize, 1);
    EXPECT_NE(whole, nullptr);
    m_heap.Free(whole);
}

TEST_F(HeapTest, FirstFitTakesTheLowestFreeBlockThatFits)
{
    uint8_t* a = static_cast<uint8_t*>(m_heap.Allocate(100, 1));
    uint8_t* b = static_cast<uint8_t*>(m_heap.Allocate(100, 1));
    uint8_t* c = static_cast<uint8_t*>(m_heap.Allocate(100, 1));
    ASSERT_EQ(b, a + 100);
    ASSERT_EQ(c, b + 100);
    m_heap.Free(a);
    m_heap.Free(c);

    // Free space is now the 100 bytes at a, and everything from c to the end, since c merged with
    // the rest behind it. The first 50 go to a; 60 no longer fit in the 50 left there and go to c;
    // the last 50 fill a exactly. With b still held, 100 + 50 + 60 + 50 = 260 bytes are in use.
    EXPECT_EQ(m_heap.Allocate(50, 1), a);
    EXPECT_EQ(m_heap.Allocate(60, 1), c);
    EXPECT_EQ(m_heap.Allocate(50, 1), a + 50);
    EXPECT_EQ(m_heap.GetUsedBytes(), 260u);
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize - 260);
}

TEST_F(HeapTest, FreeingInAnyOrderMergesIntoOneBlock)
{
    // Blocks that touch a free neighbour end exactly where it starts: no overlap.
    CapturedLog log;
    // Freeing the middle block last joins both sides at once, freeing it first leaves it to be
    // joined by its neighbours, and the other orders merge from one end.
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
    for (const auto& order : orders)
    {
        // The sizes 200 + 300 + 524 fill the region to the last byte. Since 200 is a multiple of
        // 8, the alignment of the second block opens no gap in a region that starts on such a
        // multiple.
        void* blocks[3] = {m_heap.Allocate(200, 1), m_heap.Allocate(300, 8), m_heap.Allocate(kRegionSize - 500, 1)};
        ASSERT_NE(blocks[2], nullptr);
        EXPECT_EQ(m_heap.GetFreeBytes(), 0u);
        for (const int index : order)
            m_heap.Free(blocks[index]);
        EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize);
        void* whole = m_heap.Allocate(kRegionSize, 1);
        ASSERT_NE(whole, nullptr);
        m_heap.Free(whole);
    }
    EXPECT_FALSE(log.Contains("overlap"));
}

TEST_F(HeapTest, EmptyRequestsTakeOneByteEachAtTheirOwnAddress)
{
    // A size of 0 counts as 1, so two empty requests never share an address, and an alignment of 0
    // is taken like 1.
    uint8_t* first = static_cast<uint8_t*>(m_heap.Allocate(0, 1));
    uint8_t* second = static_cast<uint8_t*>(m_heap.Allocate(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(m_heap.GetBlockSize(first), 1u);
    EXPECT_EQ(m_heap.GetUsedBytes(), 2u);
    m_heap.Free(first);
    m_heap.Free(second);
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize);
}

TEST_F(HeapTest, RequestsThatDoNotFitGiveNull)
{
    EXPECT_EQ(m_heap.Allocate(kRegionSize + 1, 1), nullptr);
    // The largest size wraps around as soon as anything is added to it, so the fit test must not
    // let it pass as a small request.
    EXPECT_EQ(m_heap.Allocate(SIZE_MAX, 1), nullptr);
    // Leaves 10 bytes free: 11 must fail and 10 must fit exactly.
    void* most = m_heap.Allocate(kRegionSize - 10, 1);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(m_heap.Allocate(11, 1), nullptr);
    EXPECT_NE(m_heap.Allocate(10, 1), nullptr);
}

TEST_F(HeapTest, ForeignAndRepeatedFreesLeaveTheHeapIntact)
{
    CapturedLog log;
    int outside = 0;
    uint8_t* block = static_cast<uint8_t*>(m_heap.Allocate(64, 1));
    // A pointer from outside the region is passed over without a message, which is checked before
    // the wrong frees that do report.
    m_heap.Free(&outside);
    EXPECT_EQ(m_heap.GetBlockSize(&outside), 0u);
    EXPECT_FALSE(log.Contains("[ASSERT]"));

    // Inside the region only the start of a live block may be freed. The block keeps its 64 bytes
    // after this call, and the second free of it below must not count those bytes twice.
    m_heap.Free(block + 1);
    EXPECT_EQ(m_heap.GetBlockSize(block + 1), 0u) << "a pointer inside a block starts none";
    EXPECT_EQ(m_heap.GetBlockSize(block), 64u);
    m_heap.Free(block);
    EXPECT_EQ(m_heap.GetBlockSize(block), 0u) << "a freed block has no size";
    m_heap.Free(block);
    EXPECT_TRUE(log.Contains("[ASSERT] - Heap free of a pointer that is not a live allocation"));
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize);
    EXPECT_EQ(m_heap.GetUsedBytes(), 0u);
}

TEST(HeapRecordsTest, ARegionOutOfRecordsIsSkippedForTheNext)
{
    // Large enough for the records to run out before the bytes do: 1023 blocks of one byte leave
    // 3073 bytes free.
    constexpr size_t kLargeRegion = 4 * 1024;
    Heap heap;
    ASSERT_TRUE(heap.Init(1, kLargeRegion));
    std::vector<void*> blocks;
    while (void* block = heap.Allocate(1, 1))
        blocks.push_back(block);
    // Each block split one more record off the region's pool.
    EXPECT_EQ(blocks.size(), 1023u) << "1024 records a region, one of them the free rest";
    EXPECT_GT(heap.GetFreeBytes(), 0u);

    // The second region brings records of its own, so the next request succeeds there although the
    // first region still has free bytes.
    ASSERT_TRUE(heap.Init(1, kLargeRegion));
    void* fromSecond = heap.Allocate(1, 1);
    ASSERT_NE(fromSecond, nullptr);
    const uintptr_t firstBase = reinterpret_cast<uintptr_t>(blocks.front());
    const uintptr_t second = reinterpret_cast<uintptr_t>(fromSecond);
    EXPECT_TRUE(second < firstBase || second >= firstBase + kLargeRegion);

    for (void* block : blocks)
        heap.Free(block);
    heap.Free(fromSecond);
    EXPECT_EQ(heap.GetFreeBytes(), 2 * kLargeRegion);
    // With its blocks merged and its records back, the first region serves a request of its full
    // size from its old start.
    EXPECT_EQ(heap.Allocate(kLargeRegion, 1), blocks.front());
}

TEST_F(HeapTest, DestroyReportsLiveAllocations)
{
    CapturedLog log;
    void* block = m_heap.Allocate(10, 1);
    ASSERT_NE(block, nullptr);
    // Destroying the heap with a live block reports it and still shuts the heap down: later
    // requests get null until Init adds a region.
    m_heap.Destroy();
    EXPECT_TRUE(log.Contains("[ASSERT] - Heap still has allocations"));
    EXPECT_FALSE(m_heap.IsActive());
    EXPECT_EQ(m_heap.Allocate(10, 1), nullptr);

    // The log length is the mark for the second life of the heap. Everything is freed before that
    // Destroy, so not one character may be added.
    const size_t reportLength = log.Text().size();
    ASSERT_TRUE(m_heap.Init(1, kRegionSize));
    m_heap.Free(m_heap.Allocate(10, 1));
    m_heap.Destroy();
    EXPECT_EQ(log.Text().size(), reportLength);
}

TEST_F(HeapTest, AnEmptyRegionOrOneBeyondTheLastIsRefused)
{
    CapturedLog log;
    EXPECT_FALSE(m_heap.Init(1, 0));
    // Counting starts at 1 because SetUp has already added region 0, and the refused empty region
    // must not have used up a slot.
    for (int region = 1; region < Heap::kMaxRegions; ++region)
        EXPECT_TRUE(m_heap.Init(1, kRegionSize)) << "region " << region;
    EXPECT_FALSE(m_heap.Init(1, kRegionSize));
    EXPECT_TRUE(log.Contains("Cannot add a heap region of 0 bytes"));
    EXPECT_TRUE(log.Contains("Cannot add a heap region of 1024 bytes"));
    // Neither refused region adds to the free bytes.
    EXPECT_EQ(m_heap.GetFreeBytes(), Heap::kMaxRegions * kRegionSize);
}

} // namespace
