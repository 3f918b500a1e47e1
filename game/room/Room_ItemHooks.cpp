#include "core/Run.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomHost.h"

namespace {

// Set for the floor by the item whose blast clears every room entered for the first time.
constexpr int32_t kLevelFlagFloorBlast = 14;

} // namespace

// Not built yet: the card's spreading fill; the card is never in effect.
void Room::UpdateRoomCard()
{
}

// Not built yet: the mark that points out an enemy; nothing places one.
void Room::UpdateEnemyMark()
{
}

// The blast goes off once a first visit has settled for one frame, never while paused.
void Room::CheckFloorBlast()
{
    const Level* level = Program().CurrentLevel();
    if (level != nullptr && level->GetStateFlag(kLevelFlagFloorBlast) && m_firstVisit && m_initialized &&
        GetFrameCount() == 1 && !Run::IsPaused())
        WholeRoomExplossion();
}

// Not built yet: the blast itself (its damage to every enemy and the grid); only counted.
void Room::WholeRoomExplossion()
{
    ++m_floorBlastCount;
}

// Not built yet: the sale item's re-roll of a shop's wares; nothing is re-rolled.
void Room::UpdateSaleReroll()
{
}
