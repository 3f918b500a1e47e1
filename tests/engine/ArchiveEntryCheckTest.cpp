#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "ChildRun.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"

namespace {

using namespace ArchiveTestSupport;
namespace AF = ZIRK::Filesys::ArchiveFormat;
using ZIRK::Filesys::g_FileManager;

// Looks the entry up (which checks its data once) in a child process; the exit code is 0 when
// it opens and reads back as data, 1 when it is refused, 2 when it reads back otherwise.
std::optional<int> EntryCheckWithin(const std::string& name, const std::string& data, std::chrono::seconds limit)
{
    return ExitCodeWithin(limit, [&] {
        auto stream = Open(name);
        if (stream == nullptr)
            return 1;
        return ReadAll(*stream) == data ? 0 : 2;
    });
}

TEST(ArchiveEntryCheckTest, EntriesOfEveryLengthAroundACheckedBlockAreCheckedAndOpen)
{
    g_FileManager.Clear();
    TempDir dir;
    const uint32_t block = AF::kChecksumBlockSize;
    Entries entries;
    for (const uint32_t length : {0u, 1u, block - 1, block, block + 1, 2 * block})
        entries.push_back({"e" + std::to_string(length) + ".txt", CompressibleBytes(length, length + 1)});
    g_FileManager.LoadArchive(PackArchive(dir, "check.a", AF::METHOD_DEFLATE, entries).c_str(), nullptr, 0);
    for (const auto& [name, data] : entries)
    {
        SCOPED_TRACE(name);
        // Microseconds of work; the limit catches a check that never ends.
        const std::optional<int> exitCode = EntryCheckWithin(name, data, std::chrono::seconds(20));
        if (!exitCode)
        {
            StopTheRunAfterThisTest();
            FAIL() << "the check did not end";
        }
        EXPECT_EQ(*exitCode, 0);
    }
    g_FileManager.Clear();
}

} // namespace
