#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "BuildDir.h"
#include "Graphics/PC/Manager.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/ids/PickupIds.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kFrameBudget = 1200;

// The program's first floor, a coin and a half heart dropped beside the player in the start
// room, and the player walked over them with the keyboard.
class PickupWalkTest : public InProcessGameTest
{
};

TEST_F(PickupWalkTest, WalkingOverACoinAndAHeartCollectsThem)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);

    player->Position = Vector2(200.0f, 280.0f);
    player->Health.MaxHearts = 6;
    player->Health.Hearts = 3;
    const int32_t coins = player->GetNumCoins();
    auto* coin = dynamic_cast<Entity_Pickup*>(
        g_Game->Spawn(EntPickup, PickupCoin, Vector2(260.0f, 280.0f), Vector2(), nullptr, CoinPenny, 17));
    auto* heart = dynamic_cast<Entity_Pickup*>(
        g_Game->Spawn(EntPickup, PickupHeart, Vector2(320.0f, 280.0f), Vector2(), nullptr, HeartHalf, 19));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(heart, nullptr);
    // Let them land before the walk.
    for (int settle = 0; settle < 40; ++settle)
        RunFrame();
    player->Position = Vector2(200.0f, 280.0f);

    SendKey(XK_d, true);
    int frame = 0;
    for (; frame < kFrameBudget && (player->GetNumCoins() == coins || player->Health.Hearts == 3); ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_d, true);
        RunFrame();
    }
    SendKey(XK_d, false);
    EXPECT_EQ(player->GetNumCoins(), coins + 1) << "after " << frame << " frames at x " << player->Position.X;
    EXPECT_EQ(player->Health.Hearts, 4);
    EXPECT_TRUE(!coin->Exists() || coin->IsDead()) << "the coin plays its collect animation or is gone";
}

} // namespace
