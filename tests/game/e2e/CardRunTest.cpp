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
#include "room/Room.h"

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
// The suit card whose use turns the room's free pickups into bombs.
constexpr int32_t kBombAceCard = 27;

size_t CountPickups(int32_t variant)
{
    size_t count = 0;
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
        count += entity->Type == EntPickup && entity->Variant == variant && !entity->IsDead() ? 1 : 0;
    return count;
}

// Bombs lying in the room: bomb pickups, and the lit bombs a bomb pickup sometimes rolls into.
size_t CountBombs()
{
    size_t count = CountPickups(PickupBomb);
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
        count += entity->Type == EntBomb && entity->Exists() ? 1 : 0;
    return count;
}

// The program's first floor: a card dropped beside the player in the start room and two coins
// farther off; the player walks over the card and uses it with the pocket key.
class CardRunTest : public InProcessGameTest
{
};

TEST_F(CardRunTest, ACardPickedUpAndUsedWithItsKeyTurnsTheRoomsCoinsIntoBombs)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);

    player->Position = Vector2(200.0f, 280.0f);
    ASSERT_NE(g_Game->Spawn(EntPickup, PickupCard, Vector2(260.0f, 280.0f), Vector2(), nullptr, kBombAceCard, 17),
              nullptr);
    for (float x : {440.0f, 480.0f})
        ASSERT_NE(g_Game->Spawn(EntPickup, PickupCoin, Vector2(x, 360.0f), Vector2(), nullptr, CoinPenny, 19), nullptr);
    for (int settle = 0; settle < 40; ++settle)
        RunFrame();
    player->Position = Vector2(200.0f, 280.0f);
    const size_t bombs = CountBombs();
    ASSERT_EQ(CountPickups(PickupCoin), 2u);

    SendKey(XK_d, true);
    int frame = 0;
    for (; frame < kFrameBudget && player->Pocket.GetCard(0) != kBombAceCard; ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_d, true);
        RunFrame();
    }
    SendKey(XK_d, false);
    ASSERT_EQ(player->Pocket.GetCard(0), kBombAceCard) << "after " << frame << " frames at x " << player->Position.X;

    // The pocket key, pressed and let go again until the card is gone from the slot.
    for (frame = 0; frame < kFrameBudget && player->Pocket.GetCard(0) == kBombAceCard; ++frame)
    {
        SendKey(XK_q, frame % 8 < 4);
        RunFrame();
    }
    SendKey(XK_q, false);
    for (int after = 0; after < 4; ++after)
        RunFrame();
    EXPECT_EQ(player->Pocket.GetCard(0), 0) << "after " << frame << " frames of the key";
    EXPECT_EQ(CountPickups(PickupCoin), 0u);
    EXPECT_EQ(CountBombs(), bombs + 2);
}

} // namespace
