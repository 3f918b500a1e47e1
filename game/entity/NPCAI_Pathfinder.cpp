#include "entity/NPCAI_Pathfinder.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kCell = 40.0f;
constexpr float kBigBodyOffset = 19.96f;
constexpr int32_t kImpassable = 950;
constexpr int32_t kPassableLimit = 949;
constexpr int32_t kMarkedStep = 7;
constexpr float kDirectRange = 750.0f;
constexpr float kNearRange = 70.0f;
constexpr int32_t kSearchFrames = 10;
constexpr float kMarkedSlowdown = 0.7f;
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kRoomConveyor = 16;
constexpr int32_t kEvadeFrames = 14;
constexpr float kEvadeSpeed = 1.079f;

// Left, up, right, down: the order in which every walk takes the neighbours.
constexpr int kDirX[4] = {-1, 0, 1, 0};
constexpr int kDirY[4] = {0, -1, 0, 1};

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
    static SearchQueue queue;
    return queue;
}

bool IsFrameFor(const Entity& owner, int32_t frequency)
{
    return !owner.HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
           (CurrentStepFacts().FrameCount + owner.Index) % frequency == 0;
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
    if (m_gridIndex >= 0 && grid->GetGridPath(m_gridIndex) < kImpassable)
        ActiveRoom().SetGridPathAt(m_gridIndex, marker);

    if (owner.IsFrame(kSearchFrames, owner.Index))
    {
        const int threshold = owner.HasEntityFlags(EntityFlag::Charmed) ? 900 : 0;
        m_directLine = owner.GetGridCollisionClass() == EntityGridCollisionClass::Walls ||
                       grid->CheckLine(grid->GetGridPosition(current), grid->GetGridPosition(grid->GetGridIndex(target)),
                                       0, threshold);
    }
    float range = direct && !body.Big ? kDirectRange : kNearRange;
    if (body.Big && !direct)
        range += std::max(owner.Size * owner.SizeMulti.X, owner.Size * owner.SizeMulti.Y);

    if ((m_directLine && (target - owner.Position).Length() < range) || m_gridIndex == origin)
    {
        m_recomputeCooldown -= 10;
        m_cellTimer -= 50;
        Steer(target - body.Offset, base, speed, slowdown);
        return;
    }
    if (grid->GetGridPath(m_gridIndex) == RoomGrid::kGridPathBlocked || m_recomputeCooldown > 0)
    {
        --m_recomputeCooldown;
    }
    else
    {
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
        for (size_t e = 0; e < probes; ++e)
        {
            const Vector2 probe = e == 0 ? body.Offset : body.Offset + points[e - 1];
            const int cell = grid.GetGridIndex(centre + probe);
            int value = cell >= 0 ? grid.GetGridPath(cell) : 0;
            if (m_canCrushRocks && cell >= 0 && grid.HasGridEntity(cell))
                value = std::min(value, 800);
            if (e == 0 || (value > 900 && value > m_costs[i]))
                m_costs[i] = value;
        }
    }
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
        if (!found || m_costs[n] > bestCost)
        {
            best = n;
            bestCost = m_costs[n];
            found = true;
        }
    }
    return grid.GetGridPosition(best);
}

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
    if (owner.CollidesWithGrid() && !owner.HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
        facts.FrameCount % 5 == 0)
        m_roamDirection = m_roamDirection * -1.0f;
    for (int tries = 0; tries < 5; ++tries)
    {
        if (grid->GetGridCollisionAtPos(owner.Position + m_roamDirection * 10.0f) == GridCollisionClass::None)
            break;
        m_roamDirection = (RandomUnit() - m_roamDirection).Normalized();
        owner.Velocity = Vector2();
    }
}

void NPCAI_Pathfinder::EvadeTarget(const Vector2& threat)
{
    Entity& owner = *m_owner;
    if (owner.HasEntityFlags(EntityFlag::Charmed))
    {
        if (Entity* target = PlayerTarget())
            FindGridPath(target->Position, kEvadeSpeed, 0, true);
        return;
    }
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    const float distance = (threat - owner.Position).Length();
    m_evadeFrustration = std::min(m_evadeFrustration, 20.0f);
    if (IsFrameFor(owner, kEvadeFrames))
    {
        const bool clear = grid->CheckLine(owner.Position, threat, 1, 0);
        if (distance < (clear ? 250.0f : 170.0f))
        {
            if (m_evadeCountdown < 1)
                m_movementTarget = Vector2();
            m_evadeCountdown = 3;
        }
        else
        {
            --m_evadeCountdown;
        }
    }
    if (IsFrameFor(owner, 30))
        m_visited.fill(0);
    if (m_evadeCountdown < 1)
    {
        m_evadePenalty = 0.0f;
        m_evadeFrustration *= 0.9f;
        MoveRandomly(true);
        owner.Friction *= 0.9f;
        return;
    }
    const bool threatSees = grid->CheckLine(threat, owner.Position, 1, 0);
    if (m_movementTarget == Vector2() || m_evadeFrustration > 20.0f)
        ChooseEvadePoint(*grid, threat, distance, threatSees);
    if (m_movementTarget == Vector2())
        return;
    if (IsFrameFor(owner, kSearchFrames))
    {
        const bool seen = grid->CheckLine(threat, m_movementTarget, 1, 0);
        const Vector2 apart = threat - m_movementTarget;
        if ((seen && m_evadeFrustration < 20.0f) || apart.LengthSquared() < 40000.0f || std::fabs(apart.X) < 20.0f ||
            std::fabs(apart.Y) < 20.0f)
            m_movementTarget = Vector2();
        if (m_movementTarget == Vector2())
            return;
    }
    FindGridPath(m_movementTarget, kEvadeSpeed, 0, true);
}

bool NPCAI_Pathfinder::ChooseEvadePoint(const RoomGrid& grid, const Vector2& threat, float distance, bool threatSees)
{
    Entity& owner = *m_owner;
    Vector2 away = distance > 0.0f ? (owner.Position - threat) / distance : Vector2();
    if (std::fabs(std::fabs(away.X) - std::fabs(away.Y)) < 0.25f)
    {
        if (Random() & 1)
            away.Y *= 0.5f;
        else
            away.X *= 0.5f;
    }
    owner.AddVelocity(away * 1.5f);
    const Vector2 base = owner.Position + away * 30.0f;
    for (float attempts = 0.0f; attempts < 7.0f - 0.3f * m_evadeFrustration; attempts += 1.0f)
    {
        const float reach = 30.0f + 450.0f * RandomFloat();
        const float angle = RandomFloat() * kTwoPi;
        const int cell = grid.GetGridIndex(base + Vector2(reach * std::cos(angle), 0.5f * reach * std::sin(angle)));
        if (cell < 0 || cell >= kMaxCells)
            continue;
        uint64_t& word = m_visited[static_cast<size_t>(cell) / 64];
        const uint64_t bit = 1ull << (cell % 64);
        if ((word & bit) != 0)
            attempts += 0.3f;
        word |= bit;
        const Vector2 centre = grid.GetGridPosition(cell);
        if (grid.GetGridCollision(cell) != GridCollisionClass::None || !grid.CheckLine(owner.Position, centre, 1, 0))
            continue;
        if (!threatSees || m_evadeFrustration >= 20.0f)
        {
            if ((threat - centre).Length() >= reach / 3.0f + distance + 100.0f + m_evadeFrustration - m_evadePenalty)
            {
                m_movementTarget = centre;
                if (m_evadeFrustration < 20.0f)
                    m_evadeFrustration *= 0.5f;
                return true;
            }
            m_evadePenalty += 10.0f;
        }
        if (threatSees)
            m_evadeFrustration += 0.35f;
    }
    return false;
}

int32_t NPCAI_Pathfinder::RunLength(const RoomGrid& grid, int32_t direction, bool retry, bool afraid) const
{
    const Vector2 step(static_cast<float>(kDirX[direction]) * kCell, static_cast<float>(kDirY[direction]) * kCell);
    const int32_t cells = afraid ? 1 + static_cast<int32_t>(Random() % 4) : static_cast<int32_t>(Random() % 12);
    const Vector2 origin = m_owner->Position;
    const Vector2 end = origin + step * static_cast<float>(cells);
    const Vector2 topLeft = grid.GetTopLeftPos();
    const Vector2 bottomRight = grid.GetBottomRightPos();
    if (end.X < topLeft.X || end.Y < topLeft.Y || end.X > bottomRight.X || end.Y > bottomRight.Y)
        return 0;
    int32_t run = cells;
    for (int32_t i = 1; i < cells; ++i)
    {
        const int value = grid.GetGridPath(grid.GetGridIndex(origin + step * static_cast<float>(i)));
        if (value > 300 && (retry || value > 999) && (!afraid || value > 800))
        {
            run = i - 1;
            break;
        }
    }
    const Vector2 last = origin + step * static_cast<float>(run);
    const int before = (direction + 3) % 4;
    const int after = (direction + 1) % 4;
    const auto side = [&](int d) {
        return grid.GetGridPath(grid.GetGridIndex(last + Vector2(static_cast<float>(kDirX[d]) * kCell,
                                                                 static_cast<float>(kDirY[d]) * kCell)));
    };
    if (side(before) < 200 || side(after) < 200 || Random() % 10 == 0)
        return run;
    return 0;
}

bool NPCAI_Pathfinder::IsFreeEnd(const RoomGrid& grid, int32_t cell) const
{
    if (cell < 0)
        return false;
    if (m_owner->GetGridCollisionClass() == EntityGridCollisionClass::Walls)
        return grid.GetGridCollision(cell) != GridCollisionClass::Wall;
    if (grid.HasGridEntity(cell))
        return grid.GetGridCollision(cell) == GridCollisionClass::None;
    const int value = grid.GetGridPath(cell);
    return value != RoomGrid::kGridPathPit && value < RoomGrid::kGridPathBlocked;
}

bool NPCAI_Pathfinder::ChooseAxisRun(const RoomGrid& grid, bool retry, bool afraid)
{
    Entity& owner = *m_owner;
    int32_t runs[4];
    for (int32_t d = 0; d < 4; ++d)
        runs[d] = RunLength(grid, d, retry, afraid);
    Vector2 toTarget;
    if (afraid)
    {
        if (Entity* target = PlayerTarget())
            toTarget = target->Position - owner.Position;
    }
    int32_t best = -1;
    const auto consider = [&](int32_t d) {
        if (best < 0 || runs[d] > runs[best])
            best = d;
    };
    if (afraid && toTarget != Vector2())
    {
        for (int32_t d = 0; d < 4; ++d)
        {
            if (static_cast<float>(kDirX[d]) * toTarget.X + static_cast<float>(kDirY[d]) * toTarget.Y <= 0.0f)
                consider(d);
        }
    }
    if (best < 0 || runs[best] == 0)
    {
        best = -1;
        const int32_t start = static_cast<int32_t>(Random() % 4);
        for (int32_t i = 0; i < 4; ++i)
            consider((start + i) % 4);
    }
    if (best < 0)
        return false;
    if (runs[best] < 2 && !afraid && Random() % 10 != 0)
        return false;
    if (!afraid && m_lastAxisDirection >= 0 && best == (m_lastAxisDirection + 2) % 4 && Random() % 5 != 0)
        return false;
    if (afraid && toTarget != Vector2())
    {
        const Vector2 heading = toTarget.Normalized();
        if (static_cast<float>(kDirX[best]) * heading.X + static_cast<float>(kDirY[best]) * heading.Y > 0.95f)
            return false;
    }
    const Vector2 step(static_cast<float>(kDirX[best]) * kCell, static_cast<float>(kDirY[best]) * kCell);
    const int32_t end = grid.GetGridIndex(owner.Position + step * static_cast<float>(runs[best]));
    if (!IsFreeEnd(grid, end))
        return false;
    m_lastAxisDirection = best;
    m_movementTarget = grid.GetGridPosition(end);
    owner.Velocity = kDirX[best] != 0 ? Vector2(owner.Velocity.X, 0.0f) : Vector2(0.0f, owner.Velocity.Y);
    return true;
}

void NPCAI_Pathfinder::MoveRandomlyAxisAligned(float speed, bool ignoreStatus)
{
    const StepFacts facts = CurrentStepFacts();
    Entity& owner = *m_owner;
    if (!ignoreStatus && owner.HasEntityFlags(EntityFlag::Charmed))
    {
        const Vector2 goal = StatusTargetPosition();
        const Entity* target = PlayerTarget();
        if (owner.HasEntityFlags(EntityFlag::Friendly) && target != nullptr && target->Type == EntPlayer &&
            (goal - owner.Position).LengthSquared() < 1600.0f)
        {
            owner.Friction *= 0.8f;
            return;
        }
        FindGridPath(goal, speed, 0, true);
        const float length = owner.Velocity.Length();
        owner.Velocity = std::fabs(owner.Velocity.X) >= std::fabs(owner.Velocity.Y)
                             ? Vector2(owner.Velocity.X >= 0.0f ? length : -length, 0.0f)
                             : Vector2(0.0f, owner.Velocity.Y >= 0.0f ? length : -length);
        return;
    }
    const RoomGrid* grid = facts.Grid;
    if (grid == nullptr)
        return;
    const int32_t frame = facts.FrameCount;
    const int32_t sinceLastCall = frame - m_lastCallFrame;
    m_lastCallFrame = frame;
    const bool afraid = owner.HasEntityFlags(EntityFlag::Feared) || owner.HasEntityFlags(EntityFlag::Shrunk);
    for (int tries = 0; tries < 10 && m_movementTarget == Vector2(); ++tries)
    {
        m_stuckCounter = 0;
        ChooseAxisRun(*grid, tries > 0, afraid);
    }
    if (m_movementTarget == Vector2())
        return;
    if (sinceLastCall > 1)
    {
        m_movementTarget = Vector2();
        return;
    }
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 bottomRight = grid->GetBottomRightPos();
    m_movementTarget = m_movementTarget.Clamped(topLeft, bottomRight);
    const Vector2 delta = owner.Position + owner.Velocity - m_movementTarget;
    const float length = delta.Length();
    if (length < 5.0f)
    {
        m_movementTarget = Vector2();
        return;
    }
    if (owner.Velocity.Length() < 0.6f && ++m_stuckCounter > 10)
    {
        m_movementTarget = Vector2();
        return;
    }
    if (owner.Friction != 0.0f)
        owner.Velocity = owner.Velocity - delta * (speed / (length * owner.Friction));
    if (owner.Velocity == Vector2())
        return;
    const int ahead = grid->GetGridIndex(owner.Position + owner.Velocity.Normalized() * kCell);
    if (grid->GetGridPath(ahead) >= 701 && owner.Velocity.Length() > 3.0f && ++m_stuckCounter > 2)
        m_movementTarget = Vector2();
}
