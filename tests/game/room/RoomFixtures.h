#pragma once

#include <string>
#include <vector>

#include "CompiledRoom.h"
#include "StageFileWriter.h"

// Rooms for the tests, written the way the room compiler writes them.
namespace room_fixtures {

// Interior sizes by shape 1..12, as the room's tables expect them.
inline constexpr int kWidths[13] = {0, 13, 13, 13, 13, 13, 26, 26, 26, 26, 26, 26, 26};
inline constexpr int kHeights[13] = {0, 7, 7, 7, 14, 14, 7, 7, 14, 14, 14, 14, 14};

struct RoomSpec
{
    int Type = 1;
    int Variant = 0;
    int Subtype = 0;
    int Shape = 1;
    int Difficulty = 1;
    float Weight = 1.0f;
    std::vector<RoomDoorRecord> Doors;
    std::string Name;
};

// Builds a RoomSpec field by field: Spec().Type(5).Shape(9).
struct Spec
{
    Spec& Type(int value) { Value.Type = value; return *this; }
    Spec& Variant(int value) { Value.Variant = value; return *this; }
    Spec& Subtype(int value) { Value.Subtype = value; return *this; }
    Spec& Shape(int value) { Value.Shape = value; return *this; }
    Spec& Difficulty(int value) { Value.Difficulty = value; return *this; }
    Spec& Weight(float value) { Value.Weight = value; return *this; }
    Spec& Doors(std::vector<RoomDoorRecord> value) { Value.Doors = std::move(value); return *this; }
    Spec& Name(std::string value) { Value.Name = std::move(value); return *this; }
    operator const RoomSpec&() const { return Value; }

    RoomSpec Value;
};

inline CompiledRoom MakeRoom(const RoomSpec& spec)
{
    CompiledRoom room;
    room.Layout.Type = spec.Type;
    room.Layout.Variant = spec.Variant;
    room.Layout.Subtype = spec.Subtype;
    room.Layout.Shape = spec.Shape;
    room.Layout.Width = static_cast<uint8_t>(kWidths[spec.Shape]);
    room.Layout.Height = static_cast<uint8_t>(kHeights[spec.Shape]);
    room.Layout.Difficulty = spec.Difficulty;
    room.Layout.InitialWeight = spec.Weight;
    room.Layout.Weight = spec.Weight;
    room.Layout.Name = spec.Name;
    room.Doors = spec.Doors;
    return room;
}

inline void AddSpawn(CompiledRoom& room, int x, int y, std::vector<RoomLayoutEntry> entries)
{
    RoomLayoutSpawn spawn;
    spawn.X = static_cast<int16_t>(x);
    spawn.Y = static_cast<int16_t>(y);
    for (const RoomLayoutEntry& entry : entries)
        spawn.AddEntry(entry);
    room.Layout.Spawns.push_back(spawn);
    room.Layout.SpawnCount = static_cast<uint16_t>(room.Layout.Spawns.size());
}

// The doors of one-cell rooms on all four sides.
inline std::vector<RoomDoorRecord> FourDoors()
{
    return {{-1, 3, true}, {6, -1, true}, {13, 3, true}, {6, 7, true}};
}

inline std::string StageFile(const std::vector<CompiledRoom>& rooms)
{
    std::string bytes;
    std::string error;
    StageFileWriter::Write(rooms, bytes, error);
    return bytes;
}

} // namespace room_fixtures
