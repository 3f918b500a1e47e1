/*
 * Opens one font face with FreeType and delivers glyph coverage, metrics and kerning in whole
 * pixels. Open has to succeed before Render or GetNarrowing, which use the face unchecked. When
 * Open fails, it leaves the reason in the error text.
 */
#include "FontRasterizer.h"

#include <cmath>

namespace {

// FreeType gives sizes in 26.6 fixed point.
int RoundPixels(FT_Pos value)
{
    // 96 is 1.5 pixels and becomes 2; halves round away from zero, so -96 becomes -2.
    return static_cast<int>(std::lround(static_cast<double>(value) / 64.0));
}

} // namespace

FontRasterizer::~FontRasterizer()
{
    // The face goes first, because closing the library also destroys the faces it still holds.
    if (m_face != nullptr)
        FT_Done_Face(m_face);
    if (m_library != nullptr)
        FT_Done_FreeType(m_library);
}

bool FontRasterizer::Open(const char* facePath, int pixelHeight)
{
    if (FT_Init_FreeType(&m_library) != 0)
    {
        m_error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(m_library, facePath, 0, &m_face) != 0)
    {
        m_error = std::string("cannot open the face ") + facePath;
        return false;
    }
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
    {
        m_error = "the face cannot be scaled to the requested height";
        return false;
    }
    m_lineHeight = RoundPixels(m_face->size->metrics.height);
    m_base = RoundPixels(m_face->size->metrics.ascender);
    m_faceName = m_face->family_name != nullptr ? m_face->family_name : "";
    // Plain styles add nothing, while a family "Serif" with style "Bold" becomes "Serif Bold".
    if (m_face->style_name != nullptr && std::string(m_face->style_name) != "Book" &&
        std::string(m_face->style_name) != "Regular")
        m_faceName += std::string(" ") + m_face->style_name;
    return true;
}

bool FontRasterizer::Render(uint32_t character, RasterGlyph& out)
{
    const FT_UInt faceGlyph = FT_Get_Char_Index(m_face, character);
    // Index 0 is the face's missing-glyph picture, so an unsupported character is refused instead
    // of drawn.
    if (faceGlyph == 0 || FT_Load_Glyph(m_face, faceGlyph, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Blank glyphs such as the space have no rows; they pass with empty coverage and keep their
    // advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0)
        return false;

    out.character = character;
    out.faceGlyph = faceGlyph;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = RoundPixels(slot->advance.x);
    // Copied because FreeType reuses the slot for the next glyph it loads.
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y)
    {
        // Rows are pitch bytes apart, which can exceed the width; the copy drops that padding.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y * out.width + x)] = row[x];
    }
    return true;
}

int FontRasterizer::GetNarrowing(const RasterGlyph& left, const RasterGlyph& right) const
{
    if (!FT_HAS_KERNING(m_face))
        return 0;
    FT_Vector kerning = {0, 0};
    if (FT_Get_Kerning(m_face, left.faceGlyph, right.faceGlyph, FT_KERNING_DEFAULT, &kerning) != 0)
        return 0;
    // Kerning that pulls a pair together is negative, so -128 returns 2 pixels of narrowing.
    return -RoundPixels(kerning.x);
}
