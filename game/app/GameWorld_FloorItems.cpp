/*
 * Lets items act on the current floor: its map, portals, room flags, special rooms and pickups.
 * Most methods fetch the level through CurrentLevel on each call and do nothing, or return a
 * fallback value, when no game runs. ForceHorsemanBoss is the exception in shape, since it also
 * needs the room configuration and a set of inputs that it fills, uses and stores back.
 */
#include "app/GameWorld.h"

#include <algorithm>

#include "app/Game.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomHost.h"

namespace {

Level* CurrentLevel()
{
    return g_Game != nullptr ? &g_Game->GetLevel() : nullptr;
}

} // namespace

void GameWorld::ForceHorsemanBoss(uint32_t seed)
{
    Level* level = CurrentLevel();
    RoomConfig* config = Program().Rooms();
    FloorGenerationInputs inputs;
    // All three conditions must hold before the level is touched, so a failure leaves both the
    // floor and the stored inputs unchanged.
    if (level == nullptr || config == nullptr || !Program().FillFloorInputs(inputs))
        return;
    level->ForceHorsemanBoss(seed, *config, inputs);
    // The inputs are stored after the call so that changes the level made to them are kept for
    // later use.
    Program().StoreFloorInputs(inputs);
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
    // The scan stops once the caller's array is full, so further matches are left out and the
    // return value never exceeds a positive capacity.
    for (int32_t slot = 0; slot < level->GetRoomCount() && count < capacity; ++slot)
    {
        const RoomDescriptor* room = level->GetRoomInSlot(slot);
        // The order of the tests matters: the slot and its Data must be known to exist before the
        // type is read.
        if (room == nullptr || room->Data == nullptr || std::find(types, types + typeCount, room->Data->Type) ==
                                                            types + typeCount)
            continue;
        // A grid index goes in once even if several slots share it: matches at 45, 45 and 58 give
        // 45, 58 and a count of 2.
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
    // Just the bits given are cleared: flags 0b1101 with bits 0b0100 become 0b1001.
    if (Level* level = CurrentLevel())
        level->GetRoomByIdx(roomIndex).Flags &= ~bits;
}

int32_t GameWorld::QueryRoomTypeIndexOf(int32_t type, bool visited, RNG& rng)
{
    Level* level = CurrentLevel();
    return level != nullptr ? level->QueryRoomTypeIndex(type, visited, rng) : -1;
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

int32_t GameWorld::PortalRoomIndex(int32_t slot) const
{
    const Level* level = CurrentLevel();
    // The value without a level differs from the -1 that the room queries above return, so callers
    // must not test for -1 here.
    return level != nullptr ? level->GetPortalRoomIndex(slot) : -99999;
}
