/*
 * Checks that a stage whose room file is missing or unreadable makes the floor build fail cleanly:
 * no rooms, one report in the log, no assertion and no run of repeated attempts. The fixture
 * copies the bundled resources to a temporary folder and points the global file manager there, so
 * spoiling a file leaves the originals alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "FloorText.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

// The search resumes one character after the last hit, so overlapping hits count too.
size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The bundled stages and rooms copied to a folder of their own, so one room file can be spoilt.
class DamagedStageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(BuildDir() + "/resources/stages.xml", m_root / "stages.xml");
        std::filesystem::copy(BuildDir() + "/resources/rooms", m_root / "rooms",
                              std::filesystem::copy_options::recursive);
        // The file manager is global, so what an earlier test left in it is dropped before the new
        // root is set.
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(m_root.Path().c_str());
        ASSERT_TRUE(m_config.LoadStages("stages.xml"));
    }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    TempDir m_root;
    RoomConfig m_config;
};

TEST_F(DamagedStageFileTest, AStageWithoutUsableRoomsIsReportedOnceAndBuildsNoFloor)
{
    struct Case
    {
        const char* Name;
        bool Remove;
    };
    for (const Case spoilt : {Case{"missing", true}, Case{"damaged", false}})
    {
        SCOPED_TRACE(spoilt.Name);
        const std::string file = m_root / "rooms/01.rootcellar.stb";
        if (spoilt.Remove)
            std::filesystem::remove(file);
        else
            m_root.WriteFile("rooms/01.rootcellar.stb", std::string(64, '\x7f'));
        // Without this the config could go on using what it holds for stage 1, and the second row
        // would not meet its newly written file.
        m_config.UnloadStage(1);
        CapturedLog log;
        FloorText::Request request;
        auto level = std::make_unique<Level>();
        EXPECT_FALSE(FloorText::Build(m_config, request, *level));
        EXPECT_EQ(level->GetRoomCount(), 0);
        const std::string text = log.Text();
        EXPECT_EQ(Occurrences(text, "stage 1 has no rooms to build a floor from"), 1u) << text;
        EXPECT_EQ(text.find("[ASSERT]"), std::string::npos) << text;
        EXPECT_EQ(text.find("attempts"), std::string::npos) << text;
        // Only the missing file fails to open; the damaged one opens and fails later, so this
        // message belongs to the first row.
        if (spoilt.Remove)
        {
            EXPECT_NE(text.find("the room file of stage 1 (rooms/01.rootcellar.stb) could not be opened"), std::string::npos)
                << text;
        }
    }
}

} // namespace
