/*
 * Parses a binary stage room file held whole in memory, one room record per call. Open or
 * OpenBuffer fills the buffer, ReadHeader gives the room count, ReadRoom is called once per
 * record, and Finish sums up. They share m_position, which moves only forward within a file, so
 * records must be read in order and each to its end.
 */
#include "room/StageRoomFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Filesys/StreamBase.h"
#include "System/Log.h"

namespace {

constexpr char kTag[4] = {'S', 'T', 'B', '1'};
constexpr size_t kDoorRecordSize = 5;
constexpr size_t kMinSpawnRecordSize = 5;
// Three 16-bit values and a 32-bit weight, 3 * 2 + 4 bytes; it must match what ReadSpawns takes
// per entry.
constexpr size_t kEntryRecordSize = 10;

} // namespace

bool StageRoomFile::Open(ZIRK::Filesys::StreamBase& stream, const char* path)
{
    m_path = path != nullptr ? path : "";
    m_data.clear();
    m_position = 0;
    m_roomIndex = 0;
    m_messages = 0;
    const uint32_t length = stream.GetLength();
    // Comes before the resize, so an oversized file allocates nothing.
    if (length > kMaxFileSize)
    {
        Log(LOG_ERROR, "[RoomConfig] %s is too large to read (%u bytes)\n", m_path.c_str(), length);
        return false;
    }
    m_data.resize(length);
    if (length > 0 && stream.Read(m_data.data(), 1, length) != length)
    {
        Log(LOG_ERROR, "[RoomConfig] could not read %s\n", m_path.c_str());
        return false;
    }
    return true;
}

// Copies the bytes, so the caller's buffer need not outlive the call.
void StageRoomFile::OpenBuffer(const uint8_t* data, size_t size, const char* path)
{
    m_path = path != nullptr ? path : "";
    m_data.assign(data, data + size);
    m_position = 0;
    m_roomIndex = 0;
    m_messages = 0;
}

bool StageRoomFile::ReadHeader(uint32_t& roomCount)
{
    char tag[4] = {};
    if (!Take(tag, sizeof(tag)) || std::memcmp(tag, kTag, sizeof(tag)) != 0)
    {
        Log(LOG_ERROR, "[RoomConfig] bad room config header in %s!\n", m_path.c_str());
        return false;
    }
    // Set before the count is checked, so HasTag is true even when the count is refused.
    m_hasTag = true;
    // A record takes at least 25 bytes: with 1000 bytes left, a count of 40 passes and 41 is
    // refused.
    if (!TakeU32(roomCount) || !Fits(roomCount, kMinRoomRecordSize))
    {
        Log(LOG_ERROR, "[RoomConfig] %s: room count %u runs past the end of the file, stage refused\n",
            m_path.c_str(), roomCount);
        return false;
    }
    return true;
}

// Only Read means out can be used; after Skipped or Damaged it still holds whatever was read so
// far.
StageRoomFile::Result StageRoomFile::ReadRoom(RoomLayout& out, std::vector<RoomDoorRecord>* doors)
{
    out = RoomLayout();
    if (doors != nullptr)
        doors->clear();
    // Advanced before anything can fail, which is why later messages name the room as m_roomIndex
    // - 1.
    const uint32_t index = m_roomIndex++;
    uint8_t difficulty = 0;
    uint16_t nameLength = 0;
    if (!TakeI32(out.Type) || !TakeI32(out.Variant) || !TakeI32(out.Subtype) || !TakeU8(difficulty) ||
        !TakeU16(nameLength) || !Fits(nameLength, 1))
        return Damaged("room header");
    out.Difficulty = difficulty;
    // Reads the buffer directly instead of through Take, so it relies on the Fits test above and
    // must move m_position itself.
    out.Name.assign(reinterpret_cast<const char*>(m_data.data() + m_position), nameLength);
    m_position += nameLength;
    uint8_t shape = 0;
    uint8_t doorCount = 0;
    uint16_t spawnCount = 0;
    if (!TakeF32(out.InitialWeight) || !TakeU8(out.Width) || !TakeU8(out.Height) || !TakeU8(shape) ||
        !TakeU8(doorCount) || !TakeU16(spawnCount))
        return Damaged("room header");
    out.Weight = out.InitialWeight;
    out.Shape = shape;
    if (!ReadDoors(out, doorCount, doors))
        return Damaged("door records");
    if (!ReadSpawns(out, spawnCount))
        return Damaged("spawn records");
    // Checked only once the whole record is taken, so a skipped room leaves m_position at the
    // start of the next.
    if (const char* defect = out.FindDefect())
    {
        Report("[RoomConfig] %s: room %u (type %d, variant %d) skipped: %s\n", m_path.c_str(), index, out.Type,
               out.Variant, defect);
        return Result::Skipped;
    }
    return Result::Read;
}

// The Take results go unused in the loop because Fits has already shown that doorCount * 5 bytes
// remain.
bool StageRoomFile::ReadDoors(RoomLayout& out, uint8_t doorCount, std::vector<RoomDoorRecord>* doors)
{
    if (!Fits(doorCount, kDoorRecordSize))
        return false;
    for (uint8_t i = 0; i < doorCount; ++i)
    {
        RoomDoorRecord record;
        uint8_t exists = 0;
        TakeI16(record.X);
        TakeI16(record.Y);
        TakeU8(exists);
        record.Exists = exists != 0;
        if (doors != nullptr)
            doors->push_back(record);
        const int32_t slot = record.Exists ? GetDoorSlot(record.X, record.Y, out.Shape) : -1;
        if (slot >= 0)
            out.Doors |= 1u << slot;
    }
    return true;
}

bool StageRoomFile::ReadSpawns(RoomLayout& out, uint16_t spawnCount)
{
    // Only a lower bound, as entries take further bytes. Two spawns of three entries need 2 * (5 +
    // 30) = 70 bytes while this asks for 10, so each spawn is checked again below.
    if (!Fits(spawnCount, kMinSpawnRecordSize))
        return false;
    out.Spawns.reserve(spawnCount);
    for (uint16_t i = 0; i < spawnCount; ++i)
    {
        RoomLayoutSpawn spawn;
        uint8_t entryCount = 0;
        if (!TakeI16(spawn.X) || !TakeI16(spawn.Y) || !TakeU8(entryCount) || !Fits(entryCount, kEntryRecordSize))
            return false;
        spawn.Entries.reserve(entryCount);
        for (uint8_t e = 0; e < entryCount; ++e)
        {
            RoomLayoutEntry entry;
            uint16_t type = 0;
            TakeU16(type);
            TakeU16(entry.Variant);
            TakeU16(entry.Subtype);
            TakeF32(entry.Weight);
            entry.Type = type;
            spawn.AddEntry(entry);
        }
        // Tested after the entries are taken; dropping the spawn earlier would make the next one
        // start inside its entries.
        if (!out.HoldsCell(spawn.X, spawn.Y))
        {
            Report("[RoomConfig] %s: room %u (type %d, variant %d): spawn at (%d, %d) lies outside the room, dropped\n",
                   m_path.c_str(), m_roomIndex - 1, out.Type, out.Variant, spawn.X, spawn.Y);
            continue;
        }
        out.Spawns.push_back(std::move(spawn));
    }
    out.SpawnCount = static_cast<uint16_t>(out.Spawns.size());
    return true;
}

void StageRoomFile::Finish()
{
    if (m_messages > kMaxMessages)
        Log(LOG_WARN, "[RoomConfig] %s: %u more skipped records or spawns not listed\n", m_path.c_str(),
            m_messages - kMaxMessages);
    if (GetRemaining() > 0)
        Log(LOG_WARN, "[RoomConfig] %s: %zu bytes after the last room ignored\n", m_path.c_str(), GetRemaining());
}

// Tells an L shape's inner walls from outer ones. (6, 6) gives 1 only where the top left is
// missing, and -1 in other shapes. (6, 14) gives 3 except where the bottom left is missing; there
// the wall is at (6, 7).
int32_t StageRoomFile::GetDoorSlot(int32_t x, int32_t y, int32_t shape)
{
    if (x == -1 || x == 12)
        return y == 3 ? 0 : y == 10 ? 4 : -1;
    if (x == 13 || x == 26)
        return y == 3 ? 2 : y == 10 ? 6 : -1;
    if (x == 6)
    {
        if (y == -1 || (y == 6 && shape == ROOM_SHAPE_L_NO_TOP_LEFT))
            return 1;
        if (y == 7 || (y == 14 && shape != ROOM_SHAPE_L_NO_BOTTOM_LEFT))
            return 3;
        return -1;
    }
    if (x == 19)
    {
        if (y == -1 || (y == 6 && shape == ROOM_SHAPE_L_NO_TOP_RIGHT))
            return 5;
        if (y == 7 || (y == 14 && shape != ROOM_SHAPE_L_NO_BOTTOM_RIGHT))
            return 7;
        return -1;
    }
    return -1;
}

// All or nothing: on failure neither out nor m_position changes. Comparing with the bytes left
// avoids a sum that could overflow.
bool StageRoomFile::Take(void* out, size_t size)
{
    if (size > GetRemaining())
        return false;
    std::memcpy(out, m_data.data() + m_position, size);
    m_position += size;
    return true;
}

bool StageRoomFile::TakeU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!Take(bytes, sizeof(bytes)))
        return false;
    // Low byte first, whatever the host's byte order: 0x34, 0x12 gives 0x1234.
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool StageRoomFile::TakeI16(int16_t& value)
{
    uint16_t bits = 0;
    if (!TakeU16(bits))
        return false;
    value = static_cast<int16_t>(bits);
    return true;
}

bool StageRoomFile::TakeU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!Take(bytes, sizeof(bytes)))
        return false;
    // Each byte is widened before its shift, since 0x80 as an int shifted by 24 would reach the
    // sign bit.
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool StageRoomFile::TakeI32(int32_t& value)
{
    uint32_t bits = 0;
    if (!TakeU32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool StageRoomFile::TakeF32(float& value)
{
    uint32_t bits = 0;
    if (!TakeU32(bits))
        return false;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

// Logs directly instead of through Report, so the message limit cannot hold back the reason a
// stage was refused.
StageRoomFile::Result StageRoomFile::Damaged(const char* what)
{
    Log(LOG_ERROR, "[RoomConfig] %s: room %u: %s run past the end of the file, stage refused\n", m_path.c_str(),
        m_roomIndex - 1, what);
    return Result::Damaged;
}

void StageRoomFile::Report(const char* format, ...)
{
    if (++m_messages > kMaxMessages)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    Log(LOG_WARN, "%s", line);
}
