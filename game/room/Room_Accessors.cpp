/*
 * Answers questions about the room from its descriptor and layout data, and passes state changes
 * on to the descriptor. Either pointer may be null: getters then return a fixed default and
 * setters do nothing, so a flag set before there is a descriptor is lost. The doors and the two
 * timed effects at the end use the room's own fields instead.
 */
#include <algorithm>

#include "System/Log.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

int Room::GetRoomShape() const
{
    // Shape 1 is the fallback, not 0 as in the other number getters.
    if (m_descriptor == nullptr || m_descriptor->Data == nullptr)
        return 1;
    return m_descriptor->Data->Shape;
}

// True when at least one bit of the mask is set, not necessarily all of them.
bool Room::HasLayoutFlags(uint32_t mask) const
{
    return m_descriptor != nullptr && m_descriptor->Data != nullptr && (m_descriptor->Data->Flags & mask) != 0;
}

uint32_t Room::GetSpawnSeed() const
{
    return m_descriptor != nullptr ? m_descriptor->SpawnSeed : 0;
}

uint32_t Room::GetDecorationSeed() const
{
    return m_descriptor != nullptr ? m_descriptor->DecorationSeed : 0;
}

uint32_t Room::GetAwardSeed() const
{
    return m_descriptor != nullptr ? m_descriptor->AwardSeed : 0;
}

int32_t Room::GetFinalBossDistance() const
{
    return m_descriptor != nullptr ? m_descriptor->FinalBossDistance : 0;
}

bool Room::IsSacrificeDone() const
{
    return m_descriptor != nullptr && m_descriptor->HasFlag(RoomDescriptor::kFlagSacrificeDone);
}

void Room::SetSacrificeDone(bool done)
{
    if (m_descriptor != nullptr)
        m_descriptor->SetFlag(RoomDescriptor::kFlagSacrificeDone, done);
}

bool Room::IsAmbushDone() const
{
    return m_descriptor != nullptr && m_descriptor->GetChallengeDone();
}

void Room::SetAmbushDone(bool done)
{
    if (m_descriptor != nullptr)
        m_descriptor->SetChallengeDone(done);
}

int32_t Room::GetRoomConfigStage() const
{
    if (m_descriptor == nullptr || m_descriptor->Data == nullptr)
    {
        Log(LOG_WARN, "Room stage config is missing, returning a default one\n");
        return 0;
    }
    return m_descriptor->Data->StageID;
}

bool Room::IsClear() const
{
    return m_descriptor != nullptr && m_descriptor->IsClear();
}

void Room::SetClear(bool clear)
{
    if (m_descriptor != nullptr)
        m_descriptor->SetClear(clear);
}

bool Room::HasWaterPits() const
{
    return m_descriptor != nullptr && m_descriptor->GetHasWater();
}

GridEntity_Door* Room::GetDoor(int slot) const
{
    if (slot < 0 || slot >= kDoorSlots)
        return nullptr;
    // The cast does not check the entity's kind, so a cell listed in m_doorCells must not hold
    // another kind of grid entity.
    return static_cast<GridEntity_Door*>(GetGridEntity(m_doorCells[slot]));
}

void Room::EmitBloodFromWalls(int32_t duration, int32_t count)
{
    // A new call replaces both values, even when an earlier effect had longer to run.
    m_bloodFromWallsDuration = duration;
    m_bloodFromWallsCount = count;
}

void Room::SetSlowDown(int32_t duration)
{
    // A shorter request never cuts a longer one: with 30 left, asking for 10 keeps 30.
    m_slowDownDuration = std::max(m_slowDownDuration, duration);
}

