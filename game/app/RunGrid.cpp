/*
 * Lets code below the app reach the running game's room, floor, item pool and seeds through plain
 * functions. Nothing is kept between calls: a function looks up g_Game, and through it the room or
 * its descriptor, at the moment it is called. Room questions go through CurrentRoom and
 * CurrentDescriptor, whose null covers a missing link in that chain. Without a game or room,
 * questions get a neutral answer such as false, 0, -1 or null, and commands do nothing, so callers
 * need no test of their own.
 */
#include "core/RunGrid.h"

#include "app/Game.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/SavedEntity.h"
#include "roomgrid/GridEntityType.h"

using ZIRK::Math::Vector2;

namespace {

// The floor's flag that a crawl space was revealed.
constexpr int32_t kStateFlagCrawlSpace = 13;

// Null both without a game and while the game has no room, so one test covers the two cases.
Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

// A room may be without a descriptor, so null here has three causes: no game, no room or no
// descriptor.
RoomDescriptor* CurrentDescriptor()
{
    Room* room = CurrentRoom();
    return room != nullptr ? room->GetDescriptor() : nullptr;
}

} // namespace

namespace Run {

bool ArePressurePlatesTriggered()
{
    const RoomDescriptor* descriptor = CurrentDescriptor();
    return descriptor != nullptr && descriptor->GetPressurePlatesTriggered();
}

bool IsRoomSacrificeDone()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsSacrificeDone();
}

bool RoomHasDescriptorFlags(uint32_t mask)
{
    const RoomDescriptor* descriptor = CurrentDescriptor();
    return descriptor != nullptr && descriptor->HasFlag(mask);
}

// -1 tells "no room" apart from a room whose count is still 0.
int32_t RoomFrameCount()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetFrameCount() : -1;
}

uint32_t RoomDecorationSeed()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetDecorationSeed() : 0;
}

int32_t CurrentBackdropType()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetBackdropType() : 0;
}

int32_t RoomDecorationCount()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->DecorationCount : 0;
}

// The count lives on the room itself, so RoomDecorationCount sees the new value at its next call.
void AddRoomDecoration()
{
    if (Room* room = CurrentRoom())
        ++room->DecorationCount;
}

void KeepRoomDoorsClosed()
{
    if (Room* room = CurrentRoom())
        room->KeepDoorsClosed();
}

void SetRoomClear(bool clear)
{
    if (Room* room = CurrentRoom())
        room->SetClear(clear);
}

void SetRoomNoReward()
{
    if (RoomDescriptor* descriptor = CurrentDescriptor())
        descriptor->SetNoReward(true);
}

// Walks all kDoorSlotCount slots; a slot without a door yields null and is passed over.
void CloseRoomDoors()
{
    const Room* room = CurrentRoom();
    if (room == nullptr)
        return;
    for (int32_t slot = 0; slot < RoomGrid::kDoorSlotCount; ++slot)
    {
        if (GridEntity_Door* door = room->GetDoor(slot))
            door->Close(false);
    }
}

bool RoomHasDoor(int32_t slot)
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->GetDoor(slot) != nullptr;
}

// The slot is not tested for a door here; RoomHasDoor answers that.
Vector2 RoomDoorPosition(int32_t slot)
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetDoorSlotPosition(slot) : Vector2();
}

// Without a room the requested position comes back unchanged, so the caller still has a place to
// use.
Vector2 FindFreePickupSpawnPosition(const Vector2& position, float initialStep, bool avoidActiveEntities)
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->FindFreePickupSpawnPosition(position, initialStep, avoidActiveEntities) : position;
}

// For callers that hold the type as a plain number. The cast checks no range, so the number must
// already be a value of GridEntityType; the overload that takes the enum needs no cast.
bool SpawnGridEntity(int32_t index, int32_t type, uint32_t variant, uint32_t seed, int32_t varData)
{
    Room* room = CurrentRoom();
    return room != nullptr &&
           room->SpawnGridEntity(index, static_cast<GridEntityType>(type), variant, seed, varData);
}

void StartRoomShockwave(const Vector2& position, float strength, int32_t lifeSpan, float timeStep)
{
    Room* room = CurrentRoom();
    if (room == nullptr)
        return;
    // Time and Age start at zero, so the ring begins at the start of its life, while strength,
    // life span and time step come from the caller.
    ShockwaveParams ring;
    ring.Position = position;
    ring.Time = 0.0f;
    ring.Strength = strength;
    ring.TimeDT = timeStep;
    ring.Age = 0;
    ring.LifeSpan = lifeSpan;
    // The room hands out the id, and the filled ring is stored under it.
    room->SetShockwaveParam(room->GetNextShockwaveId(), ring);
}

void StartBombRain(int32_t countdown)
{
    if (Room* room = CurrentRoom())
        room->StartBombRain(countdown);
}

// The short form: no line check, no source entity and no tear flags. The overload with lineCheck
// and tearFlags lets the caller choose those two, but passes no source either.
void BombDamage(const Vector2& position, float damage, float radius, uint32_t damageFlags)
{
    if (g_Game != nullptr)
        g_Game->BombDamage(position, damage, radius, false, nullptr, 0, damageFlags, false);
}

int32_t PreviousRoomIndex()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetPreviousRoomIndex() : 0;
}

// The index goes to the level as it is, without a range test here.
bool IsRoomIndexChallengeDone(int32_t roomIndex)
{
    return g_Game != nullptr && g_Game->GetLevel().GetRoomByIdx(roomIndex).GetChallengeDone();
}

bool GetLevelStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetLevel().GetStateFlag(flag);
}

// This form can only switch a flag on; the overload with a bool can also clear it.
void SetLevelStateFlag(int32_t flag)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetStateFlag(flag, true);
}

bool GetGameStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetStateFlag(flag);
}

void SetGameStateFlag(int32_t flag)
{
    if (g_Game != nullptr)
        g_Game->SetStateFlag(flag, true);
}

// -1 stands for "no room"; any other delay comes from the room.
int32_t GreedWaveDelay()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetGreedWaveDelay() : -1;
}

void SetGreedWaveDelay(int32_t delay)
{
    if (Room* room = CurrentRoom())
        room->SetGreedWaveDelay(delay);
}

void SpawnGreedModeWave()
{
    // Not built yet: greed rooms spawn no waves.
}

void AddAngelRoomChance(float chance)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().AddAngelRoomChance(chance);
}

void TeleportToAngelRoom()
{
    if (g_Game == nullptr)
        return;
    // The order matters: the level prepares the room and the leave door is set before the
    // transition starts, so the transition begins with both settled.
    g_Game->GetLevel().InitializeDevilAngelRoom(true, false);
    g_Game->GetLevel().SetLeaveDoor(-1);
    g_Game->GetRoomTransition().Start(-1, -1, 3);
}

void SetDungeonReturn(const Vector2& position, int32_t roomIndex)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetDungeonReturn(position, roomIndex);
}

void StartStageTransition(bool sameStage, int32_t transitionType)
{
    if (g_Game != nullptr)
        g_Game->StartStageTransition(sameStage, transitionType);
}

void ForgetStageSeed(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->GetSeeds().ForgetStageSeed(stage);
}

int32_t TakeCollectibleFromPool(int32_t pool, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCollectible(pool, true, seed) : 0;
}

// The entity is returned without const although the room is read as const, so callers may change
// it. It stays the room's own.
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

// The crawl space flag belongs to the floor, not the room: once it is set, every room on that
// floor answers -1, whatever rock index the room itself holds.
int32_t RoomDungeonRockIdx()
{
    const Room* room = CurrentRoom();
    if (room == nullptr || LevelStateFlag(kStateFlagCrawlSpace))
        return -1;
    return room->GetDungeonRockIdx();
}

bool RoomHasWaterPits()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->HasWaterPits();
}

// Gives the same answer as ArePressurePlatesTriggered, so a change to one belongs in both.
bool RoomPressurePlatesTriggered()
{
    const RoomDescriptor* descriptor = CurrentDescriptor();
    return descriptor != nullptr && descriptor->GetPressurePlatesTriggered();
}

// The record goes to the room's descriptor, not to the live room. Only type, variant, position and
// seed are filled; other fields keep their defaults. Nothing looks for duplicates, so two equal
// calls leave two records.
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

// Same lookup as GetLevelStateFlag; RoomDungeonRockIdx relies on it.
bool LevelStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetLevel().GetStateFlag(flag);
}

void SetLevelStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetStateFlag(flag, on);
}

void BombDamage(const Vector2& position, float damage, float radius, bool lineCheck, uint64_t tearFlags,
                uint32_t damageFlags)
{
    if (g_Game != nullptr)
        g_Game->BombDamage(position, damage, radius, lineCheck, nullptr, tearFlags, damageFlags, false);
}

// Passes no source entity but lets the caller choose the scale; FartFrom does the reverse.
void Fart(const Vector2& position, float radius, float scale)
{
    if (g_Game != nullptr)
        g_Game->Fart(position, radius, nullptr, scale, 0);
}

} // namespace Run
