/*
 * Deals a beam's damage to the grid and to entities. DoDamage drives both: the grid pass hurts
 * grid entities in the cells the beam meets, then the entity pass gathers what CanDamage allows,
 * tests each candidate against the beam's shape and hands the hits to DamageEntity. SampleLaser
 * chooses the shape throughout: the path's samples when set, otherwise a straight line from
 * Position along AngleDegrees. Which side the beam is on decides whom it may hurt and whether a
 * straight beam hurts the grid.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/BoundedList.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kMaxCandidates = 256;
constexpr uint32_t kLaserDamage = 0x8;
constexpr int32_t kHitCountdown = 30;
// The shot blocker takes beams for its player; the decoy does too in the fear challenge.
bool PassesHitToPlayer(const Entity& familiar)
{
    return familiar.Variant == FamiliarShotBlocker ||
           (familiar.Variant == FamiliarDecoy && CurrentStepFacts().Challenge == ChallengeFear);
}

// Targets that block beams without being enemies: hit only by the players' side.
constexpr int32_t kBeamTargetTypes[] = {33, 245, 292};
// Familiars that stand in the beams and take the hit for their player.
constexpr int32_t kShieldFamiliarVariants[] = {62, 67};
// How far behind its first sample a thick beam still hits.
constexpr float kBackReach = 16.0f;
constexpr float kCellSize = 40.0f;
// The origin is the centre of the first cell, not its corner.
constexpr float kGridOriginX = 40.0f;
constexpr float kGridOriginY = 120.0f;

bool IsBeamTargetType(int32_t type)
{
    return std::find(std::begin(kBeamTargetTypes), std::end(kBeamTargetTypes), type) != std::end(kBeamTargetTypes);
}

bool IsShieldFamiliar(const Entity& entity)
{
    return entity.Type == EntFamiliar && std::find(std::begin(kShieldFamiliarVariants),
                                                   std::end(kShieldFamiliarVariants),
                                                   entity.Variant) != std::end(kShieldFamiliarVariants);
}

// Squared distance from point to the segment a-b, the segment's parameter clamped to 0..1.
float SegmentDistanceSquared(const Vector2& point, const Vector2& a, const Vector2& b, float& t)
{
    const Vector2 ab = b - a;
    const float lengthSquared = ab.LengthSquared();
    // Two equal ends leave no direction to project on, so the segment counts as the point a.
    t = lengthSquared > 0.0f ? std::clamp((point - a).Dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return point.DistanceSquared(a + ab * t);
}

// The cell under a point, the nearest cell centre counting: -1 off the grid.
int32_t CellUnder(const RoomGrid& grid, const Vector2& point)
{
    // Adding a half before the cut to whole numbers picks the nearest centre: X 130 gives 90 / 40
    // + 0.5 = 2.75, so column 2, centred at 120.
    const int32_t column = static_cast<int32_t>((point.X - kGridOriginX) / kCellSize + 0.5f);
    const int32_t row = static_cast<int32_t>((point.Y - kGridOriginY) / kCellSize + 0.5f);
    return grid.GetGridIndexAt(column, row);
}

} // namespace

// The spawner type is asked first, so a beam spawned by a player or familiar keeps its side even
// without a parent. A tear as parent counts only if a player spawned it.
bool Entity_Laser::IsPlayerSideBeam() const
{
    if (SpawnerType == EntPlayer || SpawnerType == EntFamiliar)
        return true;
    const Entity* parent = GetParent();
    if (parent == nullptr)
        return false;
    return parent->Type == EntPlayer || parent->Type == EntFamiliar ||
           (parent->Type == EntTear && parent->SpawnerType == EntPlayer);
}

// Shield familiars skip the first test, so having no hit points or collision class does not rule
// them out. Next, a beam spares the parent's own entity type unless the parent is charmed. The
// players' side then hurts vulnerable enemies that are not friendly, and the listed beam targets;
// the other side hurts players, shields and vulnerable enemies of other types.
bool Entity_Laser::CanDamage(const Entity& entity) const
{
    const bool shield = IsShieldFamiliar(entity);
    const Entity* parent = GetParent();
    if (!shield && (&entity == parent || entity.IsDead() ||
                    entity.GetEntityCollisionClass() == EntityCollisionClass::None || entity.MaxHitPoints <= 0.0f))
        return false;
    if (parent != nullptr && entity.Type == parent->Type && !parent->HasEntityFlags(EntityFlag::Charmed))
        return false;
    if (IsPlayerSideBeam())
    {
        if (entity.IsVulnerableEnemy() && !entity.HasEntityFlags(EntityFlag::Friendly))
            return true;
        return entity.GetEntityCollisionClass() != EntityCollisionClass::None && IsBeamTargetType(entity.Type);
    }
    return entity.Type == EntPlayer || entity.IsVulnerableEnemy() || shield;
}

// The grid pass looks only at the sample points, the entity pass at the segments between them, so
// Simplify has to come between the two. OneHit clears the damage after the whole entity pass, so
// every target of that pass still gets the full amount.
void Entity_Laser::DoDamage()
{
    HurtGrid(PositionOffset * 0.8f);
    if (SampleLaser)
        m_path.Simplify(0.001f);
    HitEntities(CollisionDamage * RingDistanceFactor());
    if (OneHit)
        CollisionDamage = 0.0f;
}

// Scales a ring's damage by its distance from the player, flat beyond 500. A growing ring runs
// from 0.5 at the player to 1.5, a dwindling one from 1.5 to 0.5, and both give 1 at 250. If both
// flags are set, dwindling wins. Without a player the distance counts as 0.
float Entity_Laser::RingDistanceFactor() const
{
    const bool grows = HasTearFlag(TearFlags, TearFlagGrowInFlight);
    const bool dwindles = HasTearFlag(TearFlags, TearFlagDwindle);
    if ((SubType != LaserSubTypeDriftingRing && SubType != LaserSubTypeFlyingRing) || (!grows && !dwindles))
        return 1.0f;
    const Entity* parent = GetParent();
    const Entity* player = parent != nullptr && parent->Type == EntPlayer ? parent : Run::Player(0);
    const float h = player != nullptr ? std::min(player->Position.Distance(Position), 500.0f) / 500.0f : 0.0f;
    return dwindles ? 1.5f - h : h + 0.5f;
}

void Entity_Laser::HurtGrid(const Vector2& offset) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    // Sampled beams of either side hurt the grid, straight ones only from the players' side.
    if (SampleLaser)
        HurtGridAlongSamples(offset, *grid);
    else if (IsPlayerSideBeam())
        HurtGridAhead(offset, *grid);
}

void Entity_Laser::HurtGridAlongSamples(const Vector2& offset, const RoomGrid& grid) const
{
    const HomingLaser::SampleList& samples = m_path.Samples;
    const int32_t n = samples.Size();
    if (n < 2)
        return;
    // Each cell is kept once, so a beam with several samples in one cell hurts it a single time
    // per pass. The one extra slot is for the cell past the end.
    BoundedList<int32_t, HomingLaser::kMaxSamples + 1> cells;
    auto gather = [&](int32_t cell) {
        if (cell >= 0 && cell < RoomGrid::kMaxGridSize &&
            std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.Append(cell);
    };
    // The first two samples, next to the beam's origin, are left out.
    for (int32_t i = 2; i < n; ++i)
    {
        const GridCollisionClass collision = grid.GetGridCollisionAtPos(samples[i] + offset);
        if (collision != GridCollisionClass::None && collision != GridCollisionClass::Pit)
            gather(CellUnder(grid, samples[i] + offset));
    }
    // Just past the end: the obstacle the beam was cut at.
    const Vector2 lastStep = (samples[n - 1] - samples[n - 2]).Normalized();
    // Measured from the last sample but one and taken without a collision test; the check for a
    // grid entity below drops it if the cell is empty.
    gather(CellUnder(grid, samples[n - 2] + lastStep * 35.0f + offset));
    for (int32_t cell : cells)
        if (grid.HasGridEntity(cell))
            ActiveRoom().HurtGridInCell(cell, 1);
}

void Entity_Laser::HurtGridAhead(const Vector2& offset, const RoomGrid& grid) const
{
    const Vector2 d = Vector2::FromAngle(AngleDegrees);
    const int32_t cellCount = std::min(grid.GetSize(), RoomGrid::kMaxGridSize);
    for (int32_t cell = 0; cell < cellCount; ++cell)
    {
        if (!grid.HasGridEntity(cell))
            continue;
        // The cross product with the unit direction gives the distance from the beam's line, the
        // dot product how far ahead the cell lies. A beam of size 10 reaches 25 to each side: a
        // cell centre 20 off is hurt, one 30 off is not.
        const Vector2 r = grid.GetGridPosition(cell) - Position + offset;
        // No limit along the beam: everything in line ahead of it is hurt.
        if (std::fabs(d.X * r.Y - d.Y * r.X) < Size + 15.0f && d.Dot(r) > 0.0f)
            ActiveRoom().HurtGridInCell(cell, 1);
    }
}

void Entity_Laser::HitEntities(float damage)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // Gathered first: a hit may spawn into the list being read.
    BoundedList<Entity*, kMaxCandidates> candidates;
    for (Entity* entity : list->GetRoomList())
        if (entity != this && entity->Exists() && CanDamage(*entity))
            candidates.Append(entity);
    for (Entity* entity : candidates)
    {
        if (SampleLaser ? !HitsAlongSamples(*entity) : !HitsStraight(*entity))
            continue;
        // Projectiles and effects are destroyed outright, whatever the beam's damage.
        if (entity->Type == EntProjectile || entity->Type == EntEffect)
        {
            entity->Die();
            continue;
        }
        DamageEntity(damage, *entity);
    }
}

// Tests the entity's centre along the beam and its size only across it, so one centred behind the
// origin is missed. A cone ignores both sizes: 200 away it reaches 20 to each side. The vertical
// offset lengthens the reach, so a length of 100 drawn 30 higher hits up to 130.
bool Entity_Laser::HitsStraight(const Entity& entity) const
{
    const Vector2 d = Vector2::FromAngle(AngleDegrees);
    const Vector2 r = entity.Position - Position;
    const float along = d.Dot(r);
    const float across = std::fabs(d.X * r.Y - d.Y * r.X);
    // The fixed short beam widens like a cone.
    const float width = Variant == LaserCone ? r.Length() * 0.1f : entity.Size + Size;
    return across < width && along > 0.0f && along < std::fabs(PositionOffset.Y) + LaserLength;
}

// Compares squared distances, so no root is needed per segment. A path with a single sample has no
// segment and can hit only through the test behind it, which is for the two variants named there.
bool Entity_Laser::HitsAlongSamples(const Entity& entity) const
{
    const HomingLaser::SampleList& samples = m_path.Samples;
    const int32_t n = samples.Size();
    const float reach = entity.Size + Size;
    const float reachSquared = reach * reach;
    if (n >= 1 && (Variant == LaserBeam || Variant == LaserBurstBeam))
    {
        const Vector2 behind = samples[0] - Vector2::FromAngle(AngleDegrees) * kBackReach;
        if (entity.Position.DistanceSquared(behind) < reachSquared)
            return true;
    }
    const Entity* parent = GetParent();
    const RoomGrid* grid = CurrentStepFacts().Grid;
    for (int32_t i = 0; i + 1 < n; ++i)
    {
        Vector2 from = samples[i];
        Vector2 to = samples[i + 1];
        // A player's open beam reaches the wall even where its smoothed end still lags.
        const bool lastOfPlayer = i + 2 == n && parent != nullptr && parent->Type == EntPlayer && m_maxDistance <= 0.0f &&
                                  !GridHit && grid != nullptr && grid->IsPositionInRoom(from, 0.0f);
        // Only the last segment is stretched, and only while the beam has no maximum distance, has
        // hit no grid and that segment starts inside the room; otherwise the beam would hit past
        // the place where it was stopped.
        if (lastOfPlayer)
            to = CalculateEndPoint(from, (to - from).Normalized(), Vector2(), this, 0.0f);
        float t = 0.0f;
        if (SegmentDistanceSquared(entity.Position, from, to, t) < reachSquared)
            return true;
    }
    return false;
}

// Players and the familiars that pass hits on take a fixed 1, whatever damage the beam carries.
// The spawner is named as the source of the damage, the beam itself as the source of the status
// effects that take one.
void Entity_Laser::DamageEntity(float damage, Entity& entity)
{
    const EntityRef source = EntityRef::FromEntity(GetSpawnerEntity());
    if (entity.Type == EntPlayer)
    {
        entity.TakeDamage(1.0f, kLaserDamage, source, kHitCountdown);
        return;
    }
    // The familiar passes the hit on to its player, marked as passed on.
    if (entity.Type == EntFamiliar && PassesHitToPlayer(entity))
    {
        entity.TakeDamage(1.0f, kLaserDamage, source, kHitCountdown);
        return;
    }
    entity.TakeDamage(damage, kLaserDamage, source, kHitCountdown);
    // Status effects need a player as the direct spawner; a familiar's beam deals its damage and
    // stops here.
    if (SpawnerType != EntPlayer)
        return;
    const EntityRef self = EntityRef::FromEntity(this);
    // Each flag is tested on its own, so one hit can add several effects.
    if (HasTearFlag(TearFlags, TearFlagSlow))
        entity.AddSlowing(self, 60, 0.9f, ColorMod(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f));
    if (HasTearFlag(TearFlags, TearFlagPoison))
        entity.AddPoison(self, 40, 2.0f);
    if (HasTearFlag(TearFlags, TearFlagFreeze))
        entity.AddFreeze(self, 50);
    if (HasTearFlag(TearFlags, TearFlagCharm))
        entity.AddCharmed(150);
    // The random part spreads the value over 150 to 179.
    if (HasTearFlag(TearFlags, TearFlagConfuse))
        entity.AddConfusion(self, 150 + static_cast<int32_t>(Random() % 30), false);
    if (HasTearFlag(TearFlags, TearFlagLastingConfusion))
        entity.AddConfusion(self, entity.IsBoss() ? -300 : -99999999, false);
    if (HasTearFlag(TearFlags, TearFlagFear))
        entity.AddFear(self, -150);
    if (HasTearFlag(TearFlags, TearFlagFire))
        entity.AddBurn(self, 40, 2.0f);
    if (HasTearFlag(TearFlags, TearFlagShrink))
        entity.AddShrink(self, -150);
}
