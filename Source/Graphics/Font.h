#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Graphics/CharacterMap.h"
#include "Graphics/Color.h"
#include "Graphics/FontFormat.h"
#include "Graphics/ImageManager.h"

namespace ZIRK::Graphics {

class FontFile;

// A bitmap font: glyph rectangles on page images, a map from UTF-16 code
// units to glyphs, and kerning between glyph pairs. 8-bit text is read as
// unsigned byte values, UTF-8 text is converted to UTF-16 first.
class Font
{
public:
    static constexpr uint16_t kNoGlyph = CharacterMap::kNoGlyph;
    // UTF-8 text is measured and drawn through one shared buffer of this many
    // UTF-16 units; longer text is cut.
    static constexpr uint32_t kUtf8BufferUnits = 512;

    Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Reads a ".fnt" description (version 3) through the file manager and
    // loads its pages through the image manager from the description's folder.
    // A page that fails to load stays empty: its glyphs measure but draw nothing.
    bool Load(const char* path);
    // Forgets every glyph and page; the missing-character setting stays.
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    // The x advance of the character's glyph, or of the missing-character
    // glyph; 0 when neither exists.
    int GetCharacterWidth(char16_t character) const;
    int GetCharacterWidth(char character) const { return GetCharacterWidth(char16_t(uint8_t(character))); }

    // Unscaled widths: the sum of the advances less the kerning.
    int GetStringWidth(const char* text) const;
    int GetStringWidthUTF8(const char* text) const;
    int GetStringWidthUtf16(const char16_t* text) const;

    int GetLineHeight() const { return m_common.lineHeight; }
    int GetBaselineHeight() const { return m_common.base; }

    // One quad per glyph through the page images' quad batches. A non-zero
    // box width aligns the text in a box of that width starting at x: centred,
    // or else against its right edge. An alpha below 1 draws translucent.
    void DrawString(const char* text, float x, float y, const Color& colour, uint32_t boxWidth, bool centre);
    void DrawStringScaled(const char* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                          uint32_t boxWidth, bool centre);
    void DrawStringUTF8(const char* text, float x, float y, const Color& colour, uint32_t boxWidth, bool centre);
    void DrawStringScaledUTF8(const char* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                              uint32_t boxWidth, bool centre);
    void DrawStringUtf16(const char16_t* text, float x, float y, const Color& colour, uint32_t boxWidth, bool centre);
    void DrawStringUtf16(const char16_t* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                         uint32_t boxWidth, bool centre);

    // The glyph drawn for characters the font lacks; 0 turns it off.
    void SetMissingCharacter(char16_t character);

    uint32_t GetPageCount() const { return static_cast<uint32_t>(m_pages.size()); }

private:
    void AdoptFile(const FontFile& file);
    // The glyph index of a character, kNoGlyph when it is skipped.
    uint32_t FindGlyph(uint32_t character) const;
    uint32_t FindMappedGlyph(uint32_t character) const;
    int GetKerning(uint32_t previous, uint32_t glyph) const;
    template <typename Unit>
    int MeasureText(const Unit* text) const;
    template <typename Unit>
    void DrawText(const Unit* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                  uint32_t boxWidth, bool centre);

    // Every call into the image manager and the images.
    void LoadPages(const FontFile& file, const char* path);
    void StartPageBatches(bool translucent);
    void EndPageBatches();
    void DrawGlyph(const FontFormat::Glyph& glyph, float x, float y, float scaleX, float scaleY, const Color& colour);

    bool m_loaded = false;
    uint8_t m_info[FontFormat::kKeptInfoSize] = {};
    FontFormat::Common m_common;
    std::vector<FontFormat::Glyph> m_glyphs;
    std::unordered_map<uint64_t, int16_t> m_kerning;
    std::vector<ImageHandle> m_pages;
    CharacterMap m_characterMap;
    char16_t m_missingCharacter = 0;
};

} // namespace ZIRK::Graphics
