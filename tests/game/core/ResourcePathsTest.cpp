/*
 * Checks how ResourcePaths maps a relative resource name to a file in the registered mod folders,
 * searched in their given order, or hands the name back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "core/ResourcePaths.h"

namespace {

class ResourcePathsTest : public ::testing::Test
{
protected:
    // The folder list outlives a test object, so it is emptied here; otherwise the next test would
    // search folders that are already deleted.
    void TearDown() override { ResourcePaths::SetModResourceFolders({}); }

    TempDir m_dir;
};

TEST_F(ResourcePathsTest, TheFirstModFolderHoldingTheFileWins)
{
    m_dir.WriteFile("first/resources/sfx/hit.wav", "first");
    m_dir.WriteFile("second/resources/sfx/hit.wav", "second");
    m_dir.WriteFile("second/resources/gfx/door.png", "second");
    // The first folder is never created, so the search has to pass over it.
    ResourcePaths::SetModResourceFolders(
        {m_dir / "empty/resources/", m_dir / "first/resources/", m_dir / "second/resources/"});

    EXPECT_EQ(ResourcePaths::Resolve("sfx/hit.wav"), m_dir / "first/resources/sfx/hit.wav");
    EXPECT_EQ(ResourcePaths::Resolve("gfx/door.png"), m_dir / "second/resources/gfx/door.png");
    EXPECT_EQ(ResourcePaths::Resolve("gfx/rock.png"), "gfx/rock.png");
}

TEST_F(ResourcePathsTest, WithoutModsEveryPathStaysUnchanged)
{
    // The file exists on disk, but its folder is not registered, so it must not be found.
    m_dir.WriteFile("mod/resources/sfx/hit.wav", "mod");
    EXPECT_EQ(ResourcePaths::Resolve("sfx/hit.wav"), "sfx/hit.wav");
    EXPECT_FALSE(ResourcePaths::LoadImage(nullptr));
}

} // namespace
