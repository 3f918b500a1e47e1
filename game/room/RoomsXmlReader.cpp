/*
 * Turns rooms XML into RoomLayout records, refusing a room with a defect. ReadRoom and ReadRooms
 * both go through ReadRoomElement, which fills and checks the header, then reads doors and spawns
 * with their entries and checks the result again. Bad doors, spawns and entries are dropped singly
 * and counted in a Report, whose count also limits the messages logged. LoadCustomRoomFile wraps
 * this for a single file.
 */
#include "room/RoomsXmlReader.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

#include "System/Log.h"
#include "core/ContentXmlDocument.h"

namespace {


int32_t Int(XmlNode node, const char* name)
{
    return node.Int(name, 0);
}

// Messages about dropped items per read; the rest are only counted.
constexpr uint32_t kMaxDropMessages = 8;

void ReportDrop(RoomsXmlReader::Report& report, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Counts the drop first, then logs only while the count is at most kMaxDropMessages, so a ninth
// drop is counted in silence. Text past 511 characters is cut.
void ReportDrop(RoomsXmlReader::Report& report, const char* format, ...)
{
    if (++report.Dropped > kMaxDropMessages)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    Log(LOG_WARN, "%s", line);
}

// Runs once a read is over; after 11 drops, 8 were listed and this logs the other 3.
void ReportHeldBack(const RoomsXmlReader::Report& report, const char* path)
{
    if (report.Dropped > kMaxDropMessages)
        Log(LOG_WARN, "[RoomConfig] %s: %u more dropped spawns, entries or doors not listed\n", path,
            report.Dropped - kMaxDropMessages);
}

// Guards the casts to int16_t in ReadDoors: 40000 would otherwise turn into -25536.
bool FitsInt16(int32_t value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}

bool FitsEntryField(int32_t value)
{
    return value >= 0 && value <= RoomLayout::kMaxEntryField;
}

void ReadHeader(XmlNode room, RoomLayout& out)
{
    out.Type = Int(room, "type");
    out.Variant = Int(room, "variant");
    out.Subtype = Int(room, "subtype");
    out.Difficulty = Int(room, "difficulty");
    out.Name = room.String("name");
    out.InitialWeight = room.Float("weight", 0.0f);
    out.Weight = out.InitialWeight;
    const int32_t width = Int(room, "width");
    const int32_t height = Int(room, "height");
    // A size that does not fit the byte is kept as 0, which no shape accepts.
    out.Width = static_cast<uint8_t>(width >= 0 && width <= UINT8_MAX ? width : 0);
    out.Height = static_cast<uint8_t>(height >= 0 && height <= UINT8_MAX ? height : 0);
    out.Shape = Int(room, "shape");
    out.Flags = static_cast<uint32_t>(Int(room, "flags"));
}

// Adds limits on difficulty and name length to the layout's own checks; null means the header can
// be used.
const char* FindHeaderDefect(const RoomLayout& layout)
{
    if (const char* defect = layout.FindDefect())
        return defect;
    if (layout.Difficulty < 0 || layout.Difficulty > RoomLayout::kMaxDifficulty)
        return "difficulty out of range";
    if (layout.Name.size() > RoomLayout::kMaxNameLength)
        return "name too long";
    return nullptr;
}

// Records each door in range, even one that does not exist, but sets a bit in out.Doors only for
// an existing door at a known slot. An existing door at (6, 7) has slot 3 and sets the bit of
// value 8; at (5, 5) the slot is -1 and Doors is unchanged.
void ReadDoors(XmlNode room, const char* path, RoomLayout& out, std::vector<RoomDoorRecord>* doors,
               RoomsXmlReader::Report& report)
{
    for (XmlNode door = room.FirstChild("door"); door;
         door = door.Next("door"))
    {
        const int32_t x = Int(door, "x");
        const int32_t y = Int(door, "y");
        if (!FitsInt16(x) || !FitsInt16(y))
        {
            ReportDrop(report, "[RoomConfig] %s: room %d: door at (%d, %d) out of range, dropped\n", path, out.Variant,
                       x, y);
            continue;
        }
        const bool exists = door.Bool("exists", false);
        if (doors != nullptr)
            doors->push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), exists});
        const int32_t slot = exists ? RoomsXmlReader::GetDoorSlot(x, y) : -1;
        if (slot >= 0)
            out.Doors |= 1u << slot;
    }
}

void ReadEntries(XmlNode spawnNode, const char* path, const RoomLayout& layout, RoomLayoutSpawn& spawn,
                 RoomsXmlReader::Report& report)
{
    for (XmlNode entity = spawnNode.FirstChild("entity"); entity;
         entity = entity.Next("entity"))
    {
        const int32_t type = Int(entity, "type");
        const int32_t variant = Int(entity, "variant");
        const int32_t subtype = Int(entity, "subtype");
        // Tested on the int32_t values, before the casts below narrow them. An entry beyond
        // kMaxEntries is dropped here too.
        if (!FitsEntryField(type) || !FitsEntryField(variant) || !FitsEntryField(subtype) ||
            spawn.Entries.size() >= RoomLayout::kMaxEntries)
        {
            ReportDrop(report, "[RoomConfig] %s: room %d: entity %d.%d.%d at (%d, %d) out of range, dropped\n", path,
                       layout.Variant, type, variant, subtype, spawn.X, spawn.Y);
            continue;
        }
        RoomLayoutEntry entry;
        entry.Type = type;
        entry.Variant = static_cast<uint16_t>(variant);
        entry.Subtype = static_cast<uint16_t>(subtype);
        entry.Weight = entity.Float("weight", 0.0f);
        spawn.AddEntry(entry);
    }
}

void ReadSpawns(XmlNode room, const char* path, RoomLayout& out, RoomsXmlReader::Report& report)
{
    for (XmlNode node = room.FirstChild("spawn"); node;
         node = node.Next("spawn"))
    {
        const int32_t x = Int(node, "x");
        const int32_t y = Int(node, "y");
        if (!out.HoldsCell(x, y) || out.Spawns.size() >= RoomLayout::kMaxSpawns)
        {
            ReportDrop(report, "[RoomConfig] %s: room %d: spawn at (%d, %d) lies outside the room, dropped\n", path,
                       out.Variant, x, y);
            continue;
        }
        RoomLayoutSpawn spawn;
        spawn.X = static_cast<int16_t>(x);
        spawn.Y = static_cast<int16_t>(y);
        // Needs X and Y already set, since ReadEntries names the cell in its messages. The spawn
        // is kept even when all its entries are dropped.
        ReadEntries(node, path, out, spawn, report);
        out.Spawns.push_back(std::move(spawn));
    }
}

bool ReadRoomElement(XmlNode room, const char* path, RoomLayout& out, std::vector<RoomDoorRecord>* doors,
                     RoomsXmlReader::Report& report)
{
    // Both outputs may still hold the previous room, as ReadRooms passes the same pair each time.
    out = RoomLayout();
    if (doors != nullptr)
        doors->clear();
    ReadHeader(room, out);
    // Comes before the children are read, so a room with a bad header logs no drops.
    if (const char* defect = FindHeaderDefect(out))
    {
        Log(LOG_ERROR, "[RoomConfig] %s: room (type %d, variant %d) refused: %s\n", path, out.Type, out.Variant,
            defect);
        out = RoomLayout();
        return false;
    }
    // A ROOM_NULL room skips its doors and spawns and still counts as read.
    if (out.Type != ROOM_NULL)
    {
        ReadDoors(room, path, out, doors, report);
        ReadSpawns(room, path, out, report);
        if (const char* defect = out.FindDefect())
        {
            Log(LOG_ERROR, "[RoomConfig] %s: room (type %d, variant %d) refused: %s\n", path, out.Type, out.Variant,
                defect);
            out = RoomLayout();
            return false;
        }
    }
    out.SortSpawns();
    out.SpawnCount = static_cast<uint16_t>(out.Spawns.size());
    return true;
}

} // namespace

bool RoomsXmlReader::ReadRoom(const ContentXmlDocument& document, const char* path, RoomLayout& out)
{
    out = RoomLayout();
    XmlNode room = document.Root("room");
    Report report;
    const bool read = room && ReadRoomElement(room, path, out, nullptr, report);
    ReportHeldBack(report, path);
    return read;
}

// A refused room adds to Refused and the loop goes on, so true means only that "rooms" was found.
// Counts add to those already in the caller's report, so reads that share a report share its
// message limit.
bool RoomsXmlReader::ReadRooms(const ContentXmlDocument& document, const char* path, const RoomCallback& onRoom,
                               Report* report)
{
    Report ignored;
    Report& counts = report != nullptr ? *report : ignored;
    XmlNode rooms = document.Root("rooms");
    if (!rooms)
        return false;
    RoomLayout layout;
    std::vector<RoomDoorRecord> doors;
    for (XmlNode room = rooms.FirstChild("room"); room;
         room = room.Next("room"))
    {
        // The next pass resets both objects, so onRoom may move from them but must not keep
        // references to them.
        if (ReadRoomElement(room, path, layout, &doors, counts))
            onRoom(layout, doors);
        else
            ++counts.Refused;
    }
    ReportHeldBack(counts, path);
    return true;
}

// Picks the wall by column, then the slot by row. The further door along a wall has the nearer
// one's slot plus 4: (-1, 3) gives 0 and (-1, 10) gives 4. Columns 13 and 26 share slots, as do
// rows 7 and 14, since the right and bottom walls lie further out in larger rooms.
int32_t RoomsXmlReader::GetDoorSlot(int32_t x, int32_t y)
{
    if (x == -1)
        return y == 3 ? 0 : y == 10 ? 4 : -1;
    if (x == 13 || x == 26)
        return y == 3 ? 2 : y == 10 ? 6 : -1;
    if (x == 6)
        return y == -1 ? 1 : (y == 7 || y == 14) ? 3 : -1;
    if (x == 19)
        return y == -1 ? 5 : (y == 7 || y == 14) ? 7 : -1;
    return -1;
}

const RoomLayout& LoadCustomRoomFile(const char* path)
{
    static RoomLayout customRoom;
    // Cleared first so that a failed Open does not hand back the room of an earlier call.
    customRoom = RoomLayout();
    ContentXmlDocument document;
    if (!document.Open(path))
    {
        Log(LOG_INFO, "[error] Could not open %s\n", path);
        return customRoom;
    }
    // The result can go unused, because a failed ReadRoom leaves customRoom blank.
    RoomsXmlReader::ReadRoom(document, path, customRoom);
    return customRoom;
}
