/*
 * Checks a memory block that is rounded up to whole huge pages, starts zeroed and falls back to
 * the heap when the system refuses the mapping. The tests ask the kernel itself about the result:
 * mincore tells whether a range is mapped, and /proc/self/status gives the size of the address
 * space. The fallback test lowers a limit of the whole process, so it has to restore it before
 * anything can end the test early.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Memory/HugePageBlock.h"

namespace {

using ZIRK::Memory::HugePageBlock;

bool AllZero(const std::byte* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != std::byte{0})
            return false;
    return true;
}

// Whether any page of the range is mapped in this process.
bool IsMappedRange(const std::byte* start, size_t size)
{
    // One byte for each 4096-byte page, and one more for a remainder. ENOMEM is how mincore
    // reports unmapped memory in the range.
    std::vector<unsigned char> pages(size / 4096 + 1);
    return mincore(const_cast<std::byte*>(start), size, pages.data()) == 0 || errno != ENOMEM;
}

size_t VirtualBytes()
{
    // The file is read word by word until the VmSize label, whose number is in units of 1024
    // bytes. Without that label the result is 0.
    std::ifstream status("/proc/self/status");
    std::string key;
    size_t kib = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kib)
            return kib * 1024;
    return 0;
}

TEST(HugePageBlockTest, MapsWholeAlignedHugePagesOfZeroes)
{
    constexpr size_t kPage = HugePageBlock::kHugePage;
    const struct
    {
        // Sizes on both sides of a page boundary: one byte over a page takes two, and two and a
        // half take three.
        size_t asked;
        size_t mapped;
    } cases[] = {{1, kPage}, {kPage - 1, kPage}, {kPage, kPage}, {kPage + 1, 2 * kPage}, {5 * kPage / 2, 3 * kPage}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        HugePageBlock block(c.asked);
        ASSERT_NE(block.Data(), nullptr);
        EXPECT_TRUE(block.IsMapped());
        EXPECT_EQ(block.GetSize(), c.mapped);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.Data()) % kPage, 0u);
        EXPECT_TRUE(AllZero(block.Data(), block.GetSize()));
        // Writing the last byte shows that the rounded-up tail is usable, not just counted.
        block.Data()[block.GetSize() - 1] = std::byte{7};
    }
}

TEST(HugePageBlockTest, GivesItsMappingBackOnTeardown)
{
    std::byte* start = nullptr;
    size_t size = 0;
    {
        // The inner scope destroys the block, so only its address and size outlive it for the
        // check below.
        HugePageBlock block(3 * HugePageBlock::kHugePage);
        start = block.Data();
        size = block.GetSize();
        ASSERT_TRUE(IsMappedRange(start, size));
    }
    EXPECT_FALSE(IsMappedRange(start, size));
}

TEST(HugePageBlockTest, EmptyBlockHoldsNothing)
{
    HugePageBlock block(0);
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.GetSize(), 0u);
}

// With the address space capped just above what the process holds, the mapping is refused and
// a small block comes from the heap, which has room left in pages it holds already.
TEST(HugePageBlockTest, RefusedMappingFallsBackToZeroedHeapBytes)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators need address space of their own";
#endif
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit capped = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    capped.rlim_cur = VirtualBytes() + HugePageBlock::kHugePage;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    HugePageBlock block(100);
    // Results are kept in locals until the limit is restored: an assertion failing earlier would
    // return with the cap still in place, and its message might need memory.
    const bool mapped = block.IsMapped();
    const std::byte* data = block.Data();
    const bool zero = data != nullptr && AllZero(data, 100);
    setrlimit(RLIMIT_AS, &saved);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(mapped);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % HugePageBlock::kFallbackAlignment, 0u);
    EXPECT_TRUE(zero);
}

} // namespace
