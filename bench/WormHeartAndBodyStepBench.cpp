#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

using ZIRK::Math::Vector2;

// A boss room of the beating heart at its busiest attack (five shots every fourth frame, held
// there), with a burrowing worm leaping and a necked brute whose neck is laid out every frame.
// Beside the monster room's figure of MonsterStepBench.
class HeartRoom
{
public:
    HeartRoom() : m_headless(5)
    {
        m_heart = AddSturdyBoss(m_headless.Get(), 78, 0, 0, Vector2(320.0f, 160.0f));
        AddSturdyBoss(m_headless.Get(), 62, 0, 0, Vector2(160.0f, 300.0f));
        AddSturdyBoss(m_headless.Get(), 79, 0, 0, Vector2(480.0f, 300.0f));
        // Every boss sets itself up before the timing starts.
        m_headless.Get().Update();
        m_headless.Get().Update();
    }
    HeartRoom(const HeartRoom&) = delete;
    HeartRoom& operator=(const HeartRoom&) = delete;

    // The heart kept in its densest volley.
    void KeepBusy()
    {
        if (m_heart == nullptr || !m_heart->Exists())
            return;
        m_heart->State = 8;
        m_heart->V1.Y = 7.0f;
        if (m_heart->StateFrame >= 170)
            m_heart->StateFrame = 0;
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    Entity_NPC* m_heart = nullptr;
};

void BM_HeartRoomStep(benchmark::State& state)
{
    RunBusyRoomSteps<HeartRoom>(state);
}
BENCHMARK(BM_HeartRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
