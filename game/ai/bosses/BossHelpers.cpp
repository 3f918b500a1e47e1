/*
 * Gives boss routines small building blocks for animation starts, random directions, room limits,
 * shared health and wall stains. The functions keep no state of their own: they work on the
 * sprite, entity or position passed in and look up the grid or the active room anew on each call.
 * Where the grid is read directly, its absence leads to a fallback such as fixed corners, zero or
 * the caller's own position. Calls through ActiveRoom have no such fallback, so they need a room
 * to be running.
 */
#include "ai/bosses/BossHelpers.h"

#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "animation/ANM2.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace BossHelpers {

namespace {

constexpr float kTwoPi = 6.2831853f;
// A one-screen room's walkable corners, for a routine run without a room.
const Vector2 kStandardTopLeft(60.0f, 140.0f);
const Vector2 kStandardBottomRight(580.0f, 420.0f);
constexpr float kArenaTop = 320.0f;

} // namespace

void Restart(ANM2& sprite, std::string_view name)
{
    sprite.SetAnimation(name);
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
}

void MakeCurrent(ANM2& sprite, std::string_view name)
{
    // An animation that is already current is left running, so a routine may call this on every
    // update without holding it on its first frame.
    if (!sprite.SetAnimation(name))
        return;
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
}

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

float SignOf(float value)
{
    // Zero counts as positive, so a direction built from this never collapses to nothing.
    return value < 0.0f ? -1.0f : 1.0f;
}

Vector2 RoomTopLeft()
{
    const RoomGrid* grid = CharacterHelpers::Grid();
    return grid != nullptr ? grid->GetTopLeftPos() : kStandardTopLeft;
}

Vector2 RoomBottomRight()
{
    const RoomGrid* grid = CharacterHelpers::Grid();
    return grid != nullptr ? grid->GetBottomRightPos() : kStandardBottomRight;
}

int AliveEnemies(const Entity_NPC& npc)
{
    return std::max(npc.GetAliveEnemyCount(), 0);
}

int PathValueAt(int cell)
{
    const RoomGrid* grid = CharacterHelpers::Grid();
    if (grid == nullptr || cell < 0 || cell >= grid->GetSize())
        return 0;
    return grid->GetGridPath(cell);
}

Vector2 FreeSpotNear(const Vector2& position, float step)
{
    return ActiveRoom().FreePickupSpawnPosition(position, step, false);
}

void EqualiseChain(Entity& head)
{
    float lowest = head.HitPoints - head.GetFrameDamage();
    for (Entity* down = head.GetChild(); down != nullptr; down = down->GetChild())
        lowest = std::min(lowest, down->HitPoints - down->GetFrameDamage());
    // The lowest health is settled over the whole chain before the first hit is dealt, so no
    // segment's hit shifts the level for the next. With no damage pending, segments at 100 and 80
    // end with a hit of 20 on the first. The Child links have to end in null for either loop to
    // stop.
    for (Entity* segment = &head; segment != nullptr; segment = segment->GetChild())
    {
        if (segment->HitPoints - segment->GetFrameDamage() > lowest)
            segment->TakeDamage(segment->HitPoints - lowest, 0, EntityRef::FromEntity(&head), 30);
    }
}

float HealthFraction(const Entity& entity)
{
    return entity.MaxHitPoints > 0.0f ? entity.HitPoints / entity.MaxHitPoints : 0.0f;
}

void KeepBelowArenaTop(Entity& entity)
{
    // Y grows downwards, so a smaller value is higher up and gets pushed down to the limit.
    if (ActiveRoom().RoomBossID() == BossWithoutWalls && entity.Position.Y < kArenaTop)
        entity.Position.Y = kArenaTop;
}

Vector2 ClampIntoRoom(const Vector2& position, float margin)
{
    const RoomGrid* grid = CharacterHelpers::Grid();
    return grid != nullptr ? grid->ClampPosition(position, margin, margin, margin, margin) : position;
}

Vector2 RandomRoomSpot(const Vector2& fallback, float margin)
{
    const RoomGrid* grid = CharacterHelpers::Grid();
    return grid != nullptr ? grid->GetRandomPosition(margin) : fallback;
}

Entity* SplatOnWall(Entity_NPC& npc, float minSize, float spread)
{
    const float margin = -24.0f * RandomFloat();
    const Vector2 normal = npc.GetGridCollisionNormal();
    // The normal is followed toward the wall, and 200 units usually overshoot it; the clamp then
    // brings the point back. A negative margin widens the room, so the point can land in the
    // wall's own cell.
    const Vector2 at = ClampIntoRoom(npc.Position + normal * 200.0f, margin);
    const GridEntityType kind = ActiveRoom().GridTypeInCell(CharacterHelpers::CellAt(at));
    if (kind != GridEntityType::Wall && kind != GridEntityType::Door)
        return nullptr;
    Entity* splat = npc.MakeSplat(minSize + spread * RandomFloat());
    if (splat == nullptr)
        return nullptr;
    splat->Position = at;
    splat->SetColor(npc.SplatColor, -1, 255, false, true);
    splat->AddEntityFlags(EntityFlag::WallDecal);
    // Snapping first keeps the stain square to the wall: a normal of (1, 0) has angle 0 and gives
    // a rotation of 90.
    splat->GetSprite().Rotation = SnapToMajorAxis(normal).GetAngleDegrees() + 90.0f;
    splat->Update();
    return splat;
}

} // namespace BossHelpers
