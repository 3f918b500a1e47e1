/*
 * Times the update of a room's entity list filled with shooters and their shots in mixed flight
 * patterns. ProjectileBenchWorld reads a small inline configuration, lets each shooter fire, then
 * gathers the shots from the room's list and gives them their flags. Step rewinds those shots
 * before each update to keep the load steady, and the benchmark runs warm-up steps, then one step
 * for the allocation count, then the timed ones.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "app/Game.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kEntities = R"(<entities version="5">
    <entity id="9" collisionRadius="5" friction="1" gridCollision="walls" numGridCollisionPoints="4" shadowSize="8" />
    <entity id="11" collisionRadius="12" friction="0.8" baseHP="10" numGridCollisionPoints="12" />
</entities>)";

constexpr int kWidth = 28;
constexpr int kHeight = 16;
constexpr int kShooters = 50;
// Fifty rings of ten make 500, and twelve single shots bring the total to 512.
constexpr int kShots = 512;

// The flight flags the shots take in turn: curves, waves, zigzags and timeouts.
constexpr uint64_t kMotions[] = {
    0,
    ProjectileFlag(ProjectileCurveClockwise),
    ProjectileFlag(ProjectileCurveCounterClockwise),
    ProjectileFlag(ProjectileWiggle),
    ProjectileFlag(ProjectileGrowingWiggle),
    ProjectileFlag(ProjectileZigzagWide),
    ProjectileFlag(ProjectileZigzagTight),
    ProjectileFlag(ProjectilePulseAlongPath),
    ProjectileFlag(ProjectileChangeFlagsOnTimeout) | ProjectileFlag(ProjectileChangeSpeedOnTimeout),
    ProjectileFlag(ProjectileSpiralClockwise),
};

// A headless game whose open 28 x 16 room holds 50 shooters and the 512 shots of their volleys.
class ProjectileBenchWorld
{
public:
    ProjectileBenchWorld()
    {
        ContentXmlDocument document;
        document.Parse("projectilebench.xml", kEntities, std::strlen(kEntities));
        m_config.Read(document, "projectilebench.xml", false);
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        m_game->GetRoom()->SetGridSize(kWidth, kHeight);
        SpawnVolleys();
    }
    ~ProjectileBenchWorld()
    {
        g_Game = nullptr;
        m_game.reset();
        SetEntityConfig(nullptr);
    }

    // One logic step; every shot is put back where it started, up in the air, so none lands.
    void Step()
    {
        // Only the entity list is updated here, not the whole game, so the frame count is moved on
        // by hand.
        m_game->SetFrameCount(++m_frame);
        // Position and height alone are restored; the rest of a shot's state carries over from
        // step to step.
        for (size_t i = 0; i < m_shots.size(); ++i)
        {
            m_shots[i]->Position = m_starts[i];
            m_shots[i]->Height = -23.0f;
        }
        m_game->GetRoom()->GetEntities()->Update();
    }
    size_t ShotCount() const { return m_shots.size(); }

private:
    void SpawnVolleys()
    {
        Room& room = *m_game->GetRoom();
        Entity_NPC::ProjectileParams params;
        for (int i = 0; i < kShooters; ++i)
        {
            // Ten shooters to a row, two cells apart: i = 13 gives column 8 and row 4, so cell 8 +
            // 4 * 28 = 120.
            const Vector2 position = room.GetGridPosition(2 + (i % 10) * 2 + (2 + (i / 10) * 2) * kWidth);
            auto* npc = dynamic_cast<Entity_NPC*>(m_game->Spawn(11, 0, position, Vector2(), nullptr, 0, 1u + i));
            // A failed spawn also ends here, as dynamic_cast turns null into null; that shooter's
            // shots are then missing from ShotCount.
            if (npc == nullptr)
                continue;
            npc->ClearEntityFlags(EntityFlag::Appearing);
            // Rings of ten, and one more single shot from the first twelve.
            npc->FireProjectiles(position, Vector2(3.0f, 10.0f), 9, params);
            if (i < kShots - kShooters * 10)
                npc->FireProjectiles(position, Vector2(3.0f, 0.0f), 0, params);
        }
        int k = 0;
        for (Entity* entity : room.GetEntities()->GetUpdateList())
        {
            auto* shot = dynamic_cast<Entity_Projectile*>(entity);
            if (shot == nullptr)
                continue;
            // k advances for shots only, so the ten motions are dealt evenly: shots 0 and 10 both
            // get the first entry.
            shot->ProjectileFlags = kMotions[k++ % std::size(kMotions)] | ProjectileFlag(ProjectileIgnoresGrid);
            shot->TargetPosition = shot->Position;
            shot->ChangeVelocity = 4.0f;
            // The flags to change to are the shot's own, so a change on timeout keeps its motion.
            shot->ChangeFlags = shot->ProjectileFlags;
            m_shots.push_back(shot);
            m_starts.push_back(shot->Position);
        }
    }

    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
    // Not owned, and parallel to m_starts: the same index must mean the same shot in both.
    std::vector<Entity_Projectile*> m_shots;
    std::vector<Vector2> m_starts;
    int32_t m_frame = 0;
};

// One logic step with 512 live shots of 50 shooters; items are shots, and the allocations of a
// warm step are a counter.
void BM_ProjectileStep512(benchmark::State& state)
{
    ProjectileBenchWorld world;
    // Growth of buffers in the first steps falls here, outside both the count and the timing.
    for (int i = 0; i < 60; ++i)
        world.Step();
    // Stays 0 when the counter is not available, so a zero alone does not show that a step
    // allocates nothing.
    uint64_t allocations = 0;
    if (AllocationCounter::IsAvailable())
    {
        AllocationCounter::Start();
        world.Step();
        allocations = AllocationCounter::Stop();
    }
    for (auto _ : state)
        world.Step();
    state.counters["shots"] = static_cast<double>(world.ShotCount());
    state.counters["allocations_per_step"] = static_cast<double>(allocations);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.ShotCount()));
}
BENCHMARK(BM_ProjectileStep512)->Unit(benchmark::kMicrosecond);

} // namespace
