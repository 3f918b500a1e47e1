/*
 * Checks that slot files of the previous expansion are read, translated and kept as current
 * progress. OlderFile and SampleFile build such files in memory: a header, a run checksum,
 * numbered sections, then the save count and a checksum. Read parses these bytes into a record,
 * ImportOlderSave moves them into a PersistentGameData and saves it, and LoadFromDisk and
 * LoadFromCloud turn to the older progress when a slot has none of its own. The successful imports
 * run with the global Manager that PopUpsOn sets up; the cloud test also sets SaveDataPath and
 * starts the remote storage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "ImportPopUps.h"
#include "Platform/RemoteStorage.h"
#include "app/SaveDataPaths.h"
#include "System/SaveChecksum.h"
#include "TempDir.h"
#include "TestDataDir.h"
#include "save/OlderProgressImport.h"
#include "save/PersistentGameData.h"

namespace {

// A slot file of the previous expansion, written section by section as it kept them.
class OlderFile
{
public:
    // The header and the run checksum take 20 bytes, so the first section begins at byte 20. The
    // header text must hold at least 16 characters, as that many are copied.
    explicit OlderFile(const char* header) { Bytes(header, 16); U32(0xC0FFEEu); }
    void U32(uint32_t value)
    {
        // The lowest byte goes first: 442, or 0x000001BA, becomes BA 01 00 00.
        for (int i = 0; i < 4; ++i)
            Out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        Out.insert(Out.end(), bytes, bytes + size);
    }
    void ByteSection(uint32_t id, const std::vector<uint8_t>& items)
    {
        U32(id);
        U32(static_cast<uint32_t>(items.size()));
        U32(static_cast<uint32_t>(items.size()));
        Bytes(items.data(), items.size());
    }
    void WordSection(uint32_t id, const std::vector<uint32_t>& items)
    {
        U32(id);
        // The size counts bytes and the next word counts items, so 22 cutscenes give 88 and then
        // 22; in a byte section the two are equal.
        U32(static_cast<uint32_t>(4 * items.size()));
        U32(static_cast<uint32_t>(items.size()));
        for (uint32_t item : items)
            U32(item);
    }
    // The save count, then the checksum, right or wrong.
    std::vector<uint8_t> Finish(bool rightChecksum)
    {
        // This appends to Out, so Finish may be called once per file; a second call would add
        // another count and checksum after the first.
        U32(7);
        SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
        // The sum covers everything after the header, the save count included, and must be taken
        // before its own value is appended.
        checksum.Update(Out.data() + 16, Out.size() - 16);
        // Flipping the lowest bit gives a value that is sure to differ from the right one.
        U32(checksum.Finish() ^ (rightChecksum ? 0u : 1u));
        return Out;
    }

    std::vector<uint8_t> Out;
};

// The sample progress; achievementCount and counterCount may differ from what the layout
// holds, as a file of another build would, and the first version has no special seeds.
std::vector<uint8_t> SampleFile(const char* header, bool rightChecksum, size_t achievementCount = 277,
                                size_t counterCount = 162)
{
    OlderFile file(header);
    std::vector<uint8_t> achievements(achievementCount, 0);
    achievements[5] = 1;
    // The last entry marks the end of the section: with 277 achievements it is 276, with 200 it is
    // 199.
    achievements[achievementCount - 1] = 1;
    file.ByteSection(1, achievements);
    std::vector<uint32_t> counters(counterCount, 0);
    counters[0] = 9;
    counters[3] = 30;
    // On import old counter 52 moves to 55, and with 162 counters the last one, 161, moves to 171;
    // the differing values show which counter arrived where.
    counters[52] = 520;
    counters[counterCount - 1] = 1610;
    file.WordSection(2, counters);
    file.WordSection(3, std::vector<uint32_t>(12, 2));
    std::vector<uint8_t> collectibles(442, 0);
    collectibles[441] = 1;
    file.ByteSection(4, collectibles);
    file.ByteSection(5, std::vector<uint8_t>(7, 1));
    // 0x80 is 128, the lowest byte value that counts as not set.
    file.ByteSection(6, std::vector<uint8_t>(67, 0x80));
    file.ByteSection(7, std::vector<uint8_t>(31, 1));
    std::vector<uint32_t> cutscenes(22, 1);
    // The 22nd entry gets a value of its own, since an import has to drop it.
    cutscenes[21] = 5;
    file.WordSection(8, cutscenes);
    file.WordSection(9, {2});
    // A string is made so that the text is compared and not the addresses of two character arrays.
    if (std::string(header) != "VEMORNGSAVE06R  ")
        file.ByteSection(10, std::vector<uint8_t>(77, 1));
    return file.Finish(rightChecksum);
}

std::vector<uint8_t> SeedBytes(const std::string& path)
{
    // A missing file gives an empty vector, which then differs from the expected bytes and fails
    // the comparison.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OlderProgressImportTest, CountersMoveToTheirNewNumbers)
{
    // The shift grows along the range: 4 and 38 move by 1, 39 by 2, 52 by 3 and 161 by 10. Numbers
    // outside 0 to 161 give 0, like counter 0 itself.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {1, 1},   {3, 3},   {4, 5},    {38, 39},
                                                 {39, 41}, {52, 55}, {161, 171}, {162, 0}, {-1, 0}};
    for (const auto& [old, current] : cases)
        EXPECT_EQ(OlderProgressImport::MapCounterIndex(old), current) << old;
}

TEST(OlderProgressImportTest, OnlyTheNewestVersionIsRefusedForAWrongChecksum)
{
    struct Case
    {
        const char* Header;
        bool Read;
    };
    for (const Case& c : {Case{"VEMORNGSAVE07R  ", true}, Case{"VEMORNGSAVE08R  ", false}})
    {
        SCOPED_TRACE(c.Header);
        CapturedLog log;
        const std::vector<uint8_t> file = SampleFile(c.Header, false);
        OlderProgressImport::Record record;
        // Both files carry a checksum that is wrong by one bit; version 7 is read without the
        // warning, version 8 is refused with it.
        EXPECT_EQ(OlderProgressImport::Read(file.data(), file.size(), record), c.Read);
        EXPECT_EQ(log.Contains("[warn] HarrowdeepPersistentGameData checksum invalid!\n"), !c.Read);
    }
    CapturedLog log;
    // The checksum is right here, so the refusal comes from the header alone.
    const std::vector<uint8_t> current = SampleFile("VEMORNGSAVE09R  ", true);
    OlderProgressImport::Record record;
    EXPECT_FALSE(OlderProgressImport::Read(current.data(), current.size(), record));
    EXPECT_TRUE(log.Contains("HarrowdeepPersistentGameData wrong file header (VEMORNGSAVE09R  )\n"));
}

// The fuzz target's seeds are whole files of each version, with the right checksum, one with
// sections shorter and longer than the layout holds, so its inputs reach every section. They
// are made by the writer above: ZIRK_WRITE_GOLDEN=1 writes them anew.
TEST(OlderProgressImportTest, TheFuzzSeedsAreWholeFilesOfEachVersion)
{
    // The version 7 file has 200 achievements where the layout holds 277, and 170 counters where
    // it holds 162, so one file covers both the short and the long section. A null Logged means
    // that no message is looked for.
    const struct
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Logged;
    } seeds[] = {
        {"version6.dat", SampleFile("VEMORNGSAVE06R  ", true), nullptr},
        {"version7-other-counts.dat", SampleFile("VEMORNGSAVE07R  ", true, 200, 170),
         "Different number of achievements 200/277\n"},
        {"version8.dat", SampleFile("VEMORNGSAVE08R  ", true), nullptr},
    };
    const std::string folder = TestDataDir() + "/../fuzz/corpus/olderprogress/";
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.Name);
        // With the variable set, the files are written before the comparison below reads them
        // back; without it, the comparison fails when the writer and the kept files differ.
        if (std::getenv("ZIRK_WRITE_GOLDEN") != nullptr)
        {
            std::filesystem::create_directories(folder);
            std::ofstream(folder + seed.Name, std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.Bytes.data()), static_cast<std::streamsize>(seed.Bytes.size()));
        }
        EXPECT_EQ(SeedBytes(folder + seed.Name), seed.Bytes);
        CapturedLog log;
        OlderProgressImport::Record record;
        ASSERT_TRUE(OlderProgressImport::Read(seed.Bytes.data(), seed.Bytes.size(), record));
        EXPECT_EQ(record.SaveCount, 7u) << "read to its end";
        EXPECT_EQ(record.Achievements[5], 1);
        if (seed.Logged != nullptr)
        {
            EXPECT_TRUE(log.Contains(seed.Logged));
        }
    }
}

TEST(OlderProgressImportTest, AnImportKeepsTheOldProgressInTheNewPlacesAndSavesIt)
{
    CapturedLog log;
    TempDir dir;
    PersistentGameData data;
    data.LocalPath = dir / "persistentgamedata1.dat";
    data.EditRecord().SpecialSeeds[3] = 1;
    // The import switches an option of the global Manager, so this object has to exist before it.
    const PopUpsOn popUps;
    const std::vector<uint8_t> file = SampleFile("VEMORNGSAVE08R  ", true);
    ASSERT_TRUE(data.ImportOlderSave(file.data(), file.size()));
    const PersistentGameData::Record& record = data.GetRecord();
    EXPECT_EQ(record.Achievements[5], 1);
    EXPECT_EQ(record.Achievements[276], 1);
    EXPECT_EQ(record.Counters[0], 9u) << "counter 0 keeps its number";
    EXPECT_EQ(record.Counters[3], 30u);
    EXPECT_EQ(record.Counters[55], 520u);
    EXPECT_EQ(record.Counters[171], 1610u);
    EXPECT_EQ(record.LevelCounters[11], 2u);
    // The old section has 12 entries, 0 to 11, so the entry after them stays zero.
    EXPECT_EQ(record.LevelCounters[12], 0u);
    EXPECT_EQ(record.Collectibles[441], 1);
    EXPECT_EQ(record.Bosses[66], 0) << "a byte above 127 is not set";
    EXPECT_EQ(record.Challenges[30], 1);
    EXPECT_EQ(record.Cutscenes[20], 1u);
    EXPECT_EQ(record.Cutscenes[21], 0u) << "the last old cutscene counter is dropped";
    EXPECT_EQ(record.Settings, 2u);
    EXPECT_EQ(record.SpecialSeeds[3], 0) << "special seeds are not taken over";
    EXPECT_EQ(popUps.Value(), 1) << "the popups option comes back";
    EXPECT_TRUE(std::filesystem::exists(data.LocalPath)) << "the import is saved at once";
    PersistentGameData reloaded;
    ASSERT_TRUE(reloaded.LoadFromDisk(data.LocalPath));
    EXPECT_EQ(reloaded.GetRecord().Counters[55], 520u);
}

TEST(OlderProgressImportTest, AnUnreadableFileChangesNothing)
{
    CapturedLog log;
    PersistentGameData data;
    data.EditRecord().Counters[7] = 70;
    std::vector<uint8_t> file = SampleFile("VEMORNGSAVE07R  ", true);
    // The achievements fill bytes 32 to 308, so a file of 200 bytes ends inside its first section.
    file.resize(200);
    EXPECT_FALSE(data.ImportOlderSave(file.data(), file.size()));
    EXPECT_EQ(data.GetRecord().Counters[7], 70u);
}

// A slot with no file of its own starts from the previous expansion's file of the same name in
// that expansion's folder, and keeps it in its own file; without one it starts empty.
TEST(OlderProgressImportTest, ASlotWithoutItsOwnFileTakesThePreviousExpansionsFile)
{
    TempDir dir;
    const std::string previous = "Ballads of Vemor Harrowdeep/persistentgamedata1.dat";
    const std::string slot = dir / "Ballads of Vemor Harrowdeep+/persistentgamedata1.dat";
    // Only the folder is made; the slot's own file stays absent, which is what leads LoadFromDisk
    // to the previous expansion's file.
    std::filesystem::create_directories(std::filesystem::path(slot).parent_path());
    const std::vector<uint8_t> file = SampleFile("VEMORNGSAVE07R  ", true);
    dir.WriteFile(previous, std::string(file.begin(), file.end()));
    const PopUpsOn popUps;
    {
        CapturedLog log;
        PersistentGameData data;
        ASSERT_TRUE(data.LoadFromDisk(slot));
        EXPECT_TRUE(log.Contains("No PersistentGameData, trying to import KT save.\n"));
        EXPECT_TRUE(log.Contains("Successfully imported!\n"));
        EXPECT_EQ(data.GetRecord().Counters[55], 520u);
        EXPECT_EQ(data.GetRecord().Achievements[276], 1);
        EXPECT_TRUE(data.IsValid);
        EXPECT_EQ(popUps.Value(), 1);
    }
    EXPECT_EQ(dir.ReadFile(previous), std::string(file.begin(), file.end())) << "the old file stays as it was";
    PersistentGameData reloaded;
    ASSERT_TRUE(reloaded.LoadFromDisk(slot)) << "the import was saved in the slot's own file";
    EXPECT_EQ(reloaded.GetRecord().Counters[55], 520u);

    CapturedLog log;
    PersistentGameData fresh;
    // False means that no earlier progress was found, not that the slot is unusable: the empty
    // progress is written to a new file, as the last check shows.
    EXPECT_FALSE(fresh.LoadFromDisk(dir / "Ballads of Vemor Harrowdeep+/persistentgamedata2.dat"));
    EXPECT_TRUE(log.Contains("No KT save found!\n"));
    EXPECT_TRUE(log.Contains("No PersistentGameData yet, creating new one.\n"));
    EXPECT_EQ(fresh.GetRecord().Counters[55], 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "Ballads of Vemor Harrowdeep+/persistentgamedata2.dat"));
}

// A slot kept in the cloud with no copy of its own starts from the previous expansion's cloud
// copy ("kt_" for "hdp_") and keeps the import in its own copy; without one it starts empty.
TEST(OlderProgressImportTest, ACloudSlotWithoutItsCopyTakesThePreviousExpansionsCloudCopy)
{
    TempDir dir;
    // The day's copy goes to the save folder.
    std::snprintf(SaveDataPath, sizeof(SaveDataPath), "%s", dir.Path().c_str());
    ZIRK::Platform::SetRemoteStorageAvailable(true);
    ASSERT_TRUE(ZIRK::Platform::g_RemoteStorage.Init(dir.Path().c_str()));
    const std::vector<uint8_t> file = SampleFile("VEMORNGSAVE07R  ", true);
    dir.WriteFile("cloud/kt_persistentgamedata1.dat", std::string(file.begin(), file.end()));
    const PopUpsOn popUps;
    // This must follow PopUpsOn, whose constructor turns CloudSaves off.
    g_Manager->GetOptions().CloudSaves = 1;
    {
        CapturedLog log;
        PersistentGameData data;
        data.CloudName = "hdp_persistentgamedata1.dat";
        ASSERT_TRUE(data.LoadFromCloud());
        EXPECT_TRUE(log.Contains("Trying to import KT cloud save.\n"));
        EXPECT_TRUE(log.Contains("Successfully imported!\n"));
        EXPECT_EQ(data.GetRecord().Counters[55], 520u);
        EXPECT_TRUE(data.IsValid);
    }
    PersistentGameData reloaded;
    reloaded.CloudName = "hdp_persistentgamedata1.dat";
    ASSERT_TRUE(reloaded.LoadFromCloud()) << "the import was saved in the slot's own copy";
    EXPECT_EQ(reloaded.GetRecord().Counters[55], 520u);

    CapturedLog log;
    PersistentGameData fresh;
    fresh.CloudName = "hdp_persistentgamedata2.dat";
    EXPECT_FALSE(fresh.LoadFromCloud());
    EXPECT_TRUE(log.Contains("The cloud could not find or open KT save file kt_persistentgamedata2.dat.\n"));
    EXPECT_TRUE(log.Contains("Starting with a clean save state.\n"));
    EXPECT_EQ(fresh.GetRecord().Counters[55], 0u);
    // This test has no fixture to clean up after it, so the global storage and path are put back
    // here, before the folder's object goes out of scope.
    ZIRK::Platform::g_RemoteStorage.Shutdown();
    SaveDataPath[0] = '\0';
}

} // namespace
