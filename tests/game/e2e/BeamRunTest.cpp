#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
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
#include "core/ids/WeaponIds.h"
#include "entity/EntityHandle.h"
#include "entity/EntityList.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "GameScreenshot.h"
#include "InProcessGameTest.h"

namespace {

using namespace ZIRK::Graphics;

// Pixels of the thick beam's red glow in a picture the screenshot kept, below the HUD's hearts:
// nothing else in the room is that much redder than it is green or blue.
int BeamGlowPixels(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0)
        return 0;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    int count = 0;
    for (size_t i = static_cast<size_t>(width) * static_cast<size_t>(height / 8) * 3; i + 2 < rgb.size(); i += 3)
    {
        const float r = rgb[i];
        if (r >= 95.0f && rgb[i + 1] * 2.5f < r && rgb[i + 2] * 2.5f < r)
            ++count;
    }
    return count;
}
using ZIRK::Math::Vector2;

// Displayed frames: two per logic frame. A charge takes 10 logic frames at the starting fire
// delay; each round holds the key well past it and then lets the beam burn out.
constexpr int kHoldFrames = 40;
constexpr int kReleaseFrames = 40;
constexpr int kRounds = 8;
constexpr int kWalker = 10;

// The first player holds the charged beam instead of tears; a monster stands in its line.
class BeamRunTest : public InProcessGameTest
{
protected:
    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    static bool AnyBeam()
    {
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity->Type == EntLaser && !entity->IsDead())
                return true;
        return false;
    }
};

TEST_F(BeamRunTest, AChargedBeamReleasedAtAMonsterKillsIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Player()->ClearWeaponTypes();
    Player()->WeaponTypes[WeaponTypeBloodBeam] = true;

    Entity* monster = g_Game->Spawn(kWalker, 0, Player()->Position + Vector2(160.0f, 0.0f), Vector2(), nullptr, 0, 99);
    ASSERT_NE(monster, nullptr);
    const EntityHandle target(monster);
    bool beamSeen = false;
    bool screenshotTaken = false;
    for (int round = 0; round < kRounds && target.Get() != nullptr && !target.Get()->IsDead(); ++round)
    {
        for (int frame = 0; frame < kHoldFrames; ++frame)
        {
            if (frame % 10 == 0)
                SendKey(XK_Right, true);
            RunFrame();
        }
        SendKey(XK_Right, false);
        for (int frame = 0; frame < kReleaseFrames; ++frame)
        {
            RunFrame();
            if (AnyBeam())
            {
                beamSeen = true;
                if (!screenshotTaken)
                    screenshotTaken = SaveScreenshot(BuildDir() + "/beam-run.ppm");
            }
        }
    }
    EXPECT_TRUE(beamSeen) << "letting go of a full charge fires the beam";
    EXPECT_TRUE(screenshotTaken);
    EXPECT_GT(BeamGlowPixels(BuildDir() + "/beam-run.ppm"), 1000) << "the beam shows in the picture";
    EXPECT_TRUE(target.Get() == nullptr || target.Get()->IsDead()) << "the beam killed the monster";
}

} // namespace
