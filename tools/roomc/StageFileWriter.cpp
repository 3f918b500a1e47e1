/*
 * Serialises rooms into a byte string: a tag and count, then one variable-length record per room.
 * Nothing in a record gives its total size, so a reader depends on the counts and the exact field
 * order; a change here needs the same change in the reader. Values are checked against the width
 * of their field before the cast that would cut them. Layout.Flags has no field in the record, and
 * roomc's Compile rejects rooms that use it before calling Write.
 */
#include "StageFileWriter.h"

#include <cstring>

#include "LittleEndian.h"

namespace {

// Copies the bit pattern, not the number: 1.0f is stored as 0x3F800000, so weights survive
// exactly.
void AppendF32(std::string& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendU32(out, bits);
}

// Returns false in every case, so a check can set the message and leave in one statement.
bool Fail(std::string& error, const RoomLayout& layout, const char* what)
{
    error = "room " + std::to_string(layout.Type) + "." + std::to_string(layout.Variant) + " (" + layout.Name +
            "): " + what;
    return false;
}

} // namespace

bool StageFileWriter::Write(const std::vector<CompiledRoom>& rooms, std::string& out, std::string& error)
{
    // Assignment, not appending: earlier content of out is replaced.
    out = "STB1";
    AppendU32(out, static_cast<uint32_t>(rooms.size()));
    for (const CompiledRoom& room : rooms)
        if (!AppendRoom(room, out, error))
            return false;
    return true;
}

// The room-level checks run before the first byte is appended, but spawns and entries are checked
// while they are written. After false, out can end in a partial record and should be discarded.
bool StageFileWriter::AppendRoom(const CompiledRoom& room, std::string& out, std::string& error)
{
    const RoomLayout& layout = room.Layout;
    if (layout.Difficulty < 0 || layout.Difficulty > RoomLayout::kMaxDifficulty)
        return Fail(error, layout, "difficulty out of 0..255");
    if (layout.Name.size() > RoomLayout::kMaxNameLength)
        return Fail(error, layout, "name longer than 65535 bytes");
    if (layout.Shape < 0 || layout.Shape > 0xFF)
        return Fail(error, layout, "shape out of 0..255");
    if (room.Doors.size() > 0xFF)
        return Fail(error, layout, "more than 255 doors");
    if (layout.Spawns.size() > RoomLayout::kMaxSpawns)
        return Fail(error, layout, "more than 65535 spawns");
    // Casting to unsigned keeps the bits of a negative value: -1 is stored as 0xFFFFFFFF.
    AppendU32(out, static_cast<uint32_t>(layout.Type));
    AppendU32(out, static_cast<uint32_t>(layout.Variant));
    AppendU32(out, static_cast<uint32_t>(layout.Subtype));
    AppendU8(out, static_cast<uint8_t>(layout.Difficulty));
    // The length counts bytes, and no terminator follows the name.
    AppendU16(out, static_cast<uint16_t>(layout.Name.size()));
    out += layout.Name;
    AppendF32(out, layout.InitialWeight);
    AppendU8(out, layout.Width);
    AppendU8(out, layout.Height);
    AppendU8(out, static_cast<uint8_t>(layout.Shape));
    // Both counts precede both lists, doors first.
    AppendU8(out, static_cast<uint8_t>(room.Doors.size()));
    AppendU16(out, static_cast<uint16_t>(layout.Spawns.size()));
    for (const RoomDoorRecord& door : room.Doors)
    {
        AppendU16(out, static_cast<uint16_t>(door.X));
        AppendU16(out, static_cast<uint16_t>(door.Y));
        AppendU8(out, door.Exists ? 1 : 0);
    }
    for (const RoomLayoutSpawn& spawn : layout.Spawns)
    {
        // The entry count is a single byte; 256 entries would be written as 0.
        if (spawn.Entries.size() > RoomLayout::kMaxEntries)
            return Fail(error, layout, "a spawn with more than 255 entries");
        AppendU16(out, static_cast<uint16_t>(spawn.X));
        AppendU16(out, static_cast<uint16_t>(spawn.Y));
        AppendU8(out, static_cast<uint8_t>(spawn.Entries.size()));
        for (const RoomLayoutEntry& entry : spawn.Entries)
        {
            // Without this check the cast would wrap, turning type 65536 into 0.
            if (entry.Type < 0 || entry.Type > RoomLayout::kMaxEntryField)
                return Fail(error, layout, "an entity type out of 0..65535");
            AppendU16(out, static_cast<uint16_t>(entry.Type));
            AppendU16(out, entry.Variant);
            AppendU16(out, entry.Subtype);
            AppendF32(out, entry.Weight);
        }
    }
    return true;
}
