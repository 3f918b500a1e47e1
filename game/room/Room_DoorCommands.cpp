// The room's commands on its doors: a keeper's fight shuts them, items open and unlock them.
#include "room/Room.h"

#include "audio/Music.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/SoundIds.h"
#include "entity/FloorServices.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"

namespace {

constexpr int32_t kDoorSlots = 8;

} // namespace

// Puts the room back into an uncleared fight. The cleared flag matters beyond the doors' look:
// CheckDoorPassage lets a player's walk try a lock only while the room is clear.
void Room::StartKeeperFight()
{
    const RoomDescriptor* descriptor = GetDescriptor();
    const bool alternate = descriptor != nullptr && descriptor->HasFlag(RoomDescriptor::kFlagCoin);
    if (Music* music = Run::RunningMusic())
        music->Crossfade(alternate ? MusicBossAlternate : MusicBoss);
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        GridEntity_Door* door = GetDoor(slot);
        // Doors already closed are skipped, so their closing animation does not play again.
        if (door == nullptr || door->GetState() == GridEntity_Door::STATE_CLOSED)
            continue;
        // A secret passage, shut like a door, opens again like one.
        if (door->IsRoomType(ROOM_SECRET) || door->IsRoomType(ROOM_SUPERSECRET))
            door->OpenAnimation = "Open";
        door->SetState(GridEntity_Door::STATE_CLOSED);
        door->PlayStateAnimation();
    }
    SetClear(false);
}

// A locked door gets just the unlock attempt here; Open and TryBlowOpen are for doors that were
// not locked when the loop reached them.
void Room::UnlockAndOpenDoors()
{
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        GridEntity_Door* door = GetDoor(slot);
        if (door == nullptr)
            continue;
        if (door->IsLocked())
            door->TryUnlock(true);
        else
        {
            door->Open();
            door->TryBlowOpen(false);
        }
    }
}

// The result says that the slot has a door, not that the door ended up open.
bool Room::OpenRoomDoor(int32_t slot)
{
    GridEntity_Door* door = GetDoor(slot);
    if (door == nullptr)
        return false;
    door->Open();
    return true;
}

bool Room::HasDoorToUnseenSecretRoom() const
{
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        const GridEntity_Door* door = GetDoor(slot);
        // An open door does not count, even when the secret room behind it has not been visited.
        if (door == nullptr || door->IsOpen())
            continue;
        const bool secret = door->TargetRoomType == ROOM_SECRET || door->TargetRoomType == ROOM_SUPERSECRET;
        if (secret && Floor().RoomVisitedCount(door->TargetRoomIndex) == 0)
            return true;
    }
    return false;
}
