#include "app/GameWorld.h"

#include <algorithm>

#include "app/Game.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "room/RandomFreeDirection.h"
#include "room/Room.h"
#include "room/RoomHost.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDoorSlots = 8;
constexpr uint32_t kMarkerShiftIdx = 5;
constexpr float kMarkerThrowSpeed = 4.0f;
constexpr int32_t kMarkerOpenAchievement = 390;
constexpr int32_t kMarkerOnlyItem = 552;
constexpr int32_t kTrapdoorItem = 84;
constexpr int32_t kLastTrapdoorStage = 8;
constexpr int32_t kWaveDifficulty = 2;
constexpr int32_t kLastWaveTrapdoorStage = 6;
constexpr float kDoorKeepOut = 70.0f;
constexpr int32_t kKeepOutMoves = 20;
constexpr int32_t kChestsOfMarker[] = {PickupChest, PickupLockedChest, PickupEternalChest};

Level* CurrentLevel()
{
    return g_Game != nullptr ? &g_Game->GetLevel() : nullptr;
}

Room* GameRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

// A crawl-space marker opened: it throws out a chest drawn from its own seed.
void OpenMarker(Room& room, Entity_Effect& marker, const Entity& player)
{
    marker.State = 1;
    RNG rng;
    rng.SetSeed(marker.InitSeed, kMarkerShiftIdx);
    const Vector2 direction = RandomFreeDirection(marker.Position, false, &rng);
    const uint32_t seed = rng.Next();
    const int32_t variant = kChestsOfMarker[rng.RandomInt(3)];
    room.Spawn(EntPickup, variant, player.Position, direction * kMarkerThrowSpeed, nullptr, 0, seed);
}

// The markers in their first state on the player's cell open (or only change state for the
// item that cannot open them yet); true when there was one.
bool OpenMarkersUnderPlayer(Room& room, const Entity& player, int32_t item)
{
    EntityList* list = room.GetEntities();
    if (list == nullptr)
        return false;
    const int32_t cell = room.GetGridIndex(player.Position);
    const bool stateOnly = item == kMarkerOnlyItem && !Run::IsAchievementUnlocked(kMarkerOpenAchievement);
    bool found = false;
    const auto& entities = list->GetRoomList();
    const uint32_t count = entities.Count;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* marker = dynamic_cast<Entity_Effect*>(entities.Data[i]);
        if (marker == nullptr || marker->Variant != EffectDigSpot || marker->State != 0 ||
            room.GetGridIndex(marker->Position) != cell)
            continue;
        found = true;
        if (stateOnly)
            marker->State = 2;
        else
            OpenMarker(room, *marker, player);
    }
    return found;
}

bool CanMakeTrapdoor(const Room& room)
{
    const StepFacts facts = Run::Facts();
    if (facts.Stage > kLastTrapdoorStage)
        return false;
    if (facts.Stage == kLastTrapdoorStage && Program().CurrentRunContext().AltPath)
        return false;
    if (facts.Difficulty >= kWaveDifficulty && facts.Stage > kLastWaveTrapdoorStage)
        return false;
    return room.GetType() != ROOM_DUNGEON && room.GetType() != ROOM_BLACK_MARKET;
}

// The player's place, moved off a door's passage when one is near.
Vector2 TrapdoorPosition(const Room& room, const Vector2& start)
{
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        if (room.GetDoor(slot) == nullptr)
            continue;
        const Vector2 door = room.GetDoorSlotPosition(slot);
        if ((start - door).LengthSquared() >= kDoorKeepOut * kDoorKeepOut)
            continue;
        Vector2 position = start;
        for (int32_t move = 0; move < kKeepOutMoves && (position - door).LengthSquared() < kDoorKeepOut * kDoorKeepOut;
             ++move)
            position = room.FreePickupSpawnPosition(position, 20.0f, false);
        return position;
    }
    return start;
}

} // namespace

void GameWorld::ForceHorsemanBoss(uint32_t seed)
{
    Level* level = CurrentLevel();
    RoomConfig* config = Program().Rooms();
    FloorGenerationInputs inputs;
    if (level == nullptr || config == nullptr || !Program().FillFloorInputs(inputs))
        return;
    level->ForceHorsemanBoss(seed, *config, inputs);
    Program().StoreFloorInputs(inputs);
}

void GameWorld::UnlockAndOpenDoors()
{
    Room* room = GameRoom();
    if (room == nullptr)
        return;
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        GridEntity_Door* door = room->GetDoor(slot);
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

void GameWorld::ApplyMapEffect()
{
    if (Level* level = CurrentLevel())
        level->ApplyMapEffect();
}

void GameWorld::ApplyCompassEffect(bool permanent)
{
    if (Level* level = CurrentLevel())
        level->ApplyCompassEffect(permanent);
}

int32_t GameWorld::RoomIndicesOfTypes(const int32_t* types, int32_t typeCount, int32_t* indices,
                                      int32_t capacity) const
{
    const Level* level = CurrentLevel();
    if (level == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot < level->GetRoomCount() && count < capacity; ++slot)
    {
        const RoomDescriptor* room = level->GetRoomInSlot(slot);
        if (room == nullptr || room->Data == nullptr || std::find(types, types + typeCount, room->Data->Type) ==
                                                            types + typeCount)
            continue;
        if (std::find(indices, indices + count, room->GridIndex) == indices + count)
            indices[count++] = room->GridIndex;
    }
    return count;
}

void GameWorld::SetPortal(int32_t slot, int32_t gridIndex)
{
    if (Level* level = CurrentLevel())
        level->SetPortal(slot, gridIndex);
}

int32_t GameWorld::NonCompleteRoomIndex()
{
    Level* level = CurrentLevel();
    return level != nullptr ? level->GetNonCompleteRoomIndex() : -1;
}

void GameWorld::InitializeDevilAngelRoom(bool forceAngel, bool forceDevil)
{
    if (Level* level = CurrentLevel())
        level->InitializeDevilAngelRoom(forceAngel, forceDevil);
}

void GameWorld::ClearRoomFlags(int32_t roomIndex, uint32_t bits)
{
    if (Level* level = CurrentLevel())
        level->GetRoomByIdx(roomIndex).Flags &= ~bits;
}

int32_t GameWorld::QueryRoomTypeIndexOf(int32_t type, bool visited, RNG& rng)
{
    Level* level = CurrentLevel();
    return level != nullptr ? level->QueryRoomTypeIndex(type, visited, rng) : -1;
}

void GameWorld::RespawnRoomEnemies()
{
    if (Room* room = GameRoom())
        room->RespawnEnemies();
}

void GameWorld::WholeRoomExplosion()
{
    if (Room* room = GameRoom())
        room->WholeRoomExplossion();
}

bool GameWorld::OpenCrawlSpaceOrTrapdoor(Entity* player, int32_t item)
{
    Room* room = GameRoom();
    auto* owner = dynamic_cast<Entity_Player*>(player);
    if (room == nullptr || owner == nullptr)
        return false;
    if (OpenMarkersUnderPlayer(*room, *owner, item))
        return true;
    if (!CanMakeTrapdoor(*room))
        return false;
    const int32_t cell = room->GetGridIndex(TrapdoorPosition(*room, owner->Position));
    room->DestroyGrid(cell, false);
    room->RemoveGridEntity(cell, 0, false);
    RNG& rng = owner->GetCollectibleRNG(kTrapdoorItem);
    const GridEntityType type = rng.RandomInt(10) == 0 ? GridEntityType::Stairs : GridEntityType::TrapDoor;
    return room->SpawnGridEntity(cell, type, 0, rng.Next(), 0);
}

void GameWorld::RerollLevelPickups(uint32_t seed)
{
    if (g_Game != nullptr)
        g_Game->RerollLevelPickups(seed);
}

void GameWorld::RerollLevelCollectibles()
{
    if (g_Game != nullptr)
        g_Game->RerollLevelCollectibles();
}

void GameWorld::SetRoomSacrificeDone()
{
    if (Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr)
        room->SetSacrificeDone(true);
}

int32_t GameWorld::PortalRoomIndex(int32_t slot) const
{
    const Level* level = CurrentLevel();
    return level != nullptr ? level->GetPortalRoomIndex(slot) : -99999;
}
