// Building a room from an arbitrary single-room XML and an arbitrary saved record: the text
// up to the first zero byte is the document; the bytes after it fill the allowed doors and
// the saved cells, as a damaged save would. The room is built, left and built again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/ContentXmlDocument.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomsXmlReader.h"

namespace {

// Bytes per saved cell: kind, variant, state, spawn count.
constexpr size_t kCellBytes = 4;

void FillRecord(const uint8_t* data, size_t size, RoomDescriptor& descriptor)
{
    if (size == 0)
        return;
    descriptor.AllowedDoors = data[0];
    descriptor.VisitedCount = data[0] & 1;
    ++data;
    --size;
    for (size_t cell = 0; cell < RoomDescriptor::kGridCells && (cell + 1) * kCellBytes <= size; ++cell)
    {
        const uint8_t* bytes = data + cell * kCellBytes;
        GridEntity::Desc& saved = descriptor.SavedGrid[cell];
        saved.Type = static_cast<GridEntityType>(static_cast<int8_t>(bytes[0]));
        saved.Variant = bytes[1];
        saved.State = static_cast<int8_t>(bytes[2]);
        saved.SpawnCount = bytes[3];
    }
}

void CheckRoom(const Room& room)
{
    if (room.GetGridSize() > 448 || room.GetGridWidth() < 3 || room.GetGridHeight() < 3)
        __builtin_trap();
    for (int index = 0; index < 448; ++index)
    {
        const GridEntity* entity = room.GetGridEntity(index);
        if (entity == nullptr)
            continue;
        const int kind = static_cast<int>(entity->GetType());
        if (index >= room.GetGridSize() || kind < 1 || kind > 22 || entity->GetGridIndex() != index)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const void* zero = std::memchr(data, 0, size);
    const size_t textSize = zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    ContentXmlDocument document;
    document.Parse("fuzz.xml", reinterpret_cast<const char*>(data), textSize);
    RoomLayout layout;
    RoomsXmlReader::ReadRoom(document, "fuzz.xml", layout);
    static RoomDescriptor descriptor;
    descriptor = RoomDescriptor();
    descriptor.Data = &layout;
    if (zero != nullptr)
        FillRecord(data + textSize + 1, size - textSize - 1, descriptor);
    static Room room;
    room.Init(&layout, &descriptor);
    CheckRoom(room);
    room.SaveState();
    room.Init(&layout, &descriptor);
    CheckRoom(room);
    room.Reset();
    return 0;
}
