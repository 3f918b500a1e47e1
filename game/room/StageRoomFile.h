#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "room/RoomDoorRecord.h"
#include "room/RoomLayout.h"

namespace ZIRK::Filesys {
class StreamBase;
}

// Reader of a binary stage room file: the tag "STB1", a little-endian room count, then the
// room records back to back. Every count is checked against the bytes that remain, so a
// damaged file is refused, or its record skipped, without reading past its end.
class StageRoomFile
{
public:
    static constexpr uint32_t kMaxFileSize = 64u << 20;
    // The least bytes of one room record: no name, no doors, no spawns.
    static constexpr uint32_t kMinRoomRecordSize = 25;
    // Per-file messages about skipped records and spawns; the rest are only counted.
    static constexpr uint32_t kMaxMessages = 8;

    enum class Result
    {
        Read,
        // The record was whole but cannot be used; the next one follows.
        Skipped,
        // The record runs past the end of the file: nothing after it can be trusted.
        Damaged,
    };

    // Takes the stream whole. False (logged) when it is too large or cannot be read.
    bool Open(ZIRK::Filesys::StreamBase& stream, const char* path);
    void OpenBuffer(const uint8_t* data, size_t size, const char* path);

    // The tag and the room count. False (logged) for another tag, a short file, or a count
    // that more records than the remaining bytes could hold.
    bool ReadHeader(uint32_t& roomCount);
    // Whether ReadHeader found the stage room file's tag, whatever followed it.
    bool HasTag() const { return m_hasTag; }
    // The next record into out, which it resets first; doors, when given, receives the
    // door records as written.
    Result ReadRoom(RoomLayout& out, std::vector<RoomDoorRecord>* doors);
    // Logs how many messages were held back, and bytes left after the last record.
    void Finish();

    // The DoorSlot a stage file door record at (x, y) marks in a layout of that shape, -1
    // for none. Column 12 and row 6 or 7 are the inner walls of the L shapes.
    static int32_t GetDoorSlot(int32_t x, int32_t y, int32_t shape);

private:
    bool Take(void* out, size_t size);
    bool TakeU8(uint8_t& value) { return Take(&value, 1); }
    bool TakeU16(uint16_t& value);
    bool TakeI16(int16_t& value);
    bool TakeU32(uint32_t& value);
    bool TakeI32(int32_t& value);
    bool TakeF32(float& value);
    bool Fits(size_t count, size_t recordSize) const { return count <= GetRemaining() / recordSize; }
    size_t GetRemaining() const { return m_data.size() - m_position; }
    bool ReadDoors(RoomLayout& out, uint8_t doorCount, std::vector<RoomDoorRecord>* doors);
    bool ReadSpawns(RoomLayout& out, uint16_t spawnCount);
    Result Damaged(const char* what);
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string m_path;
    bool m_hasTag = false;
    std::vector<uint8_t> m_data;
    size_t m_position = 0;
    uint32_t m_roomIndex = 0;
    uint32_t m_messages = 0;
};
