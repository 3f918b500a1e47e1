#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "grid/GridEntity_Door.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

// The key bearer: it follows its player, and once the room is cleared it flies to the door that
// waits for it, turns into the lock and opens the door, using itself up.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kKeyBearer = 28;
constexpr int32_t kDoorSlots = 8;
// Where the key's bit meets the lock, from the door cell's centre.
const Vector2 kLockOffset(13.846154f, 7.692308f);
constexpr float kApproach = 0.1f;
constexpr float kApproachDamping = 0.8f;
constexpr float kTurnPerStep = 2.0f;
constexpr float kTurned = 90.0f;
constexpr float kLockReach = 3.0f;
constexpr int32_t kUnlockSound = 204;
constexpr int32_t kKeyHalves[] = {238, 239};

GridEntity_Door* WaitingDoor(const RoomGrid& grid)
{
    RoomServices& room = ActiveRoom();
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        if (!room.RoomHasDoor(slot))
            continue;
        const int32_t cell = grid.GetGridIndex(room.RoomDoorPosition(slot));
        auto* door = dynamic_cast<GridEntity_Door*>(room.GridEntityInCell(cell));
        if (door != nullptr && door->IsKeyFamiliarTarget())
            return door;
    }
    return nullptr;
}

void Unlock(Entity_Familiar& bearer, GridEntity_Door& door)
{
    Run::PlaySound(kUnlockSound, 1.0f, 2, false, 1.0f);
    // The door's states stop at damaged; what it becomes here is its unlocked kind, which the
    // door's own opening accepts.
    door.SetDoorVariant(GridEntity_Door::VARIANT_UNLOCKED);
    door.PlayStateAnimation();
    door.Open();
    bearer.Remove();
    if (auto* first = Entity_Player::From(Run::Player(0)))
        for (int32_t half : kKeyHalves)
            first->RemoveCollectible(half);
}

void KeyBearer(Entity_Familiar& bearer)
{
    ANM2& sprite = bearer.GetSprite();
    AnmLayerState* layer = sprite.GetLayer(0);
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    GridEntity_Door* door = grid != nullptr && ActiveRoom().IsRoomClear() ? WaitingDoor(*grid) : nullptr;
    if (door == nullptr)
    {
        if (layer != nullptr)
            layer->Rotation = 0.0f;
        sprite.Play("Float", false);
        bearer.FollowParent();
        return;
    }
    sprite.Play("Idle", false);
    const Vector2 lock = grid->GetGridPosition(door->GetGridIndex()) - kLockOffset;
    bearer.Velocity = (lock - bearer.Position) * kApproach;
    bearer.Friction *= kApproachDamping;
    if (layer == nullptr)
        return;
    if (layer->Rotation < kTurned)
        layer->Rotation = layer->Rotation + kTurnPerStep < kTurned ? layer->Rotation + kTurnPerStep : kTurned;
    if (layer->Rotation >= kTurned && bearer.Position.Distance(lock) < kLockReach)
        Unlock(bearer, *door);
}

[[maybe_unused]] const bool kRegistered = FamiliarVariantTable::Register(kKeyBearer, &KeyBearer);

} // namespace
