#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "RoomCompiler.h"
#include "RoomsXmlWriter.h"
#include "StageFileWriter.h"
#include "Filesys/FileManager.h"
#include "TestDataDir.h"
#include "entity/EntityConfig.h"
#include "room/RoomConfig.h"

namespace {

// The door slots a room of each shape 1..12 can have: a layout with all of them fits any
// place the floor generator cuts for that shape.
constexpr uint32_t kAllDoors[13] = {0, 0x0F, 0x05, 0x0A, 0x5F, 0x0A, 0xAF, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// What the floor generator asks of one slot: a type, a shape (13 any), a variant range, a
// difficulty range, doors and a subtype (-1 any).
struct Need
{
    StageID Stage;
    int Type;
    int Shape;
    int MinVariant;
    int MaxVariant;
    int MinDifficulty;
    int MaxDifficulty;
    uint32_t Doors;
    int Subtype;
};

std::vector<Need> FloorNeeds()
{
    std::vector<Need> needs;
    // Ordinary rooms of every chapter set, in each difficulty band of the normal and hard
    // modes, with every door of the shape.
    for (StageID stage : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17})
        for (int shape = 1; shape <= 12; ++shape)
            for (auto [low, high] : {std::pair{1, 5}, {5, 10}, {5, 5}, {10, 15}, {5, 15}})
                needs.push_back({stage, 1, shape, 0, -1, low, high, kAllDoors[shape], -1});
    // The special rooms every floor shares, each with every door of a one-cell room.
    for (int type : {3, 7, 8, 9, 10, 11, 13, 16, 17, 18, 19, 20, 21, 22, 14, 15})
        needs.push_back({0, type, 1, 0, -1, 1, 10, 0x0F, -1});
    needs.push_back({0, 1, 1, 2, 2, 0, 255, 0x0F, -1});
    needs.push_back({16, 1, 1, 0, 0, 0, 255, 0x0F, -1});
    needs.push_back({17, 1, 1, 0, 0, 0, 255, 0x0F, -1});
    needs.push_back({0, 1, 13, 3, 9, 1, 10, 0, -1});
    needs.push_back({0, 17, 13, 0, 0, 0, 255, 0, -1});
    for (int subtype : {0, 1, 2, 3, 4, 10, 11})
        needs.push_back({0, 2, 1, 0, -1, 1, 10, 0x0F, subtype});
    for (int subtype : {0, 1, 2, 3})
        needs.push_back({0, 4, 1, 0, -1, 1, 10, 0x0F, subtype});
    for (int subtype : {0, 1, 2, 3, 4})
        needs.push_back({0, 12, 1, 0, -1, 1, 10, 0x0F, subtype});
    // A boss room for every boss id; the special arena (55) is an off-grid room, asked for by its
    // id alone, and keeps no doors.
    for (int subtype = 0; subtype <= 73; ++subtype)
    {
        if (subtype != 55)
            needs.push_back({0, 5, 1, 0, -1, 1, 10, 0x0F, subtype});
    }
    needs.push_back({0, 5, 13, 0, -1, 1, 10, 0, 55});
    for (int base : {3700, 3750, 3800})
        needs.push_back({0, 5, 13, base, base + 49, 1, 10, 0, -1});
    for (int base : {2000, 2010, 2020, 2030, 2040, 2050, 2060, 2100, 2110, 2120, 2130, 2140, 2150, 2160, 2260, 2300})
        needs.push_back({0, 6, 1, base, base + 9, 1, 10, 0x0F, -1});
    for (int type : {14, 15})
    {
        needs.push_back({0, type, 13, 0, 99, 1, 10, 0, -1});
        needs.push_back({0, type, 13, 100, 100, 1, 10, 0, -1});
        needs.push_back({18, type, 13, 0, 99, 1, 10, 0, -1});
    }
    // Floor 9: a fixed first room, a shop, treasure rooms and a two-by-two boss room; the
    // room that leads there from floor 8.
    needs.push_back({13, 1, 4, 0, 0, 0, 255, 0, -1});
    needs.push_back({13, 2, 1, 0, -1, 1, 10, 0x0F, -1});
    needs.push_back({13, 4, 1, 0, -1, 1, 10, 0x0F, -1});
    needs.push_back({13, 5, 8, 0, -1, 1, 10, 0xFF, -1});
    needs.push_back({13, 1, 13, 0, -1, 1, 10, 0, 1});
    // The wave floors: a main room per floor 1..6 and its neighbours in the shared wave
    // set, waves of three difficulties per floor, and the last floor's fixed rooms.
    for (int floor = 1; floor <= 6; ++floor)
    {
        needs.push_back({18, 1, 4, 1000 * floor, 1000 * floor + 999, 1, 10, 0x5F, -1});
        for (int difficulty : {1, 5, 10})
        {
            needs.push_back({18 + floor, 1, 4, 0, -1, difficulty, difficulty, 0, -1});
            needs.push_back({18 + floor, 5, 4, 0, -1, difficulty, difficulty, 0, -1});
        }
    }
    needs.push_back({18, 2, 6, 0, -1, 1, 10, 0xAF, -1});
    for (int subtype : {0, 1, 2, 3})
        needs.push_back({18, 4, 1, 0, -1, 1, 10, 0x0F, subtype});
    for (int type : {10, 23, 8})
        needs.push_back({18, type, 1, 0, -1, 1, 10, 0x0F, -1});
    needs.push_back({25, 1, 1, 0, 0, 0, 255, 0, -1});
    needs.push_back({25, 5, 1, 0, 999, 1, 10, 0x0F, -1});
    needs.push_back({25, 5, 4, 1000, 1000, 0, 255, 0, -1});
    return needs;
}

class BundledRoomsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        ASSERT_TRUE(m_config.LoadStages("stages.xml"));
        ASSERT_TRUE(m_entities.Load("entities2.xml", false));
    }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    RoomConfig m_config;
    EntityConfig m_entities;
};

TEST_F(BundledRoomsTest, EveryStageLoadsWholeAndEveryLayoutIsSound)
{
    for (StageID stage = 0; stage < 27; ++stage)
    {
        CapturedLog log;
        ASSERT_TRUE(m_config.LoadStage(stage)) << "StageID " << stage;
        const RoomStage& slot = *m_config.GetStage(stage);
        EXPECT_GT(slot.RoomCount, 0u) << "StageID " << stage;
        EXPECT_FALSE(log.Contains("skipped")) << log.Text();
        EXPECT_FALSE(log.Contains("dropped")) << log.Text();
        std::set<std::pair<int, int>> seen;
        for (const RoomLayout& layout : slot.Rooms)
        {
            const std::string where =
                slot.Name + " " + std::to_string(layout.Type) + "." + std::to_string(layout.Variant);
            EXPECT_EQ(layout.FindDefect(), nullptr) << where;
            EXPECT_TRUE(seen.insert({layout.Type, layout.Variant}).second) << where << " twice";
            EXPECT_GT(layout.InitialWeight, 0.0f) << where;
            EXPECT_EQ(layout.Doors & ~kAllDoors[layout.Shape], 0u) << where << ": a door the shape has not";
            for (const RoomLayoutSpawn& spawn : layout.Spawns)
            {
                for (const RoomLayoutEntry& entry : spawn.Entries)
                {
                    // Collectibles are the item pools' to fill.
                    if (entry.Type < 1 || entry.Type >= 1000 || (entry.Type == 5 && entry.Variant == 100))
                        continue;
                    EXPECT_NE(m_entities.GetEntity(entry.Type, entry.Variant, entry.Subtype), nullptr)
                        << where << ": entity " << entry.Type << "." << entry.Variant << " is not configured";
                }
            }
        }
    }
}

TEST_F(BundledRoomsTest, EveryRequestOfTheFloorGeneratorFindsALayout)
{
    for (const Need& need : FloorNeeds())
        EXPECT_FALSE(m_config
                         .GetRooms(need.Stage, need.Type, need.Shape, need.MinVariant, need.MaxVariant,
                                   need.MinDifficulty, need.MaxDifficulty, need.Doors, need.Subtype)
                         .empty())
            << "StageID " << need.Stage << " type " << need.Type << " shape " << need.Shape << " variants "
            << need.MinVariant << ".." << need.MaxVariant << " difficulty " << need.MinDifficulty << ".."
            << need.MaxDifficulty << " doors " << need.Doors << " subtype " << need.Subtype;
    for (const RoomLayout& layout : m_config.GetStage(0)->Rooms)
    {
        if (layout.Type == 7)
        {
            EXPECT_EQ(layout.Shape, 1) << "secret rooms are placed on one cell";
        }
    }
}

TEST_F(BundledRoomsTest, FloorsOfOneChapterDifferFromSeedToSeed)
{
    std::set<int> variants;
    for (uint32_t i = 1; i <= 64; ++i)
    {
        const RoomConfig::Room* room = m_config.GetRandomRoom(i * 2654435761u, true, 4, 1, 1, 0, -1, 1, 5, 0x0F, -1);
        ASSERT_NE(room, nullptr);
        variants.insert(room->Variant);
    }
    EXPECT_GE(variants.size(), 4u);
}

// A floor's worth of requests on the bundled rooms, with weight reduction, against a golden
// list. Set ZIRK_WRITE_GOLDEN=1 to write the list anew after a deliberate change, and read
// its diff like code.
TEST_F(BundledRoomsTest, SeededDrawsMatchTheGoldenList)
{
    const struct
    {
        StageID Stage;
        int Type, Shape, MinDifficulty, MaxDifficulty;
        uint32_t Doors;
        int Subtype;
    } requests[] = {{1, 1, 1, 1, 5, 0x0F, -1}, {1, 1, 8, 1, 5, 0x81, -1}, {4, 1, 9, 5, 10, 0x03, -1},
                    {7, 1, 2, 5, 5, 0x05, -1}, {0, 5, 13, 1, 10, 0, 1},   {0, 2, 13, 1, 10, 0, 0},
                    {0, 4, 13, 1, 10, 0, 1},   {0, 6, 13, 1, 10, 0, -1},  {18, 1, 4, 1, 10, 0x5F, -1},
                    {19, 5, 4, 5, 5, 0, -1}};
    std::ostringstream picks;
    for (uint32_t i = 1; i <= 8; ++i)
    {
        const uint32_t seed = i * 2654435761u;
        for (const auto& r : requests)
        {
            const RoomConfig::Room* room = m_config.GetRandomRoom(seed, true, r.Stage, r.Type, r.Shape, 0, -1,
                                                                  r.MinDifficulty, r.MaxDifficulty, r.Doors, r.Subtype);
            picks << seed << " " << r.Stage << " " << r.Type << " " << r.Shape << " -> ";
            if (room != nullptr)
                picks << room->Variant << " " << room->Name << "\n";
            else
                picks << "none\n";
        }
    }
    const std::string path = TestDataDir() + "/rooms/bundled_picks.txt";
    if (std::getenv("ZIRK_WRITE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << picks.str();
    std::ifstream golden(path, std::ios::binary);
    EXPECT_EQ(picks.str(), std::string(std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()));
}

TEST(BundledRoomSourcesTest, TheSpecialRoomsCompileAndDumpToTheSameStageFile)
{
    std::vector<CompiledRoom> rooms;
    std::string error;
    const std::string folder = TestDataDir() + "/../../resources/rooms/00.special";
    ASSERT_TRUE(RoomCompiler::ReadFolder(folder, rooms, error)) << error;
    std::string compiled;
    ASSERT_TRUE(StageFileWriter::Write(rooms, compiled, error)) << error;
    std::ifstream built(BuildDir() + "/resources/rooms/00.special.stb", std::ios::binary);
    EXPECT_EQ(compiled, std::string(std::istreambuf_iterator<char>(built), std::istreambuf_iterator<char>()))
        << "the build compiled the same rooms";

    std::vector<CompiledRoom> fromFile;
    ASSERT_TRUE(RoomCompiler::ReadStageFile(compiled, "00.special.stb", fromFile, error)) << error;
    std::vector<CompiledRoom> dumped;
    ASSERT_TRUE(RoomCompiler::ReadXml(RoomsXmlWriter::Write(fromFile), "dump.xml", dumped, error)) << error;
    std::string again;
    ASSERT_TRUE(StageFileWriter::Write(dumped, again, error)) << error;
    EXPECT_EQ(again, compiled);
}

} // namespace
