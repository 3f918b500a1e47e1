#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/RenderTargetStack.h"
#include "app/Game.h"

// The game's frame drawn into a surface of the render size, as RGBA bytes; empty when the
// surface cannot be read back.
inline std::vector<uint8_t> CaptureGameFrame()
{
    using namespace ZIRK::Graphics;
    const uint32_t width = RenderTargetWidth;
    const uint32_t height = RenderTargetHeight;
    ProceduralImageHandle frame = g_ImageManager.CreateProceduralImage(width, height, "Screenshot", Color(1, 1, 1, 1));
    PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(frame.Get(), true);
    g_GraphicsManager.BeginFrame();
    g_Game->Render();
    g_GraphicsManager.Present();
    PopRenderTarget();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    if (!frame->GetTexelRegion(0, 0, width, height, rgba.data()))
        return {};
    return rgba;
}

// The game's frame kept as a PPM picture.
inline bool SaveScreenshot(const std::string& path)
{
    const std::vector<uint8_t> rgba = CaptureGameFrame();
    if (rgba.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << ZIRK::Graphics::RenderTargetWidth << " " << ZIRK::Graphics::RenderTargetHeight << "\n255\n";
    for (size_t i = 0; i < rgba.size(); i += 4)
        out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
    return static_cast<bool>(out);
}
