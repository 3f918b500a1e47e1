#pragma once

#include <gtest/gtest.h>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"

// A headless graphics context over the built resources, skipped where the pictures were not
// built. Fixtures that add to SetUp call this one first and return when it skipped or failed.
class HeadlessContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZIRK::Graphics::g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(ZIRK::Graphics::g_ImageManager.Init());
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
    }
    bool SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }
    // The sheets go before the images they live in, and the images before the context.
    void TearDown() override
    {
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Graphics::g_ImageManager.Shutdown();
        ZIRK::Graphics::g_GraphicsManager.Shutdown();
    }
};
