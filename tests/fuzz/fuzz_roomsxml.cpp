// The rooms XML reader over arbitrary text: the first byte picks the single-room form of a
// debug start or the many-room form of the compiler; the rest is the document.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ContentXmlDocument.h"
#include "room/RoomsXmlReader.h"

namespace {

void CheckLayout(const RoomLayout& layout)
{
    if (layout.FindDefect() != nullptr || layout.SpawnCount != layout.Spawns.size())
        __builtin_trap();
    for (size_t i = 0; i < layout.Spawns.size(); ++i)
    {
        const RoomLayoutSpawn& spawn = layout.Spawns[i];
        if (!layout.HoldsCell(spawn.X, spawn.Y) || spawn.EntryCount != spawn.Entries.size())
            __builtin_trap();
        if (i > 0 && (spawn.Y < layout.Spawns[i - 1].Y ||
                      (spawn.Y == layout.Spawns[i - 1].Y && spawn.X < layout.Spawns[i - 1].X)))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ContentXmlDocument document;
    document.Parse("fuzz.xml", reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
    {
        RoomLayout layout;
        RoomsXmlReader::ReadRoom(document, "fuzz.xml", layout);
        CheckLayout(layout);
    }
    else
        RoomsXmlReader::ReadRooms(document, "fuzz.xml",
                                  [](RoomLayout& layout, std::vector<RoomDoorRecord>&) { CheckLayout(layout); });
    return 0;
}
