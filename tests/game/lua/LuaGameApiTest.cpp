/*
 * Checks the script interface of the game and the level, plus the conversion from room to screen
 * positions. The fixture builds a small floor by hand, so that room indices and counts are known
 * in advance. A table of scripts then changes the run and the floor, each entry paired with a C++
 * check of the same state. The remaining tests separate what is handed out by reference, as a view
 * or as a copy, and pin down the rounding to pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Graphics/DisplayValues.h"
#include "Math/Vector2.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "core/WindowLayout.h"
#include "level/LevelGenerator.h"
#include "room/RoomLayout.h"

namespace {

using ZIRK::Math::Vector2;

// A headless run with two ordinary rooms side by side (cells 45 and 46), the player in the
// first, and a script engine over it.
class LuaGameApiTest : public ::testing::Test
{
protected:
    // A cell index is y * 13 + x, so the rooms at x 6 and 7 in row 3 become 3 * 13 + 6 = 45 and
    // 46.
    void SetUp() override
    {
        Level& level = m_world.GetLevel();
        for (int x : {6, 7})
        {
            RoomLayout& layout = x == 6 ? m_first : m_second;
            layout.Type = 1;
            layout.Shape = 1;
            layout.Width = 13;
            layout.Height = 7;
            LevelGenerator::Room room;
            room.X = x;
            room.Y = 3;
            // Each room gets its own seed, 7 + 6 = 13 and 7 + 7 = 14. The layout is passed by
            // address, so it has to be a member and not a local of the loop.
            ASSERT_TRUE(level.PlaceRoom(room, &layout, 7u + static_cast<uint32_t>(x)));
        }
        // The level's current index and the room's descriptor are set separately and must name the
        // same cell, 45.
        level.SetCurrentRoomIndex(45);
        m_world.GetRoom().SetDescriptor(&level.GetRoomByIdx(45));
    }

    std::string Run(const std::string& text) { return m_script.Run(text); }
    Game& GetGame() { return m_world.GetGame(); }
    Level& GetLevel() { return m_world.GetLevel(); }

    PlayWorld m_world;
    ScriptEngine m_script;
    // One layout for each room, living as long as the fixture so that they last through the whole
    // test body.
    RoomLayout m_first;
    RoomLayout m_second;
};

TEST_F(LuaGameApiTest, ScriptsChangeTheRunAndTheFloorThroughGameAndLevel)
{
    // One script, the text it must give, and a check on the C++ side. The second check catches a
    // getter and setter that agree with each other but never reach the game.
    struct Case
    {
        const char* script;
        const char* result;
        std::function<bool(Game&, Level&)> effect;
    };
    // The cases share one game and run in this order, and some build on the one before:
    // RemoveCurse clears the curse that AddCurse set. Results are often joined without a space, so
    // "41" is stage 4 and stage type 1, and "42" is 4 for the wave and 2 for the angel. In "1true"
    // there is one player, and asking for player 5 gives the same object as player 0.
    // DadoZaduParTime is stored as StageNineParTime, and TimeCounter is what GetRunTime returns.
    const Case cases[] = {
        {"Game():ShakeScreen(12) return Game():GetScreenShakeCountdown()", "12",
         [](Game& g, Level&) { return g.GetScreenShakeCountdown() == 12; }},
        {"Game():SetLastDevilRoomStage(3) return math.type(Game():GetLastDevilRoomStage()) .. "
         "Game():GetLastDevilRoomStage()",
         "integer3", [](Game& g, Level&) { return g.GetLastDevilRoomStage() == 3; }},
        {"Game():AddEncounteredBoss(20, 1) return tostring(Game():HasEncounteredBoss(20, 1)) .. "
         "Game():GetNumEncounteredBosses()",
         "true1", [](Game& g, Level&) { return g.HasEncounteredBoss(20, 1); }},
        {"Game():SetStateFlag(5, true) return tostring(Game():GetStateFlag(5))", "true",
         [](Game& g, Level&) { return g.GetStateFlag(5); }},
        {"Game().BossRushParTime = 1200 return Game().BossRushParTime", "1200",
         [](Game& g, Level&) { return g.BossRushParTime == 1200; }},
        {"Game().DadoZaduParTime = 1500 return Game().DadoZaduParTime", "1500",
         [](Game& g, Level&) { return g.StageNineParTime == 1500; }},
        {"Game().TimeCounter = 77 return Game().TimeCounter", "77",
         [](Game& g, Level&) { return g.GetRunTime() == 77; }},
        {"Game().Challenge = 4 return Game().Challenge", "4", [](Game& g, Level&) { return g.Challenge == 4; }},
        {"Game():DonateWave(4) Game():DonateAngel(2) "
         "return Game():GetDonationModWave() .. Game():GetDonationModAngel()",
         "42", [](Game& g, Level&) { return g.GetDonationModWave() == 4 && g.GetDonationModAngel() == 2; }},
        {"Game():Darken(0.5, 30) return Game():GetTargetDarkness()", "0.5",
         [](Game& g, Level&) { return g.GetTargetDarkness() == 0.5f; }},
        {"Game():AddPixelation(10)", "", [](Game& g, Level&) { return g.GetPixelationCountdown() == 10; }},
        {"Game():ShowHallucination(20, 1) return tostring(Game():HasHallucination())", "true",
         [](Game& g, Level&) { return g.GetHallucinationCountdown() == 20; }},
        {"return Game():GetNumPlayers() .. "
         "tostring(GetPtrHash(Game():GetPlayer(5)) == GetPtrHash(Game():GetPlayer(0)))",
         "1true",
         [](Game&, Level&) { return true; }},
        {"local l = Game():GetLevel() l:SetStage(4, 1) return l:GetStage() .. l:GetStageType()", "41",
         [](Game&, Level& l) { return l.GetStage() == 4 && l.GetStageType() == 1; }},
        {"local l = Game():GetLevel() l:AddCurse(1, false) return l:GetCurses() & 1", "1",
         [](Game&, Level& l) { return (l.GetCurses() & 1u) != 0; }},
        {"Game():GetLevel():RemoveCurse(1) return Game():GetLevel():GetCurses() & 1", "0",
         [](Game&, Level& l) { return (l.GetCurses() & 1u) == 0; }},
        {"Game():GetLevel().WaveModeWave = 3 return Game():GetLevel().WaveModeWave", "3",
         [](Game&, Level& l) { return l.GetWaveModeWave() == 3; }},
        {"Game():GetLevel().EnterDoor = 2 Game():GetLevel().LeaveDoor = 0 "
         "return Game():GetLevel().EnterDoor .. Game():GetLevel().LeaveDoor",
         "20", [](Game&, Level& l) { return l.GetEnterDoor() == 2 && l.GetLeaveDoor() == 0; }},
        {"Game():GetLevel().DungeonReturnRoomIndex = 46 local p = Game():GetLevel().DungeonReturnPosition "
         "return Game():GetLevel().DungeonReturnRoomIndex .. ' ' .. p.X .. ' ' .. p.Y",
         "46 320.0 280.0", [](Game&, Level& l) { return l.GetDungeonReturnRoomIndex() == 46; }},
        {"Game():GetLevel().DungeonReturnPosition = Vector(100, 120)", "",
         [](Game&, Level& l) {
             // Index 46 was written by the case before this one; setting the position must leave
             // it alone.
             return l.GetDungeonReturnPosition().X == 100.0f && l.GetDungeonReturnRoomIndex() == 46;
         }},
        {"Game():GetLevel():SetCanSeeEverything(true) return tostring(Game():GetLevel():GetCanSeeEverything())", "true",
         [](Game&, Level& l) { return l.GetCanSeeEverything(); }},
        {"Game():GetLevel():AddAngelRoomChance(0.25) return Game():GetLevel():GetAngelRoomChance()", "0.25",
         [](Game&, Level& l) { return l.GetAngelRoomChance() == 0.25f; }},
        {"Game():GetLevel():DisableDevilRoom() return tostring(Game():GetLevel():IsDevilRoomDisabled())", "true",
         [](Game&, Level& l) { return l.IsDevilRoomDisabled(); }},
        {"return Game():GetLevel():GetCurrentRoomIndex() .. ' ' .. Game():GetLevel():GetPreviousRoomIndex()", "45 0",
         [](Game&, Level&) { return true; }},
    };
    for (const Case& c : cases)
    {
        // Both checks let the test go on, so one failing case does not hide the others, and the
        // script's text names the case.
        EXPECT_EQ(Run(c.script), c.result) << c.script;
        EXPECT_TRUE(c.effect(GetGame(), GetLevel())) << c.script;
    }
}

TEST_F(LuaGameApiTest, SpawnPutsTheEntityInTheRoomAndRefusesAPlayer)
{
    EXPECT_EQ(Run("local e = Game():Spawn(5, 20, Vector(200, 240), Vector(0, 0), nil, 1, 99) "
                  "return e.Type .. ' ' .. e.Variant .. ' ' .. e.Position.X .. ' ' .. tostring(e:ToPickup() ~= nil)"),
              "5 20 200.0 true");
    // Type 1 is the player's type, and this call must not create another one.
    EXPECT_EQ(Run("return tostring(Game():Spawn(1, 0, Vector(200, 240), Vector(0, 0), nil, 0, 1))"), "nil");
    // The extra parentheses cut pcall down to its first result, the success flag, so the error
    // message does not reach the comparison.
    EXPECT_EQ(Run("return (pcall(Game().SpawnEntityDesc, Game(), {}, Vector(0, 0), nil))"), "false")
        << "the descriptor's type takes no Lua value";
}

// Objects handed out by reference change the game; a read-only view follows the game's value.
TEST_F(LuaGameApiTest, ReferencesViewsAndCopiesBehaveAsTheirKind)
{
    // Kept in a global, so the view is older than the value it is asked for two lines further
    // down.
    Run("offset = Game().ScreenShakeOffset");
    GetGame().ScreenShakeOffset = Vector2(3.0f, 4.0f);
    EXPECT_EQ(Run("return offset.X .. ' ' .. offset.Y"), "3.0 4.0") << "the view follows the game's offset";
    EXPECT_EQ(Run("return (pcall(function() offset.X = 1 end))"), "false") << "a read-only view";
    Run("Game().ScreenShakeOffset = Vector(7, 8)");
    EXPECT_EQ(GetGame().ScreenShakeOffset.X, 7.0f);

    EXPECT_EQ(Run("local rooms = Game():GetLevel():GetRooms() return rooms.Size .. ' ' .. "
                  "Game():GetLevel():GetRoomCount()"),
              "2 2");
    // The generator is passed by reference: the query draws from the script's own object, so its
    // seed differs afterwards. Both rooms of the fixture have type 1, so either index is a correct
    // answer.
    EXPECT_EQ(Run("local r = RNG() r:SetSeed(5, 35) local before = r:GetSeed() "
                  "local index = Game():GetLevel():QueryRoomTypeIndex(1, false, r) "
                  "return tostring(r:GetSeed() ~= before) .. ' ' .. tostring(index == 45 or index == 46)"),
              "true true")
        << "the script's generator advances";
    // The reverse case: the script receives the level's generator itself, and a draw made in Lua
    // must show in C++.
    const uint32_t before = GetLevel().GetDevilAngelRoomRNG().GetSeed();
    Run("Game():GetLevel():GetDevilAngelRoomRNG():Next()");
    EXPECT_NE(GetLevel().GetDevilAngelRoomRNG().GetSeed(), before) << "the floor's own generator";
    // Two calls give two script objects, so the hashes are compared to show that both stand for
    // the same descriptor.
    EXPECT_EQ(Run("return GetPtrHash(Game():GetLevel():GetCurrentRoomDesc()) == "
                  "GetPtrHash(Game():GetLevel():GetRoomByIdx(45))"),
              "true");
    EXPECT_EQ(Run("return tostring(Game():GetLevel():GetCurrentRoom() ~= nil) .. tostring(Game():GetRoom() ~= nil)"),
              "truetrue");
    // Writing X changes only the vector this call returned; the next call still gives 0.
    EXPECT_EQ(Run("local v = Game():GetLevel():GetEnterPosition() v.X = 9 "
                  "return Game():GetLevel():GetEnterPosition().X"),
              "0.0")
        << "a new vector each time";
    // Reading an unknown member gives nil here and raises no error.
    EXPECT_EQ(Run("return type(Game():GetItemHistory()) .. ' ' .. tostring(Game():GetItemHistory().Anything)"),
              "userdata nil")
        << "an opaque value";
    EXPECT_EQ(Run("return (pcall(function() Game().Difficulty = 1 end))"), "false") << "read-only";
    EXPECT_EQ(Run("return Game():GetSeeds():GetStartSeed() == Game():GetSeeds():GetStartSeed()"), "true");
}

// A room point goes to the frame's pixel grid: 338 by 182 field pixels centred, at 0.65 each.
TEST(LuaVemorRenderPositionTest, RoomPointsLandOnWholeFramebufferPixels)
{
    ScriptEngine script;
    // The display values are globals shared with other tests, so they are saved here and put back
    // at the end. The checks in between are all EXPECT, which does not leave the test early; an
    // ASSERT could skip the restoring.
    const float width = ZIRK::Graphics::ScreenWidth;
    const float height = ZIRK::Graphics::ScreenHeight;
    const float pixels = PixelsPerPoint;
    const float scale = PointScale;
    ZIRK::Graphics::ScreenWidth = 480.0f;
    ZIRK::Graphics::ScreenHeight = 270.0f;
    PixelsPerPoint = 1.0f;
    PointScale = 2.0f;
    // The margins are (480 - 338) / 2 = 71 and (270 - 182) / 2 = 44. The expected 97 is 71 + 40 *
    // 0.65 and 83 is 44 + 60 * 0.65, so room point (60, 140) falls on the corner of the centred
    // area. Both results are whole, so no rounding shows yet.
    EXPECT_EQ(script.Run("local p = Vemor.WorldToRenderPosition(Vector(100, 200)) return p.X .. ' ' .. p.Y"),
              "97.0 83.0");
    // One unit further gives 97.65 and 83.65. With two pixels to a point the grid has half steps:
    // 97.65 * 2 = 195.3 becomes 195, which is 97.5 points.
    EXPECT_EQ(script.Run("local p = Vemor.WorldToRenderPosition(Vector(101, 201)) return p.X .. ' ' .. p.Y"),
              "97.5 83.5")
        << "195.3 and 167.3 half pixels round down";
    // With one pixel to a point the same room point has only whole numbers to land on.
    PointScale = 1.0f;
    EXPECT_EQ(script.Run("local p = Vemor.WorldToRenderPosition(Vector(101, 201)) return p.X .. ' ' .. p.Y"),
              "98.0 84.0")
        << "97.65 and 83.65 round to whole pixels";
    ZIRK::Graphics::ScreenWidth = width;
    ZIRK::Graphics::ScreenHeight = height;
    PixelsPerPoint = pixels;
    PointScale = scale;
}

} // namespace
