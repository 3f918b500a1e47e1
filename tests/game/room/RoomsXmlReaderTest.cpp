/*
 * Feeds rooms XML to the reader and checks the layout, log and door slots that come out, then
 * drives the room compiler from XML to stage file and back. The fixture tests write one room to a
 * temporary file and load it through LoadCustomRoomFile. The compiler tests pass a list of rooms
 * from ReadXml to StageFileWriter, ReadStageFile and RoomsXmlWriter, and SameRooms compares two
 * such lists. Each step needs the result of the one before, so those calls are asserted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "RoomCompiler.h"
#include "RoomFixtures.h"
#include "RoomsXmlWriter.h"
#include "StageFileWriter.h"
#include "room/RoomsXmlReader.h"

namespace {

using namespace room_fixtures;

class RoomsXmlReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // Writes to the same room.xml each time, so a second call replaces the first file. The tests
    // finish with the returned reference before they load again.
    const RoomLayout& Load(const std::string& text)
    {
        m_dir.WriteFile("room.xml", text);
        return LoadCustomRoomFile((m_dir / "room.xml").c_str());
    }

    TempDir m_dir;
};

TEST_F(RoomsXmlReaderTest, OneRoomWithSpawnsSortedByRowThenColumn)
{
    // True, 1 and true all mark a door as present, false and 0 as absent. The unknown attribute
    // must not fail the load.
    const RoomLayout& room = Load(R"(<room type="4" variant="12" subtype="3" name="Gallery" difficulty="7"
        weight="1.5" width="13" height="7" shape="1" flags="2" extra="ignored">
      <door x="-1" y="3" exists="True"/><door x="13" y="3" exists="1"/><door x="6" y="7" exists="false"/>
      <door x="12" y="3" exists="true"/><door x="6" y="-1" exists="0"/>
      <spawn x="5" y="2"><entity type="10" variant="0" subtype="0" weight="1"/></spawn>
      <spawn x="1" y="3"><entity type="1000" variant="0" subtype="0" weight="2"/>
        <entity type="11" variant="1" subtype="0" weight="0.5"/></spawn>
      <spawn x="0" y="2"><entity type="5" variant="20" subtype="1" weight="1"/></spawn>
    </room>)");
    EXPECT_EQ(room.Type, 4);
    EXPECT_EQ(room.Variant, 12);
    EXPECT_EQ(room.Subtype, 3);
    EXPECT_EQ(room.Name, "Gallery");
    EXPECT_EQ(room.Difficulty, 7);
    EXPECT_EQ(room.InitialWeight, 1.5f);
    EXPECT_EQ(room.Weight, 1.5f);
    EXPECT_EQ(room.Flags, 2u);
    EXPECT_EQ(room.StageID, 0);
    // (-1, 3) is slot 0 and (13, 3) is slot 2, so the mask is 1 + 4 = 5. The doors at (6, 7) and
    // (6, -1) name slots 3 and 1 but do not exist, so their bits stay clear.
    EXPECT_EQ(room.Doors, 0x05u) << "(12, 3) is no door in rooms XML; absent doors mark nothing";
    ASSERT_EQ(room.SpawnCount, 3);
    // Sorting goes by Y first and X second: row 2 gives (0, 2) then (5, 2), and (1, 3) comes last
    // although its X is smaller than 5.
    EXPECT_EQ(room.Spawns[0].X, 0);
    EXPECT_EQ(room.Spawns[0].Y, 2);
    EXPECT_EQ(room.Spawns[1].X, 5);
    EXPECT_EQ(room.Spawns[1].Y, 2);
    EXPECT_EQ(room.Spawns[2].X, 1);
    EXPECT_EQ(room.Spawns[2].Y, 3);
    EXPECT_EQ(room.Spawns[2].EntryCount, 2);
    EXPECT_EQ(room.Spawns[2].SumWeights, 2.5f);
}

TEST_F(RoomsXmlReaderTest, UnreadableFilesGiveABlankLayout)
{
    const std::string missing = m_dir / "missing.xml";
    // A bad value refuses the whole room instead of being clamped: difficulty 300 does not come
    // back as 255, the layout comes back with type 0.
    const struct
    {
        const char* What;
        std::string Text;
        std::string Logged;
    } cases[] = {
        {"no room element", "<rooms/>", "Could not find root node 'room'"},
        {"a parse error", "<room type=\"1\"", "Error when parsing xml file"},
        {"width 200", R"(<room type="1" width="200" height="7" shape="1"/>)", "size does not match the shape"},
        {"shape 13", R"(<room type="1" width="26" height="14" shape="13"/>)", "shape out of range"},
        {"difficulty 300", R"(<room type="1" width="13" height="7" shape="1" difficulty="300"/>)",
         "difficulty out of range"},
        {"a weight below 0", R"(<room type="1" width="13" height="7" shape="1" weight="-2"/>)", "bad weight"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        const RoomLayout& room = Load(c.Text);
        EXPECT_EQ(room.Type, 0) << c.What;
        EXPECT_EQ(room.Doors, 0u) << c.What;
        EXPECT_EQ(room.SpawnCount, 0) << c.What;
        // The blank layout is 13 wide whatever the text said, even for the rows that ask for 200
        // or 26.
        EXPECT_EQ(room.Width, 13) << c.What;
        EXPECT_TRUE(log.Contains(c.Logged)) << c.What << "\n" << log.Text();
    }
    CapturedLog log;
    EXPECT_EQ(LoadCustomRoomFile(missing.c_str()).Type, 0);
    EXPECT_TRUE(log.Contains("[error] Could not open " + missing + "\n"));
}

TEST_F(RoomsXmlReaderTest, OutOfRangeSpawnsEntriesAndDoorsAreDropped)
{
    CapturedLog log;
    // Columns run from 0 to 12 and rows from 0 to 6, so the first three spawns fall outside. Doors
    // sit just beyond that range, which is why x = -1 suits a door but not a spawn.
    const RoomLayout& room = Load(R"(<room type="1" width="13" height="7" shape="1" weight="1">
      <door x="70000" y="3" exists="true"/><door x="-1" y="3" exists="true"/>
      <spawn x="100" y="2"><entity type="10" weight="1"/></spawn>
      <spawn x="-1" y="2"><entity type="10" weight="1"/></spawn>
      <spawn x="3" y="7"><entity type="10" weight="1"/></spawn>
      <spawn x="3" y="3"><entity type="70000" weight="1"/><entity type="10" variant="-1" weight="1"/>
        <entity type="11" weight="1"/></spawn>
    </room>)");
    EXPECT_EQ(room.Doors, 0x01u);
    ASSERT_EQ(room.SpawnCount, 1);
    // Entries are judged one at a time: type 70000 and variant -1 go, type 11 moves up to index 0,
    // and the spawn itself stays.
    EXPECT_EQ(room.Spawns[0].EntryCount, 1);
    EXPECT_EQ(room.Spawns[0].Entries[0].Type, 11);
    EXPECT_TRUE(log.Contains("spawn at (100, 2) lies outside the room, dropped"));
    EXPECT_TRUE(log.Contains("door at (70000, 3) out of range, dropped"));
    EXPECT_TRUE(log.Contains("entity 70000.0.0 at (3, 3) out of range, dropped"));
}

TEST_F(RoomsXmlReaderTest, ManyDroppedSpawnsLogAFewLinesAndACount)
{
    std::string spawns;
    // X runs from 20 to 49, past the last column 12, so all thirty are dropped: 8 are listed and
    // 22 only counted.
    for (int i = 0; i < 30; ++i)
        spawns += "<spawn x=\"" + std::to_string(20 + i) + "\" y=\"1\"/>";
    CapturedLog log;
    const RoomLayout& room = Load("<room type=\"1\" width=\"13\" height=\"7\" shape=\"1\">" + spawns + "</room>");
    EXPECT_EQ(room.SpawnCount, 0);
    const std::string text = log.Text();
    size_t lines = 0;
    for (size_t at = text.find("lies outside the room"); at != std::string::npos;
         at = text.find("lies outside the room", at + 1))
        ++lines;
    EXPECT_EQ(lines, 8u);
    EXPECT_TRUE(log.Contains("22 more dropped spawns, entries or doors not listed"));
}

// The lookup gets no room shape and must answer from the position alone. Slots 0 to 3 are left,
// top, right and bottom, and 4 to 7 the same walls of the second screen. The right wall lies at x
// = 13 or x = 26 depending on the room's width, so both give slot 2.
TEST(RoomsXmlDoorTest, OnlyTheOuterWallsNameSlots)
{
    const struct
    {
        int X, Y, Slot;
    } cases[] = {{-1, 3, 0}, {-1, 10, 4}, {6, -1, 1},  {6, 7, 3},   {6, 14, 3},  {19, -1, 5}, {19, 7, 7},
                 {19, 14, 7}, {13, 3, 2}, {26, 3, 2}, {13, 10, 6}, {26, 10, 6}, {12, 3, -1}, {12, 10, -1},
                 {6, 6, -1},  {19, 6, -1}, {0, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(RoomsXmlReader::GetDoorSlot(c.X, c.Y), c.Slot) << c.X << ", " << c.Y;
}

// Everything is compared by position, so the same content in another order counts as different,
// and floats must match exactly. Flags, StageID and the current Weight are left out.
bool SameRooms(const std::vector<CompiledRoom>& a, const std::vector<CompiledRoom>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const RoomLayout& x = a[i].Layout;
        const RoomLayout& y = b[i].Layout;
        if (x.Type != y.Type || x.Variant != y.Variant || x.Subtype != y.Subtype || x.Name != y.Name ||
            x.Difficulty != y.Difficulty || x.InitialWeight != y.InitialWeight || x.Doors != y.Doors ||
            x.Width != y.Width || x.Height != y.Height || x.Shape != y.Shape || x.Spawns.size() != y.Spawns.size() ||
            a[i].Doors.size() != b[i].Doors.size())
            return false;
        for (size_t d = 0; d < a[i].Doors.size(); ++d)
            if (a[i].Doors[d].X != b[i].Doors[d].X || a[i].Doors[d].Y != b[i].Doors[d].Y ||
                a[i].Doors[d].Exists != b[i].Doors[d].Exists)
                return false;
        for (size_t s = 0; s < x.Spawns.size(); ++s)
        {
            const RoomLayoutSpawn& p = x.Spawns[s];
            const RoomLayoutSpawn& q = y.Spawns[s];
            if (p.X != q.X || p.Y != q.Y || p.Entries.size() != q.Entries.size() || p.SumWeights != q.SumWeights)
                return false;
            for (size_t e = 0; e < p.Entries.size(); ++e)
                if (p.Entries[e].Type != q.Entries[e].Type || p.Entries[e].Variant != q.Entries[e].Variant ||
                    p.Entries[e].Subtype != q.Entries[e].Subtype || p.Entries[e].Weight != q.Entries[e].Weight)
                    return false;
        }
    }
    return true;
}

TEST(RoomCompilerTest, RoomsGoThroughAStageFileAndBackUnchanged)
{
    // 0.3 and 0.1 have no exact binary form, so the trip also shows that weights survive being
    // written as text.
    const std::string source = R"(<rooms>
      <room type="1" variant="5" subtype="0" name="Pillars &amp; &quot;pits&quot;" difficulty="5" weight="0.3"
          width="26" height="14" shape="9">
        <door x="6" y="6" exists="true"/><door x="12" y="3" exists="true"/><door x="26" y="10" exists="false"/>
        <spawn x="20" y="10"><entity type="10" variant="0" subtype="0" weight="0.1"/>
          <entity type="1000" variant="0" subtype="0" weight="2.75"/></spawn>
        <spawn x="14" y="1"><entity type="5" variant="20" subtype="1" weight="1"/></spawn>
      </room>
      <room type="5" variant="1" subtype="1" name="" difficulty="1" weight="1" width="13" height="7" shape="1">
        <spawn x="6" y="3"><entity type="20" variant="0" subtype="0" weight="1"/></spawn>
      </room>
    </rooms>)";
    std::vector<CompiledRoom> first;
    std::string error;
    ASSERT_TRUE(RoomCompiler::ReadXml(source, "source.xml", first, error)) << error;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Layout.Name, "Pillars & \"pits\"");
    EXPECT_EQ(first[0].Layout.Spawns[0].Y, 1) << "spawns sorted by row";

    std::string stageFile;
    ASSERT_TRUE(StageFileWriter::Write(first, stageFile, error)) << error;
    std::vector<CompiledRoom> fromFile;
    ASSERT_TRUE(RoomCompiler::ReadStageFile(stageFile, "stage.stb", fromFile, error)) << error;
    // In shape 9, (6, 6) is slot 1 and (12, 3) is slot 0, which makes 2 + 1 = 3. The door at (26,
    // 10) is marked absent and adds nothing.
    EXPECT_EQ(fromFile[0].Layout.Doors, 0x03u) << "the stage file reads the L room's inner walls";
    const std::string dumped = RoomsXmlWriter::Write(fromFile);
    std::vector<CompiledRoom> second;
    ASSERT_TRUE(RoomCompiler::ReadXml(dumped, "dumped.xml", second, error)) << error;
    // The rooms XML does not know the inner walls, so compare what the stage file makes of both.
    std::string again;
    ASSERT_TRUE(StageFileWriter::Write(second, again, error)) << error;
    EXPECT_EQ(again, stageFile);
    std::vector<CompiledRoom> fromAgain;
    ASSERT_TRUE(RoomCompiler::ReadStageFile(again, "again.stb", fromAgain, error)) << error;
    EXPECT_TRUE(SameRooms(fromFile, fromAgain));
    // Both lists came from ReadXml, so their door masks follow the same rules; first against
    // fromFile would differ on the inner walls.
    EXPECT_TRUE(SameRooms(first, [&] {
        std::vector<CompiledRoom> rooms = second;
        return rooms;
    }()));
}

TEST(RoomCompilerTest, RefusedRoomsAndDuplicatesStopTheCompile)
{
    std::vector<CompiledRoom> rooms;
    std::string error;
    // Only the second room is refused, as shape 1 needs a width of 13. One refusal is enough to
    // fail the whole document.
    EXPECT_FALSE(RoomCompiler::ReadXml(R"(<rooms><room type="1" width="13" height="7" shape="2"/>
        <room type="1" width="12" height="7" shape="1"/></rooms>)",
                                       "bad.xml", rooms, error));
    EXPECT_NE(error.find("1 rooms refused"), std::string::npos) << error;
    rooms.clear();
    EXPECT_FALSE(RoomCompiler::ReadXml("<room/>", "single.xml", rooms, error));

    TempDir dir;
    dir.WriteFile("a.xml", R"(<rooms><room type="1" variant="3" width="13" height="7" shape="1"/></rooms>)");
    dir.WriteFile("b.xml", R"(<rooms><room type="1" variant="3" width="13" height="7" shape="1"/></rooms>)");
    rooms.clear();
    // Each file is valid alone; the clash of type and variant shows only when the folder is read
    // as one set.
    EXPECT_FALSE(RoomCompiler::ReadFolder(dir.Path(), rooms, error));
    EXPECT_NE(error.find("two rooms of type 1 and variant 3"), std::string::npos) << error;

    // Built in memory, this room never passes the XML reader, so the writer has to check the range
    // itself.
    CompiledRoom hostile = MakeRoom(Plan().Difficulty(300));
    std::string bytes;
    EXPECT_FALSE(StageFileWriter::Write({hostile}, bytes, error));
}

} // namespace
