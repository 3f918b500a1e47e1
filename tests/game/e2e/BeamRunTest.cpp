#include <gtest/gtest.h>

#include <algorithm>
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
#include "core/WindowLayout.h"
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

// A picture the screenshot kept, as rows of RGB bytes; empty when it cannot be read.
struct Picture
{
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
};

Picture ReadPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Picture picture;
    int depth = 0;
    in >> magic >> picture.Width >> picture.Height >> depth;
    in.get();
    if (magic != "P6" || picture.Width <= 0 || picture.Height <= 0)
        return Picture();
    picture.Rgb.resize(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height) * 3);
    in.read(reinterpret_cast<char*>(picture.Rgb.data()), static_cast<std::streamsize>(picture.Rgb.size()));
    return picture;
}

using ZIRK::Math::Vector2;

// Of the stretch of the picture's row at start running right for length pixels, the share of
// columns where the beam shows within rows of the row: reddish, as its glow and its pale core are
// and nothing else in the room is.
float BeamShownAlong(const Picture& picture, const Vector2& start, int length, int rows)
{
    const int width = picture.Width;
    const int height = picture.Height;
    const std::vector<unsigned char>& rgb = picture.Rgb;
    if (rgb.empty() || length <= 0)
        return 0.0f;
    const int x0 = static_cast<int>(start.X);
    const int y0 = static_cast<int>(start.Y);
    int shown = 0;
    for (int x = x0; x < x0 + length && x < width; ++x)
    {
        bool beam = false;
        for (int y = std::max(0, y0 - rows); y <= std::min(height - 1, y0 + rows) && !beam; ++y)
        {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            beam = rgb[i] > rgb[i + 1] + 40 && rgb[i] > rgb[i + 2] + 40;
        }
        shown += beam ? 1 : 0;
    }
    return static_cast<float>(shown) / static_cast<float>(length);
}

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

    static Entity* AnyBeam()
    {
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity->Type == EntLaser && !entity->IsDead())
                return entity;
        return nullptr;
    }
};

TEST_F(BeamRunTest, AChargedBeamReleasedAtAMonsterKillsIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    // A floor cursed with darkness would hide the beam's far end.
    g_Game->GetLevel().RemoveCurses(g_Game->MakeFloorInputs());
    g_Game->LiftCurseDarkness();
    Player()->Weapons.ClearWeaponTypes();
    Player()->Weapons.WeaponTypes[WeaponTypeBloodBeam] = true;

    Entity* monster = g_Game->Spawn(kWalker, 0, Player()->Position + Vector2(160.0f, 0.0f), Vector2(), nullptr, 0, 99);
    ASSERT_NE(monster, nullptr);
    const EntityHandle target(monster);
    bool beamSeen = false;
    bool screenshotTaken = false;
    Vector2 beamStart;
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
            if (const Entity* beam = AnyBeam())
            {
                beamSeen = true;
                if (!screenshotTaken)
                {
                    screenshotTaken = SaveScreenshot(BuildDir() + "/beam-run.ppm");
                    beamStart = WorldToScreenPoint(beam->Position + beam->PositionOffset, false) *
                                (static_cast<float>(RenderTargetWidth) / ScreenWidth);
                }
            }
        }
    }
    EXPECT_TRUE(beamSeen) << "letting go of a full charge fires the beam";
    EXPECT_TRUE(screenshotTaken);
    const Picture picture = ReadPicture(BuildDir() + "/beam-run.ppm");
    // Along its line to well short of the wall: the room's lighting, which differs between floors,
    // dims its glow but not the beam against the floor.
    EXPECT_GT(BeamShownAlong(picture, beamStart + Vector2(12, 0), 240, 12), 0.9f) << "the beam shows in the picture";
    // Fired right from the mouth: its first 48 units (62 pixels) are the origin piece's, which
    // starts 8 units (10 pixels) on.
    EXPECT_GT(BeamShownAlong(picture, beamStart + Vector2(12, 0), 48, 12), 0.9f)
        << "the beam shows from the head on, with no gap before its strip";
    EXPECT_TRUE(target.Get() == nullptr || target.Get()->IsDead()) << "the beam killed the monster";
}

} // namespace
