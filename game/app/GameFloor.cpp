/*
 * Answers questions about the current floor and makes small changes to it by way of the global
 * game, which is looked up again on each call, so nothing here goes stale when the game is
 * replaced. Without a game, changes are dropped and questions get a fixed answer: false, zero, a
 * default position or, for several room and door lookups, a negative number. Most calls go on to
 * the level with their arguments unchecked. The challenge room test and the search for rooms by
 * type do work of their own first.
 */
#include "app/GameFloor.h"

#include "app/Game.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include <algorithm>
#include <cmath>

using ZIRK::Math::Vector2;

namespace {

// Null stands for "no game", so a caller tests one pointer. Use the result within the call and
// don't store it, as it belongs to the game of that moment.
Level* CurrentLevel()
{
    return g_Game != nullptr ? &g_Game->GetLevel() : nullptr;
}

} // namespace

uint32_t GameFloor::Curses() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetCurses() : 0;
}

int32_t GameFloor::CurrentRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetCurrentRoomIndex() : 0;
}

int32_t GameFloor::PreviousRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetPreviousRoomIndex() : 0;
}

int32_t GameFloor::RoomVisitedCount(int32_t roomIndex) const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetRoomByIdx(roomIndex).VisitedCount : 0;
}

bool GameFloor::IsRoomIndexClear(int32_t roomIndex) const
{
    return g_Game != nullptr && g_Game->GetLevel().GetRoomByIdx(roomIndex).IsClear();
}

bool GameFloor::IsRoomIndexChallengeDone(int32_t roomIndex) const
{
    return g_Game != nullptr && g_Game->GetLevel().GetRoomByIdx(roomIndex).GetChallengeDone();
}

int32_t GameFloor::WaveTreasureRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetSpecialTreasureRoomIndex() : -1;
}

int32_t GameFloor::WaveModeWave() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetWaveModeWave() : 0;
}

bool GameFloor::LevelHasBossChallenge() const
{
    return g_Game != nullptr && g_Game->GetLevel().HasBossChallenge();
}

// Gathers the hearts that the level's rule is judged on: the Hearts of all players added up, then
// the first player's own values. With two players holding 4 and 2, AllPlayersHearts grows by 6
// while Hearts is 4.
bool GameFloor::CanOpenChallengeRoom(int32_t roomIndex) const
{
    if (g_Game == nullptr)
        return false;
    Level::ChallengeHearts hearts;
    for (int32_t i = 0; i < g_Game->GetNumPlayers(); ++i)
        if (const Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i)))
            hearts.AllPlayersHearts += player->Health.Hearts;
    // With no players, or a null first player, the three single-player values stay as
    // ChallengeHearts sets them up, and the level is still asked.
    if (g_Game->GetNumPlayers() > 0)
    {
        if (const Entity_Player* first = g_Game->GetPlayer(0))
        {
            hearts.Hearts = first->Health.Hearts;
            hearts.SoulHearts = first->Health.SoulHearts;
            hearts.MaxHearts = first->Health.MaxHearts;
        }
    }
    return g_Game->GetLevel().CanOpenChallengeRoom(roomIndex, hearts);
}

int32_t GameFloor::DungeonReturnRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetDungeonReturnRoomIndex() : 0;
}

void GameFloor::SetDungeonReturn(const Vector2& position, int32_t roomIndex)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetDungeonReturn(position, roomIndex);
}

bool GameFloor::IsAmbushActive() const
{
    return g_Game != nullptr && g_Game->GetAmbush().IsActive();
}

bool GameFloor::LevelStateFlag(int32_t flag) const
{
    return g_Game != nullptr && g_Game->GetLevel().GetStateFlag(flag);
}

void GameFloor::SetLevelStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetStateFlag(flag, on);
}

Vector2 GameFloor::EnterPosition() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetEnterPosition() : Vector2();
}

int32_t GameFloor::EnterDoor() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetEnterDoor() : -1;
}

uint32_t GameFloor::FloorDungeonPlacementSeed() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetDungeonPlacementSeed() : 0;
}

// Asks with the visited argument fixed to false; QueryRoomTypeIndexOf lets the caller choose it.
// Without a game the answer is -1 and the generator is left untouched.
int32_t GameFloor::QueryRoomTypeIndex(int32_t type, RNG& rng)
{
    return g_Game != nullptr ? g_Game->GetLevel().QueryRoomTypeIndex(type, false, rng) : -1;
}

int32_t GameFloor::QueryRoomTypeIndexOf(int32_t type, bool visited, RNG& rng)
{
    Level* level = CurrentLevel();
    return level != nullptr ? level->QueryRoomTypeIndex(type, visited, rng) : -1;
}

int32_t GameFloor::StartingRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetStartingRoomIndex() : 0;
}

bool GameFloor::IsNextStageAvailable() const
{
    return g_Game != nullptr && g_Game->GetLevel().IsNextStageAvailable();
}

// Collects the grid indices of rooms whose type is in the given list, in slot order and without
// repeats. For type 5 and slots holding types 5, 1, 5, 5 at grid indices 30, 31, 30, 42, it writes
// 30 and 42 and returns 2. An empty type list matches nothing and gives 0.
int32_t GameFloor::RoomIndicesOfTypes(const int32_t* types, int32_t typeCount, int32_t* indices,
                                      int32_t capacity) const
{
    const Level* level = CurrentLevel();
    if (level == nullptr)
        return 0;
    int32_t count = 0;
    // Capacity is tested before each slot, so a full array ends the search and nothing is written
    // past its end; a capacity of zero or less returns 0 at once.
    for (int32_t slot = 0; slot < level->GetRoomCount() && count < capacity; ++slot)
    {
        const RoomDescriptor* room = level->GetRoomInSlot(slot);
        // The null tests must come first, since the type is read through both pointers. Slots
        // without a room or without data are passed over.
        if (room == nullptr || room->Data == nullptr || std::find(types, types + typeCount, room->Data->Type) ==
                                                            types + typeCount)
            continue;
        // More than one slot may carry the same grid index, so the part already written is
        // searched before adding to it.
        if (std::find(indices, indices + count, room->GridIndex) == indices + count)
            indices[count++] = room->GridIndex;
    }
    return count;
}

int32_t GameFloor::NonCompleteRoomIndex()
{
    Level* level = CurrentLevel();
    return level != nullptr ? level->GetNonCompleteRoomIndex() : -1;
}

// Clears the given bits and keeps the others: flags 1011 with bits 0010 become 1001.
void GameFloor::ClearRoomFlags(int32_t roomIndex, uint32_t bits)
{
    if (Level* level = CurrentLevel())
        level->GetRoomByIdx(roomIndex).Flags &= ~bits;
}

// Without a game this gives -99999, not the -1 of the room type queries, so a test for -1 alone
// would miss it.
int32_t GameFloor::PortalRoomIndex(int32_t slot) const
{
    const Level* level = CurrentLevel();
    return level != nullptr ? level->GetPortalRoomIndex(slot) : -99999;
}

// The seed is looked up by the stage the level is on at the time of the call, so the answer can
// change as the stage does.
uint32_t GameFloor::CurrentStageSeed() const
{
    return g_Game != nullptr ? g_Game->GetSeeds().GetStageSeed(g_Game->GetLevel().GetStage()) : 0;
}

void GameFloor::SetHeartPicked()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetHeartPicked();
}

// The damage is marked on both the level and the current room. The level comes first and is marked
// even when there is no room.
void GameFloor::RecordRedHeartDamage()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().SetRedHeartDamage();
    if (Room* room = g_Game->GetRoom())
        room->SetRedHeartDamage();
}

void GameFloor::UncoverHiddenDoor(int32_t roomIndex, int32_t slot)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().UncoverHiddenDoor(roomIndex, slot);
}

void GameFloor::UpdateLevelVisibility()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().UpdateVisibility();
}

void GameFloor::SetLeaveDoor(int32_t slot)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetLeaveDoor(slot);
}

void GameFloor::SetPortal(int32_t slot, int32_t gridIndex)
{
    if (Level* level = CurrentLevel())
        level->SetPortal(slot, gridIndex);
}
