#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <array>
#include <cstdlib>
#include <vector>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ProceduralImageBase.h"
#include "Platform/Clock.h"

namespace GraphicsTest {

using namespace ZIRK::Graphics;

inline const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A PCX file of planes 3 or 4 whose pixels are given row by row as interleaved
// channels; every byte is written as a run of one.
inline std::vector<uint8_t> WritePcx(uint16_t width, uint16_t height, uint8_t planes, const std::vector<uint8_t>& pixels,
                                     bool premultiplied = false)
{
    std::vector<uint8_t> file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    file[8] = static_cast<uint8_t>((width - 1) & 255);
    file[9] = static_cast<uint8_t>((width - 1) >> 8);
    file[10] = static_cast<uint8_t>((height - 1) & 255);
    file[11] = static_cast<uint8_t>((height - 1) >> 8);
    file[64] = premultiplied ? 1 : 0;
    file[65] = planes;
    file[66] = static_cast<uint8_t>(width & 255);
    file[67] = static_cast<uint8_t>(width >> 8);
    for (uint16_t y = 0; y < height; ++y)
    {
        for (uint8_t plane = 0; plane < planes; ++plane)
        {
            for (uint16_t x = 0; x < width; ++x)
            {
                file.push_back(0xC1);
                file.push_back(pixels[(static_cast<size_t>(y) * width + x) * planes + plane]);
            }
        }
    }
    return file;
}

// The display values and drawing switches as the engine starts with them.
inline void ResetDisplayValues()
{
    ScreenWidth = 480.0f;
    ScreenHeight = 270.0f;
    ViewportSize[0] = 960;
    ViewportSize[1] = 540;
    ViewportOffset[0] = 0.0f;
    ViewportOffset[1] = 0.0f;
    RenderTargetWidth = 960;
    RenderTargetHeight = 540;
    QuadDepth = kFirstQuadDepth;
    g_GraphicsManager.SetPremultipliedAlpha(false);
    g_GraphicsManager.SetGammaCorrectPremultiply(false);
    g_GraphicsManager.SetOffscreenCulling(true);
    g_GraphicsManager.SetPixelSnap(true);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
}

// The graphics manager without a window: texels stay in memory, draws are counted and dropped.
class HeadlessGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDisplayValues();
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
    }
    void TearDown() override
    {
        g_ImageManager.Shutdown();
        ZIRK::Platform::SetMillisecondClock(nullptr);
        g_GraphicsManager.Shutdown();
        ResetDisplayValues();
    }

    static ProceduralImageHandle MakeImage(const char* name, uint32_t side = 32, const Color& colour = kWhite)
    {
        return g_ImageManager.CreateProceduralImage(side, side, name, colour);
    }
};

// Everything drawn for real by Mesa under a virtual X server.
class GLGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        ResetDisplayValues();
        ASSERT_TRUE(g_GraphicsManager.Init());
        ASSERT_TRUE(g_ImageManager.Init());
    }
    void TearDown() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            return;
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        ResetDisplayValues();
    }
};

// Draws into an off-screen white target of 64 x 64 pixels, premultiplied, then reads
// back what the GL made of it.
class OffscreenGLTest : public GLGraphicsTest
{
protected:
    static constexpr uint32_t kTargetSide = 64;

    void SetUp() override
    {
        GLGraphicsTest::SetUp();
        if (IsSkipped())
            return;
        g_GraphicsManager.SetPremultipliedAlpha(true);
        m_target = g_ImageManager.CreateProceduralImage(kTargetSide, kTargetSide, "Test Target", kWhite);
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_target.Get(), false);
        g_GraphicsManager.BeginFrame();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            PopRenderTarget();
            m_target = ProceduralImageHandle();
        }
        GLGraphicsTest::TearDown();
    }

    std::array<int, 4> ReadPixel(uint32_t x, uint32_t y)
    {
        uint8_t bytes[4] = {};
        EXPECT_TRUE(m_target->GetTexelRegion(x, y, 1, 1, bytes));
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    ProceduralImageHandle m_target;
};

} // namespace GraphicsTest
