/*
 * Checks how installed mods are compared with their workshop copies, replaced, removed and
 * described by their metadata. The version, folder name and in-memory metadata tests call plain
 * functions. The copy tests build item and mod folders in a temporary directory and point the
 * global ModDataPath at its "mods/" folder, so installs and removals work on real files there.
 * Results are read back from disk, and from the captured log for failures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CapturedLog.h"
#include "TempDir.h"
#include "app/InstalledMods.h"
#include "app/SaveDataPaths.h"

namespace {

// The parts must be compared as numbers: as text, "1.10" would sort before "1.2" and "10" before
// "2", and both updates would be missed.
TEST(InstalledModsTest, VersionsCompareNumberByNumber)
{
    const struct
    {
        const char* installed;
        const char* workshop;
        bool update;
    } cases[] = {
        {"1.2", "1.10", true},   // 10 > 2
        {"1.3", "1.2.9", false}, // 3 > 2 decides
        {"1.2.1", "1.2", true},  // same shared numbers, different count
        {"1.2", "1.2", false},
        {"2", "10", true},
        {"1.0", "", true},       // no workshop version against an installed one
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsModUpdateWanted(c.installed, c.workshop), c.update) << c.installed << " -> " << c.workshop;
}

TEST(InstalledModsTest, FolderNamesFromOutsideStayInsideTheModsFolder)
{
    // Spaces and dots inside a name are fine. Refused are the empty name, "." and "..", which name
    // the mods folder itself and its parent, and anything holding a slash or a backslash.
    for (const char* name : {"coolmod_123", "My Mod_42", "a.b"})
        EXPECT_TRUE(IsPlainFolderName(name)) << name;
    for (const char* name : {"", ".", "..", "../x_1", "a/b", "a\\b", "/abs"})
        EXPECT_FALSE(IsPlainFolderName(name)) << name;
}

class InstalledModsCopyTest : public ::testing::Test
{
protected:
    // The path goes into a fixed global buffer, and snprintf would cut one that is too long
    // without an error. The trailing slash belongs to the value.
    void SetUp() override { std::snprintf(ModDataPath, sizeof(ModDataPath), "%s", (m_dir / "mods/").c_str()); }
    // The buffer outlives the fixture, so it is emptied to keep the next test from working on this
    // test's directory.
    void TearDown() override { ModDataPath[0] = '\0'; }

    CapturedLog m_log;
    TempDir m_dir;
};

TEST_F(InstalledModsCopyTest, UpdateReplacesTheFolderAndKeepsItDisabled)
{
    m_dir.WriteFile("item/main.lua", "new");
    m_dir.WriteFile("item/resources/a.png", "png");
    m_dir.WriteFile("mods/coolmod_7/main.lua", "old");
    m_dir.WriteFile("mods/coolmod_7/stale.txt", "gone after the update");
    m_dir.WriteFile("mods/coolmod_7/disable.it", "");

    // The folder is replaced, not merged: stale.txt, which the item lacks, disappears. disable.it
    // is the exception; the item lacks it too, yet it has to survive so that a disabled mod stays
    // disabled. No "coolmod_7.new" folder may remain next to the result.
    ASSERT_TRUE(InstallModCopy(m_dir / "item", "coolmod_7"));
    EXPECT_EQ(m_dir.ReadFile("mods/coolmod_7/main.lua"), "new");
    EXPECT_EQ(m_dir.ReadFile("mods/coolmod_7/resources/a.png"), "png");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "mods/coolmod_7/stale.txt"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "mods/coolmod_7/disable.it"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "mods/coolmod_7.new"));
}

TEST_F(InstalledModsCopyTest, FailedCopyKeepsTheOldFolder)
{
    m_dir.WriteFile("mods/coolmod_7/main.lua", "old");
    // The source folder does not exist, so the copy fails. The installed folder must not have been
    // given up by then.
    EXPECT_FALSE(InstallModCopy(m_dir / "missing", "coolmod_7"));
    EXPECT_EQ(m_dir.ReadFile("mods/coolmod_7/main.lua"), "old");
    EXPECT_TRUE(m_log.Contains("Could not copy mod coolmod_7"));
}

TEST_F(InstalledModsCopyTest, NothingOutsideTheModsFolderIsTouched)
{
    m_dir.WriteFile("precious/file.txt", "keep");
    m_dir.WriteFile("item/main.lua", "x");
    // The item itself is valid, so only the name can cause the refusal. Joined to the mods folder,
    // "../precious" would lead to the folder written above, and both installing and removing would
    // destroy its file.
    EXPECT_FALSE(InstallModCopy(m_dir / "item", "../precious"));
    EXPECT_FALSE(RemoveModFolder("../precious"));
    EXPECT_EQ(m_dir.ReadFile("precious/file.txt"), "keep");

    // The counterpart: a plain name inside the mods folder is removed, so the refusals above do
    // not come from a function that refuses everything.
    m_dir.WriteFile("mods/old_9/main.lua", "x");
    EXPECT_TRUE(RemoveModFolder("old_9"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "mods/old_9"));
}

TEST_F(InstalledModsCopyTest, MetadataIsReadFromTheItemFolder)
{
    m_dir.WriteFile("Item One/metadata.xml", "<metadata><name>Cool</name><directory>coolmod</directory><id>7</id>"
                                             "<version>1.2</version></metadata>");
    ModMetadata metadata;
    ASSERT_TRUE(LoadModMetadata(m_dir / "Item One", metadata));
    EXPECT_EQ(metadata.name, "Cool");
    EXPECT_EQ(metadata.directory, "coolmod");
    // The id stays text, as the version does.
    EXPECT_EQ(metadata.id, "7");
    EXPECT_EQ(metadata.version, "1.2");
    EXPECT_FALSE(LoadModMetadata(m_dir / "missing", metadata));
}

TEST_F(InstalledModsCopyTest, DeeplyNestedMetadataIsRefusedAndKeptAsBad)
{
    // A hundred thousand levels overflowed the stack of the recursive parser.
    std::string text = "<metadata><name>";
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    // 16 characters of opening tags followed by 100000 times "<a>", 300016 in all. Nothing is
    // closed, so the text is malformed in another way too; the logged message proves that the
    // depth is what stopped the parser.
    m_dir.WriteFile("Item/metadata.xml", text);
    ModMetadata metadata;
    EXPECT_FALSE(LoadModMetadata(m_dir / "Item", metadata));
    EXPECT_TRUE(m_log.Contains("metadata.xml with the following error: elements nested too deeply")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("The metadata of mod folder " + (m_dir / "Item") + " is damaged")) << m_log.Text();
    // The damaged file is moved aside under a ".bad" name with its text unchanged, so the folder
    // no longer has a metadata.xml.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Item/metadata.xml"));
    EXPECT_EQ(m_dir.ReadFile("Item/metadata.xml.bad"), text);
}

// Parses from memory instead of a folder, twenty times deeper than the test above. It belongs to
// the suite without a fixture, so it brings its own log.
TEST(InstalledModsTest, MetadataNestedTwoMillionLevelsDeepIsRefused)
{
    std::string text = "<metadata><name>";
    for (int i = 0; i < 2000000; ++i)
        text += "<a>";
    CapturedLog log;
    ModMetadata metadata;
    // No length is passed; the parser finds the end by the terminating zero that std::string keeps
    // after its text.
    EXPECT_FALSE(ParseModMetadata(text.data(), "metadata.xml", metadata));
    EXPECT_TRUE(log.Contains("elements nested too deeply")) << log.Text();
}

} // namespace
