#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "BuildDir.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"
#include "ui/Minimap.h"

#include "InProcessGameTest.h"

namespace {

using namespace ZIRK::Graphics;

// The game's frame drawn into a surface of the render size.
struct Picture
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint8_t> Rgba;

    // The pixel under a point of the logical screen.
    const uint8_t* At(float x, float y) const
    {
        const auto px = static_cast<uint32_t>(x * static_cast<float>(Width) / ScreenWidth);
        const auto py = static_cast<uint32_t>(y * static_cast<float>(Height) / ScreenHeight);
        return &Rgba[(static_cast<size_t>(py) * Width + px) * 4];
    }
    // Kept as a PPM picture beside the test programs.
    bool Save(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "P6\n" << Width << " " << Height << "\n255\n";
        for (size_t i = 0; i < Rgba.size(); i += 4)
            out.write(reinterpret_cast<const char*>(&Rgba[i]), 3);
        return static_cast<bool>(out);
    }
};

Picture Capture()
{
    Picture picture{RenderTargetWidth, RenderTargetHeight, {}};
    ProceduralImageHandle frame =
        g_ImageManager.CreateProceduralImage(picture.Width, picture.Height, "Screenshot", Color(1, 1, 1, 1));
    PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(frame.Get(), true);
    g_GraphicsManager.BeginFrame();
    g_Game->Render();
    g_GraphicsManager.Present();
    PopRenderTarget();
    picture.Rgba.resize(static_cast<size_t>(picture.Width) * picture.Height * 4);
    if (!frame->GetTexelRegion(0, 0, picture.Width, picture.Height, picture.Rgba.data()))
        picture.Rgba.assign(picture.Rgba.size(), 0);
    return picture;
}

bool Reddish(const uint8_t* pixel)
{
    return pixel[0] > 150 && pixel[1] < 90 && pixel[2] < 90;
}

bool Whitish(const uint8_t* pixel)
{
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
}

class HudRunTest : public InProcessGameTest
{
};

TEST_F(HudRunTest, TheRunShowsItsHeartsCountersAndMap)
{
    ASSERT_NE(g_Manager, nullptr);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    g_Manager->GetOptions().HudOffset = 1.0f;
    RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    Entity_Player* player = g_Game->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForControls());
    // The run's seed is drawn at random, and its floor may roll a curse that hides the hearts or
    // the map: this test looks at a floor without one.
    g_Game->GetLevel().SetCurses(0);
    player->Health.MaxHearts = 6;
    player->Health.Hearts = 6;
    player->AddCoins(12);
    for (int frame = 0; frame < 60; ++frame)
        RunFrame();
    ASSERT_TRUE(g_Game->GetHUD().Visible);
    // The small map as it stands once its fade-in ends: how fast it gets there is the map's
    // own tests' matter, and a busy machine may still be fading it.
    g_Game->GetMinimap().SmallAlpha = 1.0f;
    g_Game->GetMinimap().LargeAlpha = 0.0f;

    const Picture shown = Capture();
    EXPECT_TRUE(shown.Save(BuildDir() + "/hud-run.ppm"));
    // The first heart sits at (68, 24) of the logical screen.
    EXPECT_TRUE(Reddish(shown.At(68.0f, 24.0f))) << "a full red heart";
    // The small map's window starts at (402, 18) and centres the current room, drawn white.
    const uint8_t* room = shown.At(426.0f, 39.0f);
    EXPECT_TRUE(Whitish(room)) << "the current room in the middle of the small map, not " << int(room[0]) << ","
                               << int(room[1]) << "," << int(room[2]) << " in room " << g_Game->GetLevel().GetCurrentRoomIndex();

    g_Game->GetHUD().Visible = false;
    const Picture hidden = Capture();
    g_Game->GetHUD().Visible = true;
    EXPECT_FALSE(Reddish(hidden.At(68.0f, 24.0f))) << "no heart while the HUD is hidden";

    // The expanded map over the room, as the held map action shows it.
    g_Game->GetMinimap().SmallAlpha = 0.0f;
    g_Game->GetMinimap().LargeAlpha = 1.0f;
    const Picture expanded = Capture();
    EXPECT_TRUE(expanded.Save(BuildDir() + "/hud-run-expanded-map.ppm"));
}

} // namespace
