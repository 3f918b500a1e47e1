/*
 * Draws four soft ellipses of falling size on one shared sheet and returns their cells with the
 * sheet's address, so that other builders can put a shadow under their actors.
 */
#include "Sprites.h"

namespace {

Canvas ShadowDrawing(int width, int height)
{
    Canvas canvas(width, height);
    // The half pixel taken off each radius keeps the rim inside the cell.
    canvas.FillEllipse(width * 0.5f, height * 0.5f, width * 0.5f - 0.5f, height * 0.5f - 0.5f, Rgba{0, 0, 0, 110});
    return canvas;
}

} // namespace

Shadows AddShadowSheet(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/shared/shadow.png", 64, 32);
    Shadows shadows;
    shadows.sheet = &sheet;
    shadows.large = sheet.Add(ShadowDrawing(32, 12));
    shadows.medium = sheet.Add(ShadowDrawing(22, 10));
    shadows.small = sheet.Add(ShadowDrawing(14, 6));
    shadows.tiny = sheet.Add(ShadowDrawing(10, 4));
    return shadows;
}
