#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomHost.h"

namespace {

constexpr int kDoorSlotCount = 8;

int32_t LayoutType(const RoomDescriptor& record)
{
    return record.Data != nullptr ? record.Data->Type : 0;
}

} // namespace

void Room::SpawnConnectedDoors()
{
    if (m_descriptor == nullptr)
        return;
    Level* level = Program().CurrentLevel();
    for (int slot = 0; slot < kDoorSlotCount; ++slot)
    {
        if ((m_descriptor->AllowedDoors & (1u << slot)) == 0)
            continue;
        // A slot that already has its door keeps it.
        SpawnDoor(slot);
        GridEntity_Door* door = GetDoor(slot);
        const int32_t target = m_descriptor->DoorTargetGridIndex[slot];
        if (level == nullptr || door == nullptr || target < 0)
            continue;
        const RoomDescriptor& neighbour = level->GetRoomByIdx(target);
        if (neighbour.Data == nullptr)
            continue;
        door->TargetRoomIndex = target;
        door->SetRoomTypes(LayoutType(*m_descriptor), LayoutType(neighbour));
        door->Slot = slot;
    }
    if (level != nullptr)
        level->UpdateVisibility();
}

// Not built yet: the devil and angel rooms' doors; no clear opens one.
bool Room::TrySpawnDevilRoomDoor(bool)
{
    ++m_exitDoorTries;
    return false;
}

// Not built yet: the boss rush's door; no clear opens one.
bool Room::TrySpawnBossRushDoor(bool)
{
    ++m_exitDoorTries;
    return false;
}

// Not built yet: the pale flesh floor's door; no clear opens one.
bool Room::TrySpawnPaleFleshDoor(bool, bool)
{
    ++m_exitDoorTries;
    return false;
}

// Not built yet: the door to the floor beyond the last; no clear opens one.
bool Room::TrySpawnVoidDoor()
{
    ++m_exitDoorTries;
    return false;
}

// Not built yet: the hint that a boss fell fast enough for the boss rush; none is shown.
void Room::TryTriggerFastClearHint()
{
    ++m_exitDoorTries;
}

// The exits of a cleared room that the wave modes have none of.
void Room::TrySpawnExitDoors()
{
    TrySpawnBossRushDoor(false);
    TrySpawnPaleFleshDoor(true, false);
    TrySpawnVoidDoor();
    TryTriggerFastClearHint();
}
