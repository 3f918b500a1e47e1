/*
 * Puts doors into the grid and takes the first player out of the room through them. SpawnDoor
 * records the cell of a new door under its slot, and the passage check later finds the doors by
 * slot and measures the player against a point beside each. An open door starts a transition,
 * while a locked one may try its key. The devil or angel room has to be filled before the
 * transition to it starts. In a dungeon room the check goes on to the ladder and the far exit,
 * which are plain position tests without doors.
 */
#include "core/RoomType.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

// A door lets the player through within this distance of the point just inside it.
constexpr float kPassageDistance = 25.0f;
// A locked door the player walks into within this distance tries its key.
constexpr float kUnlockDistance = 60.0f;
constexpr float kPassageInset = 18.0f;
constexpr int kTransitionSlide = 0;
constexpr int kTransitionFade = 2;
// The crawl space's ladder up and its far exit.
constexpr float kCrawlExitTop = 110.0f;
constexpr float kCrawlExitLeft = 100.0f;
constexpr float kCrawlExitRight = 140.0f;
constexpr float kCrawlFarExit = 600.0f;
constexpr int kCrawlFarRoomIndex = -6;
constexpr float kCrawlClamp = -40.0f;
// The off-grid room the devil or angel door leads to, filled on the way in.
constexpr int kDevilRoomIndex = -1;
constexpr int32_t kRunFlagDevilDoorSeen = 5;

// Direction 0 shifts the point to smaller X, 1 to smaller Y, 2 to larger X and the rest to larger
// Y. Callers pass slot % 4, so the default case stands for 3.
Vector2 InwardOffset(int direction)
{
    switch (direction)
    {
    case 0: return Vector2(-kPassageInset, 0.0f);
    case 1: return Vector2(0.0f, -kPassageInset);
    case 2: return Vector2(kPassageInset, 0.0f);
    default: return Vector2(0.0f, kPassageInset);
    }
}

} // namespace

// Fails without changing the slot when the slot or cell is out of range, the slot already has a
// door, or the grid refuses the entity.
bool Room::SpawnDoor(int slot, int gridIndex)
{
    if (slot < 0 || slot >= kDoorSlots || gridIndex < 0 || gridIndex >= kMaxGridSize || m_doorCells[slot] != kNoDoor)
        return false;
    if (!SpawnGridEntity(gridIndex, GridEntityType::Door, 0, 0, 0))
        return false;
    // The cast relies on the spawn above having just put a door into this cell.
    auto* door = static_cast<GridEntity_Door*>(m_gridEntities[gridIndex].get());
    door->LoadGraphics();
    // Slots 4 to 7 repeat the directions of 0 to 3, so slot 6 faces the same way as slot 2.
    door->SetDirection(slot % 4);
    m_doorCells[slot] = gridIndex;
    return true;
}

void Room::CheckDoorPassage()
{
    Entity* player = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    if (player == nullptr)
        return;
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        GridEntity_Door* door = GetDoor(slot);
        if (door == nullptr)
            continue;
        const Vector2 point = door->GetCellCentre() + InwardOffset(slot % 4);
        const float distance = (player->Position - point).Length();
        if (door->IsOpen() && distance < kPassageDistance)
        {
            // The leave door and the target room are settled before the transition is requested.
            Floor().SetLeaveDoor(slot);
            PrepareDevilAngelRoom(*door);
            FloorActions().StartRoomTransition(door->TargetRoomIndex, slot % 4, kTransitionSlide);
        }
        else if (door->IsLocked() && IsClear() && distance < kUnlockDistance &&
                 FirstPlayer::MovementDirection() == slot % 4)
        {
            // The player must also be moving in the door's direction, so merely standing near a
            // locked door does not try it.
            door->TryUnlock(false);
        }
    }
    if (Type == ROOM_DUNGEON)
        CheckCrawlSpaceExits(*player);
}

// Fills the off-grid room once: when it already has data it is kept, so a later entry finds the
// same room. A door type other than angel counts as devil, and the run flag is set only when a
// devil room is filled here.
void Room::PrepareDevilAngelRoom(const GridEntity_Door& door)
{
    Level* level = Running().CurrentLevel();
    if (door.TargetRoomIndex != kDevilRoomIndex || level == nullptr ||
        level->GetRoomByIdx(kDevilRoomIndex).Data != nullptr)
        return;
    const bool angel = door.TargetRoomType == ROOM_ANGEL;
    level->InitializeDevilAngelRoom(angel, !angel);
    if (!angel)
        RunState().SetRunStateFlag(kRunFlagDevilDoorSeen, true);
}

void Room::CheckCrawlSpaceExits(Entity& player)
{
    const Vector2 clamped = ClampPosition(player.Position, kCrawlClamp, kCrawlClamp, kCrawlClamp, kCrawlClamp);
    if (clamped.X != player.Position.X || clamped.Y != player.Position.Y)
        player.Position = FindFreeTilePosition(clamped, 0.0f);
    // Read again after the correction above, so the exits are tested against where the player now
    // stands.
    const Vector2 position = player.Position;
    if (position.Y < kCrawlExitTop && position.X > kCrawlExitLeft && position.X < kCrawlExitRight)
    {
        FloorActions().StartRoomTransition(Floor().DungeonReturnRoomIndex(), Floor().EnterDoor(), kTransitionFade);
    }
    else if (position.X > kCrawlFarExit)
    {
        Floor().SetLeaveDoor(2);
        FloorActions().StartRoomTransition(kCrawlFarRoomIndex, 2, kTransitionSlide);
    }
}
