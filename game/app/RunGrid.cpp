#include "core/RunGrid.h"

#include "app/Game.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/SavedEntity.h"
#include "roomgrid/GridEntityType.h"

using ZIRK::Math::Vector2;

namespace {

// The floor's flag that a crawl space was revealed.
constexpr int32_t kStateFlagCrawlSpace = 13;

Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

RoomDescriptor* CurrentDescriptor()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetDescriptor() : nullptr;
}

} // namespace

namespace Run {

GridEntity* GridEntityAt(int32_t index)
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetGridEntity(index) : nullptr;
}

bool SpawnGridEntity(int32_t index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData)
{
    Room* room = CurrentRoom();
    return room != nullptr && room->SpawnGridEntity(index, type, variant, seed, varData);
}

uint32_t RoomDecorationSeed()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetDecorationSeed() : 0;
}

int32_t RoomFrameCount()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetFrameCount() : -1;
}

int32_t RoomDungeonRockIdx()
{
    const Room* room = CurrentRoom();
    if (room == nullptr || LevelStateFlag(kStateFlagCrawlSpace))
        return -1;
    return room->GetDungeonRockIdx();
}

bool RoomHasWater()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->HasWaterPits();
}

bool RoomPressurePlatesTriggered()
{
    const RoomDescriptor* descriptor = CurrentDescriptor();
    return descriptor != nullptr && descriptor->GetPressurePlatesTriggered();
}

void AddRoomPersistentEffect(int32_t type, int32_t variant, const Vector2& position, uint32_t seed)
{
    RoomDescriptor* descriptor = CurrentDescriptor();
    if (descriptor == nullptr)
        return;
    SavedEntity record;
    record.Type = type;
    record.Variant = variant;
    record.Position = position;
    record.InitSeed = seed;
    descriptor->PersistentEffects.push_back(record);
}

bool LevelStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetLevel().GetStateFlag(flag);
}

void SetLevelStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetStateFlag(flag, on);
}

Vector2 FindFreePickupSpawnPosition(const Vector2& position, float initialStep, bool avoidActiveEntities)
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->FindFreePickupSpawnPosition(position, initialStep, avoidActiveEntities) : position;
}

void BombDamage(const Vector2&, float, float, bool, uint64_t, uint32_t) {}

void Fart(const Vector2&, float, float) {}

} // namespace Run
