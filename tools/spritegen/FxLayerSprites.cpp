#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Sprites.h"

namespace {

uint8_t Byte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A smooth value from a few waves that repeat over the canvas, so the picture tiles without
// a seam in both directions.
float TiledWaves(int x, int y, int width, int height, int seed)
{
    constexpr float kTurn = 6.2831853f;
    const float u = kTurn * static_cast<float>(x) / static_cast<float>(width);
    const float v = kTurn * static_cast<float>(y) / static_cast<float>(height);
    float value = 0.0f;
    for (int k = 1; k <= 3; ++k)
    {
        const float phase = static_cast<float>(seed * 7 + k * 13);
        value += std::sin(u * static_cast<float>(k) + phase) * std::cos(v * static_cast<float>(4 - k) + phase * 0.5f) /
                 static_cast<float>(k);
    }
    return value * 0.5f + 0.5f;
}

Canvas CloudDrawing(int width, int height, Rgba colour, float strength, int seed)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float shade = std::max(0.0f, TiledWaves(x, y, width, height, seed) - 0.35f) / 0.65f;
            canvas.Blend(x, y, WithAlpha(colour, Byte(shade * shade * strength)));
        }
    return canvas;
}

// Specks on an even grid of cells, each nudged by its own waves, so the picture tiles.
Canvas SpeckDrawing(int size, int cells, Rgba colour, float radius, int seed)
{
    Canvas canvas(size, size);
    const float step = static_cast<float>(size) / static_cast<float>(cells);
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
        {
            const float nudgeX = TiledWaves(column, row, cells, cells, seed) * step * 0.6f;
            const float nudgeY = TiledWaves(row, column, cells, cells, seed + 1) * step * 0.6f;
            canvas.FillEllipse(column * step + nudgeX + step * 0.2f, row * step + nudgeY + step * 0.2f, radius, radius,
                               colour);
        }
    return canvas;
}

// An opaque deep colour that darkens towards the middle, laid beneath the floor.
Canvas DeepDrawing(int width, int height, Rgba colour)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float shade = 0.6f + 0.4f * TiledWaves(x, y, width, height, 3);
            canvas.Blend(x, y, Rgba{Byte(colour.r / 255.0f * shade), Byte(colour.g / 255.0f * shade),
                                    Byte(colour.b / 255.0f * shade), 255});
        }
    return canvas;
}

// A soft shaft of light, brightest at the top and fading along its length and to its sides.
Canvas RayDrawing(int width, int height)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
    {
        const float along = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x)
        {
            const float across = std::abs((static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f);
            canvas.Blend(x, y, Rgba{255, 246, 220, Byte((1.0f - across * across) * (1.0f - along))});
        }
    }
    return canvas;
}

void AddPicture(ContentSet& content, const std::string& path, const Canvas& drawing)
{
    content.AddSheet(path, drawing.Width(), drawing.Height()).Add(drawing);
}

} // namespace

void AddFxLayerSprites(ContentSet& content)
{
    // A thin veil: the room's walls, floor and doors must read through it.
    AddPicture(content, "gfx/backdrop/fx/mist.png", CloudDrawing(256, 128, Rgba{200, 210, 230, 255}, 0.16f, 1));
    AddPicture(content, "gfx/backdrop/fx/dust.png", SpeckDrawing(128, 6, Rgba{255, 240, 210, 110}, 1.2f, 2));
    AddPicture(content, "gfx/backdrop/fx/deep.png", DeepDrawing(128, 128, Rgba{20, 24, 48, 255}));
    AddPicture(content, "gfx/backdrop/fx/deep_large.png", DeepDrawing(256, 256, Rgba{24, 20, 44, 255}));
    AddPicture(content, "gfx/backdrop/fx/spores.png", SpeckDrawing(128, 5, Rgba{190, 230, 150, 140}, 1.6f, 4));
    AddPicture(content, "gfx/backdrop/fx/embers.png", SpeckDrawing(128, 4, Rgba{255, 140, 60, 200}, 1.4f, 5));
    AddPicture(content, "gfx/backdrop/pooclouds.png", CloudDrawing(256, 256, Rgba{150, 110, 70, 255}, 0.8f, 6));
    AddPicture(content, "gfx/rays/ray_wide.png", RayDrawing(32, 128));
    AddPicture(content, "gfx/rays/ray_thin.png", RayDrawing(16, 128));
}
