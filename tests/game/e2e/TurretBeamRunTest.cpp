#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityHandle.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kTurningEye = 60;
constexpr float kDegrees = 57.2957795f;
// Displayed frames: two per logic frame; the eye fires on a chance of 1 in 10 once aimed.
constexpr int kFrameBudget = 1200;

class TurretBeamRunTest : public InProcessGameTest
{
protected:
    // The first beam the eye fired, or null.
    static Entity_Laser* BeamOf(const Entity* eye)
    {
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity->Type == EntLaser && entity->Exists() && entity->GetSpawnerEntity() == eye)
                return dynamic_cast<Entity_Laser*>(entity);
        return nullptr;
    }
};

// In the run's first room a turning eye turns to the player standing still and fires its beam
// at it: the beam's angle and its timeout are read back from the laser the room holds.
TEST_F(TurretBeamRunTest, ATurningEyeFiresItsBeamAtThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    Room& room = *g_Game->GetRoom();
    const Vector2 at = room.GetGridPosition(room.GetGridIndexAt(3, 2));
    Entity* eye = g_Game->Spawn(kTurningEye, 0, at, Vector2(), nullptr, 0, 4242u);
    ASSERT_NE(eye, nullptr);
    const EntityHandle held(eye);

    Entity_Laser* beam = nullptr;
    for (int frame = 0; frame < kFrameBudget && beam == nullptr && held.Get() != nullptr; ++frame)
    {
        RunFrame();
        beam = BeamOf(eye);
    }
    const Entity_NPC* left = Entity_NPC::From(held.Get());
    ASSERT_NE(beam, nullptr) << "the eye fired no beam; the eye "
                             << (left == nullptr ? std::string("is gone")
                                                 : "stands in state " + std::to_string(left->State) + " facing " +
                                                       std::to_string(left->V1.X) + ", flags " +
                                                       std::to_string(left->GetEntityFlags()))
                             << ", the run " << (g_Game->IsPaused() ? "paused" : "running");
    const Vector2 toPlayer = player->Position - eye->Position;
    const float wanted = std::atan2(toPlayer.Y, toPlayer.X) * kDegrees;
    float off = std::fmod(beam->AngleDegrees - wanted + 540.0f, 360.0f) - 180.0f;
    EXPECT_LT(std::fabs(off), 3.0f) << "beam at " << beam->AngleDegrees << ", player at " << wanted;
    EXPECT_EQ(beam->Timeout, 2) << "fired for three steps, one of them spent";
    EXPECT_EQ(beam->Variant, 2);
}

} // namespace
