#include <gtest/gtest.h>

#include <string>

#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "room/RoomLayout.h"

namespace {

// A floor with one ordinary room at cell 45, the current room.
class LuaRoomDescriptorApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Level& level = m_world.GetLevel();
        m_layout.Type = 1;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Doors = 0x0B;
        m_layout.Name = "Two Points";
        m_layout.Weight = 2.5f;
        RoomLayoutSpawn picked;
        picked.X = 3;
        picked.Y = 4;
        picked.AddEntry({10, 1, 0, 1.0f});
        picked.AddEntry({12, 2, 5, 3.0f});
        m_layout.Spawns = {picked, RoomLayoutSpawn{}};
        m_layout.SpawnCount = 2;
        LevelGenerator::Room room;
        room.X = 6;
        room.Y = 3;
        ASSERT_TRUE(level.PlaceRoom(room, &m_layout, 11u));
        level.SetCurrentRoomIndex(45);
        m_world.GetRoom().SetDescriptor(&level.GetRoomByIdx(45));
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    RoomDescriptor& Desc() { return m_world.GetLevel().GetRoomByIdx(45); }

    PlayWorld m_world;
    ScriptEngine m_script;
    RoomLayout m_layout;
};

// Each property written through the floor's record reaches the record, and reads back.
TEST_F(LuaRoomDescriptorApiTest, PropertiesWriteTheFloorsRecord)
{
    const struct
    {
        const char* script;
        const char* result;
        bool (*effect)(const RoomDescriptor&);
    } cases[] = {
        {"D.VisitedCount = 3 return D.VisitedCount", "3", [](const RoomDescriptor& d) { return d.VisitedCount == 3; }},
        {"D.Clear = true return tostring(D.Clear)", "true", [](const RoomDescriptor& d) { return d.IsClear(); }},
        {"D.SacrificeDone = true return tostring(D.SacrificeDone)", "true",
         [](const RoomDescriptor& d) { return d.HasFlag(RoomDescriptor::kFlagSacrificeDone) && !d.IsClear(); }},
        {"D.NoReward = true D.NoReward = false return tostring(D.NoReward)", "false",
         [](const RoomDescriptor& d) { return !d.GetNoReward(); }},
        {"D.HasWater = true return tostring(D.HasWater)", "true",
         [](const RoomDescriptor& d) { return d.GetHasWater(); }},
        {"D.AllowedDoors = 0x1F3 return D.AllowedDoors", "243",
         [](const RoomDescriptor& d) { return d.AllowedDoors == 0xF3; }},
        {"D.MirageDistance = 4 return D.MirageDistance", "4",
         [](const RoomDescriptor& d) { return d.FinalBossDistance == 4; }},
        {"D.ShopItemIdx = 2 D.PoopCount = 6 return D.ShopItemIdx .. D.PoopCount", "26",
         [](const RoomDescriptor& d) { return d.ShopItemIdx == 2 && d.PoopCount == 6; }},
        {"D.OverrideData = D.Data return tostring(D.OverrideData ~= nil)", "true",
         [](const RoomDescriptor& d) { return d.OverrideData == d.Data && d.Data != nullptr; }},
        {"D.OverrideData = nil return tostring(D.OverrideData)", "nil",
         [](const RoomDescriptor& d) { return d.OverrideData == nullptr; }},
    };
    for (const auto& c : cases)
    {
        Desc().Flags = 0;
        Run("D = Game():GetLevel():GetRoomByIdx(45)");
        EXPECT_EQ(Run(c.script), c.result) << c.script;
        EXPECT_TRUE(c.effect(Desc())) << c.script;
    }
}

TEST_F(LuaRoomDescriptorApiTest, RecordReadsTheFloorsValues)
{
    Desc().ClearCount = 2;
    Desc().SetFlag(RoomDescriptor::kFlagChallengeDone, true);
    EXPECT_EQ(Run("local d = Game():GetLevel():GetCurrentRoomDesc() "
                  "return d.GridIndex .. ' ' .. d.ClearCount .. ' ' .. tostring(d.ChallengeDone) .. ' ' .. "
                  "tostring(d.SurpriseMiniboss) .. ' ' .. math.type(d.AllowedDoors)"),
              "45 2 true false integer");
}

// The current room's record is the floor's own: scripts read it and change it only through
// the mutable record the floor hands out by index.
TEST_F(LuaRoomDescriptorApiTest, CurrentRoomsRecordIsReadOnly)
{
    Desc().VisitedCount = 1;
    const std::string error = Run("Game():GetLevel():GetCurrentRoomDesc().VisitedCount = 5");
    EXPECT_NE(error.find("no member named 'VisitedCount'"), std::string::npos) << error;
    EXPECT_EQ(Desc().VisitedCount, 1);
    EXPECT_EQ(Run("local d = Game():GetLevel():GetLastRoomDesc() return (pcall(function() d.Clear = true end))"),
              "false");
    EXPECT_EQ(Run("Game():GetLevel():GetRoomByIdx(45).VisitedCount = 5 "
                  "return Game():GetLevel():GetCurrentRoomDesc().VisitedCount"),
              "5");
}

// The layout behind a record reads through Data as a read-only view, its spawn points and
// their weighted entries as proxies.
TEST_F(LuaRoomDescriptorApiTest, LayoutReadsThroughTheRecord)
{
    Run("D = Game():GetLevel():GetRoomByIdx(45) L = D.Data");
    const struct
    {
        const char* script;
        const char* result;
    } cases[] = {
        {"return L.Name .. ' ' .. L.Weight .. ' ' .. L.Width .. 'x' .. L.Height .. ' ' .. L.SpawnCount",
         "Two Points 2.5 13x7 2"},
        {"return math.type(L.Doors) .. L.Doors", "integer11"},
        {"D.AllowedDoors = L.Doors return D.AllowedDoors", "11"},
        {"local s = L.Spawns:Get(0) return s.X .. ',' .. s.Y .. ' ' .. s.EntryCount .. ' ' .. s.SumWeights .. ' ' .. "
         "s.Entries.Size",
         "3,4 2 4.0 2"},
        {"local e = L.Spawns:Get(0):PickEntry(0.2) return e.Type .. ' ' .. e.Variant", "10 1"},
        {"local e = L.Spawns:Get(0):PickEntry(0.5) return e.Type .. ' ' .. e.Subtype .. ' ' .. e.Weight", "12 5 3.0"},
        {"local s = L.Spawns:Get(1) return s.Entries.Size .. ' ' .. tostring(s:PickEntry(0.5))", "0 nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script), c.result) << c.script;
    EXPECT_EQ(Desc().AllowedDoors, 0x0B);
    for (const char* assignment : {"L.Weight = 9", "L.Spawns:Get(0).X = 1", "L.Spawns:Get(0):PickEntry(0.1).Type = 1"})
    {
        const std::string error = Run(assignment);
        EXPECT_NE(error.find("no member named"), std::string::npos) << assignment << ": " << error;
    }
    EXPECT_EQ(m_layout.Weight, 2.5f);
    EXPECT_EQ(m_layout.Spawns[0].X, 3);
}

} // namespace
