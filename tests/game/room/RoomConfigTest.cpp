/*
 * Checks floor numbering, room type names, weighted entry picks and the room layout store. The
 * RoomConfig tests write small stage, curse and miniboss files into a temporary folder, load them,
 * and compare lookups, filters and seeded draws with results worked out by hand. WriteStages
 * registers the slots first; a slot's layouts are then read by the first lookup that needs them,
 * or by an explicit LoadStage. Layout weights are state that lives in the slot: a pick may lower
 * them, PrepareStage and ResetRoomWeights put them back, and StageWeights carries them across a
 * reset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Math/RNG.h"
#include "RoomFixtures.h"
#include "room/RoomConfig.h"
#include "room/StageWeights.h"
#include "core/RoomType.h"

namespace {

using namespace room_fixtures;

// Seeds spread over the 32 bits, as the floor's generator hands them out; small seeds all
// start a xorshift stream with small numbers.
uint32_t SpreadSeed(uint32_t i)
{
    // The product wraps at 32 bits, so i = 2 gives 5308871522 - 4294967296 = 1013904226. The
    // factor is odd, so different inputs never give the same seed.
    return i * 2654435761u;
}

// Floors 1 to 8 share a slot in pairs, three looks to a pair: 8/2 is the fourth pair's third look,
// 3 * 3 + 3 = 12. Look 3 counts on from 18, so 7/3 is 25, and floor 12 is slot 26 in either look
// tried.
TEST(StageIDTest, FloorsMapToSlotsAndBack)
{
    const struct
    {
        int Stage, StageType;
        StageID ID;
    } cases[] = {{1, 0, 1}, {1, 1, 2}, {1, 2, 3},  {2, 0, 1},   {3, 0, 4},   {8, 2, 12}, {9, 0, 13},
                 {10, 0, 14}, {10, 1, 15}, {11, 1, 17}, {1, 3, 19}, {7, 3, 25}, {12, 0, 26}, {12, 1, 26}};
    for (const auto& c : cases)
        EXPECT_EQ(GetStageID(c.Stage, c.StageType), c.ID) << c.Stage << "/" << c.StageType;

    // The way back names the first floor of a pair, so 8/2 becomes 12 and returns as 7/2. Slots
    // that stand for no floor (0, 18) and numbers outside 0..26 come back as 0/0.
    const struct
    {
        StageID ID;
        int Stage, StageType;
    } back[] = {{0, 0, 0},  {18, 0, 0},  {1, 1, 0},  {3, 1, 2},  {12, 7, 2}, {13, 9, 0}, {14, 10, 0},
                {17, 11, 1}, {21, 3, 0}, {25, 7, 0}, {26, 12, 0}, {27, 0, 0}, {-1, 0, 0}};
    for (const auto& c : back)
    {
        const StageAndType result = GetStageFromStageID(c.ID);
        EXPECT_EQ(result.Stage, c.Stage) << c.ID;
        EXPECT_EQ(result.StageType, c.StageType) << c.ID;
    }
}

// Both sides of each look's last floor: 1-12 in the first look, 1-8, 10 and 11 in the second,
// 1-8 in the third, 1-7 in the wave modes; no other look.
TEST(StageIDTest, OnlyTheGamesFloorsAreFloors)
{
    const struct
    {
        int Stage, StageType;
        bool Floor;
    } cases[] = {{0, 0, false}, {1, 0, true},  {9, 0, true},   {12, 0, true},  {13, 0, false}, {0, 1, false},
                 {1, 1, true},  {8, 1, true},  {9, 1, false},  {10, 1, true},  {11, 1, true},  {12, 1, false},
                 {0, 2, false}, {1, 2, true},  {8, 2, true},   {9, 2, false},  {10, 2, false}, {0, 3, false},
                 {1, 3, true},  {7, 3, true},  {8, 3, false},  {1, 4, false},  {1, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFloorStage(c.Stage, c.StageType), c.Floor) << c.Stage << "/" << c.StageType;
}

// Matching is case-sensitive, so "Shop" finds nothing. An unmatched name gives 0, the same answer
// "default" gets, so a caller can't tell the two apart by the result.
TEST(RoomTypeTest, ConsoleNamesAreExact)
{
    EXPECT_EQ(RoomTypeFromName("shop"), 2);
    EXPECT_EQ(RoomTypeFromName("vemors"), 18);
    EXPECT_EQ(RoomTypeFromName("waveexit"), 23);
    EXPECT_EQ(RoomTypeFromName("itemdungeon"), 16);
    EXPECT_EQ(RoomTypeFromName("Shop"), 0);
    EXPECT_EQ(RoomTypeFromName("default"), 0);
    EXPECT_EQ(RoomTypeFromName(""), 0);
}

TEST(RoomLayoutSpawnTest, PickEntryWalksTheRunningWeights)
{
    RoomLayoutSpawn spawn;
    spawn.AddEntry({10, 0, 0, 1.0f});
    spawn.AddEntry({11, 0, 0, 3.0f});
    EXPECT_EQ(spawn.SumWeights, 4.0f);
    EXPECT_EQ(spawn.PickEntry(0.0f).Type, 10);
    EXPECT_EQ(spawn.PickEntry(0.24f).Type, 10);
    EXPECT_EQ(spawn.PickEntry(0.25f).Type, 11);
    EXPECT_EQ(spawn.PickEntry(0.99f).Type, 11);

    // With a sum of 0 no running weight can exceed the scaled draw, so the walk runs off its end.
    // The first entry is the fallback, and the warning prints its type, variant, subtype and
    // weight.
    RoomLayoutSpawn weightless;
    weightless.AddEntry({12, 3, 4, 0.0f});
    CapturedLog log;
    EXPECT_EQ(weightless.PickEntry(0.5f).Type, 12);
    EXPECT_TRUE(log.Contains("[warn] RoomConfig::Spawn::PickEntry did not terminate properly. Picking first entry: "
                             "(12, 3, 4, 0.000000)"));
}

class RoomConfigTest : public ::testing::Test
{
protected:
    // The file manager is a global that outlives a single test, so it is emptied before each one
    // to keep tests independent of the order they run in.
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // stages.xml naming slots 0, 1, 4 and 13..17, each with its own stage file.
    void WriteStages(const std::vector<std::pair<StageID, std::vector<CompiledRoom>>>& stages)
    {
        // The root is joined to each stage path with no separator between them, so the folder's
        // path has to end in one itself.
        std::string xml = "<stages root=\"" + m_dir.Path() + "\" bossgfxroot=\"gfx/boss/\">";
        for (const auto& [id, rooms] : stages)
        {
            const std::string name = "s" + std::to_string(id);
            xml += "<stage id=\"" + std::to_string(id) + "\" name=\"Stage " + std::to_string(id) + "\" path=\"" + name +
                   ".xml\" playerspot=\"p" + std::to_string(id) + ".png\" bossspot=\"b.png\"/>";
            // The XML names a .xml path while the layouts are written as .stb beside it. The
            // loader swaps the ending, so both files must share the same stem.
            m_dir.WriteFile(name + ".stb", StageFile(rooms));
        }
        m_dir.WriteFile("stages.xml", xml + "</stages>");
        // Loading the list only registers the slots. Layouts stay unread until a slot is used,
        // which lets a test change or remove a .stb file before that.
        ASSERT_TRUE(m_config.LoadStages((m_dir / "stages.xml").c_str()));
    }

    // The defaults ask for as little as possible: shape 13 and subtype -1 match any, doors 0
    // requires none, and variants 0 to -1 span the whole unsigned range. Note that reduce comes
    // second in GetRandomRoom but late in this helper.
    RoomConfig::Room* Pick(uint32_t seed, StageID stage, int type, uint32_t doors = 0, int shape = 13,
                           int subtype = -1, bool reduce = false, int minDifficulty = 0, int maxDifficulty = 20)
    {
        return m_config.GetRandomRoom(seed, reduce, stage, type, shape, 0, -1, minDifficulty, maxDifficulty, doors,
                                      subtype);
    }

    // Declared before the config so that it is destroyed after it; the folder then exists for as
    // long as the config might read from it.
    TempDir m_dir;
    RoomConfig m_config;
};

// Asking for names and pictures must not read the layouts, which is why Loaded is still false
// after those getters. The first layout query then loads the slot. It returns 2 of the 3 rooms
// because the third is of type 2.
TEST_F(RoomConfigTest, StagesLoadOnFirstUseAndUnload)
{
    WriteStages({{1,
                  {MakeRoom(Plan().Variant(1)), MakeRoom(Plan().Variant(2).Shape(6)),
                   MakeRoom(Plan().Type(2).Variant(3))}}});
    const RoomStage* slot = m_config.GetStage(1);
    EXPECT_EQ(m_config.GetStageName(1), "Stage 1");
    EXPECT_EQ(slot->Path, m_dir.Path() + "s1.xml");
    EXPECT_EQ(m_config.GetPlayerSpot(1), "gfx/boss/p1.png");
    EXPECT_EQ(m_config.GetBossSpot(1), "gfx/boss/b.png");
    EXPECT_EQ(m_config.GetStageName(27), "");
    EXPECT_FALSE(slot->Loaded);

    CapturedLog log;
    EXPECT_EQ(m_config.GetRooms(1, 1, 13, 0, -1, 0, 10, 0, -1).size(), 2u);
    EXPECT_TRUE(slot->Loaded);
    EXPECT_EQ(slot->RoomCount, 3u);
    EXPECT_TRUE(log.Contains("[RoomConfig] load stage 1: Stage 1\n"));
    EXPECT_TRUE(log.Contains("allocate 3 rooms.\n"));

    const RoomConfig::Room* kept = m_config.GetRoomByStageTypeAndVariant(1, 2, 3);
    ASSERT_NE(kept, nullptr);
    kept = m_config.GetRoomByStageTypeAndVariant(1, 2, 3);
    // An explicit LoadStage reads a loaded slot again, where the lookups above would reuse it. The
    // old layouts leave the slot, yet a pointer taken earlier has to stay usable, since a room in
    // play may still refer to its layout.
    EXPECT_TRUE(m_config.LoadStage(1));
    EXPECT_TRUE(log.Contains("delete 3 rooms.\n"));
    EXPECT_EQ(kept->Variant, 3) << "a layout held across a reload stays readable until the run ends";
    EXPECT_EQ(kept->Type, 2);

    m_config.UnloadStage(1);
    EXPECT_FALSE(slot->Loaded);
    EXPECT_EQ(slot->RoomCount, 0u);
    EXPECT_NE(m_config.GetRoomByStageTypeAndVariant(1, 1, 2), nullptr) << "loads again on use";
}

// The file has to be opened before the old layouts are dropped. With the .stb gone the reload
// fails, no deletion is logged, and the slot keeps its one room instead of ending up empty.
TEST_F(RoomConfigTest, MissingFilesLeaveTheSlotAsItWas)
{
    WriteStages({{1, {MakeRoom(Plan().Variant(1))}}});
    ASSERT_TRUE(m_config.LoadStage(1));
    std::remove((m_dir / "s1.stb").c_str());
    CapturedLog log;
    EXPECT_FALSE(m_config.LoadStage(1));
    EXPECT_TRUE(m_config.GetStage(1)->Loaded);
    EXPECT_EQ(m_config.GetStage(1)->RoomCount, 1u);
    EXPECT_FALSE(log.Contains("delete"));
    EXPECT_FALSE(m_config.LoadStages((m_dir / "nothing.xml").c_str()));
}

TEST_F(RoomConfigTest, GetRoomsFiltersLikeATable)
{
    // Each layout differs from its neighbours in few fields, so a filter that is ignored shows up
    // as an extra variant in the result. Matches come back in file order, which the expected lists
    // rely on.
    WriteStages({{4,
                  {
                      MakeRoom(Plan().Variant(1).Subtype(0).Shape(1).Difficulty(1).Doors(FourDoors())),
                      MakeRoom(Plan().Variant(2).Subtype(1).Shape(1).Difficulty(5).Doors({{-1, 3, true}})),
                      MakeRoom(Plan().Variant(3).Subtype(1).Shape(4).Difficulty(10).Doors(FourDoors())),
                      MakeRoom(Plan().Type(5).Variant(4).Subtype(1).Shape(1).Difficulty(5)),
                      MakeRoom(Plan().Variant(-5).Subtype(1).Shape(1).Difficulty(5)),
                  }}});
    // Variants compare as unsigned: -5 is 4294967291, so the range 100 to -1 holds it and leaves
    // out 1, 2 and 3. Difficulty bounds are inclusive, so 5 to 9 takes 5 and rejects 1 and 10. The
    // door mask is a subset check: 0x01 accepts a four-door layout, while 0x03 rejects the one
    // that has slot 0 alone.
    const struct
    {
        const char* What;
        int Type, Shape, MinVariant, MaxVariant, MinDifficulty, MaxDifficulty;
        uint32_t Doors;
        int Subtype;
        std::vector<int> Variants;
    } cases[] = {
        {"type only", 1, 13, 0, -1, 0, 20, 0, -1, {1, 2, 3, -5}},
        {"shape", 1, 1, 0, -1, 0, 20, 0, -1, {1, 2, -5}},
        {"variant range, unsigned", 1, 13, 2, 3, 0, 20, 0, -1, {2, 3}},
        {"negative variants sort last", 1, 13, 100, -1, 0, 20, 0, -1, {-5}},
        {"difficulty", 1, 13, 0, -1, 5, 9, 0, -1, {2, -5}},
        {"required doors, extra doors allowed", 1, 13, 0, -1, 0, 20, 0x01, -1, {1, 2, 3}},
        {"two required doors", 1, 13, 0, -1, 0, 20, 0x03, -1, {1, 3}},
        {"subtype", 1, 13, 0, -1, 0, 20, 0, 0, {1}},
        {"another type", 5, 13, 0, -1, 0, 20, 0, -1, {4}},
        {"nothing", 7, 13, 0, -1, 0, 20, 0, -1, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<int> variants;
        for (const RoomConfig::Room* room : m_config.GetRooms(4, c.Type, c.Shape, c.MinVariant, c.MaxVariant,
                                                              c.MinDifficulty, c.MaxDifficulty, c.Doors, c.Subtype))
            variants.push_back(room->Variant);
        EXPECT_EQ(variants, c.Variants) << c.What;
    }
}

// The filters ask for shape 6, subtype 0 and door slot 1. Even variants have subtype 0 and four
// doors, and those divisible by 3 have shape 1, which leaves 2, 4, 8 and 10 with weights 3, 5, 9
// and 11.
TEST_F(RoomConfigTest, RandomRoomIsDeterministicPerSeedAndHonoursTheFilters)
{
    std::vector<CompiledRoom> rooms;
    for (int v = 0; v < 12; ++v)
    {
        const std::vector<RoomDoorRecord> doors = v % 2 == 0 ? FourDoors() : std::vector<RoomDoorRecord>{{-1, 3, true}};
        const int shape = v % 3 == 0 ? 1 : 6;
        rooms.push_back(
            MakeRoom(Plan().Variant(v).Subtype(v % 2).Shape(shape).Difficulty(v % 4).Weight(1.0f + v).Doors(doors)));
    }
    WriteStages({{1, rooms}});
    // A second config reads the same files, so equal answers must come from the seed and the data,
    // not from anything the first config gathered over earlier picks.
    RoomConfig other;
    ASSERT_TRUE(other.LoadStages((m_dir / "stages.xml").c_str()));
    std::set<int> seen;
    for (uint32_t seed = 1; seed < 400; ++seed)
    {
        const RoomConfig::Room* a = Pick(SpreadSeed(seed), 1, 1, 0x02, 6, 0);
        const RoomConfig::Room* b = other.GetRandomRoom(SpreadSeed(seed), false, 1, 1, 6, 0, -1, 0, 20, 0x02, 0);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->Variant, b->Variant) << "seed " << seed;
        EXPECT_EQ(a->Shape, 6);
        EXPECT_EQ(a->Subtype, 0);
        EXPECT_TRUE(a->HasDoor(1));
        seen.insert(a->Variant);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 8, 10})) << "every match is drawn, nothing else";
}

// Rebuilds the pick by hand from the same random stream. The first number drives the weighted walk
// and the second decides whether a layout with exactly the required doors is preferred, so
// swapping the two draws would change which rooms a seed gives.
TEST_F(RoomConfigTest, RandomRoomDrawsTheSpecifiedNumbers)
{
    // Weights 1, 2, 3 and 4; the exact-door layout (variant 2) holds 2 of 10.
    WriteStages({{1,
                  {MakeRoom(Plan().Variant(0).Weight(1.0f).Doors(FourDoors())),
                   MakeRoom(Plan().Variant(1).Weight(2.0f).Doors(FourDoors())),
                   MakeRoom(Plan().Variant(2).Weight(3.0f).Doors({{-1, 3, true}, {6, -1, true}})),
                   MakeRoom(Plan().Variant(3).Weight(4.0f).Doors(FourDoors()))}}});
    for (uint32_t seed : {1u, 77u, 123456u, 0xDEADBEEFu})
    {
        RNG rng;
        rng.SetSeed(seed, 7);
        const float u1 = rng.RandomFloat();
        const float u2 = rng.RandomFloat();
        int expected = 2;
        // The exact layout weighs 3 of 10, so its chance is 0.3 * 9.99 = 2.997. That is above any
        // draw between 0 and 1, so here the preference wins and the exact list holds just variant
        // 2.
        if (!(0.3f * 9.99f > u2))
        {
            // These are the running sums of the weights 1, 2, 3 and 4. A draw of 0.45 scales to
            // 4.5, passes 1 and 3, and stops at 6, which is variant 2.
            const float cut[] = {1.0f, 3.0f, 6.0f, 10.0f};
            expected = 0;
            while (!(cut[expected] > u1 * 10.0f))
                ++expected;
        }
        const RoomConfig::Room* room = Pick(seed, 1, 1, 0x03);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->Variant, expected) << "seed " << seed;

        // With no required doors there is no exact list to prefer, so only the walk over the first
        // number decides. A fresh generator restarts the stream that the pick itself will use.
        RNG plain;
        plain.SetSeed(seed, 7);
        const float v1 = plain.RandomFloat();
        const float cut[] = {1.0f, 3.0f, 6.0f, 10.0f};
        int walked = 0;
        while (!(cut[walked] > v1 * 10.0f))
            ++walked;
        EXPECT_EQ(Pick(seed, 1, 1, 0)->Variant, walked) << "no required doors, no exact list";
    }
}

TEST_F(RoomConfigTest, ExactDoorLayoutsWinAboutHalfTheTimeAtAFifthOfTheWeight)
{
    // The exact layout holds 5 % of the weight: preferred with chance 0.4995, and drawn in the
    // plain walk with 0.05 of the rest.
    WriteStages({{1,
                  {MakeRoom(Plan().Variant(0).Weight(19.0f).Doors(FourDoors())),
                   MakeRoom(Plan().Variant(1).Weight(1.0f).Doors({{-1, 3, true}}))}}});
    int exact = 0;
    const int draws = 4000;
    for (int seed = 1; seed <= draws; ++seed)
        exact += Pick(SpreadSeed(static_cast<uint32_t>(seed)), 1, 1, 0x01)->Variant == 1 ? 1 : 0;
    const double share = static_cast<double>(exact) / draws;
    // The expected share is 0.4995 + 0.5005 * 0.05, about 0.5245. Over 4000 draws the standard
    // deviation is close to 0.008, so 0.03 leaves ample room, and the fixed seeds make the outcome
    // repeatable.
    EXPECT_NEAR(share, 0.4995 + 0.5005 * 0.05, 0.03);
}

TEST_F(RoomConfigTest, PicksFromLoadedSlotsAllocateNothing)
{
    std::vector<std::pair<StageID, std::vector<CompiledRoom>>> stages;
    for (StageID id = 1; id <= 17; ++id)
        stages.push_back({id, {MakeRoom(Plan().Variant(id)), MakeRoom(Plan().Variant(100 + id).Doors(FourDoors()))}});
    WriteStages(stages);
    m_config.SetFloorStage(12);
    // Floor 12 draws from many slots at once, and reading them allocates. This pick gets the
    // loading done before the counter starts.
    ASSERT_NE(Pick(SpreadSeed(1), 4, 1, 0x0F), nullptr) << "loads the pooled slots";
    if (!AllocationCounter::IsAvailable())
        GTEST_SKIP() << "allocations are not counted in this build";
    // Nothing but picks runs between Start and Stop, because an assertion could allocate on its
    // own account and spoil the count. Reducing is switched on so that the weight update is
    // measured too.
    AllocationCounter::Start();
    for (uint32_t i = 2; i < 50; ++i)
        Pick(SpreadSeed(i), 4, 1, 0x0F, 13, -1, true);
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}

TEST_F(RoomConfigTest, PicksLowerTheWeightUntilTheNextFloor)
{
    // Each type has a single layout, so the seeds passed below don't matter and the same layout
    // comes back on each pick.
    WriteStages({{1, {MakeRoom(Plan().Variant(0).Weight(2.0f)), MakeRoom(Plan().Type(2).Weight(5e-7f))}}});
    RoomConfig::Room* room = Pick(5, 1, 1, 0, 13, -1, true);
    ASSERT_NE(room, nullptr);
    // A reducing pick multiplies the weight by 0.1, so 2 becomes 0.2 and then 0.02, while
    // InitialWeight keeps the 2 for the reset.
    EXPECT_FLOAT_EQ(room->Weight, 0.2f);
    Pick(6, 1, 1, 0, 13, -1, true);
    EXPECT_FLOAT_EQ(room->Weight, 0.02f);
    EXPECT_EQ(room->InitialWeight, 2.0f);
    Pick(7, 1, 1, 0, 13, -1, false);
    EXPECT_FLOAT_EQ(room->Weight, 0.02f) << "no reduction asked";

    RoomConfig::Room* light = Pick(8, 1, 2, 0, 13, -1, true);
    ASSERT_NE(light, nullptr);
    // A tenth of 5e-7 would be 5e-8, but the weight stops at 1e-7. It never reaches 0, so a layout
    // that is the sole match can still be drawn.
    EXPECT_EQ(light->Weight, 1e-7f);
    Pick(9, 1, 2, 0, 13, -1, true);
    EXPECT_EQ(light->Weight, 1e-7f);

    m_config.PrepareStage(1);
    EXPECT_EQ(room->Weight, 2.0f);
    Pick(10, 1, 1, 0, 13, -1, true);
    m_config.ResetRoomWeights();
    EXPECT_EQ(room->Weight, 2.0f);
}

// A stored record fits a slot only while the slot holds as many layouts as when it was stored,
// since weights are matched by position. Slot 1 is unchanged and gets its weights back, slot 4 is
// read again with two layouts instead of one, and slot 13 was not loaded at the time.
TEST_F(RoomConfigTest, StoredWeightsGoBackToSlotsThatHoldAsManyLayouts)
{
    WriteStages({{1, {MakeRoom(Plan().Variant(0).Weight(2.0f)), MakeRoom(Plan().Variant(1).Weight(3.0f))}},
                 {4, {MakeRoom(Plan().Variant(0).Weight(4.0f))}},
                 {13, {MakeRoom(Plan().Variant(0).Weight(5.0f))}}});
    m_config.PrepareStage(1);
    m_config.PrepareStage(4);
    // This reference is used to the end of the test, so slot 1 must not be loaded again after this
    // point.
    std::vector<RoomLayout>& first = m_config.GetStage(1)->Rooms;
    ASSERT_EQ(first.size(), 2u);
    first[0].Weight = 0.5f;
    first[1].Weight = 0.75f;
    m_config.GetStage(4)->Rooms[0].Weight = 1.5f;
    StageWeights stored;
    stored.Store(m_config);

    // The live weights go back to their starting values first; otherwise the checks on slot 1
    // would pass even if Restore did nothing.
    m_config.ResetRoomWeights();
    m_dir.WriteFile("s4.stb", StageFile({MakeRoom(Plan().Variant(0).Weight(4.0f)), MakeRoom(Plan().Variant(1))}));
    ASSERT_TRUE(m_config.LoadStage(4));
    m_config.PrepareStage(13);
    m_config.GetStage(13)->Rooms[0].Weight = 2.5f;
    stored.Restore(m_config);
    EXPECT_EQ(first[0].Weight, 0.5f);
    EXPECT_EQ(first[1].Weight, 0.75f);
    EXPECT_EQ(m_config.GetStage(4)->Rooms[0].Weight, 4.0f) << "read again with another layout count";
    EXPECT_EQ(m_config.GetStage(13)->Rooms[0].Weight, 2.5f) << "not loaded when stored";

    stored.Clear();
    first[0].Weight = 0.125f;
    stored.Restore(m_config);
    EXPECT_EQ(first[0].Weight, 0.125f) << "a cleared record restores nothing";
    EXPECT_EQ(m_config.GetStage(27), nullptr);
    EXPECT_EQ(m_config.GetStage(-1), nullptr);
}

TEST_F(RoomConfigTest, NothingMatchingWarnsAndAnswersNull)
{
    WriteStages({{1, {MakeRoom(Plan().Variant(0).Weight(0.0f)), MakeRoom(Plan().Type(5).Variant(1))}}});
    CapturedLog log;
    // Called directly because the message is compared word for word and Pick would pass a top
    // difficulty of 20. The seed is printed in hex and the door mask as eight binary digits, so
    // 0x05 reads 00000101.
    EXPECT_EQ(m_config.GetRandomRoom(0x1f, false, 1, 5, 13, 0, -1, 0, 10, 0x05, -1), nullptr);
    EXPECT_TRUE(log.Contains("[warn] GetRandomRoom: unable to find matching room (seed 1f, StageID 1, Type 5, Shape "
                             "13, MinVariant 0, MaxVariant -1, MinDifficulty 0, MaxDifficulty 10, RequiredDoors "
                             "00000101, Subtype -1, returning NULL\n"));
    // One layout matches, but its weight is 0. A room pick answers null in that case, unlike
    // PickEntry, which falls back to its first entry.
    EXPECT_EQ(Pick(3, 1, 1), nullptr) << "matches whose weights add up to 0";
    EXPECT_EQ(m_config.GetRoomByStageTypeAndVariant(1, 5, 2), nullptr);
    EXPECT_TRUE(log.Contains("[warn] StageID 1 Room type 5, variant 2 not found!\n"));
    EXPECT_EQ(Pick(3, 30, 1), nullptr) << "a slot outside 0..26";
}

// On floor 12 the pool takes slots 1 to 17 except 13. Slots 18 and 26 hold layouts here as well,
// to show that they stay out. On floor 11 the slot that was asked for is used alone.
TEST_F(RoomConfigTest, FloorTwelvePoolsEveryChapterButFloorNine)
{
    std::vector<std::pair<StageID, std::vector<CompiledRoom>>> stages;
    for (StageID id : {0, 1, 4, 12, 13, 14, 17, 18, 26})
        stages.push_back({id, {MakeRoom(Plan().Variant(id))}});
    WriteStages(stages);
    m_config.SetFloorStage(12);
    std::set<int> seen;
    for (uint32_t seed = 1; seed < 300; ++seed)
        seen.insert(Pick(SpreadSeed(seed), 4, 1)->Variant);
    EXPECT_EQ(seen, (std::set<int>{1, 4, 12, 14, 17}));
    EXPECT_EQ(Pick(3, 0, 1)->Variant, 0) << "the shared slot is never pooled";
    EXPECT_NE(Pick(3, 13, 1)->Variant, 13) << "floor 9's own set is out of the pool even when asked";

    m_config.SetFloorStage(11);
    EXPECT_EQ(Pick(3, 4, 1)->Variant, 4);
}

// Slot 9's variant 40 gets flag 8 when the stage is loaded, while its neighbour 41 gets none.
// ReadRoom alone doesn't add that mark, so the same record read from a mod's file stays unmarked.
TEST_F(RoomConfigTest, LoaderMarksComeOnlyFromTheBaseFile)
{
    WriteStages({{9, {MakeRoom(Plan().Variant(40)), MakeRoom(Plan().Variant(41))}}});
    ASSERT_TRUE(m_config.LoadStage(9));
    EXPECT_EQ(m_config.GetStage(9)->Rooms[0].Flags, 8u);
    EXPECT_EQ(m_config.GetStage(9)->Rooms[1].Flags, 0u);

    // The record reader the mods' stage files share stamps the slot and no marks.
    const std::string bytes = StageFile({MakeRoom(Plan().Variant(40))});
    // The header comes first in the data, so it has to be read before any room. The string is a
    // named local, which keeps the buffer valid for both reads.
    StageRoomFile file;
    file.OpenBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "mod.stb");
    uint32_t count = 0;
    ASSERT_TRUE(file.ReadHeader(count));
    RoomConfig::Room layout;
    // Starts from a non-zero value, so the 0 expected below proves that ReadRoom overwrites the
    // field and does not merely leave it alone.
    layout.Flags = 3;
    ASSERT_EQ(RoomConfig::ReadRoom(9, file, layout), StageRoomFile::Result::Read);
    EXPECT_EQ(layout.StageID, 9);
    EXPECT_EQ(layout.Flags, 0u);
}

// A bad id costs only its own entry: loading still succeeds and slot 26 gets its name. No stage
// file exists under r/, which does no harm because LoadStages doesn't open them.
TEST_F(RoomConfigTest, StageFileOutsideTheSlotRangeIsSkipped)
{
    m_dir.WriteFile("stages.xml", "<stages root=\"r/\"><stage id=\"27\" name=\"x\" path=\"x.xml\"/>"
                                  "<stage id=\"-1\" name=\"y\" path=\"y.xml\"/>"
                                  "<stage id=\"26\" name=\"z\" path=\"ab\"/>"
                                  "</stages>");
    CapturedLog log;
    EXPECT_TRUE(m_config.LoadStages((m_dir / "stages.xml").c_str()));
    EXPECT_TRUE(log.Contains("stage id 27 out of range, skipped"));
    EXPECT_TRUE(log.Contains("stage id -1 out of range, skipped"));
    EXPECT_EQ(m_config.GetStageName(26), "z");
    EXPECT_FALSE(m_config.LoadStage(26)) << "a path too short to carry an ending";
    EXPECT_FALSE(m_config.LoadStage(27));
}

TEST_F(RoomConfigTest, CursesAndMinibossesByTheirNumbers)
{
    m_dir.WriteFile("curses.xml", "<curses><curse id=\"1\" name=\"First\"/><curse id=\"7\" name=\"Seventh\"/>"
                                  "<curse id=\"0\" name=\"Zero\"/><curse id=\"9\" name=\"Nine\"/></curses>");
    m_dir.WriteFile("mod.xml", "<curses><curse id=\"1\" name=\"Mod A\"/><curse id=\"1\" name=\"Mod B\"/></curses>");
    m_dir.WriteFile("minibosses.xml", "<minibosses><miniboss id=\"2010\" name=\"Old\"/><miniboss id=\"2020\" "
                                      "name=\"Other\"/><miniboss id=\"2010\" name=\"New\"/></minibosses>");
    CapturedLog log;
    ASSERT_TRUE(m_config.LoadCurses((m_dir / "curses.xml").c_str(), false));
    // The base list has a fixed 8 places, 0 to 7. Id 0 lies inside the range but is left unnamed,
    // and id 9 is skipped with a warning.
    EXPECT_EQ(m_config.GetCurseCount(), 8u);
    EXPECT_EQ(m_config.GetCurseName(0), "") << "index 0 is never named";
    EXPECT_EQ(m_config.GetCurseName(1), "First");
    EXPECT_EQ(m_config.GetCurseName(7), "Seventh");
    EXPECT_EQ(m_config.GetCurseName(8), "");
    EXPECT_TRUE(log.Contains("curse id 9 out of range, skipped"));

    ASSERT_TRUE(m_config.LoadCurses((m_dir / "mod.xml").c_str(), true));
    EXPECT_EQ(m_config.GetCurseCount(), 10u);
    // Mod curses are appended and their ids are ignored: both entries say 1, yet they land at 8
    // and 9, after the base list.
    EXPECT_EQ(m_config.GetCurseName(8), "Mod A");
    EXPECT_EQ(m_config.GetCurseName(9), "Mod B");
    // Each load would add two, taking 10 to 90 after forty rounds, but the list stops growing at
    // 32.
    for (int i = 0; i < 40; ++i)
        m_config.LoadCurses((m_dir / "mod.xml").c_str(), true);
    EXPECT_EQ(m_config.GetCurseCount(), 32u) << "one curse per bit of the curse word";

    EXPECT_FALSE(m_config.LoadCurses((m_dir / "none.xml").c_str(), false));
    // The failed load still shrinks the list from 32 to 8, so the mod curses are gone even though
    // the call returned false.
    EXPECT_EQ(m_config.GetCurseCount(), 8u) << "the base list is sized before the file is opened";

    // Names are kept by id / 10, so 2010 and 2019 both give 201 and share a name, and the later
    // "New" replaces "Old". For -1 the unsigned quotient is 429496729, far beyond the table, which
    // gives an empty name.
    ASSERT_TRUE(m_config.LoadMinibosses((m_dir / "minibosses.xml").c_str()));
    EXPECT_EQ(m_config.GetMinibossName(2010), "New");
    EXPECT_EQ(m_config.GetMinibossName(2019), "New");
    EXPECT_EQ(m_config.GetMinibossName(2020), "Other");
    EXPECT_EQ(m_config.GetMinibossName(2030), "");
    EXPECT_EQ(m_config.GetMinibossName(-1), "") << "unsigned division";
}

} // namespace
