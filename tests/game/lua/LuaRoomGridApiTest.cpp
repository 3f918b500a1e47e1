/*
 * Checks the script side of a room and its grid objects against the C++ objects in a headless
 * world. The fixture stores the room in the Lua global R, and tests then drive it from either
 * side: a script acts and C++ looks at the result, or C++ changes something and a script reads it.
 * Much of the checking is about ownership, namely which answers are live views, which are copies
 * that must be assigned back, and which refuse writes. The last tests cover extreme damage values
 * and handles kept after their object has gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "PlayWorld.h"
#include "PropertyCases.h"
#include "ScriptEngine.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_TNT.h"
#include "room/Ambush.h"
#include "room/Room.h"
#include "room/ShockwaveParams.h"

namespace {

using ZIRK::Math::Vector2;
using PropertyCases::Bool;
using PropertyCases::Int;
using PropertyCases::Num;
using PropertyCases::Str;
using PropertyCases::Vec;

// A headless run of a 15 by 9 room, reached by scripts as Game():GetRoom().
class LuaRoomGridApiTest : public ::testing::Test
{
protected:
    // R is a global of the script engine, so it stays available to the later Run calls of the same
    // test.
    void SetUp() override { Run("R = Game():GetRoom()"); }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    Room& GetRoom() { return m_world.GetRoom(); }
    // Turns a column and row into the index that grid calls take, so tests need not work out cell
    // numbers by hand.
    int Cell(int column, int row) { return GetRoom().GetGridIndexAt(column, row); }

    // Comes before the engine so that it is destroyed after it, and script globals go while the
    // room they refer to still exists.
    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaRoomGridApiTest, RoomGettersAnswerAsTheRoom)
{
    Room& room = GetRoom();
    // Built from the room's own answers and joined in the same order as in the script below. The
    // literal 15x9 check that follows pins the size down independently.
    const std::string expected = std::to_string(room.GetGridWidth()) + " " + std::to_string(room.GetGridHeight()) +
                                 " " + std::to_string(room.GetGridSize()) + " " + std::to_string(room.GetRoomShape()) +
                                 " " + std::to_string(room.GetType()) + " " + std::to_string(room.GetGridIndex(Vector2(200, 200)));
    EXPECT_EQ(Run("return R:GetGridWidth() .. ' ' .. R:GetGridHeight() .. ' ' .. R:GetGridSize() .. ' ' .. "
                  "R:GetRoomShape() .. ' ' .. R:GetType() .. ' ' .. R:GetGridIndex(Vector(200, 200))"),
              expected);
    EXPECT_EQ(Run("return R:GetGridWidth() .. 'x' .. R:GetGridHeight()"), "15x9");
    const Vector2 centre = room.GetCenterPos();
    // The expected numbers are passed through Lua as well, because std::to_string prints a float
    // with six decimals while Lua prints it in its own short form. Both sides thus get the same
    // formatting.
    EXPECT_EQ(Run("local c = R:GetCenterPos() return c.X .. ' ' .. c.Y"),
              Run("return " + std::to_string(centre.X) + " .. ' ' .. " + std::to_string(centre.Y)));
    // Collision and path values must reach scripts as integers, not floats, which math.type tells
    // apart.
    EXPECT_EQ(Run("return math.type(R:GetGridCollision(16)) .. math.type(R:GetGridPath(16)) .. "
                  "tostring(R:IsPositionInRoom(R:GetCenterPos(), 0)) .. tostring(R:IsLShapedRoom())"),
              "integerintegertruefalse");
    // Reading an unknown field of this record gives nil and does not raise an error, unlike the
    // refused assignments elsewhere.
    EXPECT_EQ(Run("return type(R:GetLRoomAreaDesc()) .. tostring(R:GetLRoomAreaDesc().Anything)"), "userdatanil")
        << "an opaque record";
    EXPECT_EQ(Run("return math.type(R:GetEntities().Size)"), "integer");
    // Covers an index below the grid, one far beyond its 135 cells, and a door slot without a
    // door.
    EXPECT_EQ(Run("return tostring(R:GetGridEntity(-1)) .. tostring(R:GetGridEntity(100000)) .. tostring(R:GetDoor(9))"),
              "nilnilnil")
        << "indices outside the room answer nil";
}

// Every getter of the room whose answer stands still between two calls.
TEST_F(LuaRoomGridApiTest, EveryRoomGetterAnswersAsTheRoomDoes)
{
    Room& room = GetRoom();
    // The set-up gives several getters something other than a default to report: a rock for the
    // collision and lookup calls, a path value, a watch state and a scroll offset.
    ASSERT_TRUE(room.SpawnGridEntity(Cell(4, 4), GridEntityType::Rock, 0, 1, 0));
    room.SetGridPath(Cell(5, 5), 700);
    room.Soundscape().BrokenWatchState = 2;
    room.RenderScrollOffset = Vector2(3.0f, -4.0f);
    // Three different numbers, so that one seed getter cannot pass by giving another's answer.
    m_world.Descriptor.DecorationSeed = 11;
    m_world.Descriptor.SpawnSeed = 22;
    m_world.Descriptor.AwardSeed = 33;
    const Vector2 at(200.0f, 200.0f);
    const Vector2 rock = room.GetGridPosition(Cell(4, 4));
    // At and Rock are the Lua twins of the C++ vectors at and rock, so both sides pass the same
    // arguments.
    Run("At = Vector(200, 200) Rock = R:GetGridPosition(" + std::to_string(Cell(4, 4)) + ")");
    // Each row pairs a Lua expression with a C++ lambda for the expected value. Most ask the room
    // the same question, while those for values set above, such as 700, 2 and (3, -4), state the
    // number outright, so they would also catch a room that answers wrongly on both sides. Calls
    // that change the room do not belong here, because the two sides are asked one after the
    // other.
    const std::vector<PropertyCases::Getter> getters = {
        {"R:GetBackdropType()", [&] { return Int(room.GetBackdropType()); }},
        {"R:IsInitialized()", [&] { return Bool(room.IsInitialized()); }},
        {"R:GetGridCollision(" + std::to_string(Cell(4, 4)) + ")", [&] { return Int(static_cast<int>(room.GetGridCollision(Cell(4, 4)))); }},
        {"R:GetGridCollisionAtPos(Rock)", [&] { return Int(static_cast<int>(room.GetGridCollisionAtPos(rock))); }},
        {"R:GetDoorSlotPosition(2)", [&] { return Vec(room.GetDoorSlotPosition(2)); }},
        {"R:IsDoorSlotAllowed(0)", [&] { return Bool(room.IsDoorSlotAllowed(0)); }},
        {"R:GetType()", [&] { return Int(room.GetType()); }},
        {"R:GetDecorationSeed()", [&] { return Int(room.GetDecorationSeed()); }},
        {"R:GetSpawnSeed()", [&] { return Int(room.GetSpawnSeed()); }},
        {"R:GetAwardSeed()", [&] { return Int(room.GetAwardSeed()); }},
        {"R:GetRoomShape()", [&] { return Int(room.GetRoomShape()); }},
        {"R:GetRoomConfigStage()", [&] { return Int(room.GetRoomConfigStage()); }},
        {"R:GetGridPath(" + std::to_string(Cell(5, 5)) + ")", [&] { return Int(room.GetGridPath(Cell(5, 5))); }},
        {"R:GetGridPathFromPos(R:GetGridPosition(" + std::to_string(Cell(5, 5)) + "))", [&] { return Int(700); }},
        {"R:CheckLine(At, Rock, 0, 0, false, false)", [&] { return Bool(room.CheckLine(at, rock, 0, 0, false, false)); }},
        {"R:GetLaserTarget(At, Vector(1, 0))", [&] { return Vec(room.GetGrid().GetLaserTarget(at, Vector2(1.0f, 0.0f))); }},
        {"R:GetGridEntity(" + std::to_string(Cell(4, 4)) + "):GetGridIndex()", [&] { return Int(Cell(4, 4)); }},
        {"R:GetGridEntityFromPos(Rock):GetType()", [&] { return Int(static_cast<int>(GridEntityType::Rock)); }},
        {"R:GetGridWidth()", [&] { return Int(room.GetGridWidth()); }},
        {"R:GetGridHeight()", [&] { return Int(room.GetGridHeight()); }},
        {"R:GetGridSize()", [&] { return Int(room.GetGridSize()); }},
        {"R:IsClear()", [&] { return Bool(room.IsClear()); }},
        {"R:FindFreePickupSpawnPosition(Rock, 0, false)", [&] { return Vec(room.FindFreePickupSpawnPosition(rock, 0.0f, false)); }},
        {"R:FindFreeTilePosition(Rock, 40)", [&] { return Vec(room.FindFreeTilePosition(rock, 40.0f)); }},
        {"R:GetGridIndex(At)", [&] { return Int(room.GetGridIndex(at)); }},
        {"R:GetClampedGridIndex(Vector(-500, 90))", [&] { return Int(room.GetClampedGridIndex(Vector2(-500.0f, 90.0f))); }},
        {"R:GetGridPosition(20)", [&] { return Vec(room.GetGridPosition(20)); }},
        {"R:GetClampedPosition(Vector(-500, 9000), 10)", [&] { return Vec(room.GetClampedPosition(Vector2(-500.0f, 9000.0f), 10.0f)); }},
        {"R:IsPositionInRoom(Vector(-500, 90), 0)", [&] { return Bool(room.GetGrid().IsPositionInRoom(Vector2(-500.0f, 90.0f), 0.0f)); }},
        {"R:ScreenWrapPosition(Vector(-500, 90), 0)", [&] { return Vec(room.GetGrid().WrapPosition(Vector2(-500.0f, 90.0f), 0.0f, 0.0f, 0.0f, 0.0f)); }},
        {"R:IsLShapedRoom()", [&] { return Bool(room.IsLShapedRoom()); }},
        {"R:GetTopLeftPos()", [&] { return Vec(room.GetTopLeftPos()); }},
        {"R:GetBottomRightPos()", [&] { return Vec(room.GetBottomRightPos()); }},
        {"R:GetCenterPos()", [&] { return Vec(room.GetCenterPos()); }},
        {"R:GetFrameCount()", [&] { return Int(room.GetFrameCount()); }},
        {"R:GetAliveEnemiesCount()", [&] { return Int(room.GetAliveEnemiesCount()); }},
        {"R:GetAliveBossesCount()", [&] { return Int(room.GetAliveBossesCount()); }},
        {"R:GetBossID()", [&] { return Int(room.GetBossID()); }},
        {"R:GetSecondBossID()", [&] { return Int(room.GetSecondBossID()); }},
        {"R:IsSacrificeDone()", [&] { return Bool(room.IsSacrificeDone()); }},
        {"R:IsAmbushDone()", [&] { return Bool(room.IsAmbushDone()); }},
        {"R:IsAmbushActive()", [&] { return Bool(m_world.GetGame().GetAmbush().IsActive()); }},
        {"R:GetDevilRoomChance()", [&] { return Num(room.GetDevilRoomChance()); }},
        {"R:GetRedHeartDamage()", [&] { return Bool(room.GetRedHeartDamage()); }},
        {"R:GetBrokenWatchState()", [&] { return Int(2); }},
        {"R:IsFirstVisit()", [&] { return Bool(room.IsFirstVisit()); }},
        {"R:GetRenderSurfaceTopLeft()", [&] { return Vec(room.View().GetRenderSurfaceTopLeft()); }},
        {"R:GetRenderScrollOffset()", [&] { return Vec(Vector2(3.0f, -4.0f)); }},
        {"R:HasWaterPits()", [&] { return Bool(room.HasWaterPits()); }},
        {"R:GetShopLevel()", [&] { return Int(room.Shop().GetShopLevel()); }},
        {"R:GetLightingAlpha()", [&] { return Num(room.GetLightingAlpha()); }},
        {"R:GetDungeonRockIdx()", [&] { return Int(room.GetDungeonRockIdx()); }},
        {"R:GetTintedRockIdx()", [&] { return Int(room.GetTintedRockIdx()); }},
        {"R:HasSlowDown()", [&] { return Bool(room.HasSlowDown()); }},
        {"R:GetRandomTileIndex(77)", [&] { return Int(room.GetRandomTileIndex(77)); }},
        {"R:HasWater()", [&] { return Bool(room.HasWater()); }},
        {"R:HasTriggerPressurePlates()", [&] { return Bool(room.HasTriggerPressurePlates()); }},
        {"R:IsCurrentRoomLastBoss()", [&] { return Bool(room.IsCurrentRoomLastBoss()); }},
        {"R:IsFirstEnemyDead()", [&] { return Bool(room.IsFirstEnemyDead()); }},
        {"R:GetMirageDistance()", [&] { return Int(room.GetFinalBossDistance()); }},
        {"R:WorldToScreenPosition(At)", [&] { return Vec(room.WorldToScreenPosition(at)); }},
    };
    PropertyCases::Check(m_script, getters);
    // Started only after the table has been checked, so the getters above ran with the ambush as
    // the world set it up. The script asks the room, but the answer comes from the game's ambush
    // object.
    m_world.GetGame().GetAmbush().Start();
    ASSERT_TRUE(m_world.GetGame().GetAmbush().IsActive());
    EXPECT_EQ(Run("return tostring(R:IsAmbushActive())"), "true") << "the run's ambush, once it starts";
}

// Commands change the room, and what they remove answers nil afterwards.
TEST_F(LuaRoomGridApiTest, RoomCommandsAreSeenByTheGame)
{
    Room& room = GetRoom();
    // The commands need something to act on: a door in slot 2 on the last column, and a poop, a
    // rock and a pit in separate cells of row 3. The asserts stop the test early, since the checks
    // below dereference these objects.
    ASSERT_TRUE(room.SpawnDoor(2, Cell(14, 4)));
    ASSERT_TRUE(room.SpawnGridEntity(Cell(3, 3), GridEntityType::Poop, 0, 1, 0));
    ASSERT_TRUE(room.SpawnGridEntity(Cell(5, 3), GridEntityType::Rock, 0, 1, 0));
    ASSERT_TRUE(room.SpawnGridEntity(Cell(7, 3), GridEntityType::Pit, 0, 1, 0));
    // The script is a std::string because cell numbers are pasted into it, and the check is a
    // std::function because its lambda captures the room.
    struct Command
    {
        std::string script;
        const char* answer;
        std::function<bool()> seen;
    };
    // Only the door is removed outright. The damaged, destroyed and bridged objects stay in their
    // cells and show the effect through a state other than 0, which is why those checks can still
    // look them up.
    const std::vector<Command> commands = {
        {"R:RemoveDoor(2) return tostring(R:GetDoor(2))", "nil", [&] { return room.GetDoor(2) == nullptr; }},
        {"return tostring(R:DamageGrid(" + std::to_string(Cell(3, 3)) + ", 1))", "true",
         [&] { return room.GetGridEntity(Cell(3, 3))->GetState() > 0; }},
        {"return tostring(R:DestroyGrid(" + std::to_string(Cell(5, 3)) + ", true))", "true",
         [&] { return room.GetGridEntity(Cell(5, 3))->GetState() != 0; }},
        {"return tostring(R:TryMakeBridge(R:GetGridEntity(" + std::to_string(Cell(7, 3)) + ")))", "true",
         [&] { return room.GetGridEntity(Cell(7, 3))->GetState() != 0; }},
    };
    for (const Command& command : commands)
    {
        EXPECT_EQ(Run(command.script), command.answer) << command.script;
        EXPECT_TRUE(command.seen()) << command.script;
    }
    // The poop from the damage row is still in its cell, so this is a refusal of the wrong kind of
    // object and not of an empty cell.
    EXPECT_EQ(Run("return tostring(R:TryMakeBridge(R:GetGridEntity(" + std::to_string(Cell(3, 3)) + ")))"), "false")
        << "a grid object that is not a pit";
}

TEST_F(LuaRoomGridApiTest, RoomSettersAreSeenByTheGame)
{
    Room& room = GetRoom();
    // All the setters run as one script, so an error in one would stop those after it and show up
    // in the checks below.
    Run("R:SetClear(true) R:SetSacrificeDone(true) R:SetAmbushDone(true) R:SetFirstEnemyDead(true) "
        "R:SetBrokenWatchState(2) R:SetRedHeartDamage() R:SetSlowDown(30) R:KeepDoorsClosed() "
        "R:SetFloorColor(Color(1, 0, 0, 1, 0, 0, 0)) R:SetWallColor(Color(0, 1, 0, 1, 0, 0, 0))");
    EXPECT_TRUE(room.IsClear());
    EXPECT_TRUE(room.IsSacrificeDone());
    EXPECT_TRUE(room.IsAmbushDone());
    EXPECT_TRUE(room.IsFirstEnemyDead());
    EXPECT_EQ(room.Soundscape().BrokenWatchState, 2);
    EXPECT_TRUE(room.GetRedHeartDamage());
    EXPECT_TRUE(room.HasSlowDown());
    // The two colours differ in their first two components. Floor gets (1, 0, 0) and wall gets (0,
    // 1, 0), so if the setters were crossed both of these checks would read 1.
    EXPECT_EQ(room.View().FloorColor.Tint[1], 0.0f);
    EXPECT_EQ(room.View().WallColor.Tint[0], 0.0f);
    EXPECT_EQ(Run("return tostring(R:IsClear()) .. tostring(R:HasSlowDown()) .. R:GetBrokenWatchState()"), "truetrue2");
    // The call reports success as a boolean. The new path value is then read once through C++ and
    // once through the script, to cover both directions.
    EXPECT_TRUE(Run("return R:SetGridPath(20, 900)") == "true");
    EXPECT_EQ(room.GetGridPath(20), 900);
    EXPECT_EQ(Run("return R:GetGridPath(20)"), "900");
}

TEST_F(LuaRoomGridApiTest, ViewsFollowTheRoomAndCopiesDoNot)
{
    Room& room = GetRoom();
    // Both vectors are fetched before the room changes, which is what lets the next lines tell a
    // live view from a copy.
    Run("Scroll = R:GetRenderScrollOffset() Corner = R:GetTopLeftPos()");
    room.RenderScrollOffset = Vector2(7.0f, 8.0f);
    // Scroll was fetched before the offset changed, yet reads the new numbers, so it refers to the
    // room's own vector.
    EXPECT_EQ(Run("return Scroll.X .. ' ' .. Scroll.Y"), "7.0 8.0");
    // Views of the room's vectors refuse writes, so a script cannot move the scroll offset or the
    // render corner by way of a getter.
    EXPECT_NE(Run("Scroll.X = 1").find("no member named 'X'"), std::string::npos);
    EXPECT_NE(Run("R:GetRenderSurfaceTopLeft().Y = 1").find("no member named 'Y'"), std::string::npos);
    // Here the write to X is accepted but stays in the script's vector, and a new call still gives
    // the room's corner.
    EXPECT_EQ(Run("Corner.X = 12345 return R:GetTopLeftPos().X ~= 12345"), "true") << "a copy";
    EXPECT_NE(Run("R.Anything = 1").find("no member named 'Anything'"), std::string::npos) << "no properties";
    // The class name exists as a table, but calling it fails. As tostring uses only the first of
    // pcall's results, the error message is dropped and "false" remains.
    EXPECT_EQ(Run("return type(ShockwaveParams) .. tostring(pcall(ShockwaveParams))"), "tablefalse")
        << "no constructor";
}

TEST_F(LuaRoomGridApiTest, GridEntitiesAreSpawnedReadAndRemoved)
{
    const int cell = Cell(3, 2);
    // Scripts pass the kind as a plain number; the check on the spawned object below confirms that
    // 2 is a rock.
    EXPECT_EQ(Run("return tostring(R:SpawnGridEntity(" + std::to_string(cell) + ", 2, 0, 1, 0))"), "true");
    GridEntity* rock = GetRoom().GetGridEntity(cell);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetType(), GridEntityType::Rock);
    Run("G = R:GetGridEntity(" + std::to_string(cell) + ")");
    // A conversion to the matching kind gives an object, while a conversion to another kind gives
    // nil and raises no error.
    EXPECT_EQ(Run("return G:GetType() .. ' ' .. G:GetGridIndex() .. ' ' .. tostring(G:ToRock() ~= nil) .. ' ' .. "
                  "tostring(G:ToDoor())"),
              "2 " + std::to_string(cell) + " true nil");
    EXPECT_EQ(Run("local p = G.Position return tostring(p.X == R:GetGridPosition(G:GetGridIndex()).X)"), "true");
    // Looking the object up by position may give a separate Lua handle, so identity is compared
    // through GetPtrHash.
    EXPECT_EQ(Run("local g = R:GetGridEntityFromPos(G.Position) return tostring(GetPtrHash(g) == GetPtrHash(G))"),
              "true");
    Run("G.State = 3 G.VarData = 9 G.CollisionClass = 0");
    EXPECT_EQ(rock->GetState(), 3);
    EXPECT_EQ(rock->GetVarData(), 9);
    EXPECT_EQ(rock->GetCollisionClass(), GridCollisionClass::None);
    // State is 3 when both are fetched. After the write of 4 the save state reads 4, while the
    // copy still holds 3.
    EXPECT_EQ(Run("local own = G:GetSaveState() local copy = G.Desc G.State = 4 "
                  "return own.State .. ' ' .. copy.State"),
              "4 3")
        << "the save state is the entity's own; Desc is a copy";
    // Changing a copied Desc has no effect until it is assigned back. The copy is taken afresh
    // here, so assigning it brings back current values in the other fields.
    Run("local d = G.Desc d.VarData = 12 G.Desc = d");
    EXPECT_EQ(rock->GetVarData(), 12);
    // G.RNG gives a new copy at each read, so Next advances the local one only and the seed read
    // afterwards equals the one before.
    EXPECT_EQ(Run("local rng = G.RNG local before = G.RNG:GetSeed() rng:Next() return tostring(G.RNG:GetSeed() == before)"),
              "true")
        << "drawing from the copy leaves the rock's generator";

    Run("R:RemoveGridEntity(" + std::to_string(cell) + ", 0, false)");
    // The cell is checked after one room update. From here on the raw rock pointer must not be
    // used, since the object it named is gone.
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetGridEntity(cell), nullptr);
    EXPECT_EQ(Run("return tostring(R:GetGridEntity(" + std::to_string(cell) + "))"), "nil");
    // G was stored in a global before the removal and still exists in Lua, so the refusal has to
    // come from a check made when the handle is used.
    EXPECT_NE(Run("return G:GetType()").find("no longer exists"), std::string::npos)
        << "a kept view of a removed grid object is refused, not read";
    // A nil argument counts as "no bridge" and is not an error, so scripts can pass on a failed
    // lookup directly.
    EXPECT_EQ(Run("return tostring(R:TryMakeBridge(nil))"), "false");
}

// Every plain property of the grid classes: a script's write reaches the object, and the
// object's own change is what the script reads next.
TEST_F(LuaRoomGridApiTest, EveryGridPropertyWritesAndReadsTheObject)
{
    Room& room = GetRoom();
    ASSERT_TRUE(room.SpawnDoor(1, Cell(7, 0)));
    // The global's name doubles as the end of the conversion method, so "Rock" leads to ToRock.
    // Plate is the exception and is spelled out as ToPressurePlate when the script is built.
    const struct
    {
        const char* global;
        GridEntityType type;
        int column;
    } kinds[] = {{"Rock", GridEntityType::Rock, 2}, {"Poop", GridEntityType::Poop, 4}, {"Pit", GridEntityType::Pit, 6},
                 {"TNT", GridEntityType::TNT, 8}, {"Plate", GridEntityType::PressurePlate, 10},
                 {"Spikes", GridEntityType::Spikes, 12}};
    for (const auto& kind : kinds)
    {
        ASSERT_TRUE(room.SpawnGridEntity(Cell(kind.column, 4), kind.type, 0, 1, 0)) << kind.global;
        Run(std::string(kind.global) + " = R:GetGridEntity(" + std::to_string(Cell(kind.column, 4)) + "):To" +
            (kind.type == GridEntityType::PressurePlate ? "PressurePlate" : kind.global) + "()");
    }
    // Saved refers to the spikes' live save state, the same object that the C++ reference saved
    // names below.
    Run("Door = R:GetDoor(1) Saved = Spikes:GetSaveState()");
    GridEntity_Door& door = *room.GetDoor(1);
    // The casts are unchecked and rely on the kinds table: each column here must be the one where
    // that type was spawned, so moving an object means changing both places.
    auto& rock = *static_cast<GridEntity_Rock*>(room.GetGridEntity(Cell(2, 4)));
    auto& poop = *static_cast<GridEntity_Poop*>(room.GetGridEntity(Cell(4, 4)));
    auto& pit = *static_cast<GridEntity_Pit*>(room.GetGridEntity(Cell(6, 4)));
    auto& tnt = *static_cast<GridEntity_TNT*>(room.GetGridEntity(Cell(8, 4)));
    auto& plate = *static_cast<GridEntity_PressurePlate*>(room.GetGridEntity(Cell(10, 4)));
    auto& spikes = *static_cast<GridEntity_Spikes*>(room.GetGridEntity(Cell(12, 4)));
    GridEntity::Desc& saved = spikes.GetSaveState();
    // The third column is Lua source, so text values carry their own quotes. Variant 4000000000
    // and SpawnSeed 3000000000 exceed a signed 32-bit integer and check that these fields are
    // unsigned, while -2, -4 and -1 check that signed ones keep their sign. The Type row writes a
    // raw 3 and its change then puts Spikes back. As in the record tests, the C++ change differs
    // from the written value, so the second read cannot pass on an old answer.
    const std::vector<PropertyCases::Case> cases = {
        {"Rock", "State", "3", [&] { return Int(rock.GetState()); }, [&] { rock.SetState(1); }},
        {"Rock", "VarData", "9", [&] { return Int(rock.GetVarData()); }, [&] { rock.SetVarData(-4); }},
        {"Rock", "CollisionClass", "0", [&] { return Int(static_cast<int>(rock.GetCollisionClass())); },
         [&] { rock.SetCollisionClass(static_cast<GridCollisionClass>(2)); }},
        {"Rock", "Anim", "'big'", [&] { return Str(rock.Anim); }, [&] { rock.Anim = "small"; }},
        {"Rock", "RubbleAnim", "'rubble2'", [&] { return Str(rock.GetRubbleAnim()); }, [&] { rock.SetRubbleAnim("dust"); }},
        {"Rock", "FrameCnt", "5", [&] { return Int(rock.FrameCnt); }, [&] { rock.FrameCnt = 6; }},
        {"Saved", "Type", "3", [&] { return Int(static_cast<int>(saved.Type)); }, [&] { saved.Type = GridEntityType::Spikes; }},
        {"Saved", "Variant", "4000000000", [&] { return Int(saved.Variant); }, [&] { saved.Variant = 2; }},
        {"Saved", "State", "-2", [&] { return Int(saved.State); }, [&] { saved.State = 1; }},
        {"Saved", "SpawnCount", "4", [&] { return Int(saved.SpawnCount); }, [&] { saved.SpawnCount = 5; }},
        {"Saved", "SpawnSeed", "3000000000", [&] { return Int(saved.SpawnSeed); }, [&] { saved.SpawnSeed = 17; }},
        {"Saved", "VarData", "6", [&] { return Int(saved.VarData); }, [&] { saved.VarData = 7; }},
        {"Saved", "Initialized", "false", [&] { return Bool(saved.Initialized); }, [&] { saved.Initialized = true; }},
        {"Saved", "VariableSeed", "88", [&] { return Int(saved.VariableSeed); }, [&] { saved.VariableSeed = 99; }},
        {"Door", "Direction", "3", [&] { return Int(door.Direction); }, [&] { door.Direction = 1; }},
        {"Door", "TargetRoomIndex", "12", [&] { return Int(door.TargetRoomIndex); }, [&] { door.TargetRoomIndex = -1; }},
        {"Door", "Slot", "5", [&] { return Int(door.Slot); }, [&] { door.Slot = 1; }},
        {"Door", "CurrentRoomType", "5", [&] { return Int(door.CurrentRoomType); }, [&] { door.CurrentRoomType = 1; }},
        {"Door", "TargetRoomType", "6", [&] { return Int(door.TargetRoomType); }, [&] { door.TargetRoomType = 2; }},
        {"Door", "ExtraVisible", "true", [&] { return Bool(door.ExtraVisible); }, [&] { door.ExtraVisible = false; }},
        {"Door", "Busted", "true", [&] { return Bool(door.Busted); }, [&] { door.Busted = false; }},
        {"Door", "PreviousState", "2", [&] { return Int(door.PreviousState); }, [&] { door.PreviousState = 1; }},
        {"Door", "PreviousVariant", "4", [&] { return Int(door.PreviousVariant); }, [&] { door.PreviousVariant = 3; }},
        {"Door", "OpenAnimation", "'Opened'", [&] { return Str(door.OpenAnimation); }, [&] { door.OpenAnimation = "A"; }},
        {"Door", "CloseAnimation", "'Shut'", [&] { return Str(door.CloseAnimation); }, [&] { door.CloseAnimation = "B"; }},
        {"Door", "LockedAnimation", "'Locked'", [&] { return Str(door.LockedAnimation); }, [&] { door.LockedAnimation = "C"; }},
        {"Door", "OpenLockedAnimation", "'Unlock'", [&] { return Str(door.OpenLockedAnimation); },
         [&] { door.OpenLockedAnimation = "D"; }},
        {"Poop", "ReviveTimer", "30", [&] { return Int(poop.ReviveTimer); }, [&] { poop.ReviveTimer = 2; }},
        {"Poop", "StateAnimation", "'State2'", [&] { return Str(poop.StateAnimation); }, [&] { poop.StateAnimation = "S"; }},
        {"Poop", "UnderPlayer", "true", [&] { return Bool(poop.UnderPlayer); }, [&] { poop.UnderPlayer = false; }},
        {"Poop", "ReducedSpawnRate", "true", [&] { return Bool(poop.ReducedSpawnRate); }, [&] { poop.ReducedSpawnRate = false; }},
        {"Pit", "HasLadder", "true", [&] { return Bool(pit.HasLadder); }, [&] { pit.HasLadder = false; }},
        {"TNT", "FrameCnt", "8", [&] { return Int(tnt.FrameCnt); }, [&] { tnt.FrameCnt = 1; }},
        {"Plate", "NextWaveAnimation", "'Wave'", [&] { return Str(plate.NextWaveAnimation); },
         [&] { plate.NextWaveAnimation = "W"; }},
        {"Spikes", "Timeout", "6", [&] { return Int(spikes.Timeout); }, [&] { spikes.Timeout = 2; }},
    };
    PropertyCases::Check(m_script, cases);

    // Fields of class type: a change made to the copy read is the game's only once assigned back.
    Run("local s = Door.ExtraSprite s.Rotation = 30 Plain = Door.ExtraSprite.Rotation Door.ExtraSprite = s "
        "local t = Plate.TimerPlate t.Rotation = 60 Plate.TimerPlate = t "
        "local r = Plate.WaveModeRNG r:SetSeed(1234, 35) Plate.WaveModeRNG = r");
    // Plain was read after the copy had been turned to 30 but before it was assigned back, so it
    // still shows the door's own 0.0.
    EXPECT_EQ(Run("return Plain"), "0.0");
    EXPECT_EQ(door.ExtraSprite.Rotation, 30.0f);
    EXPECT_EQ(plate.TimerPlate.Rotation, 60.0f);
    EXPECT_EQ(plate.WaveModeRNG.GetSeed(), 1234u);
    // Drawing from a copy that is never assigned back leaves the plate's generator at the seed
    // 1234 set just before.
    EXPECT_EQ(Run("local r = Plate.WaveModeRNG r:Next() return Plate.WaveModeRNG:GetSeed()"), "1234");
}

TEST_F(LuaRoomGridApiTest, GridSpritesAreCopies)
{
    const int cell = Cell(4, 3);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(cell, GridEntityType::Rock, 0, 1, 0));
    auto* rock = static_cast<GridEntity_Rock*>(GetRoom().GetGridEntity(cell));
    // Gives the rotation a known start, so the 0.0 expected below does not depend on what spawning
    // left in the sprite.
    rock->GetSprite().Rotation = 0.0f;
    Run("Rock = R:GetGridEntity(" + std::to_string(cell) + "):ToRock()");
    // The second read of Rock.Sprite returns a fresh copy, so the 45 set on s is not seen.
    EXPECT_EQ(Run("local s = Rock.Sprite s.Rotation = 45 return Rock.Sprite.Rotation"), "0.0");
    // The same change followed by an assignment does reach the rock, and GetSprite shows it from
    // the script side before C++ confirms it.
    EXPECT_EQ(Run("local s = Rock.Sprite s.Rotation = 45 Rock.Sprite = s return Rock:GetSprite().Rotation"), "45.0");
    EXPECT_EQ(rock->GetSprite().Rotation, 45.0f);
    EXPECT_NE(Run("Rock:GetSprite().Rotation = 1").find("no member named"), std::string::npos)
        << "the rock's own sprite is read-only";
    Run("Rock.Anim = 'big' Rock.RubbleAnim = 'rubble2' Rock.FrameCnt = 5 Rock:SetBigRockFrame(2)");
    EXPECT_EQ(rock->Anim, "big");
    EXPECT_EQ(rock->GetRubbleAnim(), "rubble2");
    EXPECT_EQ(rock->FrameCnt, 5);
    // The expected frame is taken from the rock itself, so this compares the script's getter with
    // the C++ one after the script has set the frame.
    EXPECT_EQ(Run("return Rock:GetRubbleAnim() .. Rock:GetBigRockFrame()"), "rubble2" + std::to_string(rock->GetBigRockFrame()));
}

TEST_F(LuaRoomGridApiTest, DoorMembers)
{
    Room& room = GetRoom();
    ASSERT_TRUE(room.SpawnDoor(1, Cell(7, 0)));
    GridEntity_Door* door = room.GetDoor(1);
    ASSERT_NE(door, nullptr);
    Run("D = R:GetDoor(1)");
    // The expected open state and slot are read from the door, so the test does not fix how a
    // newly spawned door starts out.
    EXPECT_EQ(Run("return D:GetGridIndex() .. ' ' .. tostring(D:IsOpen()) .. ' ' .. D.Slot"),
              std::to_string(Cell(7, 0)) + " " + (door->IsOpen() ? "true" : "false") + " " + std::to_string(door->Slot));
    // Remembered before the script writes Direction, so that the later comparison can show the
    // sprite was not turned along with the field.
    const float rotation = door->GetSprite().Rotation;
    Run("D.Slot = 5");
    // D was fetched through slot 1 but refers to the door object, so it goes on working after its
    // Slot field says 5.
    EXPECT_EQ(door->Slot, 5);
    Run("D.Direction = 3 D.TargetRoomIndex = 12 D.PreviousState = 2 D.PreviousVariant = 4 D.Busted = true "
        "D.ExtraVisible = true D.OpenAnimation = 'Opened' D.CurrentRoomType = 5 D.TargetRoomType = 6");
    EXPECT_EQ(door->Direction, 3);
    EXPECT_EQ(door->GetSprite().Rotation, rotation) << "the field alone is written";
    EXPECT_EQ(door->TargetRoomIndex, 12);
    EXPECT_EQ(door->PreviousState, 2);
    EXPECT_EQ(door->PreviousVariant, 4);
    EXPECT_TRUE(door->Busted);
    EXPECT_TRUE(door->ExtraVisible);
    EXPECT_EQ(door->OpenAnimation, "Opened");
    // PreviousState must arrive as an integer. The digits 5 and 6 are the current and target room
    // types just written, and IsRoomType(6) is true although the current type is 5, so it takes
    // the target type into account.
    EXPECT_EQ(Run("return math.type(D.PreviousState) .. tostring(D:IsBusted()) .. D.CurrentRoomType .. "
                  "D.TargetRoomType .. tostring(D:IsRoomType(6))"),
              "integertrue56true");
    EXPECT_EQ(Run("return type(D:GetSpriteOffset())"), "userdata");
    EXPECT_NE(Run("D:GetSpriteOffset().X = 1").find("no member named"), std::string::npos);
}

TEST_F(LuaRoomGridApiTest, OtherKindsReachTheirFields)
{
    Room& room = GetRoom();
    ASSERT_TRUE(room.SpawnGridEntity(Cell(2, 2), GridEntityType::TNT, 0, 1, 0));
    ASSERT_TRUE(room.SpawnGridEntity(Cell(5, 5), GridEntityType::Spikes, 0, 1, 0));
    ASSERT_TRUE(room.SpawnGridEntity(Cell(6, 5), GridEntityType::PressurePlate, 0, 1, 0));
    // Both fields are written straight on the result of the conversion, without keeping it in a
    // variable, and still reach the objects in the room.
    Run("R:GetGridEntity(" + std::to_string(Cell(2, 2)) + "):ToTNT().FrameCnt = 8 " +
        "R:GetGridEntity(" + std::to_string(Cell(5, 5)) + "):ToSpikes().Timeout = 6");
    EXPECT_EQ(static_cast<GridEntity_TNT*>(room.GetGridEntity(Cell(2, 2)))->FrameCnt, 8);
    EXPECT_EQ(static_cast<GridEntity_Spikes*>(room.GetGridEntity(Cell(5, 5)))->Timeout, 6);
    auto* plate = static_cast<GridEntity_PressurePlate*>(room.GetGridEntity(Cell(6, 5)));
    // The name is joined at run time and held only by a local that ends with the block, so the
    // forced collection is free to release the Lua string. The text can be read afterwards only if
    // the plate has copied it.
    Run("do local name = 'Wave' .. 'Next' R:GetGridEntity(" + std::to_string(Cell(6, 5)) +
        "):ToPressurePlate().NextWaveAnimation = name end collectgarbage()");
    EXPECT_EQ(plate->NextWaveAnimation, "WaveNext") << "the plate keeps its own text";
}

// Damage from a script adds to a grid object's state: the largest and the smallest integers
// end at the last state or change nothing, never wrap.
TEST_F(LuaRoomGridApiTest, ExtremeDamageSaturates)
{
    Room& room = GetRoom();
    // The state is the last one the kind can reach by damage, where the largest hit is expected to
    // stop.
    struct Case
    {
        GridEntityType type;
        int32_t state;
    };
    const Case cases[] = {{GridEntityType::Poop, 4}, {GridEntityType::TNT, 4}, {GridEntityType::FirePlace, 4}};
    int column = 2;
    for (const Case& c : cases)
    {
        // Each kind gets its own cell in row 6, as the column moves on after every spawn.
        const int cell = Cell(column++, 6);
        ASSERT_TRUE(room.SpawnGridEntity(cell, c.type, 0, 1, 0)) << static_cast<int>(c.type);
        GridEntity* grid = room.GetGridEntity(cell);
        // A start at 1 makes the largest hit overflow if it were simply added: 1 + 2147483647 is
        // one more than a 32-bit int can hold.
        grid->SetState(1);
        // The smallest integer would bring the state to 1 - 2147483648, far below zero. The call
        // must report false and leave the state at 1.
        EXPECT_EQ(Run("return tostring(R:DamageGrid(" + std::to_string(cell) + ", -2147483648))"), "false");
        EXPECT_EQ(grid->GetState(), 1) << static_cast<int>(c.type);
        Run("R:DamageGrid(" + std::to_string(cell) + ", 2147483647)");
        EXPECT_EQ(grid->GetState(), c.state) << static_cast<int>(c.type);
        // The object is already at its last state, so a second huge hit through the object's own
        // Hurt must also report that nothing changed.
        EXPECT_EQ(Run("return tostring(R:GetGridEntity(" + std::to_string(cell) + "):Hurt(2147483647))"), "false")
            << "nothing is left to hurt";
    }
}

TEST_F(LuaRoomGridApiTest, AKeptRoomIsRefusedOnceItsGameIsGone)
{
    std::string answer;
    {
        // Lives only in this block, while the engine belongs to the fixture and outlives it. The
        // Lua global Other is therefore left holding a room that has been destroyed.
        Room other;
        m_script.Set<Room*>("Other", &other);
        // Shows that the handle works while the room exists, so the refusal below can only be due
        // to its end.
        EXPECT_EQ(Run("return Other:GetGridWidth()"), std::to_string(other.GetGridWidth()));
    }
    // Nothing tells the engine here that the room is gone. The use itself must be caught and
    // answered with an error that names the type.
    answer = Run("return Other:GetGridWidth()");
    EXPECT_NE(answer.find("Room no longer exists"), std::string::npos) << answer;
}

} // namespace
