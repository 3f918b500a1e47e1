#include "PixelText.h"

#include <cmath>
#include <cstdint>

namespace PixelText {

namespace {

struct Glyph
{
    char character;
    // One row a value, top row first; bit 2 is the leftmost column.
    uint8_t rows[kGlyphHeight];
};

constexpr Glyph kGlyphs[] = {
    {'A', {0b010, 0b101, 0b111, 0b101, 0b101}}, {'B', {0b110, 0b101, 0b110, 0b101, 0b110}},
    {'L', {0b100, 0b100, 0b100, 0b100, 0b111}}, {'R', {0b110, 0b101, 0b110, 0b101, 0b101}},
    {'T', {0b111, 0b010, 0b010, 0b010, 0b010}}, {'X', {0b101, 0b101, 0b010, 0b101, 0b101}},
    {'Y', {0b101, 0b101, 0b010, 0b010, 0b010}}, {'Z', {0b111, 0b001, 0b010, 0b100, 0b111}},
    {'1', {0b010, 0b110, 0b010, 0b010, 0b111}}, {'2', {0b110, 0b001, 0b010, 0b100, 0b111}},
    {'3', {0b110, 0b001, 0b010, 0b001, 0b110}}, {'+', {0b000, 0b010, 0b111, 0b010, 0b000}},
    {'-', {0b000, 0b000, 0b111, 0b000, 0b000}},
};

const Glyph* Find(char character)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == character)
            return &glyph;
    return nullptr;
}

} // namespace

int Width(std::string_view text, int scale)
{
    if (text.empty())
        return 0;
    return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void Draw(Canvas& canvas, int x, int y, std::string_view text, Rgba colour, int scale)
{
    for (char character : text)
    {
        if (const Glyph* glyph = Find(character))
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int column = 0; column < kGlyphWidth; ++column)
                    if ((glyph->rows[row] >> (kGlyphWidth - 1 - column)) & 1)
                        canvas.FillRect(x + column * scale, y + row * scale, scale, scale, colour);
        x += (kGlyphWidth + 1) * scale;
    }
}

void DrawCentred(Canvas& canvas, float cx, float cy, std::string_view text, Rgba colour, int scale)
{
    const int x = static_cast<int>(std::lround(cx - Width(text, scale) * 0.5f));
    const int y = static_cast<int>(std::lround(cy - kGlyphHeight * scale * 0.5f));
    Draw(canvas, x, y, text, colour, scale);
}

} // namespace PixelText
