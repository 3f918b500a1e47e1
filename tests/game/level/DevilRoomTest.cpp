/*
 * Checks whether a devil or angel room may appear, which of the two it becomes, and which layout,
 * seeds and surprise miniboss it gets. The fixture writes small layouts of type 14 (devil) and 15
 * (angel) to a temporary folder, seeds a floor and places a boss room by hand. Tests look ahead in
 * a copy of the floor's generator, often searching for a seed whose draws suit the row, then call
 * InitializeDevilAngelRoom and read the record at index -1. Several also compare the generator's
 * final state, so a draw too many or too few shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../room/RoomFixtures.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

using namespace room_fixtures;
using Draws = std::array<uint32_t, 16>;

// The doors lie one step outside a grid of 13 by 7 cells: x is -1 or 13 for the sides, y is -1 or
// 7 for top and bottom.
const RoomDoorRecord kLeft{-1, 3, true};
const RoomDoorRecord kUp{6, -1, true};
const RoomDoorRecord kRight{13, 3, true};
const RoomDoorRecord kDown{6, 7, true};

// The next draws of the floor's devil room generator, without moving it.
Draws PeekDraws(const Level& level)
{
    // The local generator is a copy, so the level still has all these draws ahead of it. Sixteen
    // are enough, as the rows look no further than x[12].
    RNG rng = level.GetDevilAngelRoomRNG();
    Draws draws{};
    for (uint32_t& draw : draws)
        draw = rng.Next();
    return draws;
}

// The generator's state after n more draws.
uint32_t StateAfter(const Level& level, int n)
{
    // Tests compare this with the level's own state after a call, which pins down the exact number
    // of draws. It has to be taken before the call, since filling the room moves the generator.
    RNG rng = level.GetDevilAngelRoomRNG();
    for (int i = 0; i < n; ++i)
        rng.Next();
    return rng.GetSeed();
}

// What a row sets up on a freshly seeded floor, before the room is filled.
struct FloorSetup
{
    // The defaults describe a floor where the room may appear: second floor, no curse, four boss
    // doors. A row changes only what it is about.
    int32_t Stage = 2;
    int32_t StageType = 0;
    uint32_t Curses = 0;
    // One bit per door slot: 0x0F is slots 0 to 3, 0x11 is slots 0 and 4.
    uint32_t BossDoors = 0x0F;
    // Flags of the floor, set on the Level. The run's flags are separate and sit in
    // FloorGenerationInputs.
    std::vector<int32_t> FloorFlags;
    float AngelChance = 0.0f;
};

// Devil and angel layouts of stage set 0 in a temporary store, and a floor whose last boss
// room is a hand-placed layout.
class DevilRoomTest : public ::testing::Test
{
protected:
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    // Each type gets plain variants 0 and 1 and the special variant 100, all with the doors.
    void WriteContent(const std::vector<RoomDoorRecord>& doors)
    {
        std::vector<CompiledRoom> rooms;
        for (int type : {14, 15})
            for (int variant : {0, 1, 100})
                rooms.push_back(MakeRoom(Plan().Type(type).Variant(variant).Doors(doors)));
        // The stage entry names s0.xml, but the rooms are written in compiled form to s0.stb. A
        // later call overwrites both files and loads them again, which lets one test switch to
        // other doors.
        m_dir.WriteFile("s0.stb", StageFile(rooms));
        m_dir.WriteFile("stages.xml", "<stages root=\"" + m_dir.Path() +
                                          "\"><stage id=\"0\" name=\"s0\" path=\"s0.xml\"/></stages>");
        ASSERT_TRUE(m_config.LoadStages((m_dir / "stages.xml").c_str()));
    }

    // Seeding comes before the boss room, the flags and the angel chance, because it starts the
    // floor afresh: rooms and chance from an earlier row are gone afterwards. That lets one Level
    // serve all rows and all the seeds tried for a row.
    void Prepare(uint32_t seed, const FloorSetup& setup)
    {
        m_config.PrepareStage(0);
        m_level->SetStage(setup.Stage, setup.StageType);
        m_level->SeedFloor(seed);
        m_level->SetCurses(setup.Curses);
        m_boss.Type = 5;
        m_boss.Doors = setup.BossDoors;
        LevelGenerator::Room room;
        room.X = 6;
        room.Y = 5;
        ASSERT_TRUE(m_level->PlaceRoom(room, &m_boss, 1));
        // The boss room is the only room placed, so it is entry 0 of the list.
        m_level->SetLastBossRoomListIndex(0);
        for (int32_t flag : setup.FloorFlags)
            m_level->SetStateFlag(flag, true);
        m_level->AddAngelRoomChance(setup.AngelChance);
    }

    // The first seed whose next draws pass the test, the floor prepared with it.
    void PrepareWhere(const FloorSetup& setup, const std::function<bool(const Draws&)>& test)
    {
        for (uint32_t seed = 1; seed < 5000; ++seed)
        {
            Prepare(seed, setup);
            if (test(PeekDraws(*m_level)))
                return;
        }
        FAIL() << "no seed passes the row's test";
    }

    const RoomDescriptor& DevilRoom() { return m_level->GetRoomByIdx(-1); }
    // An empty room gives 0, which matches neither 14 nor 15, so a room that was not filled fails
    // the comparison instead of dereferencing null.
    int32_t FilledType() { return DevilRoom().Data != nullptr ? DevilRoom().Data->Type : 0; }

    TempDir m_dir;
    RoomConfig m_config;
    RoomLayout m_boss;
    std::unique_ptr<Level> m_level = std::make_unique<Level>();
};

TEST_F(DevilRoomTest, WhereTheRoomMayAppear)
{
    WriteContent({kUp, kDown});
    struct Case
    {
        const char* name;
        int32_t stage, stageType;
        uint32_t curses;
        int32_t dailyDate;
        uint32_t bossDoors;
        bool expected;
    };
    // Labyrinth adds one to the floor, so 1 counts as 2 and is allowed, while 8 counts as 9 and is
    // refused. Stage type 3 lifts the floor limits but not the need for two boss doors. Doors are
    // counted over all eight bits: 0x90 has bits 4 and 7 and passes, 0x08 has only bit 3 and
    // fails.
    const Case cases[] = {
        {"second floor", 2, 0, 0, 0, 0x0F, true},
        {"first floor", 1, 0, 0, 0, 0x0F, false},
        {"first floor on the special date", 1, 0, 0, 17, 0x0F, true},
        {"first floor with labyrinth counts as second", 1, 0, Level::kCurseLabyrinth, 0, 0x0F, true},
        {"eighth floor", 8, 0, 0, 0, 0x0F, true},
        {"eighth floor with labyrinth counts as ninth", 8, 0, Level::kCurseLabyrinth, 0, 0x0F, false},
        {"ninth floor", 9, 0, 0, 0, 0x0F, false},
        {"alternative stage type on any floor", 11, 3, 0, 0, 0x0F, true},
        {"alternative stage type on the first floor", 1, 3, 0, 0, 0x03, true},
        {"a boss room of one door", 2, 0, 0, 0, 0x08, false},
        {"two doors of the second half count", 2, 0, 0, 0, 0x90, true},
        {"alternative stage type needs the doors too", 11, 3, 0, 0, 0x01, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorSetup setup;
        setup.Stage = c.stage;
        setup.StageType = c.stageType;
        setup.Curses = c.curses;
        setup.BossDoors = c.bossDoors;
        Prepare(1, setup);
        FloorGenerationInputs inputs;
        inputs.DailySpecialDate = c.dailyDate;
        EXPECT_EQ(m_level->CanSpawnDevilRoom(inputs), c.expected);
    }
    // Seeding again without placing a room leaves the floor with no last boss room to count doors
    // on.
    m_level->SeedFloor(1);
    EXPECT_FALSE(m_level->CanSpawnDevilRoom(FloorGenerationInputs{})) << "a floor without a boss room";
}

// One row: draws picks the seed, floorFlags go to the Level, and run edits the run's inputs. A
// null run leaves the inputs at their defaults.
struct AngelCase
{
    const char* name;
    std::function<bool(const Draws&)> draws;
    std::vector<int32_t> floorFlags;
    std::function<void(FloorGenerationInputs&)> run;
    int32_t expected;
};

bool Even(uint32_t x)
{
    return x % 2 == 0;
}

TEST_F(DevilRoomTest, TheEightDrawsItemsAndFlagsChooseAngelOrDevil)
{
    WriteContent({kUp, kDown});
    // Run flag 5 records that a devil door was seen. Without it an angel result is turned back
    // into a devil room, so most rows need it before their own condition can show.
    const auto devilSeen = [](FloorGenerationInputs& in) { in.SetStateFlag(5, true); };
    // Sets the devil flag first and then applies the row's own change. Both functions are captured
    // by value because the returned one is called after this call has ended.
    const auto with = [devilSeen](std::function<void(FloorGenerationInputs&)> more) {
        return [devilSeen, more](FloorGenerationInputs& in) {
            devilSeen(in);
            more(in);
        };
    };
    // An even third draw gives an angel room by itself. Rows about another source keep it odd, so
    // that 15 can only come from the source they test.
    const auto x3Odd = [](const Draws& x) { return !Even(x[2]); };
    // A row with its draw off target shows the size of the roll: with item 238, a first draw of 4
    // gives an angel but 2 does not, although both are even.
    const AngelCase cases[] = {
        {"the third draw alone is cancelled", [](const Draws& x) { return Even(x[2]); }, {}, nullptr, 14},
        {"the third draw once a devil door was seen", [](const Draws& x) { return Even(x[2]); }, {}, devilSeen, 15},
        {"but not after a deal", [](const Draws& x) { return Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.DevilRoomDeals = 1; }), 14},
        {"an odd third draw", x3Odd, {}, devilSeen, 14},
        {"first item on the first draw", [](const Draws& x) { return x[0] % 4 == 0 && !Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.Collectibles = {238}; }), 15},
        {"first item off its draw", [](const Draws& x) { return x[0] % 4 == 2 && !Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.Collectibles = {238}; }), 14},
        {"second item on the second draw", [](const Draws& x) { return x[1] % 4 == 0 && !Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.Collectibles = {239}; }), 15},
        {"the trinket on the fourth draw", [](const Draws& x) { return Even(x[3]) && !Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.Trinkets = {7}; }), 15},
        {"ten donations on the fifth draw", [](const Draws& x) { return Even(x[4]) && !Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.AngelDonationCounter = 10; }), 15},
        {"nine donations are not enough", [](const Draws& x) { return Even(x[4]) && !Even(x[2]); }, {},
         with([](FloorGenerationInputs& in) { in.AngelDonationCounter = 9; }), 14},
        {"a destroyed slot on the sixth draw", [](const Draws& x) { return x[5] % 4 == 0 && !Even(x[2]); }, {1},
         devilSeen, 15},
        {"one slot paid out on the seventh draw", [](const Draws& x) { return x[6] % 10 == 0 && !Even(x[2]); },
         {3}, devilSeen, 15},
        {"the other slot's payout on the eighth draw cancels", [](const Draws& x) {
             // The even third draw alone would give 15, so 14 shows that floor flag 4 cancelled
             // it.
             return x[7] % 10 == 0 && Even(x[2]);
         },
         {4}, devilSeen, 14},
        {"both payouts: the seventh draw does not count", [](const Draws& x) {
             // The third draw is odd, so only the seventh could give an angel; 14 shows that flag
             // 4 beside flag 3 switches it off.
             return x[6] % 10 == 0 && !Even(x[2]);
         },
         {3, 4}, devilSeen, 14},
        {"both payouts: the eighth draw does not cancel", [](const Draws& x) {
             // The even third draw gives the angel and the eighth would cancel it; 15 shows that
             // flag 3 beside flag 4 stops the cancelling.
             return x[7] % 10 == 0 && Even(x[2]);
         },
         {3, 4}, devilSeen, 15},
        {"the last item wins over everything", x3Odd, {},
         [](FloorGenerationInputs& in) {
             // No devil door was seen and three deals were made, either of which cancels an
             // ordinary angel result; item 499 still gives 15.
             in.Collectibles = {499};
             in.DevilRoomDeals = 3;
         },
         15},
    };
    for (const AngelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorSetup setup;
        setup.FloorFlags = c.floorFlags;
        PrepareWhere(setup, c.draws);
        FloorGenerationInputs inputs;
        // Calling an empty std::function throws, so rows without a change skip it.
        if (c.run)
            c.run(inputs);
        m_level->InitializeDevilAngelRoom(false, false, m_config, inputs);
        EXPECT_EQ(FilledType(), c.expected);
    }
}

TEST_F(DevilRoomTest, TheExtraAngelChanceDrawsFromACopyOfTheGenerator)
{
    WriteContent({kUp, kDown});
    // The copy draws with the shift triple (1, 11, 16).
    uint32_t copyShift = 0;
    // Looks the triple up by its values, so the test does not depend on its place in the table. If
    // it is not there, the loop ends at kShiftCount and the assertion below stops the test.
    while (copyShift < RNG::kShiftCount && (RNG::GetShiftTriple(copyShift)->a != 1 ||
                                            RNG::GetShiftTriple(copyShift)->b != 11 ||
                                            RNG::GetShiftTriple(copyShift)->c != 16))
        ++copyShift;
    ASSERT_LT(copyShift, RNG::kShiftCount);
    struct Case
    {
        const char* name;
        float offset;
        int32_t expected;
    };
    // Relative to the copy's draw y: above it the room turns angel without the devil flag.
    const Case cases[] = {{"above the draw", 0.001f, 15}, {"at the draw", 0.0f, 14}, {"below the draw", -0.001f, 14}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The copy starts from the state after the eight draws, which is the eighth draw; a
        // y away from 0 and 1 leaves room on both sides of it.
        float y = 0.0f;
        // The search stops at the first seed accepted here, so after it y belongs to the very
        // floor that is now prepared.
        PrepareWhere(FloorSetup{}, [&y, copyShift](const Draws& x) {
            RNG copy;
            copy.SetSeed(x[7], copyShift);
            y = copy.RandomFloat();
            return y > 0.01f && y < 0.99f;
        });
        // The chance must be strictly greater than the draw. With y at 0.5, a chance of 0.501
        // gives an angel room, while 0.5 and 0.499 give a devil room.
        m_level->AddAngelRoomChance(y + c.offset);
        FloorGenerationInputs inputs;
        m_level->InitializeDevilAngelRoom(false, false, m_config, inputs);
        EXPECT_EQ(FilledType(), c.expected);
    }

    // A chance of one is always an angel room, and the chance leaves the generator's count
    // of draws as it was: eight, three seeds, one layout try.
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        FloorSetup setup;
        setup.AngelChance = 1.0f;
        Prepare(seed, setup);
        const uint32_t expectedState = StateAfter(*m_level, 12);
        FloorGenerationInputs inputs;
        m_level->InitializeDevilAngelRoom(false, false, m_config, inputs);
        EXPECT_EQ(FilledType(), 15) << seed;
        EXPECT_EQ(m_level->GetDevilAngelRoomRNG().GetSeed(), expectedState) << seed;
    }
}

TEST_F(DevilRoomTest, ForcingChoosesTheTypeAndForcingDevilWins)
{
    WriteContent({kUp, kDown});
    struct Case
    {
        bool forceAngel, forceDevil, angelItem;
        int32_t expected;
    };
    // Item 499 would turn the room into an angel room by itself, yet forcing devil beats both it
    // and a forced angel. With nothing forced and no devil door seen, the answer is 14 for every
    // seed tried.
    const Case cases[] = {
        {true, false, false, 15}, {false, true, true, 14}, {true, true, true, 14}, {false, false, false, 14}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "angel " << c.forceAngel << " devil " << c.forceDevil);
        for (uint32_t seed = 1; seed <= 10; ++seed)
        {
            Prepare(seed, FloorSetup{});
            FloorGenerationInputs inputs;
            if (c.angelItem)
                inputs.Collectibles = {499};
            m_level->InitializeDevilAngelRoom(c.forceAngel, c.forceDevil, m_config, inputs);
            EXPECT_EQ(FilledType(), c.expected) << seed;
        }
    }
}

TEST_F(DevilRoomTest, TheRoomIsFilledOnceWithSeedsDrawnAfterTheDecision)
{
    WriteContent({kUp, kDown});
    Prepare(77, FloorSetup{});
    // Peeked before filling. The first eight draws go to the decision, so the room's seeds are the
    // ninth to eleventh, draws[8] to draws[10].
    const Draws draws = PeekDraws(*m_level);
    FloorGenerationInputs inputs;
    m_level->InitializeDevilAngelRoom(false, false, m_config, inputs);
    // A reference, so the checks after the second call read the record as it is then, not as it
    // was.
    const RoomDescriptor& room = DevilRoom();
    ASSERT_NE(room.Data, nullptr);
    EXPECT_EQ(room.DecorationSeed, draws[8]);
    EXPECT_EQ(room.SpawnSeed, draws[9]);
    EXPECT_EQ(room.AwardSeed, draws[10]);
    EXPECT_EQ(room.GridIndex, -1);
    EXPECT_EQ(room.SafeGridIndex, -1);

    const RoomConfig::Room* layout = room.Data;
    const uint32_t state = m_level->GetDevilAngelRoomRNG().GetSeed();
    // The room was filled without forcing and is a devil room. Forcing an angel would change the
    // layout if the call filled it again, and an unmoved generator shows that it returned before
    // drawing anything.
    m_level->InitializeDevilAngelRoom(true, false, m_config, inputs);
    EXPECT_EQ(room.Data, layout) << "a filled room stays as it is";
    EXPECT_EQ(m_level->GetDevilAngelRoomRNG().GetSeed(), state);

    m_level->ClearRooms();
    m_level->InitializeDevilAngelRoom(true, false, m_config, inputs);
    EXPECT_EQ(FilledType(), 15) << "cleared records are filled anew";
}

TEST_F(DevilRoomTest, LayoutTriesLookForTwoDoorsFacingTheBossRoomAndStopAtTen)
{
    struct Case
    {
        const char* name;
        std::vector<RoomDoorRecord> doors;
        int32_t stage;
        int expectedDraws;
    };
    // Draws: eight for the decision, three seeds, one per layout try (no miniboss roll without
    // its achievement).
    const Case cases[] = {
        {"two facing doors: one try", {kUp, kDown}, 2, 12},
        {"one facing door: ten tries", {kDown}, 2, 21},
        {"where no room may appear the first layout stays", {kDown}, 9, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteContent(c.doors);
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            FloorSetup setup;
            setup.Stage = c.stage;
            Prepare(seed, setup);
            const uint32_t expected = StateAfter(*m_level, c.expectedDraws);
            FloorGenerationInputs inputs;
            m_level->InitializeDevilAngelRoom(false, true, m_config, inputs);
            EXPECT_EQ(FilledType(), 14);
            EXPECT_EQ(m_level->GetDevilAngelRoomRNG().GetSeed(), expected) << seed;
        }
    }

    // Boss doors in slots 0 and 4 both face a layout's right door (slot 2).
    WriteContent({kRight});
    // 0x11 sets bits 0 and 4. Matches are counted per boss slot, so the single right door counts
    // twice and the first try is accepted: 12 draws, not 21.
    FloorSetup setup;
    setup.BossDoors = 0x11;
    Prepare(3, setup);
    const uint32_t expected = StateAfter(*m_level, 12);
    FloorGenerationInputs inputs;
    m_level->InitializeDevilAngelRoom(false, true, m_config, inputs);
    EXPECT_EQ(m_level->GetDevilAngelRoomRNG().GetSeed(), expected) << "two boss slots facing one door";
}

TEST_F(DevilRoomTest, WithoutAnyLayoutTheRoomStaysEmpty)
{
    // The stage holds one room of type 1, so a search for type 14 finds nothing.
    m_dir.WriteFile("s0.stb", StageFile({MakeRoom(Plan().Type(1))}));
    m_dir.WriteFile("stages.xml",
                    "<stages root=\"" + m_dir.Path() + "\"><stage id=\"0\" name=\"s0\" path=\"s0.xml\"/></stages>");
    ASSERT_TRUE(m_config.LoadStages((m_dir / "stages.xml").c_str()));
    Prepare(5, FloorSetup{});
    CapturedLog log;
    FloorGenerationInputs inputs;
    // With every achievement unlocked the miniboss is not held back by a lock, so its absence here
    // comes from the missing layout.
    inputs.Achievements.set();
    m_level->InitializeDevilAngelRoom(false, true, m_config, inputs);
    EXPECT_EQ(DevilRoom().Data, nullptr);
    EXPECT_FALSE(DevilRoom().GetSurpriseMiniboss());
    EXPECT_FALSE(inputs.GetStateFlag(29));
    EXPECT_TRUE(log.Contains("Level: no layout for the room of type 14")) << log.Text();
}

TEST_F(DevilRoomTest, TheEighthFloorTakesTheSpecialVariantUnlessTheRouteDisagrees)
{
    WriteContent({kUp, kDown});
    struct Case
    {
        const char* name;
        int32_t stage;
        uint32_t curses;
        bool angel;
        std::function<void(FloorGenerationInputs&)> run;
        bool special;
    };
    // The end stage is 13, beyond the floor being tested, or 8, the floor itself. Its result is a
    // function run after this call, so both values are captured by value.
    const auto challenge = [](bool route, int32_t endStage) {
        return [route, endStage](FloorGenerationInputs& in) {
            in.Challenge = 5;
            in.ChallengeRouteFlag = route;
            in.ChallengeEndStage = endStage;
        };
    };
    // Variant 100 is expected when the floor counts as 8 and achievement 34 is locked; 7 with
    // labyrinth counts as 8 as well. A challenge without the route flag keeps it for a devil room
    // but not for an angel room, and one that ends on floor 8 gets it for neither of the reasons
    // above.
    const Case cases[] = {
        {"eighth floor", 8, 0, false, nullptr, true},
        {"angel on the eighth floor", 8, 0, true, nullptr, true},
        {"seventh floor with labyrinth", 7, Level::kCurseLabyrinth, false, nullptr, true},
        {"seventh floor", 7, 0, false, nullptr, false},
        {"the achievement unlocked", 8, 0, false, [](FloorGenerationInputs& in) { in.Achievements.set(34); },
         false},
        {"a challenge without route, devil", 8, 0, false, challenge(false, 13), true},
        {"a challenge without route, angel", 8, 0, true, challenge(false, 13), false},
        {"a challenge with route, angel", 8, 0, true, challenge(true, 13), true},
        {"a challenge ending here", 8, 0, false, challenge(false, 8), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorSetup setup;
        setup.Stage = c.stage;
        setup.Curses = c.curses;
        // The decision itself: the third draw with the devil door seen.
        PrepareWhere(setup, [&c](const Draws& x) { return Even(x[2]) == c.angel; });
        FloorGenerationInputs inputs;
        inputs.SetStateFlag(5, true);
        if (c.run)
            c.run(inputs);
        m_level->InitializeDevilAngelRoom(false, false, m_config, inputs);
        ASSERT_NE(DevilRoom().Data, nullptr);
        EXPECT_EQ(FilledType(), c.angel ? 15 : 14);
        // Both sides are bools: whether the special variant was picked must equal what the row
        // expects, so plain rows also fail if 100 turns up.
        EXPECT_EQ(DevilRoom().Data->Variant == 100, c.special) << DevilRoom().Data->Variant;
    }
}

TEST_F(DevilRoomTest, ADevilRoomMayHideASurpriseMiniboss)
{
    WriteContent({kUp, kDown});
    struct Case
    {
        const char* name;
        uint32_t roll;
        int32_t stage;
        std::function<void(FloorGenerationInputs&)> run;
        bool forceAngel;
        bool miniboss, runFlag;
        int draws;
    };
    const auto unlocked = [](FloorGenerationInputs& in) { in.Achievements.set(142); };
    // The thirteenth draw modulo 20 must be below a limit: 1 normally, 4 after a deal, 11 on the
    // special date. A roll of 3 therefore hits after a deal and misses without one, and 10 is the
    // highest that hits on the date. Thirteen draws mean the roll was made, twelve that it was
    // skipped.
    const Case cases[] = {
        {"one in twenty", 0, 2, unlocked, false, true, true, 13},
        {"missed", 1, 2, unlocked, false, false, false, 13},
        {"locked achievement", 0, 2, nullptr, false, false, false, 12},
        {"already had one this run", 0, 2,
         [](FloorGenerationInputs& in) {
             // Flag 29 marks that the run already had its miniboss. It is set beforehand, so the
             // roll is skipped and the flag is still set at the end.
             in.Achievements.set(142);
             in.SetStateFlag(29, true);
         },
         false, false, true, 12},
        {"four in twenty after a deal", 3, 2,
         [](FloorGenerationInputs& in) {
             in.Achievements.set(142);
             in.DevilRoomDeals = 1;
         },
         false, true, true, 13},
        {"one in twenty without", 3, 2, unlocked, false, false, false, 13},
        {"the special date: eleven in twenty, no run flag", 10, 2,
         [](FloorGenerationInputs& in) {
             // Achievement 142 is not set here, yet the roll is made, because an active daily run
             // counts every achievement as unlocked. This hit leaves run flag 29 unset.
             in.DailyRunActive = true;
             in.DailySpecialDate = 17;
         },
         false, true, false, 13},
        {"the special variant rolls but keeps none", 0, 8, unlocked, false, false, false, 13},
        {"an angel room never rolls", 0, 2, unlocked, true, false, false, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorSetup setup;
        setup.Stage = c.stage;
        // One layout try always succeeds here: the roll is the thirteenth draw.
        PrepareWhere(setup, [&c](const Draws& x) { return x[12] % 20 == c.roll; });
        const uint32_t expected = StateAfter(*m_level, c.draws);
        FloorGenerationInputs inputs;
        if (c.run)
            c.run(inputs);
        m_level->InitializeDevilAngelRoom(c.forceAngel, false, m_config, inputs);
        ASSERT_NE(DevilRoom().Data, nullptr);
        EXPECT_EQ(DevilRoom().GetSurpriseMiniboss(), c.miniboss);
        EXPECT_EQ(inputs.GetStateFlag(29), c.runFlag);
        // Checks the number of draws as well as the result, which separates a roll that missed
        // from one never made: both leave the room without a miniboss.
        EXPECT_EQ(m_level->GetDevilAngelRoomRNG().GetSeed(), expected);
    }
}

} // namespace
