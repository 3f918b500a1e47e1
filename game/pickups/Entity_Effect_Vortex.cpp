/*
 * Drives a vortex that drops into the room, then pulls entities in and breaks rocks ring by ring
 * until its timeout kills it. The same variant also serves as its decoration: a nonzero SubType
 * marks a piece that only holds its place until its animation ends. After landing, TargetPosition
 * is the anchor and m_timeout the clock that spawning and rock breaking read. The pull and the
 * ring check go on while the death animation plays, because they depend on State and not on
 * m_dead.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "pickups/Entity_Pickup.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kVortexPiece = 1;
constexpr int32_t kVortexLife = 180;
constexpr int32_t kDestroyedGridState = 2;
// The rock rings: one ring of this width goes every this many frames.
constexpr float kRingWidth = 32.0f;
constexpr int32_t kRingFrames = 22;
constexpr float kPullReach = 280.0f;
constexpr float kHeavyMass = 60.0f;
constexpr float kUnmovableMass = 1000.0f;
constexpr int32_t kSmokeParticle = 88;
constexpr int32_t kSparkParticle = 66;

bool IsRock(GridEntityType type)
{
    switch (type)
    {
    case GridEntityType::Rock: case GridEntityType::RockTinted: case GridEntityType::RockBomb:
    case GridEntityType::RockAlt: case GridEntityType::RockSuperSpecial:
        return true;
    default:
        return false;
    }
}

bool IsRerollablePickup(const Entity& entity)
{
    // The type test also makes the cast below valid. Collectibles are refused first, and a price
    // other than 0, even a negative one, rules a pickup out.
    if (entity.Type != EntPickup || entity.Variant == PickupCollectible)
        return false;
    const auto& pickup = static_cast<const Entity_Pickup&>(entity);
    return pickup.Price == 0 && pickup.CanReroll();
}

} // namespace

// Falls in, then swallows the room for 180 frames: pulls what moves and breaks the rocks in
// rings growing from it.
bool Entity_Effect::UpdateVortex()
{
    if (SubType != 0)
        return UpdateVortexPiece();
    if (State == 0)
    {
        PositionOffset.Y += 1.0f;
        Velocity *= 0.84f;
        // The drop gains one unit per step, so a start at -50 lands after 40 steps, at -10, and is
        // then set to 0.
        if (PositionOffset.Y > -11.0f)
        {
            State = 1;
            PlayIfPresent("Init", true);
            PositionOffset.Y = 0.0f;
            SetRenderLayer(0);
            SetTimeout(kVortexLife);
            // The landing spot must be stored here, since later steps pin Position to it.
            TargetPosition = Position;
            Run::PlaySound(SoundBeamFire, 1.0f, 2, false, 0.186f);
        }
    }
    else
    {
        Velocity *= 0.1f;
        Position = TargetPosition;
        if (m_sprite.IsFinished("") && !m_dead)
            PlayIfPresent("Idle", true);
        m_sprite.Color.SetTint(RandomFloat(), RandomFloat(), RandomFloat(), 1.0f);
        // The size swings between 1.65 and 1.95, one swing taking about 16 frames.
        const float scale = 1.8f + std::sin(static_cast<float>(CurrentStepFacts().FrameCount) * 0.4f) * 0.15f;
        m_sprite.Scale = Vector2(scale, scale);
        // Pieces stop 12 counts before the end, so few are left when the vortex closes.
        if (m_timeout > 12 && m_timeout < 175)
            SpawnVortexPieces();
        PullTowardsVortex();
        BreakRockRings();
    }
    if (m_dead)
    {
        PlayIfPresent("Death", false);
        // Without a loaded sprite no animation could finish, so the vortex is removed directly.
        if (m_sprite.IsFinished("Death") || !m_sprite.Loaded)
        {
            Remove();
            return false;
        }
    }
    const Vector2 clamped = ClampIntoRoom(Position, 20.0f);
    if (clamped != Position)
    {
        // The velocity points back inside at 0.3 of the overshoot: 10 units out gives a speed of
        // 3.
        Velocity = (clamped - Position) * 0.3f;
        Position = clamped;
    }
    return true;
}

bool Entity_Effect::UpdateVortexPiece()
{
    // A zero vector stands for an unset anchor, so the first step stores the place where the piece
    // was spawned.
    if (TargetPosition == Vector2())
        TargetPosition = Position;
    if (m_sprite.IsFinished("") || !m_sprite.Loaded)
    {
        Remove();
        return false;
    }
    Velocity *= 0.1f;
    Position = TargetPosition;
    return true;
}

void Entity_Effect::SpawnVortexPieces()
{
    RoomServices& room = ActiveRoom();
    const Vector2 unit = RandomVector();
    const Vector2 offset(unit.X * 20.0f, unit.Y * 9.0f);
    // The nonzero subtype sends the piece to UpdateVortexPiece; with 0 it would become a full
    // vortex that spawns more.
    if (Entity* piece = room.Spawn(EntEffect, EffectVortex, Position + offset, Vector2(), this, kVortexPiece, Random()))
    {
        const Vector2 n = offset.Normalized();
        // Pieces sit on a flat ellipse, 20 wide and 9 high from the centre. The height factor
        // falls from 0.79 at the sides to 0.34 at the top and bottom.
        piece->GetSprite().Scale = Vector2(0.72f, 0.79f - std::fabs(n.Y) * 0.45f);
        piece->GetSprite().Rotation = offset.GetAngleDegrees() + 90.0f;
    }
    if (CurrentStepFacts().FrameCount % 6 == 0)
        room.SpawnParticles(Position + Vector2((RandomFloat() * 2.0f - 1.0f) * 44.0f, (RandomFloat() * 2.0f - 1.0f) * 22.0f),
                            kSmokeParticle, 1, 5.0f);
    room.SpawnParticles(Position, kSparkParticle, 1, -3.0f);
}

void Entity_Effect::PullTowardsVortex()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const bool evenFrame = CurrentStepFacts().FrameCount % 2 == 0;
    for (Entity* entity : list->GetUpdateList())
    {
        if (entity == this || !entity->Exists())
            continue;
        const Vector2 towards = Position - entity->Position;
        if (entity->IsPlayer())
        {
            // Players and bombs gain a fixed push and keep their own motion, unlike the entities
            // further down, whose velocity is replaced. A player of exactly this mass is left
            // alone.
            if (entity->Mass != kUnmovableMass)
                entity->Velocity += towards.Resized(0.25f);
            continue;
        }
        if (entity->Type == EntBomb)
        {
            entity->Velocity += towards.Resized(0.85f);
            continue;
        }
        const bool enemy = entity->IsVulnerableEnemy();
        const bool projectile = entity->Type == EntProjectile;
        const bool pickup = IsRerollablePickup(*entity);
        if ((!enemy && !projectile && !pickup) || entity->Mass >= kHeavyMass)
            continue;
        // Almost nothing of the old velocity survives, so the pull does not build up from frame to
        // frame.
        Vector2 held = entity->Velocity * 0.00001f;
        if (held.Length() > 4.0f)
            held = held.Resized(4.0f);
        const float d = towards.Length();
        // The share falls with distance but never to zero, so the pull has no outer limit. At 140
        // units it is 140 / 280 * 0.6 = 0.3, giving an enemy a speed of 42, a projectile 29.4 and
        // a pickup 12.6.
        const float share = std::min(kPullReach, std::max(8.0f, kPullReach - d)) / kPullReach * 0.6f;
        const float factor = pickup ? 0.3f : (projectile ? 0.7f : 1.0f);
        // Turning the pull by 8 degrees makes things spiral in instead of flying straight at the
        // centre.
        entity->Velocity = held + (towards * share).Rotated(8.0f) * factor;
        if (enemy && d < 50.0f && evenFrame)
            entity->TakeDamage(0.4f, 0, EntityRef::FromEntity(this), 100);
    }
}

// The ring of rocks between R and R + 32 from the vortex breaks when the countdown reaches a
// multiple of 22, R growing by 32 each time.
void Entity_Effect::BreakRockRings()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    RoomServices& room = ActiveRoom();
    // The ring moves out a few frames before it breaks. At timeout 158, 22 frames have passed and
    // it covers 32 to 64; the break comes at 154, the next multiple of 22.
    const float inner = std::floor(static_cast<float>(kVortexLife - m_timeout) / kRingFrames) * kRingWidth;
    const bool breaks = m_timeout % kRingFrames == 0;
    const bool evenFrame = CurrentStepFacts().FrameCount % 2 == 0;
    const int32_t cells = grid->GetWidth() * grid->GetHeight();
    for (int32_t index = 0; index < cells; ++index)
    {
        // Each cell is looked up again by index, so destroying one rock leaves no stale pointer
        // for the next.
        const GridEntity* rock = room.GridEntityInCell(index);
        if (rock == nullptr || !IsRock(rock->GetType()) || rock->GetState() == kDestroyedGridState)
            continue;
        const Vector2 cell = grid->GetGridPosition(index);
        const float d = cell.Distance(Position);
        if (d < inner || d >= inner + kRingWidth)
            continue;
        if (breaks)
            room.DestroyGridAt(index, false);
        else if (evenFrame)
            room.SpawnParticles(cell + RandomVector() * 3.0f, kSmokeParticle, 1, 3.0f);
    }
}
