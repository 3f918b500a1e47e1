// The stage room file reader over arbitrary bytes: every record it hands over must fit the
// room's tables, and no count may lead it past the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "room/RoomDoorRecord.h"
#include "room/RoomLayout.h"
#include "room/StageRoomFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StageRoomFile file;
    file.OpenBuffer(data, size, "fuzz.stb");
    uint32_t count = 0;
    if (!file.ReadHeader(count))
        return 0;
    RoomLayout layout;
    std::vector<RoomDoorRecord> doors;
    for (uint32_t i = 0; i < count; ++i)
    {
        const StageRoomFile::Result result = file.ReadRoom(layout, &doors);
        if (result == StageRoomFile::Result::Damaged)
            return 0;
        if (result == StageRoomFile::Result::Skipped)
            continue;
        if (layout.FindDefect() != nullptr || layout.SpawnCount != layout.Spawns.size() || layout.Doors > 0xFF)
            __builtin_trap();
        for (const RoomLayoutSpawn& spawn : layout.Spawns)
            if (!layout.HoldsCell(spawn.X, spawn.Y) || spawn.EntryCount != spawn.Entries.size())
                __builtin_trap();
    }
    file.Finish();
    return 0;
}
