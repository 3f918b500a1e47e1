/*
 * Frames are rendered with a draw log attached, and the log's text tells whether the room drew a
 * light map and with which alpha. The stage with its type, the darkness curse and the game's own
 * darkness are set in turn, so each result can be put down to one of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessContentTest.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"

namespace {

using namespace ZIRK::Graphics;

// The game hands its floor, darkness and curses to the room's light map every frame.
class GameLightingTest : public HeadlessContentTest
{
protected:
    void SetUp() override
    {
        HeadlessContentTest::SetUp();
        // googletest still calls TearDown after this early return, so TearDown may use nothing
        // that is set up below.
        if (SetUpStopped())
            return;
        g_Manager = &m_manager;
        g_Game = &m_game;
        m_game.Load();
        m_game.EnterDebugRoom("no such room file");
    }
    void TearDown() override
    {
        RoomDrawLog::Attach(nullptr);
        g_Game = nullptr;
        g_Manager = nullptr;
        HeadlessContentTest::TearDown();
    }
    std::string RecordFrame()
    {
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        m_game.Render();
        // The log is local to this function and must be detached before it is destroyed.
        RoomDrawLog::Attach(nullptr);
        return log.Text;
    }

    ::Manager m_manager;
    Game m_game;
};

TEST_F(GameLightingTest, TheFloorItsCurseAndTheGamesDarknessDecideTheLightMap)
{
    m_game.GetLevel().SetStage(12, 0);
    EXPECT_EQ(RecordFrame().find("light map"), std::string::npos) << "the last floor is lit";
    // Stage types count: the eighth floor is dark only in its third look.
    m_game.GetLevel().SetStage(8, 0);
    EXPECT_EQ(RecordFrame().find("light map"), std::string::npos);
    m_game.GetLevel().SetStage(8, 2);
    EXPECT_NE(RecordFrame().find("lighting composite alpha 0.50\n"), std::string::npos);

    // This floor drew no light map above, so the full alpha comes from the curse alone.
    m_game.GetLevel().SetStage(12, 0);
    m_game.GetLevel().SetCurses(Level::kCurseDarkness);
    EXPECT_NE(RecordFrame().find("lighting composite alpha 1.00\n"), std::string::npos);
    m_game.GetLevel().SetCurses(0);

    // One update covers 1/21 of the way to 0.8, about 0.038, which the log rounds to 0.04.
    m_game.Darken(0.8f, 60);
    m_game.Update();
    const std::string darkened = RecordFrame();
    EXPECT_NE(darkened.find("push light map\n"), std::string::npos) << darkened;
    EXPECT_NE(darkened.find("lighting composite alpha 0.04\n"), std::string::npos) << "a 21st of the way";
}

} // namespace
