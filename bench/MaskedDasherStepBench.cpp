#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

// The masked dasher's boss room at its busiest: two masks that look down their row for a clear way
// on every check (their target held in line, the longest walk), and their hearts bursting again
// and again. Beside the monster room's figure of MonsterStepBench.
class MaskedDasherRoom
{
public:
    MaskedDasherRoom() : m_headless(5)
    {
        m_hearts[0] = AddSturdyBoss(m_headless.Get(), 98, 0, 0, Vector2(520.0f, 200.0f));
        m_hearts[1] = AddSturdyBoss(m_headless.Get(), 98, 0, 1, Vector2(520.0f, 360.0f));
        m_masks[0] = AddSturdyBoss(m_headless.Get(), 97, 0, 0, Vector2(120.0f, 280.0f));
        m_masks[1] = AddSturdyBoss(m_headless.Get(), 97, 0, 0, Vector2(320.0f, 160.0f));
        m_headless.Get().Update();
    }
    MaskedDasherRoom(const MaskedDasherRoom&) = delete;
    MaskedDasherRoom& operator=(const MaskedDasherRoom&) = delete;

    // The target 190 along the first mask's row; the masks wandering, so each check walks the way.
    void KeepBusy()
    {
        if (Entity_Player* player = m_headless.Get().GetPlayer(0))
        {
            if (m_masks[0] != nullptr && m_masks[0]->Exists())
                player->Position = m_masks[0]->Position + Vector2(190.0f, 0.0f);
            player->Velocity = Vector2();
        }
        for (Entity_NPC* mask : m_masks)
        {
            if (mask != nullptr && mask->Exists())
                mask->I1 = 0;
        }
        for (Entity_NPC* heart : m_hearts)
        {
            if (heart != nullptr && heart->Exists() && heart->State == 4)
            {
                heart->State = 8;
                heart->StateFrame = 0;
            }
        }
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    Entity_NPC* m_masks[2] = {};
    Entity_NPC* m_hearts[2] = {};
};

void BM_MaskedDasherRoomStep(benchmark::State& state)
{
    RunBusyRoomSteps<MaskedDasherRoom>(state);
}
BENCHMARK(BM_MaskedDasherRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
