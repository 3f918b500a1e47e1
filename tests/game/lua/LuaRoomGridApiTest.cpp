#include <gtest/gtest.h>

#include <string>

#include "Math/Vector2.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_TNT.h"
#include "room/Room.h"
#include "room/ShockwaveParams.h"

namespace {

using ZIRK::Math::Vector2;

// A headless run of a 15 by 9 room, reached by scripts as Game():GetRoom().
class LuaRoomGridApiTest : public ::testing::Test
{
protected:
    void SetUp() override { Run("R = Game():GetRoom()"); }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    Room& GetRoom() { return m_world.GetRoom(); }
    int Cell(int column, int row) { return GetRoom().GetGridIndexAt(column, row); }

    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaRoomGridApiTest, RoomGettersAnswerAsTheRoom)
{
    Room& room = GetRoom();
    const std::string expected = std::to_string(room.GetGridWidth()) + " " + std::to_string(room.GetGridHeight()) +
                                 " " + std::to_string(room.GetGridSize()) + " " + std::to_string(room.GetRoomShape()) +
                                 " " + std::to_string(room.GetType()) + " " + std::to_string(room.GetGridIndex(Vector2(200, 200)));
    EXPECT_EQ(Run("return R:GetGridWidth() .. ' ' .. R:GetGridHeight() .. ' ' .. R:GetGridSize() .. ' ' .. "
                  "R:GetRoomShape() .. ' ' .. R:GetType() .. ' ' .. R:GetGridIndex(Vector(200, 200))"),
              expected);
    EXPECT_EQ(Run("return R:GetGridWidth() .. 'x' .. R:GetGridHeight()"), "15x9");
    const Vector2 centre = room.GetCenterPos();
    EXPECT_EQ(Run("local c = R:GetCenterPos() return c.X .. ' ' .. c.Y"),
              Run("return " + std::to_string(centre.X) + " .. ' ' .. " + std::to_string(centre.Y)));
    EXPECT_EQ(Run("return math.type(R:GetGridCollision(16)) .. math.type(R:GetGridPath(16)) .. "
                  "tostring(R:IsPositionInRoom(R:GetCenterPos(), 0)) .. tostring(R:IsLShapedRoom())"),
              "integerintegertruefalse");
    EXPECT_EQ(Run("return type(R:GetLRoomAreaDesc()) .. tostring(R:GetLRoomAreaDesc().Anything)"), "userdatanil")
        << "an opaque record";
    EXPECT_EQ(Run("return math.type(R:GetEntities().Size)"), "integer");
    EXPECT_EQ(Run("return tostring(R:GetGridEntity(-1)) .. tostring(R:GetGridEntity(100000)) .. tostring(R:GetDoor(9))"),
              "nilnilnil")
        << "indices outside the room answer nil";
}

TEST_F(LuaRoomGridApiTest, RoomSettersAreSeenByTheGame)
{
    Room& room = GetRoom();
    Run("R:SetClear(true) R:SetSacrificeDone(true) R:SetAmbushDone(true) R:SetFirstEnemyDead(true) "
        "R:SetBrokenWatchState(2) R:SetRedHeartDamage() R:SetSlowDown(30) R:KeepDoorsClosed() "
        "R:SetFloorColor(Color(1, 0, 0, 1, 0, 0, 0)) R:SetWallColor(Color(0, 1, 0, 1, 0, 0, 0))");
    EXPECT_TRUE(room.IsClear());
    EXPECT_TRUE(room.IsSacrificeDone());
    EXPECT_TRUE(room.IsAmbushDone());
    EXPECT_TRUE(room.IsFirstEnemyDead());
    EXPECT_EQ(room.BrokenWatchState, 2);
    EXPECT_TRUE(room.GetRedHeartDamage());
    EXPECT_TRUE(room.HasSlowDown());
    EXPECT_EQ(room.FloorColor.Tint[1], 0.0f);
    EXPECT_EQ(room.WallColor.Tint[0], 0.0f);
    EXPECT_EQ(Run("return tostring(R:IsClear()) .. tostring(R:HasSlowDown()) .. R:GetBrokenWatchState()"), "truetrue2");
    EXPECT_TRUE(Run("return R:SetGridPath(20, 900)") == "true");
    EXPECT_EQ(room.GetGridPath(20), 900);
    EXPECT_EQ(Run("return R:GetGridPath(20)"), "900");
}

TEST_F(LuaRoomGridApiTest, ViewsFollowTheRoomAndCopiesDoNot)
{
    Room& room = GetRoom();
    Run("Scroll = R:GetRenderScrollOffset() Corner = R:GetTopLeftPos()");
    room.RenderScrollOffset = Vector2(7.0f, 8.0f);
    EXPECT_EQ(Run("return Scroll.X .. ' ' .. Scroll.Y"), "7.0 8.0");
    EXPECT_NE(Run("Scroll.X = 1").find("no member named 'X'"), std::string::npos);
    EXPECT_NE(Run("R:GetRenderSurfaceTopLeft().Y = 1").find("no member named 'Y'"), std::string::npos);
    EXPECT_EQ(Run("Corner.X = 12345 return R:GetTopLeftPos().X ~= 12345"), "true") << "a copy";
    EXPECT_NE(Run("R.Anything = 1").find("no member named 'Anything'"), std::string::npos) << "no properties";
    EXPECT_EQ(Run("return type(ShockwaveParams) .. tostring(pcall(ShockwaveParams))"), "tablefalse")
        << "no constructor";
}

TEST_F(LuaRoomGridApiTest, GridEntitiesAreSpawnedReadAndRemoved)
{
    const int cell = Cell(3, 2);
    EXPECT_EQ(Run("return tostring(R:SpawnGridEntity(" + std::to_string(cell) + ", 2, 0, 1, 0))"), "true");
    GridEntity* rock = GetRoom().GetGridEntity(cell);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetType(), GridEntityType::Rock);
    Run("G = R:GetGridEntity(" + std::to_string(cell) + ")");
    EXPECT_EQ(Run("return G:GetType() .. ' ' .. G:GetGridIndex() .. ' ' .. tostring(G:ToRock() ~= nil) .. ' ' .. "
                  "tostring(G:ToDoor())"),
              "2 " + std::to_string(cell) + " true nil");
    EXPECT_EQ(Run("local p = G.Position return tostring(p.X == R:GetGridPosition(G:GetGridIndex()).X)"), "true");
    EXPECT_EQ(Run("local g = R:GetGridEntityFromPos(G.Position) return tostring(GetPtrHash(g) == GetPtrHash(G))"),
              "true");
    Run("G.State = 3 G.VarData = 9 G.CollisionClass = 0");
    EXPECT_EQ(rock->GetState(), 3);
    EXPECT_EQ(rock->GetVarData(), 9);
    EXPECT_EQ(rock->GetCollisionClass(), GridCollisionClass::None);
    EXPECT_EQ(Run("local own = G:GetSaveState() local copy = G.Desc G.State = 4 "
                  "return own.State .. ' ' .. copy.State"),
              "4 3")
        << "the save state is the entity's own; Desc is a copy";
    Run("local d = G.Desc d.VarData = 12 G.Desc = d");
    EXPECT_EQ(rock->GetVarData(), 12);
    EXPECT_EQ(Run("local rng = G.RNG local before = G.RNG:GetSeed() rng:Next() return tostring(G.RNG:GetSeed() == before)"),
              "true")
        << "drawing from the copy leaves the rock's generator";

    Run("R:RemoveGridEntity(" + std::to_string(cell) + ", 0, false)");
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetGridEntity(cell), nullptr);
    EXPECT_EQ(Run("return tostring(R:GetGridEntity(" + std::to_string(cell) + "))"), "nil");
    EXPECT_NE(Run("return G:GetType()").find("no longer exists"), std::string::npos)
        << "a kept view of a removed grid object is refused, not read";
    EXPECT_EQ(Run("return tostring(R:TryMakeBridge(nil))"), "false");
}

TEST_F(LuaRoomGridApiTest, GridSpritesAreCopies)
{
    const int cell = Cell(4, 3);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(cell, GridEntityType::Rock, 0, 1, 0));
    auto* rock = static_cast<GridEntity_Rock*>(GetRoom().GetGridEntity(cell));
    rock->GetSprite().Rotation = 0.0f;
    Run("Rock = R:GetGridEntity(" + std::to_string(cell) + "):ToRock()");
    EXPECT_EQ(Run("local s = Rock.Sprite s.Rotation = 45 return Rock.Sprite.Rotation"), "0.0");
    EXPECT_EQ(Run("local s = Rock.Sprite s.Rotation = 45 Rock.Sprite = s return Rock:GetSprite().Rotation"), "45.0");
    EXPECT_EQ(rock->GetSprite().Rotation, 45.0f);
    EXPECT_NE(Run("Rock:GetSprite().Rotation = 1").find("no member named"), std::string::npos)
        << "the rock's own sprite is read-only";
    Run("Rock.Anim = 'big' Rock.RubbleAnim = 'rubble2' Rock.FrameCnt = 5 Rock:SetBigRockFrame(2)");
    EXPECT_EQ(rock->Anim, "big");
    EXPECT_EQ(rock->GetRubbleAnim(), "rubble2");
    EXPECT_EQ(rock->FrameCnt, 5);
    EXPECT_EQ(Run("return Rock:GetRubbleAnim() .. Rock:GetBigRockFrame()"), "rubble2" + std::to_string(rock->GetBigRockFrame()));
}

TEST_F(LuaRoomGridApiTest, DoorMembers)
{
    Room& room = GetRoom();
    ASSERT_TRUE(room.SpawnDoor(1, Cell(7, 0)));
    GridEntity_Door* door = room.GetDoor(1);
    ASSERT_NE(door, nullptr);
    Run("D = R:GetDoor(1)");
    EXPECT_EQ(Run("return D:GetGridIndex() .. ' ' .. tostring(D:IsOpen()) .. ' ' .. D.Slot"),
              std::to_string(Cell(7, 0)) + " " + (door->IsOpen() ? "true" : "false") + " " + std::to_string(door->Slot));
    const float rotation = door->GetSprite().Rotation;
    Run("D.Slot = 5");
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
    Run("R:GetGridEntity(" + std::to_string(Cell(2, 2)) + "):ToTNT().FrameCnt = 8 " +
        "R:GetGridEntity(" + std::to_string(Cell(5, 5)) + "):ToSpikes().Timeout = 6");
    EXPECT_EQ(static_cast<GridEntity_TNT*>(room.GetGridEntity(Cell(2, 2)))->FrameCnt, 8);
    EXPECT_EQ(static_cast<GridEntity_Spikes*>(room.GetGridEntity(Cell(5, 5)))->Timeout, 6);
    auto* plate = static_cast<GridEntity_PressurePlate*>(room.GetGridEntity(Cell(6, 5)));
    Run("do local name = 'Wave' .. 'Next' R:GetGridEntity(" + std::to_string(Cell(6, 5)) +
        "):ToPressurePlate().NextWaveAnimation = name end collectgarbage()");
    EXPECT_EQ(plate->NextWaveAnimation, "WaveNext") << "the plate keeps its own text";
}

// Damage from a script adds to a grid object's state: the largest and the smallest integers
// end at the last state or change nothing, never wrap.
TEST_F(LuaRoomGridApiTest, ExtremeDamageSaturates)
{
    Room& room = GetRoom();
    struct Case
    {
        GridEntityType type;
        int32_t state;
    };
    const Case cases[] = {{GridEntityType::Poop, 4}, {GridEntityType::TNT, 4}, {GridEntityType::FirePlace, 4}};
    int column = 2;
    for (const Case& c : cases)
    {
        const int cell = Cell(column++, 6);
        ASSERT_TRUE(room.SpawnGridEntity(cell, c.type, 0, 1, 0)) << static_cast<int>(c.type);
        GridEntity* grid = room.GetGridEntity(cell);
        grid->SetState(1);
        EXPECT_EQ(Run("return tostring(R:DamageGrid(" + std::to_string(cell) + ", -2147483648))"), "false");
        EXPECT_EQ(grid->GetState(), 1) << static_cast<int>(c.type);
        Run("R:DamageGrid(" + std::to_string(cell) + ", 2147483647)");
        EXPECT_EQ(grid->GetState(), c.state) << static_cast<int>(c.type);
        EXPECT_EQ(Run("return tostring(R:GetGridEntity(" + std::to_string(cell) + "):Hurt(2147483647))"), "false")
            << "nothing is left to hurt";
    }
}

TEST_F(LuaRoomGridApiTest, AKeptRoomIsRefusedOnceItsGameIsGone)
{
    std::string answer;
    {
        Room other;
        m_script.Set<Room*>("Other", &other);
        EXPECT_EQ(Run("return Other:GetGridWidth()"), std::to_string(other.GetGridWidth()));
    }
    answer = Run("return Other:GetGridWidth()");
    EXPECT_NE(answer.find("Room no longer exists"), std::string::npos) << answer;
}

} // namespace
