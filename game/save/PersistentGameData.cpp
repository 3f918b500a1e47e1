/*
 * Converts the progress record to and from the bytes of a slot file. Write puts out the header,
 * the run checksum, the ten sections of kSections, the bestiary, the save count and a checksum,
 * and ReadFormat takes them back in the same order. Reading fills a copy that replaces the record
 * only at the very end, while Read adds the checks and the save that follow a load. A change to
 * the layout has to be made on both sides.
 */
#include "save/PersistentGameData.h"

#include <algorithm>
#include <cstring>

#include "System/Log.h"
#include "System/SaveChecksum.h"
#include "save/ProgressSectionReader.h"
#include "save/SaveBytesReader.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr char kHeader[] = "VEMORNGSAVE09R  ";
// Files with these headers still get the checksum test, so that a damaged one and an outdated one
// are logged differently; both are refused.
constexpr char kOlderHeaders[][kHeaderSize + 1] = {"VEMORNGSAVE06R  ", "VEMORNGSAVE07R  ", "VEMORNGSAVE08R  "};
constexpr uint32_t kBestiarySection = 11;
// Bestiary blocks are written in this order.
constexpr uint32_t kBestiaryOrder[] = {4, 2, 3, 1};

using Record = PersistentGameData::Record;

// One section of the file: the reader, the writer and the count checks all walk this table.
struct Section
{
    uint32_t Id;
    const char* Name;
    const char* CountMessage;
    // Bytes per item, 1 or 4; Capacity counts items, not bytes.
    uint32_t Width;
    uint32_t Capacity;
    // The field's first byte in the record.
    uint8_t* (*Field)(Record&);
};

// One plain function per member, so that the table can hold fields of different array types behind
// a single pointer type.
template <auto Member>
uint8_t* FieldOf(Record& record)
{
    return reinterpret_cast<uint8_t*>(&(record.*Member));
}

// ReadSections finds a row as kSections[id - 1], so ids must run from 1 without gaps. Each
// capacity must equal the length of its record array, because WriteSection copies that many items
// without another check.
const Section kSections[] = {
    {1, "Achievements", "Different number of achievements %d/%d\n", 1, 404, FieldOf<&Record::Achievements>},
    {2, "Counters", "Different number of counters %d/%d\n", 4, 214, FieldOf<&Record::Counters>},
    {3, "Level Counters", "Different number of counters %d/%d\n", 4, 13, FieldOf<&Record::LevelCounters>},
    {4, "Collectibles", "Different number of collectibles in collection %d/%d\n", 1, 553, FieldOf<&Record::Collectibles>},
    {5, "Mini Bosses", "Different number of minibosses %d/%d\n", 1, 7, FieldOf<&Record::MiniBosses>},
    {6, "Bosses", "Different number of minibosses %d/%d\n", 1, 73, FieldOf<&Record::Bosses>},
    {7, "Challenge Counters", "Different number of challenges %d/%d\n", 1, 36, FieldOf<&Record::Challenges>},
    {8, "Cutscene Counters", "Different number of cutscenes %d/%d\n", 4, 24, FieldOf<&Record::Cutscenes>},
    {9, "GameSettings", "Different number of settings %d/%d\n", 4, 1, FieldOf<&Record::Settings>},
    {10, "Special Seed Counters", "Different number of special seeds %d/%d\n", 1, 77, FieldOf<&Record::SpecialSeeds>},
};

class Writer
{
public:
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        Out.insert(Out.end(), bytes, bytes + size);
    }
    // Low byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    void U32(uint32_t value)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Bytes(bytes, 4);
    }

    std::vector<uint8_t> Out;
};


uint32_t FileChecksum(const uint8_t* data, size_t size)
{
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    checksum.Update(data, size);
    return checksum.Finish();
}

void WriteSection(Writer& out, const Section& section, Record& record)
{
    out.U32(section.Id);
    // Except for achievements the size is four times the count, even where items are single bytes:
    // collectibles state 4 * 553 = 2212 while 553 bytes follow.
    out.U32(section.Id == 1 ? section.Capacity : 4 * section.Capacity);
    out.U32(section.Capacity);
    const uint8_t* field = section.Field(record);
    if (section.Width == 1)
    {
        out.Bytes(field, section.Capacity);
        return;
    }
    for (uint32_t i = 0; i < section.Capacity; ++i)
    {
        uint32_t value;
        // The field is known only as bytes here, so each word is copied out instead of read
        // through a cast pointer.
        std::memcpy(&value, field + 4 * i, 4);
        out.U32(value);
    }
}

void WriteBestiary(Writer& out, const Record& record)
{
    uint32_t entries = 0;
    for (const auto& map : record.Bestiary)
        entries += static_cast<uint32_t>(map.size());
    out.U32(kBestiarySection);
    // Four per entry, though a key and its value take eight bytes: three entries state 12 and fill
    // 24.
    out.U32(4 * entries);
    // The number of kind blocks that follow, read back as the block count.
    out.U32(4);
    for (uint32_t kind : kBestiaryOrder)
    {
        const auto& map = record.Bestiary[kind - 1];
        out.U32(kind);
        out.U32(4 * static_cast<uint32_t>(map.size()));
        for (const auto& [key, value] : map)
        {
            out.U32(key);
            out.U32(value);
        }
    }
}

bool ReadSection(SaveBytesReader& in, const Section& section, uint32_t size, Record& record)
{
    // Counters state 856, which makes 214 items. Byte sections pass the size as it stands, so
    // collectibles give 2212 here, not 553.
    const uint32_t fieldItems = section.Width == 1 ? size : size / 4;
    return ProgressSectionReader::Read(in, {section.Id, section.CountMessage, section.Width, section.Capacity},
                                       section.Field(record), fieldItems);
}

bool ReadBestiary(SaveBytesReader& in, Record& record)
{
    // The record handed in is a copy of the present one, so its old entries would otherwise mix
    // with those of the file.
    for (auto& map : record.Bestiary)
        map.clear();
    uint32_t blocks = 0;
    if (!in.U32(blocks))
        return false;
    for (uint32_t b = 0; b < blocks; ++b)
    {
        uint32_t kind = 0;
        if (!in.U32(kind))
            return false;
        if (kind < 1 || kind > 4)
            continue;
        uint32_t size = 0;
        if (!in.U32(size))
            return false;
        // The size holds four per entry, so 12 means three pairs. A key that comes twice keeps its
        // last value.
        for (uint32_t e = 0; e < size / 4; ++e)
        {
            uint32_t key = 0;
            uint32_t value = 0;
            if (!in.U32(key) || !in.U32(value))
                return false;
            record.Bestiary[kind - 1][key] = value;
        }
    }
    return true;
}

bool ReadSections(SaveBytesReader& in, Record& record)
{
    uint32_t previousId = 0;
    // The bestiary's id, 11, ends the loop, since the save count comes next and would be taken for
    // a section. An empty pair sets previousId to 0 and the loop goes on.
    while (!in.AtEnd() && previousId <= 10)
    {
        uint32_t id = 0;
        uint32_t size = 0;
        if (!in.U32(id) || !in.U32(size))
            return false;
        previousId = id;
        // An empty pair carries nothing and is stepped over (a section whose count fell short
        // of its items leaves such zeros). The size field is not a section's length (it leaves
        // out the count, counts bytes as words in some sections and not the bestiary's blocks),
        // so any other section the writer never makes cannot be stepped over: the rest of the
        // file would be misread. The bestiary is written with its blocks even when it holds no
        // entry.
        if (id == 0 && size == 0)
            continue;
        if (id < 1 || id > kBestiarySection || (size == 0 && id != kBestiarySection))
        {
            Log(LOG_ERROR, "PersistentGameData has a section %u of %u bytes that this version never writes\n", id, size);
            return false;
        }
        // The bestiary has no row in kSections, so id 11 must not be used as an index there.
        const char* name = id == kBestiarySection ? "Bestiary Counters" : kSections[id - 1].Name;
        Log(LOG_INFO, "Reading %s\n", name);
        const bool read = id == kBestiarySection ? ReadBestiary(in, record) : ReadSection(in, kSections[id - 1], size, record);
        if (!read)
        {
            Log(LOG_ERROR, "PersistentGameData section %s runs past the end of the file\n", name);
            return false;
        }
        Log(LOG_INFO, "Done Reading %s\n", name);
    }
    return true;
}

} // namespace

PersistentGameData::PersistentGameData()
{
    Reset(true);
}

PersistentGameData::~PersistentGameData()
{
    Close();
}

// Makes the record blank and the slot writable and valid again. With alsoSaveCount false the save
// count outlives the reset; the paths stay in either case. Dirty is cleared, so the blank record
// alone does not cause a write.
void PersistentGameData::Reset(bool alsoSaveCount)
{
    const uint32_t saveCount = m_record.SaveCount;
    m_record = Record();
    if (!alsoSaveCount)
        m_record.SaveCount = saveCount;
    Dirty = false;
    Log(LOG_INFO, "Setting PersistentGameData ReadOnly to False\n");
    ReadOnly = false;
    IsValid = true;
}

// Saves nothing: changes still pending must be saved before this, as the paths are gone
// afterwards.
void PersistentGameData::Close()
{
    for (auto& map : m_record.Bestiary)
        map.clear();
    LocalPath.clear();
    CloudName.clear();
}

std::vector<uint8_t> PersistentGameData::Write()
{
    Writer out;
    // With an empty bestiary the file takes 2350 bytes, which leaves room for 730 entries of eight
    // bytes before the buffer has to grow.
    out.Out.reserve(8192);
    out.Bytes(kHeader, kHeaderSize);
    out.U32(m_record.RunChecksum);
    for (const Section& section : kSections)
        WriteSection(out, section, m_record);
    WriteBestiary(out, m_record);
    // Raised before it is written, so the file and the record agree. Every call counts, whether or
    // not the bytes reach storage.
    ++m_record.SaveCount;
    out.U32(m_record.SaveCount);
    // Comes last because it covers everything after the header, the save count included, but not
    // itself.
    out.U32(FileChecksum(out.Out.data() + kHeaderSize, out.Out.size() - kHeaderSize));
    // Out is a member of a local, which a plain return would copy.
    return std::move(out.Out);
}

bool PersistentGameData::ReadFormat(const uint8_t* data, size_t size)
{
    // Guards the header comparison, and keeps size - kHeaderSize - 4 from wrapping below zero.
    if (data == nullptr || size < kHeaderSize + 4)
    {
        Log(LOG_ERROR, "PersistentGameData file too short (%zu bytes)\n", size);
        return false;
    }
    bool known = std::memcmp(data, kHeader, kHeaderSize) == 0;
    for (const char* older : kOlderHeaders)
        known = known || std::memcmp(data, older, kHeaderSize) == 0;
    if (!known)
    {
        Log(LOG_INFO, "PersistentGameData wrong file header (%.16s)\n", reinterpret_cast<const char*>(data));
        return false;
    }
    uint32_t stored = 0;
    SaveBytesReader(data + size - 4, 4).U32(stored);
    if (FileChecksum(data + kHeaderSize, size - kHeaderSize - 4) != stored)
    {
        Log(LOG_WARN, "[warn] PersistentGameData checksum invalid!\n");
        return false;
    }
    if (std::memcmp(data, kHeader, kHeaderSize) != 0)
    {
        Log(LOG_WARN, "[warn] Unsupported save version!\n");
        return false;
    }
    // Starting from the present record means that a section absent from the file keeps its present
    // values.
    Record record = m_record;
    SaveBytesReader in(data + kHeaderSize, size - kHeaderSize - 4);
    // The operands run left to right, which is the order of the file, and stop at the first
    // failure.
    if (!in.U32(record.RunChecksum) || !ReadSections(in, record) || !in.U32(record.SaveCount))
        return false;
    if (!in.AtEnd())
    {
        Log(LOG_ERROR, "PersistentGameData holds data after its last section\n");
        return false;
    }
    m_record = std::move(record);
    return true;
}

bool PersistentGameData::Read(const uint8_t* data, size_t size)
{
    if (!ReadFormat(data, size))
        return false;
    MarkCutscenesSeen();
    CheckAfterLoad();
    CheckCollectionProgress();
    // Must precede Save, which writes only a valid record. A refused file returns earlier and
    // leaves the flag as it was.
    IsValid = true;
    Save(true);
    // True means the file was accepted; it does not tell whether the save went through.
    return true;
}
