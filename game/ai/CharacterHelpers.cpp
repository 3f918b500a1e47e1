/*
 * Wraps the room, grid and entity calls that monster routines have in common, keeping no state of
 * its own. Questions about cells go to the current step's grid through Grid(), while path marks,
 * spawns and blasts go to ActiveRoom(). CellAt turns a position into a cell number, or -1 for
 * none, and MarkCell and CellCentre both accept that -1. SpawnNpc, SpawnEffect and
 * ExplodeLeavingCrater make their entities through Spawn, which draws a seed from the shared
 * generator, so reordering them changes the random sequence.
 */
#include "ai/CharacterHelpers.h"

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;

namespace CharacterHelpers {

namespace {

constexpr int32_t kChampionHighPitch = 18;
constexpr int32_t kChampionLowPitch = 19;
constexpr int32_t kStateThrown = 6;
// Damage flags: an explosion, and one that still hurts what explosions spare.
constexpr uint32_t kHitExplosion = 0x4;
constexpr uint32_t kHitExplosionThatHurts = 0x1000;
// Outside the room, as the roller's cell test reads it.
constexpr int32_t kCollisionOutside = 4;
// The large lob's projectile flag: it falls in an arc.
constexpr uint64_t kShotArcs = 0x2;
// Grid path values from here on mark a cell as taken.
constexpr int32_t kMarkedCell = 500;

// Looks one step up the spawn chain: a shot made by a familiar passes on its SpawnerType, though
// its own Type is neither player nor familiar.
bool IsFromPlayerSide(const EntityRef& source)
{
    return source.Type == EntPlayer || source.SpawnerType == EntPlayer || source.SpawnerType == EntFamiliar;
}

} // namespace

const RoomGrid* Grid()
{
    return CurrentStepFacts().Grid;
}

float ChampionPitch(const Entity_NPC& npc)
{
    if (!npc.IsChampion())
        return 1.0f;
    if (npc.GetChampionColorIdx() == kChampionHighPitch)
        return 1.5f;
    return npc.GetChampionColorIdx() == kChampionLowPitch ? 0.5f : 1.0f;
}

bool ShotLeavesThisFrame(const Entity_NPC& npc)
{
    return npc.ProjectileDelay == 1;
}

bool IsFearedOrShrunk(const Entity& entity)
{
    return entity.HasEntityFlags(kFearOrShrink);
}

bool IsDisabled(const Entity& entity)
{
    return entity.HasEntityFlags(kDisabled);
}

int32_t CellAt(const Vector2& position)
{
    const RoomGrid* grid = Grid();
    return grid != nullptr ? grid->GetGridIndex(position) : -1;
}

Vector2 CellCentre(int32_t cell, const Vector2& fallback)
{
    const RoomGrid* grid = Grid();
    // Valid cells run from 0 to GetSize() - 1; any other number gets the fallback too, just as a
    // missing grid does.
    if (grid == nullptr || cell < 0 || cell >= grid->GetSize())
        return fallback;
    return grid->GetGridPosition(cell);
}

void MarkCell(int32_t cell, int32_t value)
{
    // Drops the -1 that CellAt gives off the grid, so the two calls can be chained without a test
    // between them.
    if (cell >= 0)
        ActiveRoom().SetGridPathAt(cell, value);
}

int32_t CollisionAt(const Vector2& position)
{
    const RoomGrid* grid = Grid();
    const int32_t cell = grid != nullptr ? grid->GetGridIndex(position) : -1;
    // A missing grid also ends here, as cell -1, so the grid is never null at the last line.
    if (cell < 0)
        return kCollisionOutside;
    return static_cast<int32_t>(grid->GetGridCollision(cell));
}

Vector2 UnitOrZero(const Vector2& vector)
{
    return vector.Normalized();
}

Vector2 TargetPositionOf(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position : npc.Position;
}

Entity* Spawn(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity, Entity* spawner,
              int32_t subtype)
{
    // The seed is drawn before the room can refuse, so a refused spawn still uses up one random
    // number.
    return ActiveRoom().Spawn(type, variant, position, velocity, spawner, subtype, Random());
}

Entity_NPC* SpawnNpc(int32_t type, int32_t variant, const Vector2& position, Entity* spawner)
{
    return Entity_NPC::From(Spawn(type, variant, position, Vector2(), spawner));
}

Entity* SpawnEffect(int32_t variant, const Vector2& position, Entity* spawner, int32_t timeout, float spriteScale)
{
    Entity* effect = Spawn(EntEffect, variant, position, Vector2(), spawner);
    if (effect == nullptr)
        return nullptr;
    // Scale and timeout are set ahead of the update below so that it already sees them; 0 for
    // either keeps what the spawn gave.
    if (spriteScale > 0.0f)
        effect->GetSprite().Scale = Vector2(spriteScale, spriteScale);
    if (timeout > 0)
        effect->SetTimeout(timeout);
    effect->Update();
    return effect;
}

void WakeAtOnce(Entity* minion)
{
    if (minion == nullptr)
        return;
    // Cleared first, or the update would still find the minion appearing.
    minion->ClearEntityFlags(EntityFlag::Appearing);
    minion->Update();
}

void ThrowIntoArc(Entity_NPC& minion, const Vector2& from, const Vector2& spot, float lift)
{
    // The mark, 900, is above the 500 limit in DrawSpotAwayFromPlayer, so that draw passes over
    // the landing cell while the mark stands.
    MarkCell(CellAt(spot), kCellStanding);
    minion.Position = from;
    minion.TargetPosition = spot;
    minion.State = kStateThrown;
    minion.PositionOffset.Y -= lift;
    // One twenty-fifth of the way per step: a spot 100 units to the right gives a speed of 4,
    // which covers the distance in 25 steps.
    minion.Velocity = (spot - from) * 0.04f;
    minion.V1 = minion.Velocity;
    minion.V2.Y = -8.0f;
}

void MakeLargeLob(Entity* shot, float accelDrop, float speedDrop)
{
    auto* projectile = Entity_Projectile::From(shot);
    if (projectile == nullptr)
        return;
    projectile->ProjectileFlags |= kShotArcs;
    projectile->FallingAccel -= accelDrop;
    projectile->Scale = 1.6f;
    projectile->Velocity *= 0.55f;
    // Scaled first, then lowered, so speedDrop counts in full: with the default 13, a falling
    // speed of -10 becomes -7 - 13 = -20.
    projectile->FallingSpeed = projectile->FallingSpeed * 0.7f - speedDrop;
    ColorMod green;
    green.SetColorize(0.4f, 2.0f, 0.5f, 1.0f);
    projectile->SetColor(green, -1, 255, false, true);
}

Entity_Laser* ShootAngle(int32_t variant, const Vector2& position, float angle, int32_t timeout, const Vector2& offset,
                         Entity* source)
{
    return Entity_Laser::ShootAngle(variant, position, angle, timeout, offset, source);
}

void SetLaserAngle(Entity& laser, float angle)
{
    if (auto* beam = laser.ToLaser())
        beam->SetAngle(angle);
}

void Explode(const Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color, Entity* source,
             float radiusMultiplier, bool lineCheck, bool damageSource)
{
    ActiveRoom().BombExplosionEffects(position, damage, tearFlags, color, source, radiusMultiplier, lineCheck,
                                      damageSource);
}

bool RoomHasTriggerPlates()
{
    return ActiveRoom().RoomHasTriggerPlates();
}

int32_t RoomDoorsHeldFrames()
{
    return ActiveRoom().RoomDoorsHeldFrames();
}

void MarkLayoutSpawnSpent(const Entity& entity)
{
    if (entity.SpawnGridIndex >= 0)
        ActiveRoom().ConsumeLayoutSpawn(entity.SpawnGridIndex);
}

float CancelOutsideBlasts(Entity& entity)
{
    // Written as a negated test so that a NaN amount leaves here as well.
    if (!(entity.GetFrameDamage() > 0.0f))
        return 0.0f;
    const auto& hits = entity.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        const Entity::DamageRecord& hit = hits[i];
        // Flags 0x4 from a monster's bomb are cancelled, 0x1004 from the same bomb stay, and so
        // does any blast from the player's side. The record is set to 0 rather than removed, which
        // keeps the indices of the loop valid.
        if ((hit.Flags & kHitExplosion) != 0 && (hit.Flags & kHitExplosionThatHurts) == 0 &&
            !IsFromPlayerSide(hit.Source))
            entity.SetPendingDamageAmount(i, 0.0f);
    }
    return entity.GetFrameDamage();
}

void CancelHitsFromOwnKind(Entity& entity)
{
    if (!(entity.GetFrameDamage() > 0.0f))
        return;
    const auto& hits = entity.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // Tests who spawned the source, not the source itself: a shot fired by the same type is
        // cancelled, while a direct hit from that type counts unless its own spawner matches too.
        if (hits[i].Source.SpawnerType == entity.Type)
            entity.SetPendingDamageAmount(i, 0.0f);
    }
}

Entity* NearestPlayer(const Vector2& position)
{
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const float distance = (player->Position - position).LengthSquared();
        // Squared distances order the same way as real ones and need no root. The strict
        // comparison leaves a tie with the lower player index.
        if (nearest == nullptr || distance < best)
        {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

void ExplodeLeavingCrater(Entity_NPC& npc)
{
    ActiveRoom().BombDamageFrom(npc.Position, 40.0f, 60.0f, &npc, kHitExplosion);
    // The room's record needs the crater's seed, so nothing is recorded when the spawn is refused;
    // the explosion below is made either way.
    if (Entity* crater = Spawn(EntEffect, EffectCrater, npc.Position, Vector2(), nullptr))
        ActiveRoom().AddRoomPersistentEffect(EntEffect, EffectCrater, npc.Position, crater->InitSeed);
    Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), nullptr);
}

bool StartAnimation(Entity_NPC& npc, const char* name)
{
    ANM2& sprite = npc.GetSprite();
    if (!sprite.SetAnimation(name))
        return false;
    // Runs for the animation that is already current too, so asking for it again starts it over.
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
    return true;
}

Vector2 FirstPlayerPosition(const Vector2& fallback)
{
    const Entity* player = Run::Player(0);
    return player != nullptr ? player->Position : fallback;
}

bool DrawSpotAwayFromPlayer(float near, float far, Vector2& spot)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    const Vector2 candidate = grid->GetRandomPosition(20.0f);
    // Without a player the candidate is measured against itself, giving distance 0, which fails
    // for any near of 0 or more. The distance is taken to the drawn point, before it moves to its
    // cell's centre. Each call tries one candidate only, so a caller must be ready for false.
    const float distance = (candidate - FirstPlayerPosition(candidate)).Length();
    if (distance <= near || distance >= far)
        return false;
    const int32_t cell = grid->GetGridIndex(candidate);
    if (cell < 0 || grid->GetGridPath(cell) >= kMarkedCell)
        return false;
    spot = grid->GetGridPosition(cell);
    return true;
}

void DriftDiagonally(Entity& entity, float push)
{
    if (entity.Friction == 0.0f)
        return;
    // With push 0.5 and friction 0.8 the step is 0.625, and a velocity of (-2, 0) becomes (-2.625,
    // 0.625).
    const float step = push / entity.Friction;
    entity.Velocity.X += entity.Velocity.X < 0.0f ? -step : step;
    entity.Velocity.Y += entity.Velocity.Y < 0.0f ? -step : step;
}

// The cells of a one-screen room, walls included.
constexpr int kOneScreenColumns = 15;
constexpr int kOneScreenRows = 9;

bool RoomHasDoorSlot(int32_t slot)
{
    if (slot < 0 || slot >= RoomGrid::kDoorSlotCount)
        return false;
    // Answered before the grid is fetched, so these four slots exist even while no room runs.
    if (slot < 4)
        return true;
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    // Slots 4 and 6 depend on height, 5 and 7 on width: a room 15 cells wide and 17 high has the
    // first pair but not the second.
    const bool lowerSide = slot == 4 || slot == 6;
    return lowerSide ? grid->GetHeight() > kOneScreenRows : grid->GetWidth() > kOneScreenColumns;
}

void DrawFlat(Entity& entity, bool raised)
{
    // The depth key of a place a little above the room's top: below every entity in the room.
    entity.DepthOffset = (raised ? -50.0f : -100.0f) - entity.Position.Y;
}

} // namespace CharacterHelpers
