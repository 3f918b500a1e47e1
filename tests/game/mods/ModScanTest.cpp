/*
 * Scans mod folders written to a temporary directory and checks what the manager makes of them:
 * the sorted list, the flags, the files left on disk, the log and the terminal. A test lays out
 * its files first and scans afterwards, because the scan reads the folder as it stands at that
 * moment. The fixture shares a log, a folder, a host and a manager between its helpers, and the
 * marker test builds its own folder and manager for each row. Tests that run mod scripts keep a
 * script engine alive beside the manager and read Lua globals back through it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptEngine.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "app/ModProgramHost.h"
#include "mods/ModManager.h"

namespace {

std::string MetadataOf(const std::string& children)
{
    return "<metadata>" + children + "</metadata>";
}

class ModScanTest : public ::testing::Test
{
protected:
    // The file manager is a global that outlives the fixture, so it is cleared before a test
    // starts filling its own folder.
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }
    // The mods are dropped while the host and the temporary folder still exist, as both are
    // members destroyed after this runs.
    void TearDown() override { m_manager.ClearMods(); }

    void Scan(bool modsAllowed = true) { m_manager.ScanMods(m_mods.Path(), modsAllowed); }
    // Keeps the manager's own order, so a comparison checks the sorting as well as the contents.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& mod : m_manager.GetMods())
            names.push_back(mod->Name);
        return names;
    }
    // The match is exact, so callers pass the lower-case key. The pointer is borrowed from the
    // manager's list and must not be used after the mods are cleared.
    const ModEntry* Find(const std::string& directory) const
    {
        for (const auto& mod : m_manager.GetMods())
            if (mod->Directory == directory)
                return mod.get();
        return nullptr;
    }

    CapturedLog m_log;
    TempDir m_mods;
    // Must stay declared before the manager, which takes its address when constructed; members are
    // destroyed in reverse, so the host also outlives the manager.
    ModProgramHost m_host;
    ModManager m_manager{&m_host};
};

TEST_F(ModScanTest, AnEmptyFolderHasNoModsAndRunsNothing)
{
    Scan();
    EXPECT_TRUE(m_manager.GetMods().empty());
    EXPECT_FALSE(m_manager.AnyModEnabled());
    EXPECT_FALSE(m_manager.AreModsActive());
    // A directory that matches no mod is answered with false.
    EXPECT_FALSE(m_manager.RunModMain("anything"));
}

TEST_F(ModScanTest, ModsAreSortedByNameComparingBytes)
{
    // Capital B is byte 0x42 and small a is 0x61, so B sorts ahead of a, and a sorts ahead of ab
    // as its prefix. The folders also share the directory text x, yet four entries are expected,
    // so that element does not merge them.
    for (const char* name : {"b", "B", "a", "ab"})
        m_mods.WriteFile(std::string("folder_") + name + "/metadata.xml",
                         MetadataOf(std::string("<name>") + name +
                                    "</name><directory>x</directory><version>2</version>"));
    m_mods.WriteFile("loose.txt", "not a folder");
    Scan();
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "a", "ab", "b"}));
}

TEST_F(ModScanTest, MissingFieldsTakeDefaultsAndAreWrittenBack)
{
    // This folder has no metadata file, so the name comes from the folder, the version from the
    // default, and the scan creates the file itself.
    m_mods.WriteFile("My Mod/main.lua", "");
    // The version is missing here, which makes the scan write the file again; the later checks on
    // the rewritten text depend on that. The second tag has no id and is expected to be left out
    // of the list.
    m_mods.WriteFile("tagged/metadata.xml",
                     MetadataOf("<name>Tagged</name><id>77</id><directory>Elsewhere</directory>"
                              "<tag id=\"one\"/><tag/><tag id=\"two\"/><tag id=\"three\"/>"));
    Scan();

    const ModEntry* plain = Find("my mod");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Name, "My Mod");
    EXPECT_EQ(plain->Version, "1.0");
    // The key is lower case but the paths keep the folder's own spelling, which matters on a file
    // system that tells case apart.
    EXPECT_EQ(plain->ResourcesPath, m_mods.Path() + "My Mod/resources/");
    EXPECT_EQ(plain->ContentPath, m_mods.Path() + "My Mod/content/");
    const std::string written = m_mods.ReadFile("My Mod/metadata.xml");
    EXPECT_NE(written.find("<name>My Mod</name>"), std::string::npos) << written;
    EXPECT_NE(written.find("<directory>my mod</directory>"), std::string::npos) << written;
    EXPECT_NE(written.find("<version>1.0</version>"), std::string::npos) << written;

    const ModEntry* tagged = Find("tagged");
    ASSERT_NE(tagged, nullptr) << "the folder's own name is the key, not the directory element";
    EXPECT_EQ(tagged->Id, "77");
    EXPECT_EQ(tagged->Tags, (std::vector<std::string>{"one", "two", "three"}));
    const std::string rewritten = m_mods.ReadFile("tagged/metadata.xml");
    EXPECT_NE(rewritten.find("<directory>elsewhere</directory>"), std::string::npos) << rewritten;
    EXPECT_EQ(rewritten.find("<id>"), std::string::npos) << "the id is never written back";
    EXPECT_NE(rewritten.find("<tag id=\"three\"/>"), std::string::npos) << rewritten;
}

TEST_F(ModScanTest, CompleteMetadataIsNeverRewritten)
{
    // Name, directory and version are all present and the directory is already lower case, so
    // nothing needs filling in and the text must come back byte for byte.
    const std::string original = MetadataOf("<name>Whole</name><directory>whole</directory><version>3</version>");
    m_mods.WriteFile("whole/metadata.xml", original);
    Scan();
    EXPECT_EQ(m_mods.ReadFile("whole/metadata.xml"), original);
}

TEST_F(ModScanTest, MarkersAndTheOptionDecideWhoTakesPart)
{
    // With both markers the update one wins: the mod is flagged as needing an update and the
    // logged reason is the script failure. With the option off, a mod stays selected but is not
    // enabled, so the player's choice survives.
    const struct
    {
        const char* Folder;
        std::vector<const char*> Markers;
        bool ModsAllowed;
        bool Selected;
        bool Enabled;
        bool NeedsUpdate;
        const char* Logged;
    } cases[] = {
        {"plain", {}, true, true, true, false, ""},
        {"off", {"disable.it"}, true, false, false, false, "mod folder off is off: turned off in the mods menu"},
        {"stale", {"update.it"}, true, false, false, true, "mod folder stale is off: its scripts failed"},
        {"both", {"disable.it", "update.it"}, true, false, false, true, "mod folder both is off: its scripts failed"},
        {"optionoff", {}, false, true, false, false, "mod folder optionoff is off: mods are turned off"},
    };
    for (const auto& c : cases)
    {
        // A new folder and manager for each row keep the list at a single mod, which is what makes
        // taking element 0 correct.
        TempDir folder;
        folder.WriteFile(std::string(c.Folder) + "/metadata.xml", MetadataOf("<name>n</name><version>1</version>"));
        for (const char* marker : c.Markers)
            folder.WriteFile(std::string(c.Folder) + "/" + marker, "");
        ModManager manager;
        manager.ScanMods(folder.Path(), c.ModsAllowed);
        ASSERT_EQ(manager.GetMods().size(), 1u) << c.Folder;
        const ModEntry& mod = *manager.GetMods()[0];
        EXPECT_EQ(mod.Selected, c.Selected) << c.Folder;
        EXPECT_EQ(mod.Enabled, c.Enabled) << c.Folder;
        EXPECT_EQ(mod.NeedsUpdate, c.NeedsUpdate) << c.Folder;
        EXPECT_EQ(manager.AnyModEnabled(), c.Enabled) << c.Folder;
        // The log is shared by all rows and keeps growing, so the row that expects no message has
        // to stay first: a later row leaves an off line behind that would satisfy the first half
        // of this condition. The folder name in the logged text ties a message to its own row.
        EXPECT_EQ(m_log.Contains(" is off: ") && m_log.Contains(c.Logged), *c.Logged != '\0') << m_log.Text();
        manager.ClearMods();
    }
}

TEST_F(ModScanTest, DamagedMetadataIsKeptAsBadAndTheModSkipped)
{
    // The text stops inside the version element, so it cannot be parsed. The damaged file is moved
    // aside under a new name, keeping its contents for the user.
    m_mods.WriteFile("broken/metadata.xml", "<metadata><name>Broken</name><version>");
    m_mods.WriteFile("fine/metadata.xml", MetadataOf("<name>Fine</name><version>1</version>"));
    Scan();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Fine"}));
    EXPECT_TRUE(std::filesystem::exists(m_mods / "broken/metadata.xml.bad"));
    EXPECT_FALSE(std::filesystem::exists(m_mods / "broken/metadata.xml"));
    EXPECT_TRUE(m_log.Contains("skipping mod folder broken")) << m_log.Text();
}

TEST_F(ModScanTest, MainScriptRunsByLowerCaseDirectoryOnlyWhenEnabled)
{
    ScriptEngine engine;
    m_mods.WriteFile("MyMod/metadata.xml", MetadataOf("<name>Mine</name><version>1</version>"));
    // A counter rather than a flag: the final value of 1 shows that neither the scan nor the
    // refused call with capitals ran the script.
    m_mods.WriteFile("MyMod/main.lua", "ranMain = (ranMain or 0) + 1");
    m_mods.WriteFile("Off/metadata.xml", MetadataOf("<name>Off</name><version>1</version>"));
    m_mods.WriteFile("Off/main.lua", "ranOff = true");
    m_mods.WriteFile("Off/disable.it", "");
    Scan();
    EXPECT_FALSE(m_manager.RunModMain("MyMod"));
    EXPECT_TRUE(m_manager.RunModMain("mymod"));
    EXPECT_FALSE(m_manager.RunModMain("off"));
    EXPECT_EQ(engine.Run("return ranMain"), "1");
    // The global was never set, so tostring turns the missing value into text that can be
    // compared.
    EXPECT_EQ(engine.Run("return tostring(ranOff)"), "nil");
}

// The player may never open the log: a mod that breaks on loading is said on the terminal, once.
TEST_F(ModScanTest, ABrokenMainScriptOrContentFileIsSaidOnceOnTheTerminal)
{
    ScriptEngine engine;
    m_mods.WriteFile("broken/metadata.xml", MetadataOf("<name>Broken</name><version>1</version>"));
    m_mods.WriteFile("broken/main.lua", "this is not lua");
    // The passive element is still open when items closes, so the XML is malformed, while the fine
    // mod's file parses.
    m_mods.WriteFile("broken/content/items.xml", "<items><passive id=\"1\" name=\"x\"></items>");
    m_mods.WriteFile("fine/metadata.xml", MetadataOf("<name>Fine</name><version>1</version>"));
    m_mods.WriteFile("fine/main.lua", "ranFine = true");
    m_mods.WriteFile("fine/content/items.xml", "<items></items>");
    Scan();
    // Capturing starts after the scan, so the text holds just what the reload prints.
    testing::internal::CaptureStderr();
    m_manager.ReloadContent();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string script = "The mod in " + m_mods.Path() + "broken failed to start";
    const std::string content = "A mod's content file is damaged: " + m_mods.Path() + "broken/content/items.xml";
    ASSERT_NE(said.find(script), std::string::npos) << said;
    // Searching again from one character past the first match would find a second copy, so no
    // match here means the message was printed once.
    EXPECT_EQ(said.find(script, said.find(script) + 1), std::string::npos) << said;
    ASSERT_NE(said.find(content), std::string::npos) << said;
    EXPECT_EQ(said.find(content, said.find(content) + 1), std::string::npos) << said;
    EXPECT_EQ(said.find("fine"), std::string::npos) << said;
    EXPECT_TRUE(m_log.Contains("[ModManager] the main script of mod folder broken failed\n"));
    // The reload runs main scripts too, and one mod's failure does not stop another from starting.
    EXPECT_EQ(engine.Run("return tostring(ranFine)"), "true");
}

TEST_F(ModScanTest, ClearingEmptiesTheList)
{
    m_mods.WriteFile("one/metadata.xml", MetadataOf("<name>One</name><version>1</version>"));
    Scan();
    // Checked before clearing, so that the false afterwards is known to come from the clearing.
    ASSERT_TRUE(m_manager.AnyModEnabled());
    m_manager.ClearMods();
    EXPECT_TRUE(m_manager.GetMods().empty());
    EXPECT_FALSE(m_manager.AnyModEnabled());
}

} // namespace
