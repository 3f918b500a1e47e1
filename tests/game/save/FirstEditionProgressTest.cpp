/*
 * Checks how a slot file of the first edition is read, translated and taken over as current
 * progress. Read parses bytes in memory and LoadFromDisk a file, both filling a Record in the old
 * numbering with the seen cutscenes already marked. ImportFirstEditionSave places those values in
 * a PersistentGameData under the new numbers and saves it at LocalPath, which the tests set
 * beforehand. The reading is tested with the fixture or with an OldFile built by hand, the import
 * by comparing the record and the slot file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "ImportPopUps.h"
#include "TempDir.h"
#include "TestDataDir.h"
#include "save/FirstEditionProgress.h"
#include "save/OlderProgressImport.h"
#include "save/PersistentGameData.h"

namespace {

using Record = FirstEditionProgress::Record;

// The first edition's slot file of tests/data/save, made here from its layout (see README.md).
const std::string kFixture = TestDataDir() + "/save/firstedition-v6.dat";

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A first-edition file written section by section, for the layouts the fixture does not show.
class OldFile
{
public:
    // Copies exactly 16 bytes without the terminator, so the text must hold at least 16
    // characters; VEMORNGSAVE02 has 13 and needs its three padding spaces.
    explicit OldFile(const char* header) { Out.assign(header, header + 16); }
    void U32(uint32_t value)
    {
        // The lowest byte goes first: 380, or 0x0000017C, becomes 7C 01 00 00.
        for (int i = 0; i < 4; ++i)
            Out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void ByteSection(uint32_t id, const std::vector<uint8_t>& items)
    {
        // A section's head is its id, its size in bytes and its number of items; for single bytes
        // the last two agree.
        U32(id);
        U32(static_cast<uint32_t>(items.size()));
        U32(static_cast<uint32_t>(items.size()));
        Out.insert(Out.end(), items.begin(), items.end());
    }
    void WordSection(uint32_t id, const std::vector<uint32_t>& items)
    {
        U32(id);
        // Here the two sizes differ: 95 counters give 380 bytes and a count of 95.
        U32(static_cast<uint32_t>(4 * items.size()));
        U32(static_cast<uint32_t>(items.size()));
        for (uint32_t item : items)
            U32(item);
    }
    std::vector<uint8_t> Out;
};

// Sections 1 to 7 of a first-edition file, with the collection and the achievements given.
void FirstSections(OldFile& file, const std::vector<uint8_t>& achievements, const std::vector<uint8_t>& collection)
{
    file.ByteSection(1, achievements);
    std::vector<uint32_t> counters(95, 0);
    // Counter 1 holds the wins, and twelve is past the eleventh, so files built here also have
    // cutscene 14 marked when read.
    counters[1] = 12;
    file.WordSection(2, counters);
    file.WordSection(3, std::vector<uint32_t>(12, 0));
    file.ByteSection(4, collection);
    file.ByteSection(5, std::vector<uint8_t>(7, 0));
    file.ByteSection(6, std::vector<uint8_t>(57, 0));
    file.ByteSection(7, std::vector<uint8_t>(21, 0));
}

TEST(FirstEditionProgressTest, CountersMoveToTheirNewNumbers)
{
    // The pairs mark the ends of runs that share one shift: 4 to 36 move by 1, 37 to 47 by 4, 48
    // to 58 by 7, and so on up to 92 to 94 by 19. Numbers outside 0 to 94 give 0, the same result
    // as the valid counter 0, so the result alone does not tell the two apart.
    const std::pair<int32_t, int32_t> counters[] = {
        {0, 0},   {1, 1},   {3, 3},   {4, 5},   {36, 37},  {37, 41},  {47, 51},  {48, 55},  {58, 65}, {59, 69},
        {69, 79}, {70, 83}, {80, 93}, {81, 97}, {91, 107}, {92, 111}, {94, 113}, {95, 0},   {-1, 0},
    };
    for (const auto& [old, current] : counters)
        EXPECT_EQ(FirstEditionProgress::MapCounterIndex(old), current) << old;
    // Old level counters 0 and 10 both map to 0, so whichever is copied last decides what the new
    // entry holds.
    const std::pair<int32_t, int32_t> levels[] = {{0, 0}, {1, 1}, {8, 8}, {9, 10}, {10, 0}, {11, 11}, {12, 0}, {-1, 0}};
    for (const auto& [old, current] : levels)
        EXPECT_EQ(FirstEditionProgress::MapLevelCounterIndex(old), current) << old;
}

TEST(FirstEditionProgressTest, TheFixtureReadsWithItsSeenCutscenesMarked)
{
    auto record = std::make_unique<Record>();
    ASSERT_TRUE(FirstEditionProgress::LoadFromDisk(kFixture, *record));
    EXPECT_EQ(record->RunChecksum, 0xC0FFEEu);
    EXPECT_EQ(record->SaveCount, 12u);
    EXPECT_EQ(record->Collectibles[200], 0) << "a byte above 127 is not set";
    EXPECT_EQ(record->Cutscenes[0], 7u);
    // Achievement 4, two wins (counter 1) and counter 13 each show their cutscenes, and the intro.
    for (int32_t seen : {2, 3, 4, 5, 15})
        EXPECT_EQ(record->Cutscenes[seen], 1u) << seen;
    for (int32_t unseen : {1, 6, 14, 16, 17, 18, 19})
        EXPECT_EQ(record->Cutscenes[unseen], 0u) << unseen;
}

// Each counted event, alone, marks its own cutscene and the intro, and no other.
TEST(FirstEditionProgressTest, EachCountedEventMarksItsOwnCutsceneAndTheIntro)
{
    const std::pair<int32_t, int32_t> cases[] = {{13, 15}, {11, 16}, {25, 18}, {24, 17}, {26, 19}};
    for (const auto& [counter, cutscene] : cases)
    {
        // The sections are written out here because FirstSections sets twelve wins, which would
        // mark further cutscenes; everything else stays zero so that one counter is the sole
        // cause.
        OldFile file("VEMORNGSAVE02   ");
        file.ByteSection(1, std::vector<uint8_t>(179, 0));
        std::vector<uint32_t> counters(95, 0);
        counters[static_cast<size_t>(counter)] = 1;
        file.WordSection(2, counters);
        file.WordSection(3, std::vector<uint32_t>(12, 0));
        file.ByteSection(4, std::vector<uint8_t>(347, 0));
        file.ByteSection(5, std::vector<uint8_t>(7, 0));
        file.ByteSection(6, std::vector<uint8_t>(57, 0));
        file.ByteSection(7, std::vector<uint8_t>(21, 0));
        auto record = std::make_unique<Record>();
        ASSERT_TRUE(FirstEditionProgress::Read(file.Out.data(), file.Out.size(), *record)) << counter;
        // The loop covers every cutscene, so a stray mark fails too: for counter 13 only 2, the
        // intro, and 15 may be 1.
        for (int32_t c = 0; c < FirstEditionProgress::kCutsceneCount; ++c)
            EXPECT_EQ(record->Cutscenes[c], c == cutscene || c == 2 ? 1u : 0u) << "counter " << counter << " cutscene " << c;
    }
}

TEST(FirstEditionProgressTest, AVersionTwoFileWithoutTheRReadsSevenSectionsAndNoRunChecksum)
{
    OldFile file("VEMORNGSAVE02   ");
    FirstSections(file, std::vector<uint8_t>(179, 0), std::vector<uint8_t>(347, 0));
    // A cutscene section after the last one this version has is not read.
    file.WordSection(8, std::vector<uint32_t>(20, 9));
    auto record = std::make_unique<Record>();
    ASSERT_TRUE(FirstEditionProgress::Read(file.Out.data(), file.Out.size(), *record));
    EXPECT_EQ(record->RunChecksum, 0u);
    EXPECT_EQ(record->Counters[1], 12u);
    // OldFile writes no save count, so this 1 does not come from the bytes.
    EXPECT_EQ(record->SaveCount, 1u);
    // The extra section is full of nines, so a 9 here would show that it had been read.
    EXPECT_EQ(record->Cutscenes[0], 0u);
    EXPECT_EQ(record->Cutscenes[14], 1u) << "the eleventh win's cutscene";
}

TEST(FirstEditionProgressTest, AFullCollectionEarnsItsAchievementsInTheOldNumbering)
{
    struct Case
    {
        const char* Name;
        std::vector<int32_t> MissingAchievements;
        int32_t MissingCollectible;
        bool Collection;
        bool Perfect;
    };
    // 276 is an excused collectible, 100 an ordinary one; 84 is among the optional achievements.
    const Case cases[] = {
        {"all achievements but the two, every collectible", {69, 84}, 0, true, false},
        {"all achievements but 84, every collectible", {84}, 0, true, true},
        {"all achievements but 84, an excused collectible missing", {84}, 276, true, false},
        {"all achievements but 69, an ordinary collectible missing", {69}, 100, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> achievements(179, 1);
        achievements[0] = 0;
        for (int32_t missing : c.MissingAchievements)
            achievements[static_cast<size_t>(missing)] = 0;
        std::vector<uint8_t> collection(347, 1);
        collection[0] = 0;
        if (c.MissingCollectible != 0)
            collection[static_cast<size_t>(c.MissingCollectible)] = 0;
        OldFile file("VEMORNGSAVE02R  ");
        FirstSections(file, achievements, collection);
        auto record = std::make_unique<Record>();
        ASSERT_TRUE(FirstEditionProgress::Read(file.Out.data(), file.Out.size(), *record));
        // The two columns give the state after the read, whether a value was granted or already in
        // the file. In the first case the full collection brings 69, but that does not bring 84 in
        // the same read; in the last case 84 is true because the file had it.
        EXPECT_EQ(record->Achievements[69] != 0, c.Collection);
        EXPECT_EQ(record->Achievements[84] != 0, c.Perfect);
    }
}

TEST(FirstEditionProgressTest, AnImportKeepsWhatTheFirstEditionHadInTheNewPlacesAndSavesIt)
{
    CapturedLog log;
    TempDir dir;
    PersistentGameData data;
    data.LocalPath = dir / "persistentgamedata1.dat";
    data.EditRecord().SpecialSeeds[3] = 1;
    // No old counter maps to 200, so this 5 disappears only if the import replaces the whole
    // record.
    data.EditRecord().Counters[200] = 5;
    // This object supplies the Manager whose option the import switches, so it must be in place
    // before the import and alive until Value is read.
    const PopUpsOn popUps;
    ASSERT_TRUE(data.ImportFirstEditionSave(kFixture));
    EXPECT_TRUE(log.Contains("Loading FirstEditionProgress from disk: "));
    const PersistentGameData::Record& record = data.GetRecord();
    EXPECT_EQ(record.Achievements[4], 1);
    EXPECT_EQ(record.Achievements[178], 1);
    EXPECT_EQ(record.Counters[0], 5u);
    EXPECT_EQ(record.Counters[1], 2u);
    EXPECT_EQ(record.Counters[41], 370u) << "old counter 37";
    EXPECT_EQ(record.Counters[113], 940u) << "old counter 94";
    EXPECT_EQ(record.LevelCounters[1], 1u);
    EXPECT_EQ(record.LevelCounters[10], 9u) << "old level counter 9";
    EXPECT_EQ(record.LevelCounters[0], 10u) << "old level counter 10 lands last in 0";
    EXPECT_EQ(record.LevelCounters[11], 11u);
    EXPECT_EQ(record.Collectibles[1], 1);
    EXPECT_EQ(record.Collectibles[346], 1);
    EXPECT_EQ(record.Collectibles[200], 0);
    EXPECT_EQ(record.MiniBosses[6], 1);
    EXPECT_EQ(record.Bosses[56], 1);
    EXPECT_EQ(record.Challenges[20], 1);
    EXPECT_EQ(record.Cutscenes[0], 7u);
    EXPECT_EQ(record.Cutscenes[15], 1u);
    EXPECT_EQ(record.Settings, 3u);
    EXPECT_EQ(record.SpecialSeeds[3], 0) << "the current progress is replaced, not merged";
    EXPECT_EQ(record.Counters[200], 0u);
    EXPECT_EQ(popUps.Value(), 1) << "the popups option comes back";
    PersistentGameData reloaded;
    ASSERT_TRUE(reloaded.LoadFromDisk(data.LocalPath)) << "the import is saved at once";
    EXPECT_EQ(reloaded.GetRecord().Counters[41], 370u);
}

TEST(FirstEditionProgressTest, ADamagedFileIsRefusedWithAMessageAndNothingIsLost)
{
    TempDir dir;
    PersistentGameData data;
    data.LocalPath = dir / "persistentgamedata1.dat";
    data.EditRecord().Counters[7] = 70;
    data.Dirty = true;
    data.Save(false);
    const std::vector<uint8_t> slotBefore = FileBytes(data.LocalPath);
    // Without content here, the later comparison of the slot file would pass between two empty
    // vectors.
    ASSERT_FALSE(slotBefore.empty());
    const std::vector<uint8_t> fixture = FileBytes(kFixture);
    struct Case
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Logged;
    };
    std::vector<uint8_t> foreign = fixture;
    // Byte 12 is the last digit of the version, after the eleven letters of VEMORNGSAVE and a 0,
    // so the header now reads 07 in place of 06.
    foreign[12] = '7';
    std::vector<uint8_t> unknownSection = fixture;
    // The first section's id starts at byte 20, after the 16-byte header and the 4-byte run
    // checksum; changing its low byte turns section 1 into section 12.
    unknownSection[20] = 12;
    // With the section sizes FirstSections writes and a run checksum in front, the collection's
    // items fill bytes 675 to 1021, so a cut at 900 leaves the first three sections whole and ends
    // inside the fourth.
    const Case cases[] = {
        {"cut inside the collection", std::vector<uint8_t>(fixture.begin(), fixture.begin() + 900),
         "[warn] FirstEditionProgress file ends inside a section; nothing is taken over.\n"},
        {"cut inside the header", std::vector<uint8_t>(fixture.begin(), fixture.begin() + 10),
         "FirstEditionProgress wrong file header ()\n"},
        {"a later version", foreign, "FirstEditionProgress wrong file header (VEMORNGSAVE07R  )\n"},
        {"an unknown section", unknownSection, "FirstEditionProgress has an unknown section 12\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        CapturedLog log;
        const std::string path = dir / "old.dat";
        // The stream is a temporary, closed at the end of this statement, so the import below
        // opens a fully written file.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.Bytes.data()), static_cast<std::streamsize>(c.Bytes.size()));
        EXPECT_FALSE(data.ImportFirstEditionSave(path));
        EXPECT_TRUE(log.Contains(c.Logged)) << log.Text();
        EXPECT_EQ(data.GetRecord().Counters[7], 70u);
        EXPECT_EQ(FileBytes(data.LocalPath), slotBefore);
    }
    CapturedLog log;
    EXPECT_FALSE(data.ImportFirstEditionSave(dir / "missing.dat"));
    EXPECT_EQ(data.GetRecord().Counters[7], 70u);
}

TEST(FirstEditionProgressTest, TheFirstEditionsFileIsLookedForInItsOwnFolder)
{
    EXPECT_EQ(OlderProgressImport::FirstEditionPath("/home/p/Documents/My Games/Ballads of Vemor Harrowdeep+/persistentgamedata2.dat"),
              "/home/p/Documents/My Games/Ballads of Vemor/persistentgamedata2.dat");
    // A path outside the known folder gives an empty string instead of a guess.
    EXPECT_EQ(OlderProgressImport::FirstEditionPath("/elsewhere/persistentgamedata2.dat"), "");
}

} // namespace
