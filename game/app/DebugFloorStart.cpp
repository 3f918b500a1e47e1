#include "app/DebugFloorStart.h"

#include <cstdlib>

#include "System/Log.h"
#include "level/Level.h"
#include "grid/GridEntity_Door.h"
#include "room/Room.h"

namespace {

constexpr int32_t kDoorSlots = 8;
constexpr int32_t kMaxWalk = 100;

// The next door after slot that leads into a room of the floor; -1 for none.
int32_t NextDoor(const Room& room, int32_t slot)
{
    for (int32_t step = 1; step <= kDoorSlots; ++step)
    {
        const int32_t next = (slot + step) % kDoorSlots;
        const GridEntity_Door* door = room.GetDoor(next);
        if (door != nullptr && door->TargetRoomIndex >= 0)
            return next;
    }
    return -1;
}

} // namespace

bool DebugFloorStart::Start(Level& level, int32_t stage, int32_t stageType)
{
    // Stage 0 asks for no stage in particular: the run starts where every run starts.
    level.SetStage(stage > 0 ? stage : 1, stageType);
    if (!level.Init())
        return false;
    const char* walk = std::getenv("HARROWDEEP_WALK_DOORS");
    if (walk != nullptr)
        WalkDoors(level, static_cast<int32_t>(std::strtol(walk, nullptr, 10)));
    return true;
}

int32_t DebugFloorStart::WalkDoors(Level& level, int32_t count)
{
    int32_t reached = 0;
    int32_t slot = kDoorSlots - 1;
    for (int32_t step = 0; step < count && step < kMaxWalk; ++step)
    {
        const Room* room = level.GetCurrentRoom();
        slot = room != nullptr ? NextDoor(*room, slot) : -1;
        if (slot < 0)
        {
            Log(LOG_WARN, "Door walk: room %d has no door to walk through\n", level.GetCurrentRoomIndex());
            break;
        }
        const int32_t from = level.GetCurrentRoomIndex();
        const int32_t target = room->GetDoor(slot)->TargetRoomIndex;
        const int32_t targetSlot = level.GetGridSlot(target);
        level.SetLeaveDoor(slot);
        level.ChangeRoom(target);
        const int32_t arrived = level.GetCurrentRoomDesc().ListIndex;
        Log(LOG_INFO, "Door walk: door %d of room %d leads to room slot %d; now in room slot %d by door %d\n", slot,
            from, targetSlot, arrived, level.GetEnterDoor());
        reached += arrived == targetSlot ? 1 : 0;
        // The walk goes on from the door it came in by, so it does not simply turn back.
        slot = level.GetEnterDoor();
    }
    return reached;
}
