/*
 * Turns short strings into filled squares on a Canvas, using a glyph table held in the code. Draw
 * walks the text one char at a time, asks Find for the bit pattern and paints a square per set
 * bit, then moves on by a fixed step. Width works out the same step arithmetically without
 * drawing, and DrawCentred relies on the two agreeing to place the text. No state is kept between
 * calls.
 */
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

// Order is free, since Find compares characters and not positions. 'L', for example, is four rows
// of 0b100 and a last row of 0b111: a left stem on a full foot.
constexpr Glyph kGlyphs[] = {
    {'A', {0b010, 0b101, 0b111, 0b101, 0b101}}, {'B', {0b110, 0b101, 0b110, 0b101, 0b110}},
    {'C', {0b011, 0b100, 0b100, 0b100, 0b011}}, {'D', {0b110, 0b101, 0b101, 0b101, 0b110}},
    {'E', {0b111, 0b100, 0b110, 0b100, 0b111}}, {'F', {0b111, 0b100, 0b110, 0b100, 0b100}},
    {'G', {0b011, 0b100, 0b101, 0b101, 0b011}}, {'H', {0b101, 0b101, 0b111, 0b101, 0b101}},
    {'I', {0b111, 0b010, 0b010, 0b010, 0b111}}, {'J', {0b001, 0b001, 0b001, 0b101, 0b010}},
    {'K', {0b101, 0b101, 0b110, 0b101, 0b101}}, {'L', {0b100, 0b100, 0b100, 0b100, 0b111}},
    {'M', {0b101, 0b111, 0b111, 0b101, 0b101}}, {'N', {0b110, 0b101, 0b101, 0b101, 0b101}},
    {'O', {0b010, 0b101, 0b101, 0b101, 0b010}}, {'P', {0b110, 0b101, 0b110, 0b100, 0b100}},
    {'Q', {0b010, 0b101, 0b101, 0b110, 0b011}}, {'R', {0b110, 0b101, 0b110, 0b101, 0b101}},
    {'S', {0b011, 0b100, 0b010, 0b001, 0b110}}, {'T', {0b111, 0b010, 0b010, 0b010, 0b010}},
    {'U', {0b101, 0b101, 0b101, 0b101, 0b111}}, {'V', {0b101, 0b101, 0b101, 0b010, 0b010}},
    {'W', {0b101, 0b101, 0b111, 0b111, 0b101}}, {'X', {0b101, 0b101, 0b010, 0b101, 0b101}},
    {'Y', {0b101, 0b101, 0b010, 0b010, 0b010}}, {'Z', {0b111, 0b001, 0b010, 0b100, 0b111}},
    {'0', {0b111, 0b101, 0b101, 0b101, 0b111}}, {'1', {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', {0b110, 0b001, 0b010, 0b100, 0b111}}, {'3', {0b110, 0b001, 0b010, 0b001, 0b110}},
    {'4', {0b101, 0b101, 0b111, 0b001, 0b001}}, {'5', {0b111, 0b100, 0b110, 0b001, 0b110}},
    {'6', {0b011, 0b100, 0b111, 0b101, 0b111}}, {'7', {0b111, 0b001, 0b010, 0b010, 0b010}},
    {'8', {0b111, 0b101, 0b111, 0b101, 0b111}}, {'9', {0b111, 0b101, 0b111, 0b001, 0b110}},
    {'+', {0b000, 0b010, 0b111, 0b010, 0b000}}, {'-', {0b000, 0b000, 0b111, 0b000, 0b000}},
    {'.', {0b000, 0b000, 0b000, 0b000, 0b010}}, {'!', {0b010, 0b010, 0b010, 0b000, 0b010}},
    {'?', {0b110, 0b001, 0b010, 0b000, 0b010}}, {'\'', {0b010, 0b010, 0b000, 0b000, 0b000}},
    {':', {0b000, 0b010, 0b000, 0b010, 0b000}}, {',', {0b000, 0b000, 0b000, 0b010, 0b100}},
};

// Linear scan of the table; returns null for a character without a glyph, a space included, so
// callers must test the result.
const Glyph* Find(char character)
{
    if (character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == character)
            return &glyph;
    return nullptr;
}

} // namespace

int Width(std::string_view text, int scale)
{
    // Without this case the formula below would give -scale for an empty text.
    if (text.empty())
        return 0;
    // Drops the empty column after the last glyph: two characters at scale 2 give 2 * 4 * 2 - 2 =
    // 14.
    return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void Draw(Canvas& canvas, int x, int y, std::string_view text, Rgba colour, int scale)
{
    for (char character : text)
    {
        // Column 0 tests bit 2 and column 2 tests bit 0, so the shift turns the bit order into
        // left to right.
        if (const Glyph* glyph = Find(character))
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int column = 0; column < kGlyphWidth; ++column)
                    if ((glyph->rows[row] >> (kGlyphWidth - 1 - column)) & 1)
                        canvas.FillRect(x + column * scale, y + row * scale, scale, scale, colour);
        // Advances for unknown characters too, which keeps Draw in step with Width.
        x += (kGlyphWidth + 1) * scale;
    }
}

void DrawCentred(Canvas& canvas, float cx, float cy, std::string_view text, Rgba colour, int scale)
{
    // Rounds to whole pixels, halves away from zero: a width of 14 centred on 16 starts at 9, a
    // width of 3 at 14.5, hence 15.
    const int x = static_cast<int>(std::lround(cx - Width(text, scale) * 0.5f));
    const int y = static_cast<int>(std::lround(cy - kGlyphHeight * scale * 0.5f));
    Draw(canvas, x, y, text, colour, scale);
}

} // namespace PixelText
