/*
 * Checks the binary stage room file from two sides. Some tests hand a byte buffer to
 * StageRoomFile, which is opened, asked for its header and then read one room at a time. Others
 * write the bytes to disk and load them into slot 1 of a RoomConfig, to see which damage refuses
 * the file and which only costs a record or a spawn. The damaged records come from RawRecord and
 * RawFile, which write the fields by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "LittleEndian.h"
#include "RoomFixtures.h"
#include "room/RoomConfig.h"
#include "room/StageRoomFile.h"

namespace {

using namespace room_fixtures;

struct DoorCase
{
    int X;
    int Y;
    int Shape;
    int Slot;
};

// Every row of the stage file's door table, with the L shapes' inner walls and the
// positions that only count for some shapes.
const DoorCase kDoorCases[] = {
    {-1, 3, 1, 0},   {12, 3, 9, 0},   {12, 3, 1, 0},   {-1, 10, 4, 4},  {12, 10, 11, 4}, {6, -1, 1, 1},
    {6, 6, 9, 1},    {6, 6, 8, -1},   {6, 6, 10, -1},  {6, 7, 1, 3},    {6, 7, 11, 3},   {6, 14, 4, 3},
    {6, 14, 11, -1}, {19, -1, 6, 5},  {19, 6, 10, 5},  {19, 6, 9, -1},  {19, 7, 6, 7},   {19, 7, 12, 7},
    {19, 14, 8, 7},  {19, 14, 12, -1}, {13, 3, 1, 2},  {13, 3, 10, 2},  {26, 3, 6, 2},   {13, 10, 12, 6},
    {26, 10, 8, 6},  {0, 0, 1, -1},   {6, 3, 1, -1},   {-1, 4, 1, -1},  {26, 7, 8, -1},  {19, 0, 8, -1},
};

// Unlike the rooms XML lookup, this one also takes the shape: (6, 6) is slot 1 in shape 9 but -1
// in shapes 8 and 10.
TEST(StageRoomFileTest, DoorPositionsMapToSlotsForEveryShape)
{
    for (const DoorCase& c : kDoorCases)
        EXPECT_EQ(StageRoomFile::GetDoorSlot(c.X, c.Y, c.Shape), c.Slot)
            << "door at (" << c.X << ", " << c.Y << ") in shape " << c.Shape;
}

TEST(StageRoomFileTest, RecordsReadBackWithDoorsSpawnsAndSums)
{
    CompiledRoom first = MakeRoom(
        Plan().Type(1).Variant(7).Subtype(2).Shape(1).Difficulty(5).Weight(2.5f).Doors(FourDoors()).Name("four doors"));
    // A fifth record for slot 1, marked absent: it must be handed back but must not clear the bit
    // that the four doors set, so the mask stays 0x0F.
    first.Doors.push_back({6, -1, false});
    AddSpawn(first, 3, 2, {{1000, 0, 0, 1.0f}});
    AddSpawn(first, 6, 4, {{10, 0, 0, 1.0f}, {11, 1, 0, 3.0f}});
    AddSpawn(first, 12, 6, {});
    CompiledRoom second = MakeRoom(Plan().Type(5).Variant(9).Shape(9).Doors({{6, 6, true}, {12, 3, true}}));
    CompiledRoom third = MakeRoom(Plan().Type(2).Variant(3).Shape(2).Doors({{6, 6, true}}));
    const std::string bytes = StageFile({first, second, third});

    StageRoomFile file;
    file.OpenBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "fixture.stb");
    uint32_t count = 0;
    ASSERT_TRUE(file.ReadHeader(count));
    ASSERT_EQ(count, 3u);

    // One layout takes all three records, so the later checks also show that a read replaces the
    // old values: the name goes back to empty and the mask from 0x03 to 0.
    RoomLayout layout;
    std::vector<RoomDoorRecord> doors;
    ASSERT_EQ(file.ReadRoom(layout, &doors), StageRoomFile::Result::Read);
    EXPECT_EQ(layout.Type, 1);
    EXPECT_EQ(layout.Variant, 7);
    EXPECT_EQ(layout.Subtype, 2);
    EXPECT_EQ(layout.Difficulty, 5);
    EXPECT_EQ(layout.Name, "four doors");
    EXPECT_EQ(layout.InitialWeight, 2.5f);
    EXPECT_EQ(layout.Weight, 2.5f);
    EXPECT_EQ(layout.Doors, 0x0Fu);
    EXPECT_EQ(doors.size(), 5u) << "door records are handed over as written, absent ones too";
    ASSERT_EQ(layout.SpawnCount, 3);
    EXPECT_EQ(layout.Spawns[1].EntryCount, 2);
    EXPECT_EQ(layout.Spawns[1].SumWeights, 4.0f);
    EXPECT_EQ(layout.Spawns[1].Entries[1].Type, 11);
    EXPECT_EQ(layout.Spawns[1].Entries[1].Variant, 1);
    EXPECT_EQ(layout.Spawns[2].EntryCount, 0);
    EXPECT_EQ(layout.Spawns[2].SumWeights, 0.0f);

    // The door list is optional; the mask is filled in without it.
    ASSERT_EQ(file.ReadRoom(layout, nullptr), StageRoomFile::Result::Read);
    EXPECT_EQ(layout.Name, "") << "a name of length 0";
    EXPECT_EQ(layout.Doors, 0x03u) << "shape 9: (6, 6) is the upper door, (12, 3) the left one";
    ASSERT_EQ(file.ReadRoom(layout, nullptr), StageRoomFile::Result::Read);
    EXPECT_EQ(layout.Doors, 0u) << "(6, 6) marks nothing outside shape 9";
}

// Log lines number the rooms from 0 in every buffer opened, a reused reader's too.
TEST(StageRoomFileTest, RoomsAreNumberedFromTheStartOfEachBuffer)
{
    CompiledRoom outside = MakeRoom(Plan().Type(1).Variant(4).Shape(1));
    AddSpawn(outside, 100, 3, {{10, 0, 0, 1.0f}});
    const std::string bytes = StageFile({outside});
    StageRoomFile file;
    // The second pass reopens the same reader. If the count ran on, its message would say room 1.
    for (int pass = 0; pass < 2; ++pass)
    {
        CapturedLog log;
        file.OpenBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "fixture.stb");
        uint32_t count = 0;
        ASSERT_TRUE(file.ReadHeader(count));
        RoomLayout layout;
        ASSERT_EQ(file.ReadRoom(layout, nullptr), StageRoomFile::Result::Read);
        EXPECT_TRUE(log.Contains("fixture.stb: room 0 (type 1, variant 4): spawn at (100, 3)")) << "pass " << pass
                                                                                                 << "\n" << log.Text();
    }
}

TEST(StageRoomFileTest, LoaderMarksOnlyTheListedBaseVariants)
{
    struct FlagCase
    {
        StageID Stage;
        int Variant;
        uint32_t Flags;
    };
    // Flags are bits that add up: variant 603 gets 4 in stage 1, 4 + 8 = 12 in stage 3 and nothing
    // in stage 4, so the stage matters as much as the variant.
    const FlagCase cases[] = {
        {3, 1034, 8}, {3, 1035, 0}, {6, 922, 8}, {6, 923, 0},  {9, 40, 8}, {9, 41, 0}, {9, 898, 8}, {9, 899, 0},
        {12, 828, 8}, {12, 829, 0}, {1, 603, 4}, {2, 716, 4}, {3, 603, 12}, {4, 603, 0}, {0, 5, 0}, {3, -1, 0},
    };
    for (const FlagCase& c : cases)
    {
        RoomLayout layout;
        layout.Variant = c.Variant;
        RoomConfig::ApplyLayoutFlags(c.Stage, layout);
        EXPECT_EQ(layout.Flags, c.Flags) << "StageID " << c.Stage << " variant " << c.Variant;
    }
}

// Raw record bytes for the damaged-file cases.
struct RawRoom
{
    // The defaults make a record that loads, so a case changes just what it wants to break.
    uint8_t Width = 13;
    uint8_t Height = 7;
    uint8_t Shape = 1;
    int16_t SpawnX = 2;
    float Weight = 1.0f;
};

struct Raw
{
    Raw& Width(uint8_t value) { Value.Width = value; return *this; }
    Raw& Height(uint8_t value) { Value.Height = value; return *this; }
    Raw& Shape(uint8_t value) { Value.Shape = value; return *this; }
    Raw& SpawnX(int16_t value) { Value.SpawnX = value; return *this; }
    Raw& Weight(float value) { Value.Weight = value; return *this; }
    // Lets a chain of setters stand where a RawRoom is wanted. The reference points into the
    // builder, so with a temporary it lasts only to the end of the full expression.
    operator const RawRoom&() const { return Value; }

    RawRoom Value;
};

// Writes one record of 45 bytes: 25 up to and including the door and spawn counts, 5 for the door,
// 5 for the spawn's head and 10 for its single entry. Nothing is checked, and the order of the
// calls is the file format, so moving one shifts the fields after it.
std::string RawRecord(const RawRoom& room)
{
    std::string out;
    AppendU32(out, 1);
    AppendU32(out, 4);
    AppendU32(out, 0);
    AppendU8(out, 1);
    // A name length of 0, so no name bytes follow. It takes the 14th and 15th byte, and the cut
    // name case ends between them.
    AppendU16(out, 0);
    uint32_t weightBits = 0;
    std::memcpy(&weightBits, &room.Weight, sizeof(weightBits));
    AppendU32(out, weightBits);
    AppendU8(out, room.Width);
    AppendU8(out, room.Height);
    AppendU8(out, room.Shape);
    AppendU8(out, 1);
    AppendU16(out, 1);
    AppendU16(out, static_cast<uint16_t>(-1));
    AppendU16(out, 3);
    AppendU8(out, 1);
    AppendU16(out, static_cast<uint16_t>(room.SpawnX));
    AppendU16(out, 3);
    AppendU8(out, 1);
    AppendU16(out, 10);
    AppendU16(out, 0);
    AppendU16(out, 0);
    AppendU32(out, weightBits);
    return out;
}

// The count is written as given and not taken from the records, so a case can claim more rooms
// than follow.
std::string RawFile(uint32_t count, const std::string& records)
{
    std::string out = "STB1";
    AppendU32(out, count);
    return out + records;
}

class StageRoomFileLoadTest : public ::testing::Test
{
protected:
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // A store whose slot 1 reads the given bytes.
    bool LoadSlot(const std::string& bytes)
    {
        // The stage list names one.xml, but the bytes go to one.stb and no one.xml is written, so
        // a load that succeeds has read the stage file. LoadStages comes before LoadStage because
        // it brings in the list that defines slot 1.
        m_dir.WriteFile("stages.xml", "<stages root=\"" + m_dir.Path() + "\"><stage id=\"1\" name=\"one\" "
                                      "path=\"one.xml\"/></stages>");
        m_dir.WriteFile("one.stb", bytes);
        m_config.LoadStages((m_dir / "stages.xml").c_str());
        return m_config.LoadStage(1);
    }
    const RoomStage& Slot() const { return *m_config.GetStage(1); }

    TempDir m_dir;
    RoomConfig m_config;
};

TEST_F(StageRoomFileLoadTest, DamagedFilesAreRefusedWithTheSlotLeftEmpty)
{
    const std::string good = RawRecord(RawRoom());
    // In the first row substr(4) drops the good tag behind the wrong one. The cut spawn loses 3 of
    // the 45 bytes, which leaves a single byte of the last weight.
    const struct
    {
        const char* What;
        std::string Bytes;
        const char* Logged;
    } cases[] = {
        {"another tag", "STB2" + RawFile(1, good).substr(4), "bad room config header"},
        {"no count", "STB1", "room count"},
        {"a count past the end", RawFile(2, good), "past the end"},
        {"a count of 0xFFFFFFFF", RawFile(0xFFFFFFFFu, good), "room count 4294967295 runs past the end"},
        {"a cut name", RawFile(1, good.substr(0, 14)), "past the end"},
        {"a cut spawn", RawFile(1, good.substr(0, good.size() - 3)), "past the end"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        EXPECT_FALSE(LoadSlot(c.Bytes)) << c.What;
        EXPECT_FALSE(Slot().Loaded) << c.What;
        EXPECT_EQ(Slot().RoomCount, 0u) << c.What;
        EXPECT_TRUE(Slot().Rooms.empty()) << c.What;
        EXPECT_TRUE(log.Contains(c.Logged)) << c.What << "\n" << log.Text();
    }
}

TEST_F(StageRoomFileLoadTest, RecordsOutsideTheRoomTablesAreSkippedAndTheRestKept)
{
    const struct
    {
        const char* What;
        RawRoom Room;
        const char* Logged;
    } cases[] = {
        {"width 200", Raw().Width(200), "size does not match the shape"},
        {"height 15 for a tall room", Raw().Height(15).Shape(4), "size does not match the shape"},
        {"shape 0", Raw().Shape(0), "shape out of range"},
        {"shape 13", Raw().Shape(13), "shape out of range"},
        {"a negative weight", Raw().Weight(-1.0f), "bad weight"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        // The bad record comes first, so the good one is found only if the reader steps over the
        // bad one's door and spawn to its exact end.
        ASSERT_TRUE(LoadSlot(RawFile(2, RawRecord(c.Room) + RawRecord(RawRoom())))) << c.What;
        EXPECT_TRUE(Slot().Loaded);
        EXPECT_EQ(Slot().RoomCount, 1u) << c.What;
        EXPECT_TRUE(log.Contains(c.Logged)) << c.What << "\n" << log.Text();
    }
}

TEST_F(StageRoomFileLoadTest, SpawnsOutsideTheRoomAreDropped)
{
    CapturedLog log;
    const std::string records = RawRecord(Raw().SpawnX(100)) + RawRecord(Raw().SpawnX(-1)) + RawRecord(RawRoom());
    ASSERT_TRUE(LoadSlot(RawFile(3, records)));
    // All three rooms stay; only the spawns at 100 and -1 go, as columns run from 0 to 12.
    ASSERT_EQ(Slot().RoomCount, 3u);
    EXPECT_EQ(Slot().Rooms[0].SpawnCount, 0);
    EXPECT_EQ(Slot().Rooms[1].SpawnCount, 0);
    EXPECT_EQ(Slot().Rooms[2].SpawnCount, 1);
    EXPECT_TRUE(log.Contains("spawn at (100, 3) lies outside the room, dropped"));
}

TEST_F(StageRoomFileLoadTest, ManySkippedRecordsLogAFewLinesAndACount)
{
    std::string records;
    for (int i = 0; i < 20; ++i)
        records += RawRecord(Raw().Shape(0));
    CapturedLog log;
    ASSERT_TRUE(LoadSlot(RawFile(20, records)));
    // The load succeeds with no room in it, since skipped records do not fail the file.
    EXPECT_EQ(Slot().RoomCount, 0u);
    const std::string text = log.Text();
    size_t lines = 0;
    for (size_t at = text.find("skipped: shape"); at != std::string::npos; at = text.find("skipped: shape", at + 1))
        ++lines;
    EXPECT_EQ(lines, 8u);
    // 20 skipped less the 8 listed leaves 12.
    EXPECT_TRUE(log.Contains("12 more skipped records or spawns not listed"));
}

} // namespace
