#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "BuildDir.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Tear.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "GameScreenshot.h"
#include "entity/EntityHandle.h"
#include "InProcessGameTest.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// Enough logic frames for a dozen shots at the starting fire delay.
constexpr int kFrameBudget = 300;
constexpr int kGnat = 10;

// A monster in the start room and the fire key held.
class ShootingRunTest : public InProcessGameTest
{
protected:
    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    static std::vector<Entity_Tear*> Tears()
    {
        std::vector<Entity_Tear*> tears;
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity->Type == EntTear && !entity->IsDead())
                tears.push_back(static_cast<Entity_Tear*>(entity));
        return tears;
    }

};

TEST_F(ShootingRunTest, HoldingTheFireKeyShootsTearsAtTheFireDelayThatFlyAtAMonster)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());

    // A monster to the right of the player, in its line of fire.
    const Vector2 start = Player()->Position;
    Entity* monster = g_Game->Spawn(kGnat, 0, start + Vector2(160.0f, 0.0f), Vector2(), nullptr, 0, 99);
    ASSERT_NE(monster, nullptr);
    // Held in the line of fire until it dies, wherever it would fly.
    const EntityHandle target(monster);

    // The logic frame of every shot, read from the tears' spawn frames, and the pause (a room
    // change when the monster pushes the player through a door) before it: the fire delay
    // runs on through a transition, so gaps count only between shots of one stretch of play.
    std::map<int32_t, int> stretchOfShot;
    int stretch = 0;
    Entity_Tear* first = nullptr;
    float firstStartX = 0.0f;
    float firstFurthestX = 0.0f;
    bool screenshotTaken = false;
    bool monsterFell = false;
    SendKey(XK_Right, true);
    for (int frame = 0; frame < 2 * kFrameBudget; ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_Right, true);
        if (Entity* held = target.Get(); held != nullptr && !held->IsDead())
        {
            held->Position = start + Vector2(160.0f, 0.0f);
            held->Velocity = Vector2();
        }
        RunFrame();
        stretch += g_Game->IsPaused() ? 1 : 0;
        if (const Entity* held = target.Get(); held != nullptr && (held->IsDead() || held->HitPoints <= 0.0f))
            monsterFell = true;
        for (Entity_Tear* tear : Tears())
            stretchOfShot.emplace(tear->GetSpawnFrame(), stretch);
        if (first == nullptr && !Tears().empty())
        {
            first = Tears().front();
            firstStartX = firstFurthestX = first->Position.X;
        }
        if (first != nullptr && !first->IsDead())
            firstFurthestX = std::max(firstFurthestX, first->Position.X);
        if (!screenshotTaken && stretchOfShot.size() >= 3)
        {
            EXPECT_TRUE(SaveScreenshot(BuildDir() + "/shooting-run.ppm"));
            screenshotTaken = true;
        }
    }
    SendKey(XK_Right, false);

    ASSERT_GE(stretchOfShot.size(), 8u) << "the held key keeps firing";
    int atTheDelay = 0;
    for (auto shot = std::next(stretchOfShot.begin()); shot != stretchOfShot.end(); ++shot)
    {
        const auto previous = std::prev(shot);
        if (previous->second != shot->second)
            continue;
        const int32_t gap = shot->first - previous->first;
        EXPECT_GE(gap, 11) << "never faster than the fire delay of 10 frames allows";
        atTheDelay += gap == 11 ? 1 : 0;
    }
    EXPECT_GE(atTheDelay, 5) << "while the key is held, one shot every 11 logic frames";
    EXPECT_GT(firstFurthestX, firstStartX + 60.0f) << "the first tear flew to the right";
    EXPECT_EQ(Player()->Weapons.HeadAnimName, "HeadRight");
    EXPECT_TRUE(monsterFell) << "the tears killed the monster";
}

} // namespace
