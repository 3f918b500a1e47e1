/*
 * Builds compiled rooms in memory for tests and turns them into stage file bytes. A plan is filled
 * through chained setters and converts implicitly into the argument of MakeRoom, which copies it
 * into a new room. Spawns are not part of the plan: AddSpawn appends them to the finished room
 * afterwards. StageFile then passes a list of such rooms through the stage file writer and returns
 * the bytes.
 */
#pragma once

#include <string>
#include <vector>

#include "CompiledRoom.h"
#include "StageFileWriter.h"

// Rooms for the tests, written the way the room compiler writes them.
namespace room_fixtures {

// Interior sizes by shape 1..12, as the room's tables expect them.
inline constexpr int kWidths[13] = {0, 13, 13, 13, 13, 13, 26, 26, 26, 26, 26, 26, 26};
// Entry 0 is padding so that a shape number indexes both tables directly: shape 9 gives 26 by 14.
inline constexpr int kHeights[13] = {0, 7, 7, 7, 14, 14, 7, 7, 14, 14, 14, 14, 14};

struct RoomPlan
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

// Builds a RoomPlan field by field: Plan().Type(5).Shape(9).
struct Plan
{
    Plan& Type(int value) { Value.Type = value; return *this; }
    Plan& Variant(int value) { Value.Variant = value; return *this; }
    Plan& Subtype(int value) { Value.Subtype = value; return *this; }
    Plan& Shape(int value) { Value.Shape = value; return *this; }
    Plan& Difficulty(int value) { Value.Difficulty = value; return *this; }
    Plan& Weight(float value) { Value.Weight = value; return *this; }
    Plan& Doors(std::vector<RoomDoorRecord> value) { Value.Doors = std::move(value); return *this; }
    Plan& Name(std::string value) { Value.Name = std::move(value); return *this; }
    // The reference points into the builder, so a chained temporary may be passed straight to
    // MakeRoom but must not be kept by reference after that statement.
    operator const RoomPlan&() const { return Value; }

    RoomPlan Value;
};

inline CompiledRoom MakeRoom(const RoomPlan& plan)
{
    CompiledRoom room;
    room.Layout.Type = plan.Type;
    room.Layout.Variant = plan.Variant;
    room.Layout.Subtype = plan.Subtype;
    room.Layout.Shape = plan.Shape;
    // Shape is used as an index without a range check, so it must be 1 to 12.
    room.Layout.Width = static_cast<uint8_t>(kWidths[plan.Shape]);
    room.Layout.Height = static_cast<uint8_t>(kHeights[plan.Shape]);
    room.Layout.Difficulty = plan.Difficulty;
    room.Layout.InitialWeight = plan.Weight;
    room.Layout.Weight = plan.Weight;
    room.Layout.Name = plan.Name;
    room.Doors = plan.Doors;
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
    // Taken from the list after the push, so the stored count keeps matching the spawns.
    room.Layout.SpawnCount = static_cast<uint16_t>(room.Layout.Spawns.size());
}

// The doors of one-cell rooms on all four sides.
inline std::vector<RoomDoorRecord> FourDoors()
{
    // The interior spans columns 0 to 12 and rows 0 to 6, so -1, 13 and 7 lie one cell outside it,
    // and 6 and 3 are the middles of the sides.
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
