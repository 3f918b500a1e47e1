#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// One character rendered as an 8-bit coverage bitmap, with the placement the
// face gives it against the pen on the baseline.
struct RasterGlyph
{
    uint32_t character = 0;
    uint32_t faceGlyph = 0;
    int width = 0;
    int height = 0;
    int left = 0;    // pen to the bitmap's left edge
    int top = 0;     // baseline up to the bitmap's top edge
    int advance = 0; // pen movement, whole pixels
    std::vector<uint8_t> coverage; // width * height, rows top to bottom
};

// Renders characters of a TrueType face at one pixel height through FreeType.
class FontRasterizer
{
public:
    FontRasterizer() = default;
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;
    ~FontRasterizer();

    bool Open(const char* facePath, int pixelHeight);

    // False when the face has no glyph for the character.
    bool Render(uint32_t character, RasterGlyph& out);

    // Whole pixels the pen moves back between left and right (0 when the face
    // has no kerning); positive narrows the pair.
    int GetNarrowing(const RasterGlyph& left, const RasterGlyph& right) const;

    int GetLineHeight() const { return m_lineHeight; }
    int GetBase() const { return m_base; }
    const std::string& GetFaceName() const { return m_faceName; }
    const std::string& GetError() const { return m_error; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    int m_lineHeight = 0;
    int m_base = 0;
    std::string m_faceName;
    std::string m_error;
};
