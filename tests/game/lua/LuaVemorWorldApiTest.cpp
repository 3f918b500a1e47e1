/*
 * Tests the script functions that act on the room and look up content: spawning into grid cells,
 * explosions, text, ids by name and the mouse cursor. Scripts make the change or the query, and
 * the C++ side often reads the room, font or input manager to confirm it. Room positions map to
 * cells 40 units apart, with the centre of cell 0 at (40, 120). The last test repeats several
 * calls with no PlayWorld, where they must do nothing or answer as for an unknown name.
 */
#include <gtest/gtest.h>

#include <string>

#include "Input/Manager.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "ScriptedInputPlatform.h"
#include "entity/PlayerConfig.h"
#include "grid/GridEntity.h"
#include "items/ItemConfig.h"

namespace {

// A headless run with its content tables loaded, and a script engine over it.
class LuaVemorWorldApiTest : public ::testing::Test
{
protected:
    std::string Run(const std::string& text) { return m_script.Run(text); }

    GridEntityType CellType(int32_t index)
    {
        // A cell without a grid entity is reported as Null, so a failed comparison shows a type
        // instead of dereferencing a null pointer.
        const GridEntity* grid = m_world.GetRoom().GetGridEntity(index);
        return grid != nullptr ? grid->GetType() : GridEntityType::Null;
    }

    PlayWorld m_world;
    ScriptEngine m_script;
};

// The cell under (160, 200) is column 3, row 2 of the 15-cell-wide room: index 33.
TEST_F(LuaVemorWorldApiTest, GridSpawnRespectsSolidCellsUnlessForced)
{
    Room& room = m_world.GetRoom();
    ASSERT_TRUE(room.SpawnGridEntity(33, GridEntityType::Rock, 0, 7, 0));
    EXPECT_EQ(Run("return tostring(Vemor.GridSpawn(12, 0, Vector(160, 200), false))"), "nil");
    EXPECT_EQ(CellType(33), GridEntityType::Rock) << "the rock stays";
    // Forced passes over the check here; the room still refuses to build over a solid cell,
    // and what stands in the cell is returned.
    EXPECT_EQ(Run("return tostring(Vemor.GridSpawn(12, 0, Vector(160, 200), true):ToRock() ~= nil)"), "true");
    EXPECT_EQ(CellType(33), GridEntityType::Rock);

    // Cell 34 lies one column further right: row 2 * 15 + column 4, centred on (200, 200).
    ASSERT_TRUE(room.SpawnGridEntity(34, GridEntityType::Decoration, 0, 7, 0));
    EXPECT_EQ(Run("return tostring(Vemor.GridSpawn(2, 0, Vector(200, 200), false):ToRock() ~= nil)"), "true")
        << "a decoration always gives way";
    EXPECT_EQ(CellType(34), GridEntityType::Rock);

    // Rounding picks the nearest cell: 19 units right of a centre is still that cell.
    EXPECT_EQ(Run("return tostring(Vemor.GridSpawn(2, 0, Vector(259, 200), false) ~= nil)"), "true");
    // (259 - 40) / 40 = 5.475 rounds to column 5, and 2 * 15 + 5 = 35.
    EXPECT_EQ(CellType(35), GridEntityType::Rock);
    // (-100 - 40) / 40 = -3.5 is no column, and forcing does not help. In the next case y = 480
    // gives row 9, also outside.
    EXPECT_EQ(Run("return tostring(Vemor.GridSpawn(2, 0, Vector(-100, 200), true))"), "nil") << "left of the grid";
    EXPECT_EQ(Run("return tostring(Vemor.GridSpawn(2, 0, Vector(160, 120 + 40 * 9), true))"), "nil")
        << "below the last row";
}

// The largest room is 28 by 16 cells: its last cell (column 27, row 15) is index 447, the end of
// the grid, and is as usable as the one before it.
TEST_F(LuaVemorWorldApiTest, GridSpawnReachesTheLastCellOfTheLargestRoom)
{
    Room& room = m_world.GetRoom();
    // Indices now count 28 cells to a row: 15 * 28 + 27 = 447, centred on x = 40 + 27 * 40 = 1120
    // and y = 120 + 15 * 40 = 720.
    room.SetGridSize(28, 16);
    const struct
    {
        int32_t index;
        const char* position;
    } cases[] = {{446, "Vector(1080, 720)"}, {447, "Vector(1120, 720)"}};
    for (const auto& c : cases)
    {
        // Left without its last argument and closing bracket, so both scripts below add their own.
        const std::string spawn = std::string("Vemor.GridSpawn(2, 0, ") + c.position;
        EXPECT_EQ(Run("return tostring(" + spawn + ", false):ToRock() ~= nil)"), "true") << c.index;
        EXPECT_EQ(CellType(c.index), GridEntityType::Rock) << c.index;
        EXPECT_EQ(Run("return tostring(" + spawn + ", false))"), "nil") << c.index << ": the rock stays";
    }
}

TEST_F(LuaVemorWorldApiTest, ExplodeGoesOffWhereItIsAsked)
{
    // The count before is taken in the same script, so 0 and then 1 shows that this call made the
    // blast.
    EXPECT_EQ(Run("local before = Vemor.CountEntities(nil, 1000, 1, -1) Vemor.Explode(Vector(200, 300), nil, 4) "
                  "local blast = Vemor.FindByType(1000, 1, -1, false, false)[1] "
                  "return before .. ' ' .. Vemor.CountEntities(nil, 1000, 1, -1) .. ' ' .. blast.Position.X .. ' ' .. "
                  "blast.Position.Y"),
              "0 1 200.0 300.0")
        << "the blast shows where it went off";
    // The outer brackets cut pcall's results to the first, dropping the error message.
    EXPECT_EQ(Run("return (pcall(Vemor.Explode, nil, nil, 4))"), "false") << "the position is required";
}

TEST_F(LuaVemorWorldApiTest, TextIsMeasuredInTheSmallConsoleFont)
{
    m_world.GetManager().GetFont(Manager::FONT_TERMINUS_SMALL).Load("font/terminus8.fnt");
    const int width = m_world.GetManager().GetFont(Manager::FONT_TERMINUS_SMALL).GetStringWidth("Hello");
    // Without this check an unloaded font could measure 0 on both sides and the comparison would
    // prove nothing.
    ASSERT_GT(width, 0);
    EXPECT_EQ(Run("return Vemor.GetTextWidth('Hello')"), std::to_string(width));
    EXPECT_EQ(Run("return Vemor.GetTextWidth('')"), "0");
    // Only the absence of an error is tested: 'drawn' is returned once both calls have come back.
    EXPECT_EQ(Run("Vemor.RenderText('Hi', 10, 20, 1, 1, 1, 1) Vemor.RenderScaledText('Hi', 10, 20, 2, 2, 1, 0, 0, 1) "
                  "return 'drawn'"),
              "drawn");
    EXPECT_EQ(Run("return (pcall(Vemor.RenderText, 'Hi', 10))"), "false") << "every number is required";
}

TEST_F(LuaVemorWorldApiTest, ContentIdsAreFoundByTheirWholeName)
{
    ::Manager& manager = m_world.GetManager();
    PlayerConfig::Load("players.xml", false);
    manager.LoadChallenges("challenges.xml", false);
    manager.GetMusic().LoadXml("music.xml", false);
    manager.GetSFXManager().LoadXml("sounds.xml", false);
    manager.GetItemConfig().LoadItems("items.xml", nullptr);
    manager.GetItemConfig().LoadCostumes("costumes2.xml", nullptr);

    // Names match whole and by case, so 'Tink', 'droplet' and 'Droplet ' with its trailing space
    // miss. A miss gives 0 for an entity type and -1 for the other lookups.
    const struct
    {
        std::string call;
        const char* result;
    } cases[] = {
        {"GetEntityTypeByName('Droplet')", "2"},
        {"GetEntityVariantByName('Blood Droplet')", "1"},
        {"GetEntityTypeByName('droplet')", "0"},
        {"GetEntityVariantByName('Droplet ')", "-1"},
        {"GetPlayerTypeByName('Tinker')", "1"},
        {"GetPlayerTypeByName('Tink')", "-1"},
        {"GetChallengeIdByName('Bare Hands')", "2"},
        {"GetChallengeIdByName('Bare')", "-1"},
        {"GetCostumeIdByPath('gfx/characters/costume_005.anm2')", "5"},
        {"GetCostumeIdByPath('costume_005.anm2')", "-1"},
        {"GetCostumeIdByPath('nowhere.anm2')", "-1"},
        {"GetCurseIdByName('Curse of the Sprawl')", "2"},
        {"GetCurseIdByName('Curse of the sprawl')", "-1"},
        {"GetMusicIdByName('Tune')", "2"},
        {"GetMusicIdByName('tune')", "-1"},
        {"GetSoundIdByName('Thud')", "28"},
        {"GetSoundIdByName('Thu')", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run("return Vemor." + c.call), c.result) << c.call;
}

// The cursor reads in window points, or in room coordinates as the screen conversion gives them;
// without a window no mouse button is down.
TEST_F(LuaVemorWorldApiTest, TheMouseCursorConvertsLikeAScreenPoint)
{
    ScriptedInputPlatform platform;
    ZIRK::Input::g_InputManager.SetInputPlatform(&platform);
    ASSERT_TRUE(ZIRK::Input::g_InputManager.Init());
    ZIRK::Input::g_InputManager.StopDetection();
    ZIRK::Input::g_InputManager.OnCursorPos(120.0, 80.0);
    const ZIRK::Math::Vector2 cursor = ZIRK::Input::g_InputManager.GetCursor(0);
    EXPECT_NE(cursor, ZIRK::Math::Vector2()) << "the keyboard device carries the cursor";
    // std::to_string writes six decimals where Lua would print 120.0, so the expected text passes
    // through Lua as well.
    EXPECT_EQ(Run("local p = Input.GetMousePosition(false) return p.X .. ' ' .. p.Y"),
              Run(std::string("return ") + std::to_string(cursor.X) + " .. ' ' .. " + std::to_string(cursor.Y)));
    m_world.GetRoom().RenderScrollOffset = ZIRK::Math::Vector2(6.0f, -4.0f);
    // Converting the window point by hand must give the same place as asking for room coordinates.
    EXPECT_EQ(Run("local a, b = Input.GetMousePosition(true), Vemor.ScreenToWorld(Input.GetMousePosition(false)) "
                  "return string.format('%.3f %.3f', a.X - b.X, a.Y - b.Y)"),
              "0.000 0.000");
    // Shows that the conversion really moves the point; if it did nothing, the difference above
    // would be zero as well.
    EXPECT_EQ(Run("return tostring(Input.GetMousePosition(true).X ~= Input.GetMousePosition(false).X)"), "true");
    for (const char* button : {"0", "7", "8", "-1"})
        EXPECT_EQ(Run(std::string("return tostring(Input.IsMouseBtnPressed(") + button + "))"), "false") << button;
    // platform is a local that was handed to the global manager, so the manager is shut down
    // before it goes away.
    ZIRK::Input::g_InputManager.Shutdown();
}

TEST(LuaVemorWorldNoGameTest, WorldFunctionsDoNothingWithoutAGame)
{
    ScriptEngine script;
    EXPECT_EQ(script.Run("return tostring(Vemor.GridSpawn(2, 0, Vector(160, 200), true))"), "nil");
    // An error in Explode or RenderText would replace the expected text with its message, so the
    // result also shows that both return quietly.
    EXPECT_EQ(script.Run("Vemor.Explode(Vector(1, 1), nil, 10) Vemor.RenderText('x', 0, 0, 1, 1, 1, 1) "
                         "return Vemor.GetTextWidth('x') .. ' ' .. Vemor.GetCurseIdByName('Curse of Gloom') .. ' ' .. "
                         "Vemor.GetSoundIdByName('Thud') .. ' ' .. Vemor.GetChallengeIdByName('Bare Hands')"),
              "0 -1 -1 -1");
    EXPECT_EQ(script.Run("local p = Input.GetMousePosition(true) local q = Input.GetMousePosition(false) "
                         "return tostring(p.X == q.X and p.Y == q.Y)"),
              "true")
        << "without a game the cursor is not converted";
}

} // namespace
