/*
 * Runs the built packarchive tool through the shell on a small folder, then reads its archive back
 * through the shared g_FileManager, and last checks that an unknown method fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ArchiveTestSupport.h"
#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "RequireContent.h"
#include "TempDir.h"

namespace {

using namespace ArchiveTestSupport;
using ZIRK::Filesys::g_FileManager;

const std::string kTool = BuildDir() + "/tools/packarchive/packarchive";

TEST(ArchivePackerToolTest, PacksAFolderUnderLowerCaseRelativePaths)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(kTool), "packarchive is not built");
    g_FileManager.Clear();
    TempDir dir;
    // 2500 bytes span three deflate blocks (1024 + 1024 + 452), so reading back crosses block
    // borders.
    const std::string noise = NoiseBytes(2500, 4);
    dir.WriteFile("in/Gfx/Items/Key.PNG", noise);
    dir.WriteFile("in/readme.txt", "hello\n");
    const std::string archive = dir / "out.a";
    // Single quotes keep the shell from splitting paths that contain spaces.
    const std::string command = "'" + kTool + "' --method deflate --prefix resources/ '" + (dir / "in") + "' '" +
                                archive + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    g_FileManager.LoadArchive(archive.c_str(), nullptr, 0);
    g_FileManager.SetResourceRoot("resources/");
    EXPECT_TRUE(g_FileManager.FindEntry("resources/gfx/items/key.png", nullptr));
    EXPECT_TRUE(g_FileManager.FindEntry("resources/readme.txt", nullptr));
    // The name lacks the prefix, which the resource root supplies, and its case differs from the
    // file on disk.
    auto key = Open("GFX/Items/KEY.png");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(ReadAll(*key), noise);

    // The error text is discarded; only the exit status counts.
    const std::string refused = "'" + kTool + "' --method nothing '" + (dir / "in") + "' '" + archive + "' 2> /dev/null";
    EXPECT_NE(std::system(refused.c_str()), 0);
    g_FileManager.Clear();
}

} // namespace
