#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

using ZIRK::Math::Vector2;

// A boss room of the later walking and wall bosses at their busiest: the head thrower throwing its
// head again and again, the teleporting bomber spitting chasers, and the face on the top wall
// vomiting shots. Beside the monster room's figure of MonsterStepBench.
class LaterBossRoom
{
public:
    LaterBossRoom() : m_headless(7)
    {
        m_thrower = AddSturdyBoss(m_headless.Get(), 405, 0, 1, Vector2(160.0f, 300.0f));
        m_bomber = AddSturdyBoss(m_headless.Get(), 404, 0, 0, Vector2(480.0f, 300.0f));
        m_face = AddSturdyBoss(m_headless.Get(), 266, 0, 0, Vector2(320.0f, 160.0f));
        m_headless.Get().Update();
        m_headless.Get().Update();
    }
    LaterBossRoom(const LaterBossRoom&) = delete;
    LaterBossRoom& operator=(const LaterBossRoom&) = delete;

    // Each boss back in its busiest attack as soon as the last one ends.
    void KeepBusy()
    {
        Hold(m_thrower, 4, 13);
        Hold(m_bomber, 3, 8);
        if (m_face != nullptr && m_face->Exists() && m_face->State == 3)
        {
            m_face->State = 10;
            m_face->StateFrame = 0;
            m_face->I1 = 0;
            m_face->GetSprite().Play("Puke", true);
        }
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    static void Hold(Entity_NPC* npc, int32_t resting, int32_t busiest)
    {
        if (npc != nullptr && npc->Exists() && npc->State == resting)
        {
            npc->State = busiest;
            npc->StateFrame = 0;
        }
    }

    HeadlessGame m_headless;
    Entity_NPC* m_thrower = nullptr;
    Entity_NPC* m_bomber = nullptr;
    Entity_NPC* m_face = nullptr;
};

void BM_LaterWallBossRoomStep(benchmark::State& state)
{
    RunBusyRoomSteps<LaterBossRoom>(state);
}
BENCHMARK(BM_LaterWallBossRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
