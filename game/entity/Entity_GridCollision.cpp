#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Math/Directions.h"
#include "System/Log.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity.h"
#include "roomgrid/RoomGrid.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kCellHalf = 20.0f;
constexpr float kBridgeReach = 40.0f;
// Sums of sample points below this length are rounding left over from points that cancel.
constexpr float kCancelledSquared = 0.001f;
constexpr float kMinPushReach = 2.0f;
constexpr int kGroundPushRounds = 12;
constexpr int kPushRounds = 6;
constexpr float kBounce = 1.8f;
constexpr float kPlayerBounce = 0.9f;
constexpr float kBounceLoss = 0.1f;
constexpr float kWallFriction = 0.5f;
constexpr float kPoopReachSquared = 324.0f;
constexpr float kRockBreakSpeedSquared = 25.0f;


using Cell = GridCollisionClass;

bool IsWallLike(Cell k)
{
    return k == Cell::Wall || k == Cell::GroundBlocker;
}

// Whether a probe in a cell of class k stops an entity of grid class c while pushing out.
bool BlocksPushOut(EntityGridCollisionClass c, Cell k)
{
    switch (c)
    {
    case EntityGridCollisionClass::Ground:
        return k != Cell::None;
    case EntityGridCollisionClass::NoPits:
        return k != Cell::None && k != Cell::Pit;
    default:
        return IsWallLike(k);
    }
}

// Moves position back along -normal until the entity's outline just clears the blocked
// side, by bisecting the reach in the given number of rounds.
template <class Blocked>
Vector2 PushOut(const Vector2& position, const Vector2& normal, float reach, float speed, int rounds, Blocked blocked)
{
    float high = reach;
    float low = reach - std::max(speed, kMinPushReach);
    for (int round = 0; round < rounds; ++round)
    {
        const float middle = low + (high - low) * 0.5f;
        if (blocked(position + normal * middle))
            high = middle;
        else
            low = middle;
    }
    return position + normal * (low - reach);
}

float OutlineReach(float size, const Vector2& multi, const Vector2& normal)
{
    return size * Vector2(multi.X * normal.X, multi.Y * normal.Y).Length();
}

// Breaks the solid grid entity of the cell and bridges the pit one cell beyond it, seen from
// the mover. False when the entity is not solid or did not break.
bool BreakAndBridge(const RoomGrid& grid, int index, const Vector2& from)
{
    if (grid.GetGridCollision(index) != Cell::Solid || !ActiveRoom().DestroyGridAt(index, false))
        return false;
    const Vector2 center = grid.GetGridPosition(index);
    const int beyond = grid.GetGridIndex(center + SnapToMajorAxis(center - from) * kBridgeReach);
    if (beyond >= 0)
        ActiveRoom().MakeBridgeAt(beyond);
    return true;
}

// Whether a player-style sample of class k in the cell counts toward the push of grid class c.
bool PlayerSampleCounts(EntityGridCollisionClass c, Cell k, const RoomGrid& grid, int index)
{
    if (c == EntityGridCollisionClass::Walls)
        return k == Cell::Wall || (k == Cell::Solid && grid.GetGridEntityType(index) == GridEntityType::Door);
    if (c == EntityGridCollisionClass::Ground)
        return k != Cell::None && k != Cell::GroundBlocker;
    return false;
}

// The cells that stop an entity of grid class c at its probes: with none of them under
// the probes' bounding box, every probe misses and the sum stays zero.
RoomGrid::Blocking ProbeBlocking(EntityGridCollisionClass c)
{
    if (c == EntityGridCollisionClass::Ground)
        return RoomGrid::Blocking::AnyClass;
    if (c == EntityGridCollisionClass::NoPits)
        return RoomGrid::Blocking::AnyButPit;
    return RoomGrid::Blocking::WallLike;
}

// Whether any probe position + point can meet a cell that counts for grid class c, given the
// points' box. The probes' cells lie between the cells of the box's corners, since a cell's
// column and row grow with x and y; a sum rounds the same way for every point, so position
// + the box's corner is the corner of the probes' box.
bool SamplesMayMeetBlockingCells(const RoomGrid& grid, const Vector2& position, const Vector2& low,
                                 const Vector2& high, EntityGridCollisionClass c)
{
    return grid.TouchesCollision(position + low, position + high, ProbeBlocking(c));
}

// Whether a bullet-class entity at its position stands on a grid entity that stops it.
[[gnu::noinline]] bool BulletHitsGridEntity(const Entity& entity, const RoomGrid& grid)
{
    const Cell k = grid.GetGridCollisionAtPos(entity.Position);
    const bool hit = k == Cell::Solid || (IsWallLike(k) && CurrentStepFacts().RoomBossID != BossWithoutWalls) ||
                     (k == Cell::Object && entity.StopsAtGridObjects());
    const GridEntityType type = hit ? grid.GetGridEntityType(grid.GetGridIndex(entity.Position)) : GridEntityType::Null;
    return type != GridEntityType::Null && type != GridEntityType::Pit;
}

// a != b on either axis (NaN unequal to everything), both axes in one vector comparison.
bool Differs(const Vector2& a, const Vector2& b)
{
    using Pair = float __attribute__((vector_size(8)));
    using PairMask = int32_t __attribute__((vector_size(8)));
    const PairMask unequal = std::bit_cast<Pair>(a) != std::bit_cast<Pair>(b);
    return std::bit_cast<uint64_t>(unequal) != 0;
}

} // namespace

void Entity::CollideWithGrid(bool positionOnly)
{
    if (!positionOnly)
        m_collidesWithGrid = false;
    if (m_gridCollisionClass == EntityGridCollisionClass::None)
        return;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    if (m_gridCollisionClass == EntityGridCollisionClass::Bullet)
    {
        if (!positionOnly && BulletHitsGridEntity(*this, *grid))
        {
            m_collidesWithGrid = true;
            m_gridHitVelocity = Velocity;
        }
        return;
    }

    const Vector2 clamped = grid->ClampPosition(Position, 0.0f, 0.0f, 0.0f, 0.0f);
    // Read past the calls above rather than kept in a register that each call would save.
    const EntityGridCollisionClass c = m_gridCollisionClass;
    if (c == EntityGridCollisionClass::WallsX || c == EntityGridCollisionClass::WallsY)
    {
        float& axis = c == EntityGridCollisionClass::WallsX ? Position.X : Position.Y;
        const float target = c == EntityGridCollisionClass::WallsX ? clamped.X : clamped.Y;
        if (!positionOnly)
            m_collidesWithGrid = axis != target;
        axis = target;
        return;
    }
    // Both axes at once: whether a crowd pressed against a wall is held back is a coin toss.
    if (!positionOnly)
        m_collidesWithGrid = Differs(clamped, Position);
    Position = clamped;

    if (m_gridCollisionPoints.empty())
        return;
    // Away from every cell that stops this class the sum stays zero: skip the probes. The
    // open area settles most boxes; ProbeGrid asks the cells under the others.
    if (grid->InsideOpenArea(Position + m_gridPointsLow, Position + m_gridPointsHigh, ProbeBlocking(c)))
    {
        if (!positionOnly)
            m_gridCollisionNormal = Vector2();
        return;
    }
    ProbeGrid(*grid, positionOnly);
}

// Out of CollideWithGrid, which most entities leave before it on open floor: its registers
// would be saved and restored on every call.
void Entity::ProbeGrid(const RoomGrid& grid, bool positionOnly)
{
    const EntityGridCollisionClass c = m_gridCollisionClass;
    if (!SamplesMayMeetBlockingCells(grid, Position, m_gridPointsLow, m_gridPointsHigh, c))
    {
        if (!positionOnly)
            m_gridCollisionNormal = Vector2();
        return;
    }
    Vector2 sum;
    for (const Vector2& point : m_gridCollisionPoints)
    {
        const Vector2 probe = Position + point;
        const Cell k = grid.GetGridCollisionAtPos(probe);
        if (c == EntityGridCollisionClass::Ground)
        {
            if (k != Cell::None)
                sum += point;
            continue;
        }
        if (c != EntityGridCollisionClass::NoPits)
        {
            if (IsWallLike(k))
                sum += point;
            continue;
        }
        const int index = grid.GetGridIndex(probe);
        if (k != Cell::None && k != Cell::Pit && grid.GetGridEntityType(index) != GridEntityType::Pit)
            sum += point;
        if (!BreaksRocksWhileMoving() || positionOnly)
            continue;
        if ((k != Cell::Object && k != Cell::Solid) || !grid.HasGridEntity(index))
            continue;
        // Unless the rock breaks, the points summed so far are dropped.
        if (Velocity.LengthSquared() <= kRockBreakSpeedSquared || !BreakAndBridge(grid, index, Position))
            sum = Vector2();
    }

    if (sum == Vector2())
    {
        if (!positionOnly)
            m_gridCollisionNormal = Vector2();
        return;
    }

    if (sum.LengthSquared() < kCancelledSquared)
    {
        if (SlipsOutOfCellEdges())
        {
            const Vector2 offset = Position - grid.GetGridPosition(grid.GetGridIndex(Position));
            const float reachX = Size * SizeMulti.X;
            const float reachY = Size * SizeMulti.Y;
            if (std::fabs(offset.X) + reachX < kCellHalf || std::fabs(offset.Y) + reachY < kCellHalf)
            {
                if (std::fabs(SizeMulti.X * offset.X) > std::fabs(SizeMulti.Y * offset.Y))
                    sum = Vector2(offset.X > 0.0f ? -reachX : reachX, 0.0f);
                else
                    sum = Vector2(0.0f, offset.Y > 0.0f ? -reachY : reachY);
            }
        }
        else if (IsEnemy() && c == EntityGridCollisionClass::Ground)
        {
            const Vector2 free = grid.FindFreeTilePosition(Position, kCellHalf * 2.0f);
            const float insetX = kCellHalf - Size * SizeMulti.X;
            const float insetY = kCellHalf - Size * SizeMulti.Y;
            Position.X = free.X > Position.X ? free.X - insetX : free.X + insetX;
            Position.Y = free.Y > Position.Y ? free.Y - insetY : free.Y + insetY;
            return;
        }
        // Whatever is left cancels out: blocked on opposite sides, nowhere to go.
        if (sum.LengthSquared() < kCancelledSquared)
        {
            if (!positionOnly)
                m_gridCollisionNormal = Vector2();
            return;
        }
    }

    const Vector2 normal = sum.Normalized();
    if (!positionOnly)
        m_gridCollisionNormal = normal;
    const float dot = -Velocity.Dot(normal);
    if (dot >= 0.0f)
        return;

    if (!positionOnly)
    {
        m_collidesWithGrid = true;
        m_gridHitVelocity = Velocity;
        float bounce = kBounce * dot - kBounceLoss;
        bounce *= BounceOffWall(dot);
        Velocity += m_gridCollisionNormal * bounce;
    }

    const float speed = Velocity.Length();
    if (speed <= 0.0f)
        return;
    const int rounds = c == EntityGridCollisionClass::Ground ? kGroundPushRounds : kPushRounds;
    Position = PushOut(Position, normal, OutlineReach(Size, SizeMulti, normal), speed, rounds,
                       [&](const Vector2& probe) { return BlocksPushOut(c, grid.GetGridCollisionAtPos(probe)); });
    if (!positionOnly)
        Velocity *= 1.0f + kWallFriction * dot / speed;
}

float Entity::BounceOffWall(float)
{
    return 1.0f;
}

void Entity::PlayerCollideWithGrid(bool positionOnly)
{
    const StepFacts facts = CurrentStepFacts();
    if (!IsPlayer())
        Log(LOG_ASSERT, "Called PlayerCollideWithGrid with Entity type != Entity_Player\n");
    if (!positionOnly)
        m_collidesWithGrid = false;
    const EntityGridCollisionClass c = m_gridCollisionClass;
    const RoomGrid* grid = facts.Grid;
    if (c == EntityGridCollisionClass::None || m_gridCollisionPoints.empty() || grid == nullptr)
        return;

    const Vector2 clamped = grid->ClampPosition(Position, 0.0f, 0.0f, 0.0f, 0.0f);
    const int cell = grid->GetGridIndex(Position);
    if (cell < 0 || grid->GetGridCollision(cell) == Cell::Wall)
    {
        if (!positionOnly)
            m_collidesWithGrid = Position != clamped;
        if (facts.RoomType != RoomTypeWithoutClamp)
            Position = clamped;
    }

    const bool breaksRocks = !positionOnly && FirstPlayer::BreaksRocks();
    Vector2 sum;
    for (const Vector2& point : m_gridCollisionPoints)
    {
        const Vector2 probe = Position + point;
        const int index = grid->GetGridIndex(probe);
        if (index < 0)
            continue;
        const Cell k = GetPlayerGridCollisionAt(probe);
        if (breaksRocks && (k == Cell::Solid || k == Cell::Object) && grid->HasGridEntity(index))
        {
            BreakAndBridge(*grid, index, Position);
            continue;
        }
        if (!positionOnly && k == Cell::Wall && FirstPlayer::OpensDoor(index))
        {
            ActiveRoom().DestroyGridAt(index, false);
            continue;
        }
        if (PlayerSampleCounts(c, k, *grid, index))
            sum += point;
    }

    if (sum.LengthSquared() < kCancelledSquared)
    {
        if (!positionOnly)
            m_gridCollisionNormal = Vector2();
        return;
    }
    const Vector2 normal = sum.Normalized();
    const float dot = -Velocity.Dot(normal);
    if (!positionOnly)
    {
        m_gridCollisionNormal = normal;
        if (dot < 0.0f)
        {
            m_collidesWithGrid = true;
            m_gridHitVelocity = Velocity;
            Velocity += m_gridCollisionNormal * (kPlayerBounce * dot - kBounceLoss);
        }
    }

    const float speed = Velocity.Length();
    if (speed <= 0.0f)
        return;
    const bool ground = c == EntityGridCollisionClass::Ground;
    Position = PushOut(Position, normal, OutlineReach(Size, SizeMulti, normal), speed,
                       ground ? kGroundPushRounds : kPushRounds, [&](const Vector2& probe) {
                           const Cell k = GetPlayerGridCollisionAt(probe);
                           return ground ? k != Cell::None && k != Cell::GroundBlocker : k == Cell::Wall;
                       });
}

GridCollisionClass Entity::GetPlayerGridCollisionAt(const Vector2& point) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return Cell::None;
    const int index = grid->GetGridIndex(point);
    const Cell k = grid->GetGridCollision(index);
    if (k != Cell::Solid)
        return k;
    if (grid->GetGridEntityType(index) == GridEntityType::Poop &&
        grid->GetGridPosition(index).DistanceSquared(point) > kPoopReachSquared)
        return Cell::None;
    return k;
}

bool Entity::WouldCollideWithGridAt(const Vector2& offset) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (m_gridCollisionClass == EntityGridCollisionClass::None || m_gridCollisionPoints.empty() || grid == nullptr)
        return false;
    Vector2 sum;
    for (const Vector2& point : m_gridCollisionPoints)
    {
        const Vector2 probe = Position + offset + point;
        const int index = grid->GetGridIndex(probe);
        if (index < 0)
            continue;
        if (PlayerSampleCounts(m_gridCollisionClass, grid->GetGridCollision(index), *grid, index))
            sum += point;
    }
    return sum != Vector2();
}
