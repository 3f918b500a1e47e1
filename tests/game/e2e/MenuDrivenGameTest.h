#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "ui/MenuManager.h"

// Last: it ends with the X headers, whose names clash with the game's.
#include "InProcessGameTest.h"

// The game started without any option, driven through its menus by key presses only.
class MenuDrivenGameTest : public InProcessGameTest
{
protected:
    bool StartsOnFirstFloor() const override { return false; }

    // A key pressed for two frames and let go for two.
    void Tap(KeySym key)
    {
        SendKey(key, true);
        RunFrame();
        RunFrame();
        SendKey(key, false);
        RunFrame();
        RunFrame();
    }
    // The intro plays first; confirming skips it. False when the menus do not run within the
    // frame budget.
    bool ReachMenus(int frameBudget)
    {
        g_Manager->GetOptions().PauseOnFocusLost = 0;
        for (int frame = 0; frame < frameBudget && g_Manager->GetState() != ::Manager::STATE_MENU; ++frame)
        {
            if (frame % 40 == 39)
                Tap(XK_Return);
            RunFrame();
        }
        return g_Manager->GetState() == ::Manager::STATE_MENU;
    }
    // Taps the key until the menus show the screen; false when they never do.
    bool TapUntil(KeySym key, int screen)
    {
        for (int tap = 0; tap < 20; ++tap)
        {
            if (g_MenuManager != nullptr && g_MenuManager->GetScreen() == screen)
                return true;
            Tap(key);
        }
        return g_MenuManager != nullptr && g_MenuManager->GetScreen() == screen;
    }
    // Lets the camera arrive and the fade-in end.
    static void Settle()
    {
        for (int frame = 0; frame < 300 && (g_MenuManager->Scrolling || g_MenuManager->FadingIn); ++frame)
            RunFrame();
    }
    // The menus drawn into a surface of the render size, kept as "<prefix><name>.ppm" in the
    // build folder.
    static bool SaveMenuScreenshot(const std::string& name, const char* prefix = "menu-")
    {
        using namespace ZIRK::Graphics;
        const uint32_t width = RenderTargetWidth;
        const uint32_t height = RenderTargetHeight;
        ProceduralImageHandle frame = g_ImageManager.CreateProceduralImage(width, height, "Screenshot", Color(1, 1, 1, 1));
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(frame.Get(), true);
        g_MenuManager->Render();
        g_GraphicsManager.Present();
        PopRenderTarget();
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        if (!frame->GetTexelRegion(0, 0, width, height, rgba.data()))
            return false;
        std::ofstream out(BuildDir() + "/" + prefix + name + ".ppm", std::ios::binary | std::ios::trunc);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (size_t i = 0; i < rgba.size(); i += 4)
            out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
        return static_cast<bool>(out);
    }
};
