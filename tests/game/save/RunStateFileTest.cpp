/*
 * Checks the run-state file in three ways: a written run must read back equal, its bytes must
 * match a stored hex listing, and damaged files must be refused with the expected message. Nearly
 * all tests start from the same fixed run, write it to a byte vector, sometimes alter the bytes,
 * and read them into a fresh GameState while a CapturedLog collects the messages. Older versions
 * are produced by the writer itself, except version 66, which comes from a stored listing. Helpers
 * here convert between bytes and listings, find fields by their values and renew the checksum
 * after a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "GoldenFile.h"
#include "RunStateFixture.h"
#include "System/SaveChecksum.h"
#include "save/GameState.h"

namespace {

// The header is a name and a four-digit version closed by a zero byte; the digits stand at offsets
// 11 to 14, and the checksum starts after it.
constexpr size_t kHeaderSize = 16;

// The records are large: the tests keep theirs on the heap.
std::unique_ptr<GameState> FixedRun()
{
    auto state = std::make_unique<GameState>();
    FillFixedRun(*state);
    return state;
}

// The file name is only passed along for the messages, and the current frame matters for history
// entries saved without a time.
bool ReadInto(const std::vector<uint8_t>& file, GameState& state, int32_t currentFrame = 0)
{
    return state.Read(file.data(), file.size(), "gamestate1.dat", currentFrame);
}

// Writes the low byte first, so 0x7FFFFFFF becomes FF FF FF 7F. The caller must leave four bytes
// from the offset on, since nothing here checks the size.
void PutU32(std::vector<uint8_t>& file, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A file changed on purpose gets a trailer that matches again, as a writer with that layout
// would have made it: the reader's own checks are then what refuses it.
void Reseal(std::vector<uint8_t>& file)
{
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    // Covers what lies between the header and the four trailer bytes. The file must hold at least
    // 20 bytes, or the unsigned length would wrap around.
    checksum.Update(file.data() + kHeaderSize, file.size() - kHeaderSize - 4);
    // The trailer holds the checksum XORed with this constant, so storing the bare value would not
    // match.
    PutU32(file, file.size() - 4, checksum.GetValue() ^ 0x3C9A61E5u);
}

// Sixteen bytes a line as offset and hex; a run of equal lines shows as one "*" line.
std::string HexDump(const std::vector<uint8_t>& bytes)
{
    std::string dump;
    std::string previous;
    bool repeating = false;
    for (size_t offset = 0; offset < bytes.size(); offset += 16)
    {
        std::string line;
        for (size_t i = offset; i < offset + 16 && i < bytes.size(); ++i)
        {
            // Room for a space, two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof(hex), i == offset ? "%02x" : " %02x", bytes[i]);
            line += hex;
        }
        // The last line is written even when it equals the one before, so the listing keeps the
        // file's length. For 48 zero bytes the lines are offset 0, then "*", then offset 20 in
        // hex.
        if (line == previous && offset + 16 < bytes.size())
        {
            if (!repeating)
                dump += "*\n";
            repeating = true;
            continue;
        }
        repeating = false;
        previous = line;
        char prefix[24];
        std::snprintf(prefix, sizeof(prefix), "%08zx  ", offset);
        dump += prefix + line + "\n";
    }
    return dump;
}

// The bytes of a listing as HexDump writes it.
std::vector<uint8_t> HexBytes(const std::string& dump)
{
    // Undoes HexDump: a "*" is remembered until the next line, whose offset tells how many copies
    // of the previous line to put in. With 16 zero bytes, "*" and offset 20 in hex, one copy fills
    // up to 32 before the new line's own 16 bytes follow.
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> previous;
    bool repeat = false;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line == "*")
        {
            repeat = true;
            continue;
        }
        std::istringstream fields(line);
        size_t offset = 0;
        fields >> std::hex >> offset;
        // Copies are whole lines, so the size lands on the offset exactly. The empty check matters
        // for a listing that begins with "*": inserting nothing would never reach the offset.
        while (repeat && !previous.empty() && bytes.size() < offset)
            bytes.insert(bytes.end(), previous.begin(), previous.end());
        repeat = false;
        // Cleared only after the copies are made; from here it collects this line, which a later
        // "*" repeats.
        previous.clear();
        unsigned value = 0;
        // Ends when the line has no more hex numbers, so a short last line gives fewer than 16
        // bytes.
        while (fields >> std::hex >> value)
            previous.push_back(static_cast<uint8_t>(value));
        bytes.insert(bytes.end(), previous.begin(), previous.end());
    }
    return bytes;
}

// Where the little-endian words first stand in the file, or the file's size.
size_t FindWords(const std::vector<uint8_t>& file, std::initializer_list<int32_t> words)
{
    // The search pattern is built byte by byte from unsigned values, which keeps it little-endian
    // on any host and keeps negative words from being shifted as signed numbers.
    std::vector<uint8_t> bytes;
    for (int32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> (8 * i)));
    // std::search returns the end when there is no match, which becomes the file's size; callers
    // test for that before using the offset.
    return static_cast<size_t>(std::search(file.begin(), file.end(), bytes.begin(), bytes.end()) - file.begin());
}

TEST(RunStateFileTest, AWrittenRunReadsBackFieldByField)
{
    CapturedLog log;
    auto written = FixedRun();
    const std::vector<uint8_t> file = written->Write();
    auto read = std::make_unique<GameState>();
    ASSERT_TRUE(ReadInto(file, *read));
    ExpectSameRun(*written, *read);
    EXPECT_EQ(read->Version, 65u);
    // Write leaves the checksum it computed in the written state, so both sides can be compared.
    EXPECT_EQ(read->ChecksumValue, written->ChecksumValue);
    EXPECT_TRUE(log.Contains("GameState Version Loaded: 65\n"));
    EXPECT_TRUE(log.Contains("Room count 2\n"));
    EXPECT_TRUE(log.Contains("CurrentRoomIndex = 85\n"));
}

// The player record's lines, in the record's order: the counted word lists each with the
// count line of the shared reader first.
TEST(RunStateFileTest, ReadingThePlayerRecordLogsItsLinesInOrder)
{
    auto written = FixedRun();
    const std::vector<uint8_t> file = written->Write();
    // Created after the write, so the lines searched below come from reading.
    CapturedLog log;
    auto read = std::make_unique<GameState>();
    ASSERT_TRUE(ReadInto(file, *read));
    // The sizes follow FillPlayer: six collectible counts, two absorbed items, four permanent
    // trinkets, two costumes, and so on. "Pocket 1 value 5" is the first pocket, whose two fields
    // are 1 and 5. Changing those lists in the fixture means changing this table.
    const char* lines[] = {
        "Player Type 3\n", "Num Bombs 9\n", "Active Item 45\n", "Body Scale 0.500000\n",
        "Pocket 1 value 5\n", "Pocket 0 value 9\n", "READ32VEC size: 6\n", "Collectible Vec Read\n",
        "READ32VEC size: 2\n", "Void Vec Read\n", "SmelterSize 4\n", "CostumeSize 2\n",
        "READ32VEC size: 2\n", "Collectible Seeds\n", "READ32VEC size: 1\n", "Trinket Seeds\n",
        "READ32VEC size: 3\n", "Pill Seeds\n", "READ32VEC size: 1\n", "Card Seeds\n",
        "READ32VEC size: 3\n", "Pill Effects\n", "Familiar Count 1",
    };
    const std::string text = log.Text();
    size_t at = 0;
    for (const char* line : lines)
    {
        // Searching from the end of the last match makes repeated lines such as "READ32VEC size:
        // 2" match a later occurrence each time, which is what proves the order.
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = found + std::strlen(line);
    }
}

// Most slots of a floor never held a left room: neither writing nor reading them makes their cells.
TEST(RunStateFileTest, RoomsThatKeptNoCellsStayWithoutThemThroughAWriteAndARead)
{
    auto written = FixedRun();
    const std::vector<uint8_t> file = written->Write();
    auto read = std::make_unique<GameState>();
    ASSERT_TRUE(ReadInto(file, *read));
    for (const GameState* state : {written.get(), read.get()})
    {
        // Slots 0 and 130 were filled by the fixture. Slot 2 lies past the room count of 2, and
        // slot 129 is one of the off-grid slots, which are saved whatever the room count is.
        EXPECT_TRUE(state->Floor.Rooms[0].SavedGrid.HasCells());
        EXPECT_TRUE(state->Floor.Rooms[130].SavedGrid.HasCells());
        EXPECT_FALSE(state->Floor.Rooms[2].SavedGrid.HasCells());
        EXPECT_FALSE(state->Floor.Rooms[129].SavedGrid.HasCells());
    }
    EXPECT_EQ(read->Floor.Rooms[130].SavedGrid[447].Type, GridEntityType::Poop);
}

TEST(RunStateFileTest, TheByteLayoutOfAFixedRunMatchesItsGoldenFile)
{
    auto state = FixedRun();
    const std::vector<uint8_t> file = state->Write();
    ASSERT_GE(file.size(), 20u);
    // The explicit length 16 keeps the closing zero byte; built from the literal alone, the
    // expected string would end before it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 16), std::string("VEMORNG_GSR0065\0", 16));
    std::string message;
    // The comparison goes through the hex listing, so a layout change shows as differing lines at
    // known offsets.
    EXPECT_TRUE(GoldenFile("save/runstate-v65.hex").Matches(HexDump(file), message)) << message;
}

// This program wrote version 66 for a while, which also kept the main player's item timers and
// the co-op controllers: such a saved run still loads whole, and is saved back at 65 without them.
TEST(RunStateFileTest, AFileOfTheProgramsEarlierVersion66StillLoadsWithItsExtras)
{
    // The bytes come from a stored listing, which HexBytes turns back into a file.
    const std::vector<uint8_t> file = HexBytes(GoldenFile("save/runstate-v66.hex").Value());
    ASSERT_GT(file.size(), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 16), std::string("VEMORNG_GSR0066\0", 16));
    auto expected = FixedRun();
    // FillFixedRun sets no extras, so the values the listing carries are added to the expected
    // run: timers 40 and 90 and one controller, 3.
    expected->PlayerExtra = GameState::PlayerExtras{40, 90, {3}};
    auto read = std::make_unique<GameState>();
    ASSERT_TRUE(ReadInto(file, *read));
    EXPECT_EQ(read->Version, 66u);
    ExpectSameRun(*expected, *read);
    // Without an argument the run is written as version 65, so the extras are gone after this
    // second trip and read back as defaults.
    const std::vector<uint8_t> saved = read->Write();
    auto again = std::make_unique<GameState>();
    ASSERT_TRUE(ReadInto(saved, *again));
    EXPECT_EQ(again->Version, 65u);
    EXPECT_TRUE(again->PlayerExtra == GameState::PlayerExtras());
}

// One way to spoil a good file: Change works on a private copy of it, Logged is text the reader
// must log, and Name labels a failure.
struct Damage
{
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Change;
    const char* Logged;
};

TEST(RunStateFileTest, DamagedTruncatedAndForeignFilesAreRefusedWithAMessage)
{
    // Offsets 13 and 14 are the last two version digits. A file with another name in its header is
    // reported as version 0. The last case renews the checksum after the cut, so it passes the
    // trailer check and is refused because the fields run out.
    const Damage cases[] = {
        {"version 50", [](auto& f) { f[13] = '5'; f[14] = '0'; }, "GameState header is incorrect (50 != 65)"},
        {"version 67", [](auto& f) { f[13] = '6'; f[14] = '7'; }, "GameState header is incorrect (67 != 65)"},
        {"not a run state", [](auto& f) { f[0] = 'X'; }, "GameState header is incorrect (0 != 65)"},
        {"a byte changed in the run fields", [](auto& f) { f[40] ^= 0x10; }, "Bad Gamestate Offset"},
        {"a byte changed in a room", [](auto& f) { f[5000] ^= 0x01; }, "Bad Gamestate Offset"},
        {"a byte changed in the trailer", [](auto& f) { f.back() ^= 0x80; }, "Bad Gamestate Offset"},
        {"an extra byte after the trailer", [](auto& f) { f.push_back(0); }, "Bad Gamestate Offset"},
        {"cut to the header", [](auto& f) { f.resize(16); }, "Bad Gamestate Offset"},
        {"cut inside the header", [](auto& f) { f.resize(9); }, "GameState header is incorrect"},
        {"empty", [](auto& f) { f.clear(); }, "GameState header is incorrect"},
        {"resealed after a cut inside the item pools", [](auto& f) { f.resize(f.size() - 900); Reseal(f); },
         "Save file gamestate1.dat might be corrupt"},
    };
    auto fixed = FixedRun();
    const std::vector<uint8_t> good = fixed->Write();
    for (const Damage& damage : cases)
    {
        SCOPED_TRACE(damage.Name);
        CapturedLog log;
        // A fresh copy for each case, so damage does not add up from one to the next.
        std::vector<uint8_t> file = good;
        damage.Change(file);
        auto state = std::make_unique<GameState>();
        EXPECT_FALSE(ReadInto(file, *state));
        EXPECT_TRUE(log.Contains(damage.Logged)) << log.Text();
    }
}

// Each count the rest of the file cannot hold, and a file cut inside a room, is refused with
// its own message, read before the trailer is: no checksum message comes before it.
TEST(RunStateFileTest, EachDamagedCountIsRefusedWithItsOwnMessageBeforeAnyChecksumMessage)
{
    auto fixed = FixedRun();
    const std::vector<uint8_t> good = fixed->Write();
    // The floor's thirteen stage words end right before the room count.
    const size_t rooms = FindWords(good, {17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}) + 13 * 4;
    // The pattern begins with the count itself, 2, followed by the costume pairs {1, 3} and {0,
    // 7}, so the offset found is that of the count.
    const size_t costumes = FindWords(good, {2, 1, 3, 0, 7});
    // The count 1 and the eight words of the one familiar, beginning with its seed 0x99.
    const size_t familiars = FindWords(good, {1, 0x99, 2, 0, 1, 2, 3, 4, 5});
    // Skips the four-byte familiar count and 8 * 4 = 32 bytes of one familiar. The co-player count
    // found there is a single byte, so the damaged value must stay below 256.
    const size_t coPlayers = familiars + 4 + 32;
    ASSERT_LT(familiars, good.size());
    ASSERT_LT(costumes, good.size());
    ASSERT_EQ(good[coPlayers], 1) << "the co-player count follows the one familiar";
    // The lambdas use the offsets found above. The damaged files are not resealed, so their
    // trailers no longer match, and the order of the reader's checks decides which message
    // appears. Rooms are numbered from 0 in the messages, so the cut in the second room is
    // reported as room #1.
    const Damage cases[] = {
        {"a huge history count", [](auto& f) { PutU32(f, 121, 0x7FFFFFFF); },
         "[warn] Invalid history count 2147483647. Save file gamestate1.dat might be corrupt.\n"},
        {"a room count of 128", [&](auto& f) { PutU32(f, rooms, 128); },
         "[warn] Invalid room count 128. Save file gamestate1.dat might be corrupt.\n"},
        {"cut inside the second room", [&](auto& f) { f.resize(rooms + 4 + 14000); },
         "[warn] Could not read room #1. Save file gamestate1.dat might be corrupt.\n"},
        {"a huge costume count", [&](auto& f) { PutU32(f, costumes, 50000000); },
         "[warn] Invalid costume count 50000000. Save file gamestate1.dat might be corrupt.\n"},
        {"a huge familiar count", [&](auto& f) { PutU32(f, familiars, 9000000); },
         "[warn] Invalid familiar count 9000000. Save file gamestate1.dat might be corrupt.\n"},
        {"a co-player count past the end", [&](auto& f) { f[coPlayers] = 250; },
         "[warn] Invalid co-player count 250. Save file gamestate1.dat might be corrupt.\n"},
    };
    for (const Damage& damage : cases)
    {
        SCOPED_TRACE(damage.Name);
        CapturedLog log;
        std::vector<uint8_t> file = good;
        damage.Change(file);
        auto state = std::make_unique<GameState>();
        EXPECT_FALSE(ReadInto(file, *state));
        const std::string text = log.Text();
        const size_t own = text.find(damage.Logged);
        EXPECT_NE(own, std::string::npos) << text;
        // The trailer is wrong in these files as well, so a checksum message here would mean that
        // it was checked before the counts.
        EXPECT_EQ(text.find("Bad Gamestate Offset"), std::string::npos) << text;
    }
}

TEST(RunStateFileTest, TheRoomCountIsReadUpTo127)
{
    struct Case
    {
        int32_t Rooms;
        bool Read;
    };
    // 127 is the last count accepted, because slots from 128 up belong to the off-grid rooms.
    // Slots 2 to 126 are written as blank rooms in the first case.
    for (const Case& c : {Case{127, true}, Case{128, false}})
    {
        SCOPED_TRACE(c.Rooms);
        CapturedLog log;
        auto state = FixedRun();
        state->Floor.RoomCount = c.Rooms;
        const std::vector<uint8_t> file = state->Write();
        auto read = std::make_unique<GameState>();
        EXPECT_EQ(ReadInto(file, *read), c.Read);
        EXPECT_EQ(log.Contains("[warn] Invalid room count 128. Save file gamestate1.dat might be corrupt.\n"), !c.Read);
    }
}

TEST(RunStateFileTest, AHistoryEntryWithoutItsTimeTakesTheCurrentFrame)
{
    auto state = FixedRun();
    // -1 marks a missing time; the reader puts the frame passed to Read in its place, while entry
    // 0 keeps its own 300.
    state->History[1].Time = -1;
    const std::vector<uint8_t> file = state->Write();
    auto read = std::make_unique<GameState>();
    ASSERT_TRUE(ReadInto(file, *read, 4321));
    EXPECT_EQ(read->History[0].Time, 300);
    EXPECT_EQ(read->History[1].Time, 4321);
    EXPECT_EQ(read->History[1].ItemID, 45);
}

// Writes the fixed run at each listed version and checks that fields it lacked read as their reset
// values while the others carry the fixture's values. A new field needs a column here and a row on
// each side of the version that brings it in.
TEST(RunStateFileTest, OlderVersionsAreReadWithoutTheFieldsTheyLacked)
{
    struct Case
    {
        uint32_t Version;
        int32_t RunTime;
        int32_t RoomLayoutValue;
        int32_t BonusFamiliars;
        int32_t BoneHearts;
        int32_t SecondaryItem;
        bool EntityPriceFlag;
        int32_t RoomWord;
        uint32_t RoomFlags;
        size_t CoPlayers;
        int16_t TearSteps;
    };
    constexpr uint32_t kClearAndWater = RoomDescriptor::kFlagClear | RoomDescriptor::kFlagHasWater;
    // Between neighbouring rows a value changes from reset to saved: RunTime is 0 in 51 and 22 in
    // 52, and the secondary item is 0 in 59 and 33 in 60. The price flag goes the other way,
    // because its reset value is true and the fixture saves false.
    const Case cases[] = {
        {51, 0, 0, 0, 0, 0, true, 0, kClearAndWater, 0, 0},
        {52, 22, 0, 0, 0, 0, true, 0, kClearAndWater, 0, 0},
        {58, 22, 0, 11, 0, 0, true, 0, kClearAndWater, 0, 0},
        {59, 22, 0, 11, 0, 0, false, 0, kClearAndWater, 0, 0},
        {60, 22, 0, 11, 0, 33, false, 0, kClearAndWater, 0, 0},
        {62, 22, 0, 11, 2, 33, false, 5, kClearAndWater, 0, 0},
        {63, 22, 0, 11, 2, 33, false, 5, kClearAndWater | RoomDescriptor::kFlagNoReward, 0, 0},
        {64, 22, 16, 11, 2, 33, false, 5, kClearAndWater | RoomDescriptor::kFlagNoReward, 1, 0},
        {65, 22, 16, 11, 2, 33, false, 5, kClearAndWater | RoomDescriptor::kFlagNoReward, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Version);
        auto state = FixedRun();
        // Before version 55 the file holds no flag counts, so the lists must have the lengths that
        // the version implies: 511 and 120 below 53, 553 and 129 from there on.
        if (c.Version < 55)
        {
            state->ItemPools.Removed.assign(c.Version < 53 ? 511 : 553, false);
            state->ItemPools.TrinketsAvailable.assign(c.Version < 53 ? 120 : 129, true);
        }
        const std::vector<uint8_t> file = state->Write(c.Version);
        auto read = std::make_unique<GameState>();
        ASSERT_TRUE(ReadInto(file, *read));
        EXPECT_EQ(read->Version, c.Version);
        EXPECT_EQ(read->RunTime, c.RunTime);
        EXPECT_EQ(read->RoomLayoutValue, c.RoomLayoutValue);
        EXPECT_EQ(read->Player.BonusFamiliars, c.BonusFamiliars);
        EXPECT_EQ(read->Player.BoneHearts, c.BoneHearts);
        EXPECT_EQ(read->Player.SecondaryActiveItem[0], c.SecondaryItem);
        // at(0) throws when the room came back without entities, which fails the test instead of
        // reading past the end.
        EXPECT_EQ(read->Floor.Rooms[0].SavedEntities.at(0).AutoUpdatePrice, c.EntityPriceFlag);
        EXPECT_EQ(read->Floor.Rooms[0].SurpriseMinibossVariant, c.RoomWord);
        EXPECT_EQ(read->Floor.Rooms[0].Flags, c.RoomFlags);
        EXPECT_EQ(read->Player.CoPlayers.size(), c.CoPlayers);
        EXPECT_EQ(read->Player.BonusTearSteps, c.TearSteps);
        // Room 1 is filled with n = 1, so its counter is 4 + 1 = 5.
        EXPECT_EQ(read->Floor.Rooms[1].ClearCount, 5) << "the counter between the flag bytes";
        EXPECT_EQ(read->ItemPools.Removed.size(), c.Version < 53 ? 511u : 553u);
    }
}

TEST(RunStateFileTest, AFollowerCountAboveTenReadsTenAndGoesOn)
{
    auto state = FixedRun();
    // The count saved is 12, and the bytes of twelve followers are written after it.
    state->Player.Followers.assign(12, PlayerRecord::Follower{20, 0, 1, 2, 3.5f, 7.0f});
    const std::vector<uint8_t> file = state->Write();
    auto read = std::make_unique<GameState>();
    // The two followers past ten are taken for the next fields, which then no longer fit.
    EXPECT_FALSE(ReadInto(file, *read));
    // A refused file can leave the state partly filled: the ten followers read before the failure
    // are still there, so a caller must not use the state after false.
    EXPECT_EQ(read->Player.Followers.size(), 10u);
}

// A cleared state starts the next run with none of the last run's seeds.
TEST(RunStateClearTest, ClearingForgetsTheRunsSeeds)
{
    auto state = FixedRun();
    state->PlayerManagerSeed = 7;
    state->FortunesSeed = 9;
    state->Clear();
    EXPECT_EQ(state->PlayerManagerSeed, 0u);
    EXPECT_EQ(state->FortunesSeed, 0u);
}

// From version 55 the item pools count their flags and drop the word that followed them, and
// nothing else of the two versions differs: the same run is 4 bytes longer in 55 than in 54.
TEST(RunStateVersionTest, VersionFiftyFiveCountsThePoolFlagsAndDropsTheWordAfterThem)
{
    auto state = FixedRun();
    // The sizes are made signed, so a file that became shorter gives a negative difference and not
    // a huge one. The fixture's 553 and 129 flags are the lengths version 54 expects, so the lists
    // themselves take the same space in both.
    const auto before = static_cast<int64_t>(state->Write(54).size());
    const auto after = static_cast<int64_t>(state->Write(55).size());
    EXPECT_EQ(after - before, 4);
}

} // namespace
