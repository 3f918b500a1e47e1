/*
 * Decodes a slot file of the first edition into a Record, then adds the marks that its counters
 * and achievements imply. The header text gives the version, and the version decides which section
 * ids and extra words are expected. The marks are set only after the whole file was read, because
 * they combine several sections. The two mapping functions touch no record and only translate old
 * counter numbers.
 */
#include "save/FirstEditionProgress.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "System/Log.h"
#include "core/ids/AchievementIds.h"
#include "save/ProgressRules.h"
#include "save/ProgressSectionReader.h"
#include "save/SaveFileBytes.h"
#include "save/SaveBytesReader.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr int32_t kFirstVersion = 2;
// Two spellings per version, with and without the "R".
constexpr char kHeaders[][kHeaderSize + 1] = {
    "VEMORNGSAVE02R  ", "VEMORNGSAVE02   ", "VEMORNGSAVE03R  ", "VEMORNGSAVE03   ", "VEMORNGSAVE04R  ",
    "VEMORNGSAVE04   ", "VEMORNGSAVE05R  ", "VEMORNGSAVE05   ", "VEMORNGSAVE06R  ", "VEMORNGSAVE06   ",
};
constexpr int32_t kRunChecksumVersion = 4;
constexpr int32_t kSaveCountVersion = 6;

// Old counter 1 is the number of wins; each of the first eleven shows one more ending.
constexpr int32_t kEndingCutscenes = 11;
constexpr int32_t kIntroCutscene = 2;
constexpr int32_t kFirstWinCutscene = 3;
// The cutscene counts as seen once the counter is above 0: {13, 15} marks cutscene 15 when counter
// 13 is at least 1.
struct CounterCutscene
{
    int32_t Counter;
    int32_t Cutscene;
};
constexpr CounterCutscene kCounterCutscenes[] = {{13, 15}, {11, 16}, {25, 18}, {24, 17}, {26, 19}};

constexpr int32_t kNeededUnlocks = 177;

using Record = FirstEditionProgress::Record;

// The two spellings of a version stand side by side, so half the index is the distance from the
// first version: entry 5 gives 2 + 5 / 2 = 4. Data shorter than a header matches nothing and gives
// 0.
int32_t HeaderVersion(const uint8_t* data, size_t size)
{
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kHeaders)); ++i)
        if (size >= kHeaderSize && std::memcmp(data, kHeaders[i], kHeaderSize) == 0)
            return kFirstVersion + i / 2;
    return 0;
}

// The last section id each version has.
uint32_t LastSection(int32_t version)
{
    if (version == 2)
        return 7;
    return version <= 4 ? 8 : 9;
}

void Raise(uint32_t& counter)
{
    counter = std::max(counter, 1u);
}

template <size_t N>
bool Listed(int32_t id, const int32_t (&list)[N])
{
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

bool ReadSections(SaveBytesReader& in, int32_t version, Record& record)
{
    const uint32_t lastId = LastSection(version);
    uint32_t previousId = 0;
    // Stops after the section with the last id, so the save count that follows in version 6 is not
    // taken for another section header.
    while (!in.AtEnd() && previousId < lastId)
    {
        uint32_t id = 0;
        uint32_t sectionSize = 0;
        if (!in.U32(id) || !in.U32(sectionSize))
            return false;
        previousId = id;
        if (id < 1 || id > lastId)
        {
            Log(LOG_ERROR, "FirstEditionProgress has an unknown section %u\n", id);
            return false;
        }
        if (!ProgressSectionReader::ReadSharedSection<FirstEditionProgress>(in, id, record))
            return false;
    }
    return true;
}

} // namespace

bool FirstEditionProgress::Read(const uint8_t* data, size_t size, Record& record)
{
    const int32_t version = data != nullptr ? HeaderVersion(data, size) : 0;
    if (version == 0)
    {
        Log(LOG_INFO, "FirstEditionProgress wrong file header (%.16s)\n",
            data != nullptr && size >= kHeaderSize ? reinterpret_cast<const char*>(data) : "");
        return false;
    }
    // A version other than 0 means at least 16 bytes were there, so the subtraction cannot wrap.
    SaveBytesReader in(data + kHeaderSize, size - kHeaderSize);
    // The chain reads in file order and stops at the first failure: the checksum word from version
    // 4 on, the sections, the save count from version 6 on. After a failure the record keeps what
    // was read until then.
    const bool complete = (version < kRunChecksumVersion || in.U32(record.RunChecksum)) &&
                          ReadSections(in, version, record) &&
                          (version < kSaveCountVersion || in.U32(record.SaveCount));
    if (!complete)
    {
        Log(LOG_WARN, "[warn] FirstEditionProgress file ends inside a section; nothing is taken over.\n");
        return false;
    }
    MarkSeenCutscenes(record);
    MarkCollectionAchievements(record);
    return true;
}

bool FirstEditionProgress::LoadFromDisk(const std::string& path, Record& record)
{
    Log(LOG_INFO, "Loading FirstEditionProgress from disk: %s.\n", path.c_str());
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!SaveFileBytes::Read(path, bytes, missing))
        return false;
    return Read(bytes.data(), bytes.size(), record);
}

// Each run of numbers shifts as a block: old 40 lies in 37 to 47 and becomes 41 + (40 - 37) = 44.
// The runs cover 1 to 94 without a hole.
int32_t FirstEditionProgress::MapCounterIndex(int32_t old)
{
    // Old first numbers of each run of counters and the current number each run starts at.
    struct Run
    {
        int32_t First;
        int32_t Last;
        int32_t To;
    };
    constexpr Run kRuns[] = {{1, 3, 1},    {4, 36, 5},   {37, 47, 41},  {48, 58, 55},
                             {59, 69, 69}, {70, 80, 83}, {81, 91, 97},  {92, 94, 111}};
    for (const Run& run : kRuns)
        if (old >= run.First && old <= run.Last)
            return run.To + (old - run.First);
    return 0;
}

int32_t FirstEditionProgress::MapLevelCounterIndex(int32_t old)
{
    if (old >= 1 && old <= 8)
        return old;
    if (old == 9)
        return 10;
    return old == 11 ? 11 : 0;
}

void FirstEditionProgress::MarkSeenCutscenes(Record& record)
{
    uint32_t* cutscenes = record.Cutscenes;
    const auto seen = [cutscenes](int32_t cutscene) {
        Raise(cutscenes[cutscene]);
        Raise(cutscenes[kIntroCutscene]);
    };
    if (record.Achievements[AchievementFirstWin] != 0)
        seen(kFirstWinCutscene);
    // Three wins mark cutscenes 4, 5 and 6; eleven or more mark 4 to 14. The table below adds 15
    // to 19.
    for (int32_t n = 1; n <= kEndingCutscenes; ++n)
        if (record.Counters[1] >= static_cast<uint32_t>(n))
            seen(kFirstWinCutscene + n);
    for (const CounterCutscene& pair : kCounterCutscenes)
        if (record.Counters[pair.Counter] > 0)
            seen(pair.Cutscene);
}

// The collection as the current rules count it, over the ids the first edition had.
void FirstEditionProgress::MarkCollectionAchievements(Record& record)
{
    int32_t complete = 0;
    int32_t excused = 0;
    for (int32_t id = 1; id < kCollectibleCount; ++id)
    {
        const bool had = record.Collectibles[id] != 0;
        complete += had || Listed(id, ProgressRules::kAlwaysSeenCollectibles) ? 1 : 0;
        excused += !had && Listed(id, ProgressRules::kExcusedCollectibles) ? 1 : 0;
    }
    if (complete + excused < ProgressRules::kCollectionCompleteLast)
        return;
    int32_t unlocked = 0;
    for (int32_t id = 1; id <= AchievementOldLast; ++id)
        unlocked += record.Achievements[id] != 0 ? 1 : 0;
    // Optional achievements still locked stand in for unlocked ones: 170 unlocked with 7 optional
    // ones missing reach 177.
    int32_t optional = 0;
    for (int32_t id : ProgressRules::kOptionalAchievements)
        optional += record.Achievements[id] != 0 ? 0 : 1;
    if (unlocked + optional >= kNeededUnlocks)
        record.Achievements[AchievementCollection] = 1;
    // Missing optional achievements do not help here, and neither does an excused collectible. The
    // count was taken before the mark above is set, so that mark does not raise it.
    if (unlocked >= kNeededUnlocks && excused == 0)
        record.Achievements[AchievementPerfectCollection] = 1;
}
