#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RunningGame.h"

namespace {

constexpr int kDoorSlotCount = 8;
constexpr int32_t kVoidStage = 9;
constexpr int kVoidDoorSlot = 5;
constexpr int32_t kRoomIndexVoid = -9;

int32_t LayoutType(const RoomDescriptor& record)
{
    return record.Data != nullptr ? record.Data->Type : 0;
}

} // namespace

void Room::SpawnConnectedDoors()
{
    if (m_descriptor == nullptr)
        return;
    Level* level = Running().CurrentLevel();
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

// The ninth floor's boss rooms open slot 5 onto the floor beyond, once that way is unlocked
// and the run does not end here.
bool Room::TrySpawnVoidDoor()
{
    ++m_exitDoorTries;
    const RunStateServices::RunContext context = RunState().CurrentRunContext();
    const int32_t stage = LabyrinthAdjustedStage();
    if (!Run::IsAchievementUnlocked(AchievementVoidGate) || (context.Present && context.EndStage <= stage) ||
        stage != kVoidStage || m_descriptor == nullptr || LayoutType(*m_descriptor) != ROOM_BOSS)
        return false;
    SpawnDoor(kVoidDoorSlot);
    GridEntity_Door* door = GetDoor(kVoidDoorSlot);
    if (door == nullptr)
        return false;
    door->TargetRoomIndex = kRoomIndexVoid;
    door->SetRoomTypes(LayoutType(*m_descriptor), ROOM_DEFAULT);
    door->Open();
    return true;
}

// The exits of a cleared room that the wave modes have none of.
void Room::TrySpawnExitDoors()
{
    TrySpawnBossRushDoor(false);
    TrySpawnPaleFleshDoor(true, false);
    TrySpawnVoidDoor();
    TryTriggerFastClearHint();
}
