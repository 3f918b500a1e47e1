#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../engine/GraphicsTestSupport.h"
#include "BuildDir.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "ManagerTestSupport.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"

// The Manager drawing for real under the virtual X server, with the built interface sprites
// and the options given, at a 960 x 540 window. A test that cannot run here is skipped (or
// fails when built content is required) and leaves manager null.
inline void StartManagerWithGraphics(ManagerFixture& fixture, const char* options, Manager*& manager)
{
    namespace fs = std::filesystem;
    const fs::path interface = fs::path(BuildDir()) / "resources/gfx/ui";
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    SKIP_UNLESS_BUILT(fs::exists(interface / "cursor.anm2"), "the interface sprites are not built");
    GraphicsTest::ResetDisplayValues();
    ASSERT_TRUE(ZIRK::Graphics::g_GraphicsManager.Init());
    ASSERT_TRUE(ZIRK::Graphics::g_ImageManager.Init());
    // As the game starts: sprites draw through the colour-offset program, in premultiplied alpha.
    ZIRK::Graphics::InitializeShaders();
    ZIRK::Graphics::g_GraphicsManager.SetPremultipliedAlpha(true);
    fs::create_directories(fixture.m_work / "resources/gfx/ui");
    fs::copy(interface, fixture.m_work / "resources/gfx/ui");
    fixture.m_save.WriteFile("options.ini", options);
    manager = &fixture.Start();
    manager->ComputeRenderLayout(960, 540);
}

// Undoes StartManagerWithGraphics; nothing when it did not start a manager.
inline void StopManagerWithGraphics(ManagerFixture& fixture, const Manager* manager)
{
    if (manager == nullptr)
        return;
    fixture.Stop();
    // As at shutdown: the sprites' sheets go before the graphics they live in.
    g_AnmCache.Shutdown();
    ZIRK::Graphics::ReleaseShaders();
    ZIRK::Graphics::g_ImageManager.Shutdown();
    ZIRK::Graphics::g_GraphicsManager.Shutdown();
    GraphicsTest::ResetDisplayValues();
}
