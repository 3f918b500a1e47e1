#include "app/GameWorld.h"

#include <algorithm>

#include "app/Game.h"
#include "core/RoomType.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "level/Level.h"
#include "room/Room.h"

namespace {

constexpr int32_t kDoorSlots = 8;

} // namespace

void GameWorld::RemoveCompassEffect()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().RemoveCompassEffect();
}

void GameWorld::ResetWaveModeWave()
{
    if (g_Game == nullptr)
        return;
    Level& level = g_Game->GetLevel();
    level.SetWaveModeWave(std::min(level.GetWaveModeWave(), level.GetWaveWavesCleared()));
}

bool GameWorld::OpenRoomDoor(int32_t slot)
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    GridEntity_Door* door = room != nullptr ? room->GetDoor(slot) : nullptr;
    if (door == nullptr)
        return false;
    door->Open();
    return true;
}

bool GameWorld::HasDoorToUnseenSecretRoom() const
{
    const Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    if (room == nullptr)
        return false;
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        const GridEntity_Door* door = room->GetDoor(slot);
        if (door == nullptr || door->IsOpen())
            continue;
        const bool secret = door->TargetRoomType == ROOM_SECRET || door->TargetRoomType == ROOM_SUPERSECRET;
        if (secret && RoomVisitedCount(door->TargetRoomIndex) == 0)
            return true;
    }
    return false;
}

void GameWorld::RemoveGridEntityLater(int32_t cell, int32_t pathValue)
{
    if (Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr)
        room->RemoveGridEntity(cell, pathValue, false);
}

bool GameWorld::RespawnRedPoopAt(int32_t cell)
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    GridEntity* grid = room != nullptr ? room->GetGridEntity(cell) : nullptr;
    if (grid == nullptr || grid->GetType() != GridEntityType::Poop)
        return false;
    static_cast<GridEntity_Poop*>(grid)->RespawnRedPoop();
    return true;
}
