/*
 * Checks how PersistentGameData turns its record into bytes, refuses damaged input and keeps a
 * slot on disk. The format tests work mainly on byte vectors: Write makes a file, a test patches
 * it, Reseal makes the checksum match again where the damage must get past it, and ReadFormat
 * accepts or refuses the result. The storage tests use a temporary directory and a fixed date, and
 * follow the slot together with its dated copies and its .bad, .tmp and .lock neighbours. Captured
 * log text shows which reason led to a refusal.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CapturedLog.h"
#include "System/SaveChecksum.h"
#include "TempDir.h"
#include "TestDataDir.h"
#include "save/PersistentGameData.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads in the machine's own byte order; memcpy is used because an offset need not be aligned for
// a uint32_t. The caller must keep offset + 4 within the vector.
uint32_t U32At(const Bytes& bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void PutU32(Bytes& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Recomputes the trailing checksum after a deliberate edit.
void Reseal(Bytes& bytes)
{
    // The sum starts after the 16-byte header and stops before its own 4 bytes at the end, hence
    // size - 20. For a 100-byte file it covers bytes 16 to 95 and is stored at 96. Under 20 bytes
    // the unsigned subtraction would wrap.
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    checksum.Update(bytes.data() + 16, bytes.size() - 20);
    PutU32(bytes, bytes.size() - 4, checksum.Finish());
}

// Sets entries at the far end of several arrays, such as achievement 403 of 404 and mini boss 6 of
// 7, so a section cut one entry short shows up. Bestiary table 2 stays empty to mix filled and
// empty blocks.
void FillSample(PersistentGameData& data)
{
    PersistentGameData::Record& r = data.EditRecord();
    r.Achievements[1] = r.Achievements[403] = 1;
    for (int i = 0; i < 214; ++i)
        r.Counters[i] = static_cast<uint32_t>(i * 7919);
    r.LevelCounters[12] = 77;
    r.Collectibles[552] = r.Collectibles[1] = 1;
    r.MiniBosses[6] = 1;
    r.Bosses[72] = 1;
    r.Challenges[35] = 1;
    r.Cutscenes[23] = 3;
    r.Settings = 2;
    r.SpecialSeeds[76] = 1;
    r.Bestiary[0][(10 * 4096 + 1) * 256] = 4;
    r.Bestiary[1][(12 * 4096) * 256] = 9;
    r.Bestiary[3][256] = 1;
    r.RunChecksum = 0xCAFEF00Du;
}

// Offsets of the fixed layout: header 16, run checksum 4, then sections.
constexpr size_t kCountersSection = 16 + 4 + 12 + 404;

class PersistentGameDataFormatTest : public ::testing::Test
{
protected:
    CapturedLog m_log;
};

TEST_F(PersistentGameDataFormatTest, RecordRoundTripsByteForByte)
{
    PersistentGameData written;
    FillSample(written);
    const Bytes file = written.Write();
    ASSERT_EQ(std::string(file.begin(), file.begin() + 16), "VEMORNGSAVE09R  ");
    EXPECT_EQ(U32At(file, 16), 0xCAFEF00Du);
    EXPECT_EQ(U32At(file, kCountersSection), 2u);
    EXPECT_EQ(U32At(file, kCountersSection + 4), 856u);
    EXPECT_EQ(U32At(file, kCountersSection + 8), 214u);

    PersistentGameData read;
    ASSERT_TRUE(read.ReadFormat(file.data(), file.size()));
    EXPECT_TRUE(read.GetRecord() == written.GetRecord());
    // Write raises SaveCount in the record as it stores it, so a loaded record would write a count
    // one higher. Taking one off first lets the two files match byte for byte.
    --read.EditRecord().SaveCount;
    EXPECT_EQ(read.Write(), file);

    // Slots already on players' disks: see tests/data/save/README.md before changing it.
    const std::string golden = TestDataDir() + "/save/persistentgamedata_sample.dat";
    if (std::getenv("ZIRK_WRITE_GOLDEN") != nullptr)
        WriteBytes(golden, file);
    EXPECT_EQ(ReadBytes(golden), file);
}

TEST_F(PersistentGameDataFormatTest, EmptyBestiaryIsWrittenAsFourEmptyBlocks)
{
    PersistentGameData data;
    const Bytes file = data.Write();
    // Counts back from the end: 4 bytes of checksum, 4 of save count, then a section of a 12-byte
    // header and four 8-byte blocks. The first block starts at + 12 with id 4, the last at 12 + 3
    // * 8 = 36 with id 1.
    const size_t bestiary = file.size() - 4 - 4 - (12 + 4 * 8);
    EXPECT_EQ(U32At(file, bestiary), 11u);
    EXPECT_EQ(U32At(file, bestiary + 4), 0u);
    EXPECT_EQ(U32At(file, bestiary + 8), 4u);
    EXPECT_EQ(U32At(file, bestiary + 12), 4u);
    EXPECT_EQ(U32At(file, bestiary + 36), 1u);
    PersistentGameData read;
    ASSERT_TRUE(read.ReadFormat(file.data(), file.size()));
    EXPECT_EQ(read.GetRecord().SaveCount, 1u);
}

TEST_F(PersistentGameDataFormatTest, DamagedFilesAreRefusedAndChangeNothing)
{
    PersistentGameData source;
    FillSample(source);
    const Bytes file = source.Write();

    PersistentGameData target;
    target.EditRecord().Counters[5] = 55;
    const PersistentGameData::Record before = target.GetRecord();
    // Starts at 16 because the header lies outside the checksum and is tested separately below.
    // One flipped bit after it, even in the stored checksum itself, must make the read fail.
    for (size_t i = 16; i < file.size(); ++i)
    {
        Bytes flipped = file;
        flipped[i] ^= 0x01;
        ASSERT_FALSE(target.ReadFormat(flipped.data(), flipped.size())) << "byte " << i;
    }
    for (size_t length = 0; length < file.size(); length += 7)
        ASSERT_FALSE(target.ReadFormat(file.data(), length)) << "length " << length;
    EXPECT_TRUE(target.GetRecord() == before);
    EXPECT_TRUE(m_log.Contains("[warn] PersistentGameData checksum invalid!\n"));

    // Neither header edit needs Reseal, as the sum skips these 16 bytes. Byte 12 is the 9 in
    // SAVE09R, so changing that digit alone gets the message about the version instead of the one
    // about the header.
    Bytes header = file;
    header[0] = 'X';
    EXPECT_FALSE(target.ReadFormat(header.data(), header.size()));
    EXPECT_TRUE(m_log.Contains("PersistentGameData wrong file header (XEMORNGSAVE09R  )\n"));

    Bytes older = file;
    older[12] = '8';
    EXPECT_FALSE(target.ReadFormat(older.data(), older.size()));
    EXPECT_TRUE(m_log.Contains("[warn] Unsupported save version!\n"));

    // Counts past the end of the file, even under a valid checksum.
    Bytes counts = file;
    // 0x40000000 counters of 4 bytes come to 2^32, which wraps to 0 in 32-bit arithmetic, so a
    // bounds check on such a product would let them through.
    PutU32(counts, kCountersSection + 8, 0x40000000u);
    PutU32(counts, kCountersSection + 4, 0xFFFFFFFFu);
    Reseal(counts);
    EXPECT_FALSE(target.ReadFormat(counts.data(), counts.size()));
    EXPECT_TRUE(target.GetRecord() == before);
}

TEST_F(PersistentGameDataFormatTest, CountMismatchAndSignedBytes)
{
    PersistentGameData source;
    source.EditRecord().Achievements[7] = 1;
    Bytes file = source.Write();
    // As signed bytes 0x80 is -128 and 0x7F is 127. The first must load as 0 and the second as 1,
    // so being non-zero is not enough to count as unlocked.
    file[16 + 4 + 12 + 7] = 0x80;
    file[16 + 4 + 12 + 8] = 0x7F;
    // Only the count drops to 200; the size field still says 856, so the read has to get past 14
    // unused counters to reach the next section. Counter 200 is then beyond the count and keeps
    // the target's 99.
    PutU32(file, kCountersSection + 8, 200);
    Reseal(file);

    PersistentGameData target;
    target.EditRecord().Counters[200] = 99;
    ASSERT_TRUE(target.ReadFormat(file.data(), file.size()));
    EXPECT_EQ(target.GetRecord().Achievements[7], 0);
    EXPECT_EQ(target.GetRecord().Achievements[8], 1);
    EXPECT_EQ(target.GetRecord().Counters[199], 0u);
    EXPECT_EQ(target.GetRecord().Counters[200], 99u);
    EXPECT_TRUE(m_log.Contains("Different number of counters 200/214\n"));
}

// Gives each test its own directory and a fixed date, so the names of dated copies can be
// predicted. The date is set on the class, not on an instance, so TearDown passes 0 to keep it
// from reaching later tests.
class PersistentGameDataStorageTest : public ::testing::Test
{
protected:
    void SetUp() override { PersistentGameData::OverrideToday(20261211); }
    void TearDown() override { PersistentGameData::OverrideToday(0); }

    std::string Slot() const { return m_dir / "persistentgamedata2.dat"; }
    std::string Dated(int day) const { return m_dir / (std::to_string(day) + ".persistentgamedata2.dat"); }

    CapturedLog m_log;
    TempDir m_dir;
};

// A run started without a save slot keeps its progress in memory: each save point passes quietly.
TEST_F(PersistentGameDataFormatTest, ARecordWithoutASlotIsNotSaved)
{
    PersistentGameData data;
    data.Reset(true);
    data.IsValid = true;
    for (int room = 0; room < 3; ++room)
    {
        data.Dirty = true;
        data.Save(true);
    }
    EXPECT_FALSE(m_log.Contains("no filename supplied")) << m_log.Text();
    EXPECT_TRUE(data.Dirty) << "nothing was written";
}

TEST_F(PersistentGameDataStorageTest, MissingSlotIsCreatedAndLoadSavesTheDaysCopy)
{
    PersistentGameData data;
    // False means here that no record was read, not that one was damaged: a missing slot leaves
    // IsValid set and is created, while an unreadable one clears IsValid.
    EXPECT_FALSE(data.LoadFromDisk(Slot()));
    EXPECT_TRUE(data.IsValid);
    ASSERT_TRUE(std::filesystem::exists(Slot()));

    data.EditRecord().Counters[3] = 12;
    data.Dirty = true;
    data.Save(true);
    EXPECT_FALSE(data.Dirty);
    EXPECT_TRUE(std::filesystem::exists(Dated(20261211)));

    PersistentGameData loaded;
    // Moves to the next day so that the copy checked below can only come from this load, as the
    // one for 20261211 already exists.
    PersistentGameData::OverrideToday(20261212);
    ASSERT_TRUE(loaded.LoadFromDisk(Slot()));
    EXPECT_EQ(loaded.GetEventCounter(3), 12u);
    // The checks after loading always mark the record, so the load writes the day's copy.
    EXPECT_TRUE(std::filesystem::exists(Dated(20261212)));
    EXPECT_EQ(loaded.GetFileName(), "persistentgamedata2.dat");
}

TEST_F(PersistentGameDataStorageTest, DamagedSlotIsKeptAndTheNewestReadableCopyIsOffered)
{
    PersistentGameData good;
    good.LocalPath = Slot();
    good.EditRecord().Counters[3] = 5;
    PersistentGameData::OverrideToday(20261209);
    ASSERT_TRUE(good.SaveDatedBackup());
    PersistentGameData::OverrideToday(20261210);
    good.EditRecord().Counters[3] = 6;
    ASSERT_TRUE(good.SaveDatedBackup());
    ASSERT_TRUE(good.SaveLocal());

    Bytes damagedCopy = ReadBytes(Dated(20261210));
    damagedCopy[100] ^= 0xFF;
    WriteBytes(Dated(20261210), damagedCopy);
    Bytes damagedSlot = ReadBytes(Slot());
    damagedSlot.resize(damagedSlot.size() / 2);
    WriteBytes(Slot(), damagedSlot);
    // A readable file with only seven digits before the dot. As text 2026121 sorts after 20261209,
    // so a search that compared names without checking their length would offer it as the newest
    // copy.
    WriteBytes(m_dir / "2026121.persistentgamedata2.dat", ReadBytes(Dated(20261209)));

    PersistentGameData data;
    EXPECT_FALSE(data.LoadFromDisk(Slot()));
    EXPECT_FALSE(data.IsValid);
    EXPECT_EQ(ReadBytes(Slot() + ".bad"), damagedSlot);

    data.AddBoss(3);
    data.Save(true);
    EXPECT_TRUE(data.Dirty);
    EXPECT_EQ(ReadBytes(Slot()), damagedSlot);
    EXPECT_EQ(ReadBytes(Dated(20261210)), damagedCopy);

    EXPECT_EQ(data.FindLatestBackupDate(), 20261209);
    data.RestoreBackup(19991231);
    EXPECT_FALSE(data.IsValid);
    data.RestoreBackup(20261209);
    EXPECT_TRUE(data.IsValid);
    EXPECT_EQ(data.GetEventCounter(3), 5u);
    PersistentGameData reloaded;
    ASSERT_TRUE(reloaded.LoadFromDisk(Slot()));
    EXPECT_EQ(reloaded.GetEventCounter(3), 5u);
}

TEST_F(PersistentGameDataStorageTest, NothingIsWrittenOverADamagedSlotUntilThePlayerDecides)
{
    Bytes garbage(300, 0x5A);
    WriteBytes(Slot(), garbage);
    PersistentGameData data;
    EXPECT_FALSE(data.LoadFromDisk(Slot()));
    data.IncreaseEventCounter(2, 1);
    data.Save(true);
    data.Save(false);
    EXPECT_EQ(ReadBytes(Slot()), garbage);
    EXPECT_FALSE(std::filesystem::exists(Dated(20261211)));
    EXPECT_EQ(data.FindLatestBackupDate(), 0);
}

TEST_F(PersistentGameDataStorageTest, FailedWriteStaysUnsavedAndIsRetried)
{
    PersistentGameData data;
    data.LocalPath = Slot();
    // A directory under the temporary name keeps that file from being opened for writing, so the
    // save fails before it reaches the slot. Dirty stays set, which lets the later Save try again.
    ASSERT_TRUE(std::filesystem::create_directory(Slot() + ".tmp"));
    data.IncreaseEventCounter(3, 4);
    data.Save(false);
    EXPECT_TRUE(data.Dirty);
    std::filesystem::remove(Slot() + ".tmp");
    data.Save(false);
    EXPECT_FALSE(data.Dirty);
    const Bytes file = ReadBytes(Slot());
    PersistentGameData loaded;
    ASSERT_TRUE(loaded.ReadFormat(file.data(), file.size()));
    EXPECT_EQ(loaded.GetEventCounter(3), 4u);
    EXPECT_EQ(loaded.GetRecord().SaveCount, 1u) << "the failed write did not count";
}

TEST_F(PersistentGameDataStorageTest, TwoProcessesCannotWriteOneSlotAtOnce)
{
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The child takes the lock, sends a byte on ready and then waits for one on release, so the
    // parent's first Save is sure to run while the lock is held.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const int fd = open((Slot() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
        flock(fd, LOCK_EX);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    PersistentGameData data;
    data.LocalPath = Slot();
    data.IncreaseEventCounter(3, 1);
    // Save has to give up at once: the child lets go only after the write further down, so waiting
    // for the lock here would hang the test.
    data.Save(false);
    EXPECT_TRUE(data.Dirty);
    EXPECT_FALSE(std::filesystem::exists(Slot()));

    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = 0;
    // The lock goes when the child's descriptor closes at exit, so the retry must come after this
    // wait.
    waitpid(child, &status, 0);
    data.Save(false);
    EXPECT_FALSE(data.Dirty);
    EXPECT_TRUE(std::filesystem::exists(Slot()));
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

// A child saves the slot over and over, each time with a higher counter; it is killed at a
// random moment. The slot must then hold one whole record, never a torn one.
TEST_F(PersistentGameDataStorageTest, KillDuringSaveLeavesTheOldOrTheNewFile)
{
    std::mt19937 random(77);
    uint32_t lastSeen = 0;
    for (int round = 0; round < 30; ++round)
    {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            PersistentGameData data;
            data.LocalPath = Slot();
            // Continues from the value last read from the slot, so the child's first save already
            // holds lastSeen + 1. That is why the strict comparison below must hold however early
            // the kill comes.
            data.EditRecord().Counters[3] = lastSeen;
            for (int i = 0; i < 100000; ++i)
            {
                ++data.EditRecord().Counters[3];
                data.EditRecord().Bestiary[0][static_cast<uint32_t>(i) * 256] = 1;
                data.SaveLocal();
                // The parent waits for one whole save, so every kill lands on a later one.
                if (i == 0)
                    (void)!write(saved[1], "s", 1);
            }
            _exit(0);
        }
        char byte = 0;
        ASSERT_EQ(read(saved[0], &byte, 1), 1);
        close(saved[0]);
        close(saved[1]);
        usleep(random() % 5000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const Bytes file = ReadBytes(Slot());
        PersistentGameData check;
        ASSERT_TRUE(check.ReadFormat(file.data(), file.size())) << "kill " << round;
        EXPECT_GT(check.GetEventCounter(3), lastSeen);
        lastSeen = check.GetEventCounter(3);
    }
    EXPECT_GT(lastSeen, 0u);
}

} // namespace

namespace {

// Puts a section this version never writes (id, size, count, two items) at offset, under a
// valid checksum.
Bytes WithForeignSection(Bytes file, size_t offset, uint32_t id)
{
    // The 20 bytes are a 12-byte header and two 4-byte items, so size 8 and count 2 agree with the
    // data. With the checksum renewed as well, the id is the one thing left to refuse.
    Bytes section(20, 0);
    PutU32(section, 0, id);
    PutU32(section, 4, 8);
    PutU32(section, 8, 2);
    PutU32(section, 12, 0x01020304u);
    PutU32(section, 16, 0x05060708u);
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(offset), section.begin(), section.end());
    Reseal(file);
    return file;
}

} // namespace

TEST_F(PersistentGameDataStorageTest, ASlotWithASectionOfNoKnownKindIsRefusedAndNothingIsSavedOverIt)
{
    PersistentGameData good;
    good.LocalPath = Slot();
    FillSample(good);
    ASSERT_TRUE(good.SaveLocal());
    const Bytes saved = ReadBytes(Slot());
    struct Case
    {
        const char* Name;
        Bytes File;
    };
    // The extra bytes go between the save count and the checksum, which are the last two fields.
    // For the same reason size - 8 below is the spot right after the bestiary.
    Bytes trailing = saved;
    trailing.insert(trailing.end() - 4, {1, 2, 3, 4});
    Reseal(trailing);
    const Case cases[] = {
        {"unknown id among the sections", WithForeignSection(saved, kCountersSection, 12)},
        {"id zero among the sections", WithForeignSection(saved, kCountersSection, 0)},
        {"unknown id after the bestiary", WithForeignSection(saved, saved.size() - 8, 40)},
        {"data after the save count", trailing},
    };
    for (const Case& crafted : cases)
    {
        SCOPED_TRACE(crafted.Name);
        WriteBytes(Slot(), crafted.File);
        // Removed for each case so that the copy compared below comes from this load and not from
        // an earlier case.
        std::filesystem::remove(Slot() + ".bad");
        PersistentGameData data;
        EXPECT_FALSE(data.LoadFromDisk(Slot()));
        EXPECT_FALSE(data.IsValid);
        data.IncreaseEventCounter(2, 1);
        data.Save(true);
        EXPECT_EQ(ReadBytes(Slot()), crafted.File);
        EXPECT_EQ(ReadBytes(Slot() + ".bad"), crafted.File);
        EXPECT_FALSE(std::filesystem::exists(Dated(20261211)));
    }
    WriteBytes(Slot(), saved);
    PersistentGameData reloaded;
    ASSERT_TRUE(reloaded.LoadFromDisk(Slot())) << "the untouched file still reads";
    EXPECT_EQ(reloaded.GetEventCounter(3), 3u * 7919u);
}
