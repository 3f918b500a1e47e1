#pragma once

#include <string_view>

#include "Canvas.h"

// A 3 x 5 pixel alphabet for the labels drawn into pictures: the letters (lower case drawn
// as upper case), the digits and a few signs. Each glyph is followed by one empty column;
// scale multiplies every pixel.
namespace PixelText {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

int Width(std::string_view text, int scale);
// Paints text with its top-left corner at (x, y); unknown characters leave a gap.
void Draw(Canvas& canvas, int x, int y, std::string_view text, Rgba colour, int scale);
// Paints text centred on (cx, cy).
void DrawCentred(Canvas& canvas, float cx, float cy, std::string_view text, Rgba colour, int scale);

} // namespace PixelText
