#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "Math/RNG.h"
#include "Memory/HugePageBlock.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/Entity_Dummy.h"
#include "grid/GridEntity.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// The bundled records of the kinds the rooms hold, without their sprites (the rooms are drawn
// by no one), of the pop a shot leaves and of the poof every monster makes as it appears.
constexpr const char* kEntities = R"(<entities version="5">
    <entity id="5" variant="20" baseHP="0" collisionMass="4" collisionRadius="7" friction="0.8"
        gridCollision="ground" numGridCollisionPoints="8" />
    <entity id="9" variant="0" baseHP="0" collisionDamage="1" collisionMass="1" collisionRadius="5" friction="1"
        gridCollision="walls" numGridCollisionPoints="4" />
    <entity id="10" variant="0" baseHP="10" collisionDamage="1" collisionMass="10" collisionRadius="12"
        friction="0.8" gridCollision="ground" numGridCollisionPoints="12" />
    <entity id="1000" variant="11" collisionRadius="1" friction="1" gridCollision="none" />
    <entity id="1000" variant="15" collisionRadius="1" friction="1" gridCollision="none" />
</entities>)";

constexpr int kMovers = 500;
constexpr float kMoverSize = 7.0f;
// The walkable area of a room of 13 by 7 cells.
constexpr float kLeft = 60.0f;
constexpr float kTop = 140.0f;
constexpr float kRight = 580.0f;
constexpr float kBottom = 420.0f;

// A game whose room is walled in and filled with NPCs of one shape; its grid is the game's
// own, of 15 by 9 cells, unless a size is given.
class PhysicsRoom
{
public:
    PhysicsRoom(int columns = 0, int rows = 0)
    {
        ContentXmlDocument document;
        document.Parse("physicsbench.xml", kEntities, std::strlen(kEntities));
        m_config.Read(document, "physicsbench.xml", false);
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        SeedRandom(1);
        Room& room = *m_game->GetRoom();
        if (columns > 0)
            room.SetGridSize(columns, rows);
        for (int index = 0; index < room.GetGridWidth() * room.GetGridHeight(); ++index)
        {
            const int column = index % room.GetGridWidth();
            const int row = index / room.GetGridWidth();
            if (column == 0 || row == 0 || column == room.GetGridWidth() - 1 || row == room.GetGridHeight() - 1)
            {
                room.SpawnGridEntity(index, GridEntityType::Wall, 0, 1, 0);
                room.GetGridEntity(index)->SetCollisionClass(GridCollisionClass::Wall);
            }
        }
        m_script.SetSeed(77, 35);
    }
    ~PhysicsRoom()
    {
        g_Game = nullptr;
        m_game.reset();
        SetEntityConfig(nullptr);
    }
    PhysicsRoom(const PhysicsRoom&) = delete;
    PhysicsRoom& operator=(const PhysicsRoom&) = delete;

    Entity* Spawn(const Vector2& position, int32_t type = 10, int32_t variant = 0)
    {
        Entity* entity = m_game->Spawn(type, variant, position, Vector2(), nullptr, 0, 1 + m_movers.size());
        if (entity == nullptr)
            return nullptr;
        entity->SetSize(kMoverSize, Vector2(1, 1), 8);
        entity->SetGridCollisionClass(EntityGridCollisionClass::Ground);
        entity->Mass = 1.0f;
        m_movers.push_back(entity);
        return entity;
    }

    Vector2 RandomPoint(float left, float top, float right, float bottom)
    {
        return Vector2(left + m_script.RandomFloat() * (right - left), top + m_script.RandomFloat() * (bottom - top));
    }

    void Nudge()
    {
        for (Entity* mover : m_movers)
            mover->Velocity += Vector2(m_script.RandomFloat() - 0.5f, m_script.RandomFloat() - 0.5f);
    }

    void Step()
    {
        Nudge();
        m_game->Update();
    }

    std::vector<Entity*>& Movers() { return m_movers; }
    uint32_t UpdateCount() const { return m_game->GetRoom()->GetEntities()->GetUpdateList().Count; }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
    std::vector<Entity*> m_movers;
    RNG m_script;
};

// The plain way: each body walks as the room's monsters do (below), then every body is binned
// into 80-unit cells, each cell tested against itself and its forward neighbours, overlapping
// pairs pushed apart evenly and bodies kept in the room.
//
// The monsters' walk, plainly: each step a body takes its target (its own place, as the room
// has no player), marks the room cell it stands in, every third step slows when the cell
// ahead is marked, every tenth step (by body) checks the straight line to the target's cell
// cell by cell, and steers toward the target, braking once there. Where the line is blocked
// and its cooldown has run out, it searches the grid breadth first from the target.
class UniformGridReference
{
public:
    explicit UniformGridReference(const std::vector<Entity*>& movers)
    {
        for (const Entity* mover : movers)
            m_bodies.push_back(Body{mover->Position, mover->Velocity});
        m_script.SetSeed(77, 35);
        for (int index = 0; index < kGridColumns * kGridRows; ++index)
        {
            const int column = index % kGridColumns;
            const int row = index / kGridColumns;
            m_walls[index] = column == 0 || row == 0 || column == kGridColumns - 1 || row == kGridRows - 1;
        }
    }

    void Step()
    {
        ++m_frame;
        m_marks.fill(0);
        for (uint32_t i = 0; i < m_bodies.size(); ++i)
        {
            Body& body = m_bodies[i];
            body.Velocity += Vector2(m_script.RandomFloat() - 0.5f, m_script.RandomFloat() - 0.5f);
            Walk(body, i);
            body.Velocity *= 0.9f * body.Friction;
            body.Position += body.Velocity;
            body.Position = body.Position.Clamped(kLeft + kMoverSize, kTop + kMoverSize, kRight - kMoverSize,
                                                  kBottom - kMoverSize);
        }
        for (auto& cell : m_counts)
            cell = 0;
        for (uint32_t i = 0; i < m_bodies.size(); ++i)
        {
            const int cell = CellOf(m_bodies[i].Position);
            if (m_counts[cell] < kCellCapacity)
                m_cells[cell][m_counts[cell]++] = i;
        }
        for (int row = 0; row < kRows; ++row)
        {
            for (int column = 0; column < kColumns; ++column)
            {
                CollideCells(column, row, column, row);
                CollideCells(column, row, column + 1, row);
                CollideCells(column, row, column - 1, row + 1);
                CollideCells(column, row, column, row + 1);
                CollideCells(column, row, column + 1, row + 1);
            }
        }
    }

private:
    static constexpr int kColumns = 15;
    static constexpr int kRows = 9;
    static constexpr uint32_t kCellCapacity = 64;
    // The room's own grid of 40-unit cells, walls around, its first cell at (40, 120).
    static constexpr int kGridColumns = 15;
    static constexpr int kGridRows = 9;
    static constexpr float kGridLeft = 40.0f;
    static constexpr float kGridTop = 120.0f;
    static constexpr float kGridCell = 40.0f;
    static constexpr int kStandingMark = 900;
    static constexpr float kWalkSpeed = 0.9f;

    struct Body
    {
        Vector2 Position;
        Vector2 Velocity;
        float Friction = 1.0f;
        int32_t Cooldown = 0;
        bool Direct = true;
    };

    static int GridCellOf(const Vector2& position)
    {
        const int column = std::clamp(static_cast<int>((position.X - kGridLeft) / kGridCell), 0, kGridColumns - 1);
        const int row = std::clamp(static_cast<int>((position.Y - kGridTop) / kGridCell), 0, kGridRows - 1);
        return column + row * kGridColumns;
    }

    // Whether every cell on the way from one cell to the other, in unit steps, is open.
    bool LineOpen(int from, int to) const
    {
        int column = from % kGridColumns;
        int row = from / kGridColumns;
        const int toColumn = to % kGridColumns;
        const int toRow = to / kGridColumns;
        while (column != toColumn || row != toRow)
        {
            column += column < toColumn ? 1 : column > toColumn ? -1 : 0;
            row += row < toRow ? 1 : row > toRow ? -1 : 0;
            if (m_walls[column + row * kGridColumns])
                return false;
        }
        return true;
    }

    // A breadth-first search over the open cells from the target's cell until the body's.
    void Search(int from, int to)
    {
        m_distance.fill(-1);
        int head = 0;
        int tail = 0;
        m_distance[from] = 0;
        m_queue[tail++] = from;
        while (head < tail && m_distance[to] < 0)
        {
            const int cell = m_queue[head++];
            const int x = cell % kGridColumns;
            const int y = cell / kGridColumns;
            const int next[4] = {x > 0 ? cell - 1 : -1, y > 0 ? cell - kGridColumns : -1,
                                 x + 1 < kGridColumns ? cell + 1 : -1, y + 1 < kGridRows ? cell + kGridColumns : -1};
            for (int n : next)
            {
                if (n < 0 || m_distance[n] >= 0 || m_walls[n])
                    continue;
                m_distance[n] = m_distance[cell] + 1;
                m_queue[tail++] = n;
            }
        }
    }

    void Walk(Body& body, uint32_t index)
    {
        const Vector2 target = body.Position;
        const int cell = GridCellOf(body.Position);
        const int targetCell = GridCellOf(target);
        m_marks[cell] = kStandingMark;
        float slowdown = 1.0f;
        if (m_frame % 3 == 1 && body.Velocity != Vector2())
        {
            const int ahead = GridCellOf(body.Position + body.Velocity.Normalized() * kGridCell);
            slowdown = m_marks[ahead] >= 1 && m_marks[ahead] < 950 ? 0.7f : 1.0f;
        }
        if (m_frame % 10 == index % 10)
            body.Direct = LineOpen(cell, targetCell);
        if (!body.Direct && --body.Cooldown < 0)
        {
            body.Cooldown = 10 + static_cast<int32_t>(m_script.RandomInt(10));
            Search(targetCell, cell);
        }
        const Vector2 delta = target - body.Position;
        const float length = delta.Length();
        body.Friction = length <= 1.0f ? 0.5f : 0.7f;
        if (length > 1.0f)
            body.Velocity += delta * (slowdown * kWalkSpeed * std::min(length * 0.1f, 2.0f) / (length * body.Friction));
    }

    static int CellOf(const Vector2& position)
    {
        const int column = std::clamp(static_cast<int>(position.X / 80.0f), 0, kColumns - 1);
        const int row = std::clamp(static_cast<int>(position.Y / 80.0f), 0, kRows - 1);
        return column + row * kColumns;
    }

    void CollideCells(int column, int row, int otherColumn, int otherRow)
    {
        if (otherColumn < 0 || otherColumn >= kColumns || otherRow >= kRows)
            return;
        const int a = column + row * kColumns;
        const int b = otherColumn + otherRow * kColumns;
        for (uint32_t i = 0; i < m_counts[a]; ++i)
        {
            for (uint32_t j = a == b ? i + 1 : 0; j < m_counts[b]; ++j)
                Push(m_bodies[m_cells[a][i]], m_bodies[m_cells[b][j]]);
        }
    }

    static void Push(Body& a, Body& b)
    {
        const Vector2 delta = b.Position - a.Position;
        const float reach = 2.0f * kMoverSize;
        const float distance = delta.Length();
        if (distance >= reach || distance < 0.0001f)
            return;
        const Vector2 push = delta * ((reach - distance) / distance * 0.5f);
        a.Position = a.Position - push;
        b.Position += push;
    }

    std::vector<Body> m_bodies;
    std::array<bool, kGridColumns * kGridRows> m_walls{};
    std::array<int, kGridColumns * kGridRows> m_marks{};
    std::array<int, kGridColumns * kGridRows> m_distance{};
    std::array<int, kGridColumns * kGridRows> m_queue{};
    uint32_t m_frame = 0;
    std::array<std::array<uint32_t, kCellCapacity>, kColumns * kRows> m_cells{};
    std::array<uint32_t, kColumns * kRows> m_counts{};
    RNG m_script;
};

// Kept out of line so that a profiler can count the timed steps alone.
template <class Stepper>
[[gnu::noinline]] double MicrosecondsPerStep(Stepper& stepper, int steps)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        stepper.Step();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / steps;
}

// One logic step of 500 NPCs walking and colliding in a 13 by 7 room, with the cost of the
// plain loop over the same bodies (the same walk, then a uniform grid) alongside. The two are timed in turn, in
// short blocks each after one untimed step, so that both meet the same moments of a shared
// machine; "ratio" is the fastest block of the room over the fastest of the loop (the
// least disturbed of each), "reference_us" that fastest block of the loop per step.
void BM_EntityLogicStep500(benchmark::State& state)
{
    PhysicsRoom room;
    for (int i = 0; i < kMovers; ++i)
        room.Spawn(room.RandomPoint(kLeft, kTop, kRight, kBottom));
    UniformGridReference reference(room.Movers());
    for (int i = 0; i < 30; ++i)
        room.Step();
    for (auto _ : state)
        room.Step();
    constexpr int kBlocks = 15;
    constexpr int kBlockSteps = 20;
    double entityStep = std::numeric_limits<double>::max();
    double referenceStep = std::numeric_limits<double>::max();
    for (int block = 0; block < kBlocks; ++block)
    {
        room.Step();
        entityStep = std::min(entityStep, MicrosecondsPerStep(room, kBlockSteps));
        reference.Step();
        referenceStep = std::min(referenceStep, MicrosecondsPerStep(reference, kBlockSteps));
    }
    state.counters["reference_us"] = referenceStep;
    state.counters["ratio"] = entityStep / referenceStep;
}
BENCHMARK(BM_EntityLogicStep500)->Unit(benchmark::kMicrosecond);

// The worst case of one cell: 40 NPCs packed into it, every pair touching, restacked before
// each step so that the pass never spreads them out.
void BM_FortyStackedInOneCell(benchmark::State& state)
{
    PhysicsRoom room;
    std::vector<Vector2> stack;
    for (int i = 0; i < 40; ++i)
    {
        stack.push_back(room.RandomPoint(250.0f, 250.0f, 265.0f, 265.0f));
        room.Spawn(stack.back());
    }
    for (auto _ : state)
    {
        for (size_t i = 0; i < stack.size(); ++i)
        {
            room.Movers()[i]->Position = stack[i];
            room.Movers()[i]->Velocity = Vector2();
        }
        room.Step();
    }
}
BENCHMARK(BM_FortyStackedInOneCell)->Unit(benchmark::kMicrosecond);

// A room whose update list is full: every NPC, enemy shot and pickup its pools hold, the
// rest effects, all colliding bodies in a 13 by 7 room, stepped with the monsters' own routines
// and no scripts.
void BM_FullRoomStep(benchmark::State& state)
{
    PhysicsRoom room;
    const int32_t kinds[][3] = {{10, 0, 512}, {9, 0, 512}, {5, 20, 512}, {1000, 15, 512}};
    for (const auto& kind : kinds)
    {
        for (int32_t i = 0; i < kind[2]; ++i)
            room.Spawn(room.RandomPoint(kLeft, kTop, kRight, kBottom), kind[0], kind[1]);
    }
    for (int i = 0; i < 2; ++i)
        room.Step();
    for (auto _ : state)
        room.Step();
    state.counters["entities"] = room.UpdateCount();
}
BENCHMARK(BM_FullRoomStep)->Unit(benchmark::kMicrosecond);

// CPU time of this thread, which a shared machine disturbs less than the clock on the wall.
double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// The cells of the broad phase holding more entities than their own slots, the rest in
// overflow blocks.
int CrowdedCells(const EntityList& list)
{
    int crowded = 0;
    for (uint32_t partition = 0; partition < EntityList::kPartitionCount; ++partition)
    {
        const CellSpace& space = list.GetCellSpace(partition);
        for (int32_t cell = 0; cell < CellSpace::kCellCount; ++cell)
            crowded += space.GetCellCount(cell) > CellSpace::kCellCapacity ? 1 : 0;
    }
    return crowded;
}

// The pairs the narrow phase handed to the bodies, first in. Kept out of the bodies: a
// field of theirs lies past the lines a step reads and would cost a line per pair.
int64_t g_pairsMet = 0;

// A body that counts the pairs it meets first in.
class CountingBody : public Entity_Dummy
{
public:
    bool HandleCollision(Entity* other, bool first) override
    {
        g_pairsMet += first ? 1 : 0;
        return Entity_Dummy::HandleCollision(other, first);
    }
};

// Rooms of 100, 500, 1000 and 2048 bodies of the monsters' size, walking and colliding: the
// list's own step (movement, the room grid, the cells and the narrow phase) without any
// kind's routine, so that the bodies are not held to the pools' sizes. With a second
// argument of 1 the room grows with the crowd, so that from 500 on every room holds about
// five and a half bodies per cell of floor (13 by 7 cells to 500, 26 by 7 at 1000, 26 by 14
// at 2048): the cost of one more body. With 0 every crowd stands in the 13 by 7 room, where
// the bodies no longer fit side by side from about 900 on, so each body touches more of
// them as the crowd grows (0.2 pairs a body at 500, 4 at 2048), and the broad phase's cells
// of 80 units hold a hundred bodies each. The bodies lie side by side on huge pages, as the
// pools' slots do. "per_entity_us" is the step's CPU time per body;
// "pairs_per_entity" the touching pairs a step hands to the handlers, per body;
// "crowded_cells" counts the cells past their own slots after the last step.
void BM_RoomStepPerEntity(benchmark::State& state)
{
    const int wanted = static_cast<int>(state.range(0));
    const bool grows = state.range(1) != 0;
    // Grid sizes with the walls around the floor.
    const int columns = grows && wanted > 500 ? 28 : 15;
    const int rows = grows && wanted > 1000 ? 16 : 9;
    PhysicsRoom room(columns, rows);
    // The floor inside the walls, with the grid's first cell at (40, 120) and cells of 40.
    const float right = 40.0f * static_cast<float>(columns) - kMoverSize;
    const float bottom = 80.0f + 40.0f * static_cast<float>(rows) - kMoverSize;
    EntityList& list = *g_Game->GetRoom()->GetEntities();
    ZIRK::Memory::HugePageBlock storage(static_cast<size_t>(wanted) * sizeof(CountingBody));
    std::vector<CountingBody*> bodies;
    for (int i = 0; i < wanted; ++i)
    {
        auto* body = new (storage.Data() + static_cast<size_t>(i) * sizeof(CountingBody)) CountingBody();
        body->Init(10, 0, 0, static_cast<uint32_t>(i + 1));
        body->Position = room.RandomPoint(80.0f + kMoverSize, 160.0f + kMoverSize, right, bottom);
        body->SetSize(kMoverSize, Vector2(1, 1), 8);
        body->SetGridCollisionClass(EntityGridCollisionClass::Ground);
        body->Mass = 1.0f;
        if (list.Add(body))
            room.Movers().push_back(body);
        bodies.push_back(body);
    }
    for (int i = 0; i < 30; ++i)
        room.Step();
    int64_t steps = 0;
    g_pairsMet = 0;
    const double start = ThreadCpuMicroseconds();
    for (auto _ : state)
    {
        room.Step();
        ++steps;
    }
    const double elapsed = ThreadCpuMicroseconds() - start;
    const double entities = static_cast<double>(room.UpdateCount());
    state.counters["entities"] = entities;
    state.counters["crowded_cells"] = CrowdedCells(list);
    const double bodySteps = static_cast<double>(steps) * entities;
    state.counters["per_entity_us"] = bodySteps > 0.0 ? elapsed / bodySteps : 0.0;
    state.counters["pairs_per_entity"] = bodySteps > 0.0 ? static_cast<double>(g_pairsMet) / bodySteps : 0.0;
    for (CountingBody* body : bodies)
        body->Remove();
    list.Update();
    for (CountingBody* body : bodies)
        body->~CountingBody();
}
BENCHMARK(BM_RoomStepPerEntity)
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Args({2048, 1})
    ->Args({1000, 0})
    ->Args({2048, 0})
    ->ArgNames({"bodies", "room_grows"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
