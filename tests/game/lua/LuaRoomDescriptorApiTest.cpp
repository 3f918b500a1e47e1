/*
 * Checks what Lua scripts can read and write of a floor's room records, of the layouts behind them
 * and of a shockwave record. The fixture places one room on the level; tests then run script text
 * through the engine and compare the returned string, the C++ object behind it, or both. Script
 * globals such as D and L outlive a single Run call, so a test fetches an object once and later
 * scripts go on using it. Long property tables go to PropertyCases::Check with lambdas that read
 * or change the same object from the C++ side. A record fetched by cell index is writable, while
 * the current room's record and the layouts refuse assignment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayWorld.h"
#include "PropertyCases.h"
#include "ScriptEngine.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "room/RoomLayout.h"
#include "room/ShockwaveParams.h"

namespace {

using PropertyCases::Bool;
using PropertyCases::Int;
using PropertyCases::Num;
using PropertyCases::Str;
using PropertyCases::Vec;

// A floor with one ordinary room at cell 45, the current room.
class LuaRoomDescriptorApiTest : public ::testing::Test
{
protected:
    // Fills the layout before placing the room, since PlaceRoom receives its address and the
    // record's Data leads back to it. The room at column 6, row 3 lands on cell 45, which is 3 *
    // 13 + 6 on a floor 13 cells wide.
    void SetUp() override
    {
        Level& level = m_world.GetLevel();
        m_layout.Type = 1;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        // Bits 0, 1 and 3 are set, which scripts read as the integer 11.
        m_layout.Doors = 0x0B;
        m_layout.Name = "Two Points";
        m_layout.Weight = 2.5f;
        RoomLayoutSpawn picked;
        picked.X = 3;
        picked.Y = 4;
        // The two weights add up to 4.0, so the first entry owns the first quarter of the pick
        // range and the second entry the rest. The PickEntry cases rely on that split.
        picked.AddEntry({10, 1, 0, 1.0f});
        picked.AddEntry({12, 2, 5, 3.0f});
        // The second spawn point has no entries, to cover a pick from an empty list. SpawnCount is
        // a field of its own, so adding a point here means raising it as well.
        m_layout.Spawns = {picked, RoomLayoutSpawn{}};
        m_layout.SpawnCount = 2;
        LevelGenerator::Room room;
        room.X = 6;
        room.Y = 3;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without its room.
        ASSERT_TRUE(level.PlaceRoom(room, &m_layout, 11u));
        level.SetCurrentRoomIndex(45);
        // The level knows its current room by index, while the room object holds a pointer to its
        // record. Both are set here so that they agree on the record of cell 45.
        m_world.GetRoom().SetDescriptor(&level.GetRoomByIdx(45));
    }
    // Returns the script's result as text, or the error message when the script fails. The
    // read-only tests depend on the latter to see a refused assignment.
    std::string Run(const std::string& text) { return m_script.Run(text); }
    // Returns a reference to the floor's own record, so a test can change it directly and see what
    // scripts wrote to it.
    RoomDescriptor& Desc() { return m_world.GetLevel().GetRoomByIdx(45); }

    // Declared before the engine and therefore destroyed after it, as members go in reverse order:
    // script globals that refer to the world's objects go first.
    PlayWorld m_world;
    ScriptEngine m_script;
    // The record refers to this object and not to a copy, so changes made after placement show up
    // in scripts.
    RoomLayout m_layout;
};

// Each property written through the floor's record reaches the record, and reads back.
TEST_F(LuaRoomDescriptorApiTest, PropertiesWriteTheFloorsRecord)
{
    // The effects are plain function pointers, which works because the lambdas capture nothing and
    // get the record as an argument. AllowedDoors keeps the low byte only: 0x1F3 is 499, and 0xF3,
    // or 243, is stored. NoReward is set before it is cleared, so its false comes from a write,
    // and "26" is the digits 2 and 6 joined, not a sum. The OverrideData rows depend on their
    // order, since the nil row clears the pointer the row before it set.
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
        // Rows share one record, so the flag bits are cleared between them. Without this, the
        // Clear bit left by the second row would fail the SacrificeDone row, which also checks
        // that the room is not clear.
        Desc().Flags = 0;
        Run("D = Game():GetLevel():GetRoomByIdx(45)");
        EXPECT_EQ(Run(c.script), c.result) << c.script;
        EXPECT_TRUE(c.effect(Desc())) << c.script;
    }
}

TEST_F(LuaRoomDescriptorApiTest, RecordReadsTheFloorsValues)
{
    // Both values are set from C++, so the script's answer can only come from the live record.
    // SurpriseMiniboss is left alone to show that a neighbouring flag does not read as set, and
    // math.type tells an integer apart from a float.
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
    // The refused write surfaces as error text naming the property, and the count of 1 set
    // beforehand must survive it.
    const std::string error = Run("Game():GetLevel():GetCurrentRoomDesc().VisitedCount = 5");
    EXPECT_NE(error.find("no member named 'VisitedCount'"), std::string::npos) << error;
    EXPECT_EQ(Desc().VisitedCount, 1);
    // The parentheses around pcall cut its results down to the first, so the script returns just
    // the false and not the error message that follows it.
    EXPECT_EQ(Run("local d = Game():GetLevel():GetLastRoomDesc() return (pcall(function() d.Clear = true end))"),
              "false");
    // The write through the indexed record shows up in the read-only one, which proves that the
    // latter is a view of the same record and not a snapshot.
    EXPECT_EQ(Run("Game():GetLevel():GetRoomByIdx(45).VisitedCount = 5 "
                  "return Game():GetLevel():GetCurrentRoomDesc().VisitedCount"),
              "5");
}

// The layout behind a record reads through Data as a read-only view, its spawn points and
// their weighted entries as proxies.
TEST_F(LuaRoomDescriptorApiTest, LayoutReadsThroughTheRecord)
{
    Run("D = Game():GetLevel():GetRoomByIdx(45) L = D.Data");
    // Get counts from 0. PickEntry takes a fraction of the total weight: 0.2 * 4.0 is 0.8, inside
    // the first entry's 1.0, so type 10 is picked, while 0.5 * 4.0 is 2.0 and falls to type 12.
    // The point without entries answers nil. Weights print as 4.0 and 3.0 because Lua shows floats
    // with a decimal part, unlike the integer counts.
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
    // The door mask went from the layout through Lua into the record, and arrives there unchanged.
    EXPECT_EQ(Desc().AllowedDoors, 0x0B);
    // One assignment for each level of the view: the layout, a spawn point and a picked entry.
    for (const char* assignment : {"L.Weight = 9", "L.Spawns:Get(0).X = 1", "L.Spawns:Get(0):PickEntry(0.1).Type = 1"})
    {
        const std::string error = Run(assignment);
        EXPECT_NE(error.find("no member named"), std::string::npos) << assignment << ": " << error;
    }
    EXPECT_EQ(m_layout.Weight, 2.5f);
    EXPECT_EQ(m_layout.Spawns[0].X, 3);
}

// Every plain property of the floor's record, written by a script and read back after the
// floor changes it.
TEST_F(LuaRoomDescriptorApiTest, EveryRecordPropertyWritesAndReadsTheFloorsRecord)
{
    Run("D = Game():GetLevel():GetRoomByIdx(45)");
    // Taken once, before the rows start to overwrite GridIndex, so the lambdas keep to this record
    // without looking it up by cell again.
    RoomDescriptor& d = Desc();
    // These two build the read and change lambdas for a flag bit. The bit is captured by value
    // because it is a parameter that is gone when the lambda runs; the record is captured by
    // reference.
    const auto flag = [&](uint32_t bit) { return [&d, bit] { return Bool(d.HasFlag(bit)); }; };
    const auto toggle = [&](uint32_t bit) { return [&d, bit] { d.SetFlag(bit, !d.HasFlag(bit)); }; };
    // Each row holds the Lua global, the property, the value to write as Lua source, a C++ read
    // and a C++ change. The change gives a value other than the written one, so a stale answer
    // would show. Seeds such as 3000000001 lie above 2147483647 and would turn negative in a
    // signed 32-bit binding, while the shop indices change to -1 to cover negative reads.
    // MirageDistance is the script's name for FinalBossDistance.
    const std::vector<PropertyCases::Case> cases = {
        {"D", "GridIndex", "46", [&] { return Int(d.GridIndex); }, [&] { d.GridIndex = 45; }},
        {"D", "SafeGridIndex", "47", [&] { return Int(d.SafeGridIndex); }, [&] { d.SafeGridIndex = 44; }},
        {"D", "ListIndex", "3", [&] { return Int(d.ListIndex); }, [&] { d.ListIndex = 0; }},
        {"D", "AllowedDoors", "0x85", [&] { return Int(d.AllowedDoors); }, [&] { d.AllowedDoors = 0x0B; }},
        {"D", "DisplayFlags", "4000000000", [&] { return Int(d.DisplayFlags); }, [&] { d.DisplayFlags = 5; }},
        {"D", "VisitedCount", "3", [&] { return Int(d.VisitedCount); }, [&] { d.VisitedCount = 7; }},
        {"D", "Clear", "true", flag(RoomDescriptor::kFlagClear), toggle(RoomDescriptor::kFlagClear)},
        {"D", "ClearCount", "2", [&] { return Int(d.ClearCount); }, [&] { d.ClearCount = 9; }},
        {"D", "PressurePlatesTriggered", "true", flag(RoomDescriptor::kFlagPressurePlatesTriggered),
         toggle(RoomDescriptor::kFlagPressurePlatesTriggered)},
        {"D", "SacrificeDone", "true", flag(RoomDescriptor::kFlagSacrificeDone), toggle(RoomDescriptor::kFlagSacrificeDone)},
        {"D", "ChallengeDone", "true", flag(RoomDescriptor::kFlagChallengeDone), toggle(RoomDescriptor::kFlagChallengeDone)},
        {"D", "SurpriseMiniboss", "true", flag(RoomDescriptor::kFlagSurpriseMiniboss),
         toggle(RoomDescriptor::kFlagSurpriseMiniboss)},
        {"D", "HasWater", "true", flag(RoomDescriptor::kFlagHasWater), toggle(RoomDescriptor::kFlagHasWater)},
        {"D", "NoReward", "true", flag(RoomDescriptor::kFlagNoReward), toggle(RoomDescriptor::kFlagNoReward)},
        {"D", "PoopCount", "6", [&] { return Int(d.PoopCount); }, [&] { d.PoopCount = 1; }},
        {"D", "PitsCount", "8", [&] { return Int(d.PitsCount); }, [&] { d.PitsCount = 2; }},
        {"D", "DecorationSeed", "3000000001", [&] { return Int(d.DecorationSeed); }, [&] { d.DecorationSeed = 12; }},
        {"D", "SpawnSeed", "3000000002", [&] { return Int(d.SpawnSeed); }, [&] { d.SpawnSeed = 13; }},
        {"D", "AwardSeed", "3000000003", [&] { return Int(d.AwardSeed); }, [&] { d.AwardSeed = 14; }},
        {"D", "ShopItemIdx", "2", [&] { return Int(d.ShopItemIdx); }, [&] { d.ShopItemIdx = -1; }},
        {"D", "ShopItemDiscountIdx", "5", [&] { return Int(d.ShopItemDiscountIdx); }, [&] { d.ShopItemDiscountIdx = -1; }},
        {"D", "MirageDistance", "4", [&] { return Int(d.FinalBossDistance); }, [&] { d.FinalBossDistance = 1; }},
    };
    PropertyCases::Check(m_script, cases);
    EXPECT_EQ(Run("return tostring(D.Data ~= nil) .. ' ' .. D.Data.Name"), "true Two Points");
}

// Every property of a layout, of its spawn points and of their entries reads the layout.
TEST_F(LuaRoomDescriptorApiTest, EveryLayoutPropertyReadsTheLayout)
{
    m_layout.StageID = 4;
    // Scripts see this field as unsigned 32-bit, so -2 reads as 4294967294, which is 2^32 - 2.
    m_layout.Variant = -2;
    m_layout.Subtype = 7;
    m_layout.Difficulty = 10;
    m_layout.InitialWeight = 1.5f;
    // E is the second entry of the first spawn point, the same one that the C++ reference to
    // Entries[1] names below.
    Run("L = Game():GetLevel():GetRoomByIdx(45).Data S = L.Spawns:Get(0) E = S.Entries:Get(1)");
    const RoomLayoutSpawn& spawn = m_layout.Spawns[0];
    const RoomLayoutEntry& entry = spawn.Entries[1];
    const std::vector<PropertyCases::Getter> getters = {
        {"L.StageID", [&] { return Int(4); }},
        {"L.Type", [&] { return Int(m_layout.Type); }},
        {"L.Variant", [&] { return Int(4294967294); }},
        {"L.Subtype", [&] { return Int(7); }},
        {"L.Name", [&] { return Str(m_layout.Name); }},
        {"L.Difficulty", [&] { return Int(10); }},
        {"L.InitialWeight", [&] { return Num(1.5); }},
        {"L.Weight", [&] { return Num(m_layout.Weight); }},
        {"L.Doors", [&] { return Int(m_layout.Doors); }},
        {"L.Spawns.Size", [&] { return Int(static_cast<int64_t>(m_layout.Spawns.size())); }},
        {"L.SpawnCount", [&] { return Int(m_layout.SpawnCount); }},
        {"L.Width", [&] { return Int(m_layout.Width); }},
        {"L.Height", [&] { return Int(m_layout.Height); }},
        {"L.Shape", [&] { return Int(m_layout.Shape); }},
        {"S.X", [&] { return Int(spawn.X); }},
        {"S.Y", [&] { return Int(spawn.Y); }},
        {"S.Entries.Size", [&] { return Int(spawn.EntryCount); }},
        {"S.EntryCount", [&] { return Int(spawn.EntryCount); }},
        {"S.SumWeights", [&] { return Num(spawn.SumWeights); }},
        {"E.Type", [&] { return Int(entry.Type); }},
        {"E.Variant", [&] { return Int(entry.Variant); }},
        {"E.Subtype", [&] { return Int(entry.Subtype); }},
        {"E.Weight", [&] { return Num(entry.Weight); }},
    };
    PropertyCases::Check(m_script, getters);
}

// The room's shockwave record: scripts get none from the game, but one handed to them reads
// and writes its fields.
TEST_F(LuaRoomDescriptorApiTest, ShockwaveFieldsWriteAndRead)
{
    ShockwaveParams wave;
    // Hands the engine a pointer to the local object, so script writes land in wave itself.
    m_script.Set<ShockwaveParams*>("W", &wave);
    // The fractions are sums of powers of two and so exact in both float and double, which lets
    // them be compared without a tolerance.
    const std::vector<PropertyCases::Case> cases = {
        {"W", "Position", "Vector(10, 20)", [&] { return Vec(wave.Position); }, [&] { wave.Position = {-3.0f, 4.0f}; }},
        {"W", "Time", "0.5", [&] { return Num(wave.Time); }, [&] { wave.Time = 0.25f; }},
        {"W", "Strength", "0.125", [&] { return Num(wave.Strength); }, [&] { wave.Strength = 0.75f; }},
        {"W", "TimeDT", "0.375", [&] { return Num(wave.TimeDT); }, [&] { wave.TimeDT = 0.0625f; }},
        {"W", "Age", "3", [&] { return Int(wave.Age); }, [&] { wave.Age = 1; }},
        {"W", "LifeSpan", "30", [&] { return Int(wave.LifeSpan); }, [&] { wave.LifeSpan = 9; }},
    };
    PropertyCases::Check(m_script, cases);
    // The -3.0 is what the Position row's C++ change left behind, so this line depends on the
    // table having run first. Setting X on the vector that was read must not reach the record.
    EXPECT_EQ(Run("local p = W.Position p.X = 99 return W.Position.X"), "-3.0") << "read as a copy";
}

} // namespace
