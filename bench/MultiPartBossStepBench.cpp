#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// A boss room of the multi-part bosses at their busiest: the door-framed boss's four doorway parts
// and its foot, which stomps at every chance, and a chained boss whose head tries a charge every
// frame. Beside the monster room's figure of MonsterStepBench.
class MultiPartBossRoom
{
public:
    MultiPartBossRoom() : m_headless(5)
    {
        const Vector2 doorways[4] = {{80.0f, 280.0f}, {320.0f, 160.0f}, {560.0f, 280.0f}, {320.0f, 400.0f}};
        for (const Vector2& at : doorways)
            AddSturdyBoss(m_headless.Get(), 45, 0, 0, at);
        AddSturdyBoss(m_headless.Get(), 45, 0, 0, Vector2(320.0f, 280.0f));
        m_head = AddSturdyBoss(m_headless.Get(), 28, 0, 0, Vector2(160.0f, 200.0f));
        // Every part sets itself up before the timing starts.
        m_headless.Get().Update();
        m_headless.Get().Update();
        for (Entity* entity : m_headless.Get().GetRoom()->GetEntities()->GetUpdateList())
        {
            auto* npc = dynamic_cast<Entity_NPC*>(entity);
            if (npc != nullptr && npc->Type == 45 && npc->Variant == 10)
                m_foot = npc;
        }
    }
    MultiPartBossRoom(const MultiPartBossRoom&) = delete;
    MultiPartBossRoom& operator=(const MultiPartBossRoom&) = delete;

    // The attacks held at their busiest: no cooldown on the foot, the head past its rest.
    void KeepBusy()
    {
        if (m_foot != nullptr && m_foot->Exists())
            m_foot->ProjectileCooldown = 0;
        if (m_head != nullptr && m_head->Exists() && m_head->State == 4)
            m_head->StateFrame = 51;
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    Entity_NPC* m_foot = nullptr;
    Entity_NPC* m_head = nullptr;
};

void BM_MultiPartBossRoomStep(benchmark::State& state)
{
    RunBusyRoomSteps<MultiPartBossRoom>(state);
}
BENCHMARK(BM_MultiPartBossRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
