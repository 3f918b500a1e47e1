/*
 * Runs Lua snippets that save, load, query and remove a mod's data, then checks both the text Lua
 * gets back and the files left on disk. The fixture registers two mods from different folders, so
 * a test can tell whose file a call reached, and the slot chosen in the manager gives the number
 * in the file name. The paths are relative, so the files land under the working directory of the
 * test process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CapturedLog.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"

namespace {

// Opened in binary so that zero bytes and line ends come back unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Two mods, each registered from the main file of its own folder, in a run whose manager
// chooses the save slot.
class LuaModDataApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mod tables are Lua globals because later Run calls are separate chunks and must
        // still find them. The folder in the path given here is where the data goes:
        // first/main.lua leads to first/save1.dat.
        ASSERT_TRUE(m_script.RunFile("first/main.lua", "First = {} Vemor.RegisterMod(First, 'First', 1)"));
        ASSERT_TRUE(m_script.RunFile("second/main.lua", "Second = {} Vemor.RegisterMod(Second, 'Second', 1)"));
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    void SelectSlot(int slot) { m_world.GetManager().LoadPersistentGameData(slot); }

    CapturedLog m_log;
    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaModDataApiTest, EachModKeepsItsOwnData)
{
    EXPECT_EQ(Run("Vemor.SaveModData(First, 'level=4') "
                  "return Vemor.LoadModData(First) .. '|' .. tostring(Vemor.HasModData(First)) .. '|' .. "
                  "tostring(Vemor.HasModData(Second))"),
              "level=4|true|false");
    EXPECT_EQ(ReadBytes("first/save1.dat"), "level=4") << "no slot chosen yet: the file of slot 1, bytes only";
    EXPECT_EQ(Run("return Vemor.LoadModData(Second)"), "");
    EXPECT_TRUE(m_log.Contains("Could not open second/save1.dat for reading!")) << m_log.Text();
    EXPECT_EQ(Run("Vemor.RemoveModData(First) return tostring(Vemor.HasModData(First))"), "false");
    EXPECT_FALSE(std::filesystem::exists("first/save1.dat"));
}

TEST_F(LuaModDataApiTest, DataIsKeptPerSaveSlot)
{
    SelectSlot(2);
    Run("Vemor.SaveModData(First, 'two')");
    SelectSlot(3);
    EXPECT_EQ(Run("return tostring(Vemor.HasModData(First)) .. Vemor.LoadModData(First)"), "false");
    Run("Vemor.SaveModData(First, 'three')");
    SelectSlot(2);
    EXPECT_EQ(Run("return Vemor.LoadModData(First)"), "two");
    EXPECT_EQ(ReadBytes("first/save3.dat"), "three");
}

// A zero byte is written with the rest and ends the text read back.
TEST_F(LuaModDataApiTest, DataLoadsUpToAZeroByte)
{
    Run("Vemor.SaveModData(First, 'head\\0tail')");
    // The length is spelled out, 4 + 1 + 4 = 9, because a string built from the bare literal would
    // stop at the zero byte.
    EXPECT_EQ(ReadBytes("first/save1.dat"), std::string("head\0tail", 9));
    EXPECT_EQ(Run("return Vemor.LoadModData(First)"), "head");
}

// A table that registered no mod reaches no file.
TEST_F(LuaModDataApiTest, AnUnregisteredTableDoesNothing)
{
    EXPECT_EQ(Run("local other = {} Vemor.SaveModData(other, 'x') "
                  "return '[' .. Vemor.LoadModData(other) .. ']' .. tostring(Vemor.HasModData(other))"),
              "[]false");
    EXPECT_FALSE(std::filesystem::exists("save1.dat"));
    // This is the message a failed read leaves in the first test, so its absence shows that the
    // load did not even try a file.
    EXPECT_FALSE(m_log.Contains("Could not open")) << m_log.Text();
}

} // namespace
