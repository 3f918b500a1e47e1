/*
 * Moves an entity over the room's grid toward a target or at random. The search starts at the
 * target and spreads until it reaches the owner's cell, turning entered cells of m_costs negative;
 * the owner then steers to the neighbouring cell nearest the target. That cost field is kept and
 * followed while the search cooldown runs, so a call may steer without searching. The roaming
 * methods look at statuses first: charm leads to FindGridPath, fear to EvadeTarget. A zero vector
 * stands for no target or no direction.
 */
#include "entity/NPCAI_Pathfinder.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"
#include "entity/PathfinderGrid.h"

using ZIRK::Math::Vector2;
using namespace PathfinderGrid;

namespace {

constexpr float kBigBodyOffset = 19.96f;
constexpr int32_t kImpassable = 950;
constexpr int32_t kPassableLimit = 949;
constexpr int32_t kMarkedStep = 7;
constexpr float kDirectRange = 750.0f;
constexpr float kNearRange = 70.0f;
constexpr float kMarkedSlowdown = 0.7f;
constexpr int32_t kRoomConveyor = 16;

// Column and row are checked apart, so a step off the side cannot wrap into the next row: with a
// width of 15, one column past cell 14 gives -1, not cell 15.
int Neighbour(const RoomGrid& grid, int index, int direction)
{
    const int width = grid.GetWidth();
    const int x = index % width + kDirX[direction];
    const int y = index / width + kDirY[direction];
    if (x < 0 || y < 0 || x >= width || y >= grid.GetHeight())
        return -1;
    return x + y * width;
}

// A binary min-heap on distance over fixed storage. Each cell enters at most twice (its
// first entry marks it, and the unmarked start cell can be entered once more), so the
// searches never allocate. Searches run on the main thread only, one at a time.
class SearchQueue
{
public:
    struct Entry
    {
        int32_t Index;
        int32_t Distance;
    };

    void Clear() { m_count = 0; }
    bool Empty() const { return m_count == 0; }
    bool Push(int32_t index, int32_t distance)
    {
        if (m_count >= kCapacity)
            return false;
        int child = m_count++;
        while (child > 0)
        {
            const int parent = (child - 1) / 2;
            if (m_entries[parent].Distance <= distance)
                break;
            m_entries[child] = m_entries[parent];
            child = parent;
        }
        m_entries[child] = Entry{index, distance};
        return true;
    }
    // The caller must check Empty() first. The last entry fills the hole at the root, sinking
    // below smaller children.
    Entry Pop()
    {
        const Entry top = m_entries[0];
        const Entry last = m_entries[--m_count];
        int parent = 0;
        for (;;)
        {
            int child = parent * 2 + 1;
            if (child >= m_count)
                break;
            if (child + 1 < m_count && m_entries[child + 1].Distance < m_entries[child].Distance)
                ++child;
            if (last.Distance <= m_entries[child].Distance)
                break;
            m_entries[parent] = m_entries[child];
            parent = child;
        }
        if (m_count > 0)
            m_entries[parent] = last;
        return top;
    }

private:
    static constexpr int kCapacity = NPCAI_Pathfinder::kMaxCells * 4;
    Entry m_entries[kCapacity];
    int m_count = 0;
};

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

SearchQueue& SharedQueue()
{
    // One queue serves both searches, so a search must finish before another begins; each clears
    // it first.
    static SearchQueue queue;
    return queue;
}

} // namespace

NPCAI_Pathfinder::NPCAI_Pathfinder(Entity_NPC* owner) : m_owner(owner), m_npc(owner) {}

Entity* NPCAI_Pathfinder::PlayerTarget() const
{
    return m_npc != nullptr ? m_npc->GetPlayerTarget() : nullptr;
}

Vector2 NPCAI_Pathfinder::StatusTargetPosition() const
{
    return m_npc != nullptr ? m_npc->CalcTargetPosition(0.0f) : m_owner->Position;
}

// m_costs keeps its old values: with m_pathFound false they are not read before the next search
// refills them. The cell index of -1 and the zero timers let the next FindGridPath adopt its cell
// at once.
void NPCAI_Pathfinder::Reset()
{
    m_gridIndex = -1;
    m_cellTimer = 0;
    m_recomputeCooldown = 0;
    m_directLine = false;
    m_pathFound = false;
    m_lastTarget = Vector2();
    m_canCrushRocks = false;
    m_evadeCountdown = 0;
    m_evadePenalty = 0.0f;
    m_evadeFrustration = 0.0f;
    m_visited.fill(0);
    m_lastAxisDirection = -1;
    m_stuckCounter = 0;
    m_lastCallFrame = -1;
    ResetMovementTarget();
}

void NPCAI_Pathfinder::ResetMovementTarget()
{
    m_movementTarget = Vector2();
    m_roamDirection = Vector2();
}

// Takes the cell under the owner's position at once, without FindGridPath's body offset or delay.
void NPCAI_Pathfinder::UpdateGridIndex()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    m_gridIndex = grid != nullptr ? grid->GetGridIndex(m_owner->Position) : -1;
}

NPCAI_Pathfinder::BodyShape NPCAI_Pathfinder::GetBodyShape() const
{
    const float dx = 2.0f * m_owner->Size * m_owner->SizeMulti.X;
    const float dy = 2.0f * m_owner->Size * m_owner->SizeMulti.Y;
    BodyShape body;
    body.Big = dx > kCell || dy > kCell;
    body.Offset = Vector2(std::fmod(dx, 80.0f) > kCell ? kBigBodyOffset : 0.0f,
                          std::fmod(dy, 80.0f) > kCell ? kBigBodyOffset : 0.0f);
    return body;
}

// Returns the cell the search starts from. An unusable target falls back to the last usable one;
// with none remembered, the given target's cell is returned as it is, even -1.
int32_t NPCAI_Pathfinder::AcceptTarget(const RoomGrid& grid, const Vector2& target)
{
    int32_t origin = grid.GetGridIndex(target);
    // A crushing owner may head for a cell its rocks would block, as long as it is in the grid.
    const bool usable = origin >= 0 && (m_canCrushRocks || grid.GetGridPath(origin) < RoomGrid::kGridPathBlocked);
    if (usable)
        m_lastTarget = target;
    else if (m_lastTarget != Vector2())
        origin = grid.GetGridIndex(m_lastTarget);
    return origin;
}

float NPCAI_Pathfinder::MarkedCellSlowdown(const RoomGrid& grid, const Vector2& base) const
{
    if (!m_owner->IsFrame(3, 1) || m_owner->Velocity == Vector2())
        return 1.0f;
    const int ahead = grid.GetGridIndex(base + m_owner->Velocity.Normalized() * kCell);
    const int value = grid.GetGridPath(ahead);
    return ahead >= 0 && value >= 1 && value <= kPassableLimit ? kMarkedSlowdown : 1.0f;
}

void NPCAI_Pathfinder::FindGridPath(const Vector2& target, float speed, int32_t marker, bool direct)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    Entity& owner = *m_owner;
    if (owner.HasEntityFlags(EntityFlag::Confused) && !owner.HasEntityFlags(EntityFlag::Charmed))
    {
        // Passing true skips MoveByStatus; otherwise a feared owner would loop through
        // EvadeTarget, FindGridPath and back here. Just the heading is used.
        MoveRandomly(true);
        const Vector2 heading = owner.Velocity.Normalized();
        owner.Velocity = Vector2();
        if (owner.Friction != 0.0f)
            owner.Velocity = heading * (speed / owner.Friction);
    }

    const BodyShape body = GetBodyShape();
    const Vector2 base = owner.Position - body.Offset;
    int32_t origin = AcceptTarget(*grid, target);

    const int32_t current = grid->GetGridIndex(base);
    // The old cell is held for a few calls, so an owner on a border does not flip between two. At
    // speed 0.5 the timer starts at 40 and loses 10 a call, so the fifth call in a different cell
    // adopts it.
    if (current != m_gridIndex)
    {
        m_cellTimer -= 10;
        if (m_cellTimer < 0)
        {
            m_gridIndex = current;
            m_cellTimer = static_cast<int32_t>(20.0f / std::max(speed, 0.2f));
        }
    }
    const float slowdown = MarkedCellSlowdown(*grid, base);
    // Values of 950 and above stay, so a mark never opens an impassable cell; a marker of 0 wipes
    // an earlier mark.
    if (m_gridIndex >= 0 && grid->GetGridPath(m_gridIndex) < kImpassable)
        ActiveRoom().SetGridPathAt(m_gridIndex, marker);

    // The line is checked on some frames, shifted by the owner's index, and m_directLine holds the
    // answer in between. Owners stopped by walls alone skip the check.
    if (owner.IsFrame(kSearchFrames, owner.Index))
    {
        const int threshold = owner.HasEntityFlags(EntityFlag::Charmed) ? 900 : 0;
        m_directLine = owner.GetGridCollisionClass() == EntityGridCollisionClass::Walls ||
                       grid->CheckLine(grid->GetGridPosition(current), grid->GetGridPosition(grid->GetGridIndex(target)),
                                       0, threshold);
    }
    // A big body gets the short range even with direct set. Without direct its larger scaled size
    // is added: size 30 at scale 1 reaches 70 + 30 = 100.
    float range = direct && !body.Big ? kDirectRange : kNearRange;
    if (body.Big && !direct)
        range += std::max(owner.Size * owner.SizeMulti.X, owner.Size * owner.SizeMulti.Y);

    if ((m_directLine && (target - owner.Position).Length() < range) || m_gridIndex == origin)
    {
        m_recomputeCooldown -= 10;
        m_cellTimer -= 50;
        // The offset is taken from both points and cancels out, so the owner's own position heads
        // for the target.
        Steer(target - body.Offset, base, speed, slowdown);
        return;
    }
    if (grid->GetGridPath(m_gridIndex) == RoomGrid::kGridPathBlocked || m_recomputeCooldown > 0)
    {
        --m_recomputeCooldown;
    }
    else
    {
        // The next 10 to 19 calls that come this way follow the finished cost field; the random
        // part keeps owners from searching in step.
        m_recomputeCooldown = 10 + static_cast<int32_t>(Random() % 10);
        BuildCostMap(*grid, body, origin);
        SearchFrom(*grid, origin);
    }
    Steer(m_pathFound ? ChooseSteerPoint(*grid) : Vector2(), base, speed, slowdown);
}

void NPCAI_Pathfinder::BuildCostMap(const RoomGrid& grid, const BodyShape& body, int32_t& origin)
{
    const int size = std::min(grid.GetSize(), kMaxCells);
    if (!body.Big)
    {
        for (int i = 0; i < size; ++i)
            m_costs[i] = grid.GetGridPath(i);
        return;
    }
    const auto& points = m_owner->GetGridCollisionPoints();
    const size_t probes = (points.size() + 1) / 2;
    for (int i = 0; i < size; ++i)
    {
        const Vector2 centre = grid.GetGridPosition(i);
        // The first probe sets the cell's cost, and later ones raise it just for values above 900.
        // A big body thus avoids cells where its edge would touch something near impassable.
        for (size_t e = 0; e < probes; ++e)
        {
            const Vector2 probe = e == 0 ? body.Offset : body.Offset + points[e - 1];
            const int cell = grid.GetGridIndex(centre + probe);
            int value = cell >= 0 ? grid.GetGridPath(cell) : 0;
            // Capping at 800 keeps a cell with a grid entity under the 949 limit, so a crushing
            // big body may route through it.
            if (m_canCrushRocks && cell >= 0 && grid.HasGridEntity(cell))
                value = std::min(value, 800);
            if (e == 0 || (value > 900 && value > m_costs[i]))
                m_costs[i] = value;
        }
    }
    // The target cell is open but too tight for the big body, so the search starts from the
    // cheapest cell where one of its collision points would lie over the target. The whole map
    // must be filled first.
    if (origin >= 0 && m_costs[origin] > 900 && grid.GetGridPath(origin) <= 900)
    {
        const Vector2 centre = grid.GetGridPosition(origin);
        int best = origin;
        for (size_t p = 0; p < points.size() / 2; ++p)
        {
            const int cell = grid.GetGridIndex(centre - points[p]);
            if (cell >= 0 && m_costs[cell] < m_costs[best])
                best = cell;
        }
        origin = best;
    }
}

// Entering a cell costs 7 when marked and 1 when free, or 1 in both cases for a charmed owner. As
// the cost depends on the entered cell alone and the smallest distance pops first, a cell's first
// distance is its shortest.
void NPCAI_Pathfinder::SearchFrom(const RoomGrid& grid, int32_t origin)
{
    m_pathFound = false;
    if (origin < 0)
        return;
    const bool charmed = m_owner->HasEntityFlags(EntityFlag::Charmed);
    const int32_t limit = grid.GetSize() / 2;
    SearchQueue& queue = SharedQueue();
    queue.Clear();
    queue.Push(origin, 0);
    while (!queue.Empty() && !m_pathFound)
    {
        const SearchQueue::Entry entry = queue.Pop();
        // Longer routes are given up: in a grid of 135 cells a popped distance of 67 ends the
        // search.
        if (entry.Distance >= limit)
            break;
        for (int direction = 0; direction < 4; ++direction)
        {
            const int n = Neighbour(grid, entry.Index, direction);
            if (n < 0 || m_costs[n] < 0 || m_costs[n] > kPassableLimit)
                continue;
            const int32_t distance = entry.Distance + (m_costs[n] > 0 && !charmed ? kMarkedStep : 1);
            m_costs[n] = -distance;
            if (n == m_gridIndex)
                m_pathFound = true;
            queue.Push(n, distance);
        }
    }
}

// Picks the neighbour whose negative cost is closest to zero. In a free corridor with the target
// three cells off, the owner's cell holds -3 and the next one -2, so that one is taken.
Vector2 NPCAI_Pathfinder::ChooseSteerPoint(const RoomGrid& grid) const
{
    if (m_gridIndex < 0)
        return Vector2();
    int best = m_gridIndex;
    int bestCost = 0;
    bool found = false;
    for (int direction = 0; direction < 4; ++direction)
    {
        const int n = Neighbour(grid, m_gridIndex, direction);
        if (n < 0 || m_costs[n] >= 0)
            continue;
        if (direction == 1 && CurrentStepFacts().RoomType == kRoomConveyor &&
            grid.GetGridEntityType(n) == GridEntityType::Gravity)
            continue;
        // found is needed because negative costs could not beat the initial 0.
        if (!found || m_costs[n] > bestCost)
        {
            best = n;
            bestCost = m_costs[n];
            found = true;
        }
    }
    return grid.GetGridPosition(best);
}

// The push grows with distance up to a cap: 5 units off gives 0.5 times speed, 10 gives 1, and 20
// or more gives 2, before slowdown and friction. A zero point just brakes the owner.
void NPCAI_Pathfinder::Steer(const Vector2& point, const Vector2& base, float speed, float slowdown)
{
    Entity& owner = *m_owner;
    if (point == Vector2())
    {
        owner.Friction *= 0.85f;
        return;
    }
    const Vector2 delta = point - base;
    const float length = delta.Length();
    if (length <= 1.0f)
    {
        owner.Friction *= 0.5f;
        return;
    }
    owner.Friction *= 0.7f;
    if (owner.Friction != 0.0f)
        owner.Velocity += delta * (slowdown * speed * std::min(length * 0.1f, 2.0f) / (length * owner.Friction));
}

// Searches from position to the owner on a local copy, so the cost field being steered by
// survives. Marked cells cost the same as free ones, and position's own cell is not tested as a
// start.
bool NPCAI_Pathfinder::HasPathToPos(const Vector2& position, bool allow1500) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return false;
    const int own = grid->GetGridIndex(m_owner->Position);
    if (own >= 0 && grid->GetGridPath(own) == RoomGrid::kGridPathBlocked)
        return false;
    const int start = grid->GetGridIndex(position);
    if (own < 0 || start < 0)
        return false;
    std::array<int32_t, kMaxCells> costs;
    const int size = std::min(grid->GetSize(), kMaxCells);
    for (int i = 0; i < size; ++i)
        costs[i] = grid->GetGridPath(i);
    const int32_t limit = grid->GetSize() / 2;
    SearchQueue& queue = SharedQueue();
    queue.Clear();
    queue.Push(start, 0);
    while (!queue.Empty())
    {
        const SearchQueue::Entry entry = queue.Pop();
        if (entry.Distance >= limit)
            return false;
        for (int direction = 0; direction < 4; ++direction)
        {
            const int n = Neighbour(*grid, entry.Index, direction);
            if (n < 0)
                continue;
            // With allow1500, cells of exactly 1500 are open too. The owner's cell must pass this
            // test as well before it counts as reached.
            const bool open = (costs[n] >= 0 && costs[n] <= kPassableLimit) || (allow1500 && costs[n] == 1500);
            if (!open)
                continue;
            if (n == own)
                return true;
            costs[n] = -(entry.Distance + 1);
            queue.Push(n, entry.Distance + 1);
        }
    }
    return false;
}

// Fear and shrinking return true even without a target to flee from, so the caller does not roam
// then.
bool NPCAI_Pathfinder::MoveByStatus(bool ignoreStatus)
{
    if (ignoreStatus)
        return false;
    Entity& owner = *m_owner;
    if (owner.HasEntityFlags(EntityFlag::Charmed))
    {
        FindGridPath(StatusTargetPosition(), 0.5f, 0, true);
        return true;
    }
    if (owner.HasEntityFlags(EntityFlag::Feared) || owner.HasEntityFlags(EntityFlag::Shrunk))
    {
        if (Entity* target = PlayerTarget())
            EvadeTarget(target->Position);
        return true;
    }
    return false;
}

// Walks to a random point one cell away, trying one point per call until a free one turns up. It
// also returns true on the call that drops its target.
bool NPCAI_Pathfinder::MoveRandomly(bool ignoreStatus)
{
    if (MoveByStatus(ignoreStatus))
        return true;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    Entity& owner = *m_owner;
    if (m_movementTarget == Vector2() && grid != nullptr)
    {
        const float angle = static_cast<float>(Random()) * (kTwoPi / 4294967296.0f);
        const Vector2 point = owner.Position + Vector2(std::cos(angle), std::sin(angle)) * kCell;
        if (grid->GetGridCollisionAtPos(point) == GridCollisionClass::None)
            m_movementTarget = point;
    }
    if (m_movementTarget == Vector2())
        return false;
    const Vector2 delta = m_movementTarget - owner.Position;
    if (delta.Length() < 3.0f || owner.CollidesWithGrid())
    {
        m_movementTarget = Vector2();
        return true;
    }
    // A stalled owner gives up at one chance in ten per call, which mostly leaves a fresh start
    // time to speed up.
    if (owner.Velocity.LengthSquared() < 0.1f && Random() % 10 == 0)
    {
        m_movementTarget = Vector2();
        return true;
    }
    owner.AddVelocity(delta.Normalized() * 0.5f);
    return false;
}

void NPCAI_Pathfinder::MoveRandomlyBoss(bool ignoreStatus)
{
    const StepFacts facts = CurrentStepFacts();
    if (MoveByStatus(ignoreStatus))
        return;
    const RoomGrid* grid = facts.Grid;
    if (grid == nullptr)
        return;
    Entity& owner = *m_owner;
    if (m_roamDirection == Vector2())
        m_roamDirection = RandomUnit();
    owner.AddVelocity(m_roamDirection * 0.5f);
    if (grid->GetGridCollisionAtPos(owner.Position) != GridCollisionClass::None)
    {
        if (Random() % 30 == 0)
            m_roamDirection = (grid->FindFreeTilePosition(owner.Position, 0.0f) - owner.Position).Normalized();
        return;
    }
    if (Random() % 30 == 0)
        m_roamDirection = (m_roamDirection + RandomUnit()).Normalized();
    // Turning back waits for every fifth frame, as contact lasting several frames would otherwise
    // flip the heading each time.
    if (owner.CollidesWithGrid() && !owner.HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
        facts.FrameCount % 5 == 0)
        m_roamDirection = m_roamDirection * -1.0f;
    // New headings lean away from the blocked one: (1, 0) with a random (0, 1) gives about (-0.71,
    // 0.71). Clearing the velocity also drops the push added above.
    for (int tries = 0; tries < 5; ++tries)
    {
        if (grid->GetGridCollisionAtPos(owner.Position + m_roamDirection * 10.0f) == GridCollisionClass::None)
            break;
        m_roamDirection = (RandomUnit() - m_roamDirection).Normalized();
        owner.Velocity = Vector2();
    }
}
