/*
 * Holds a bitmap font in memory and turns text into textured quads. Load reads the description
 * into a temporary FontFile, copies its tables and then loads the page images, so drawing needs no
 * file access. Measuring and drawing run the same loop over the text: character to glyph index,
 * kerning against the previous glyph, then the advance. The public string methods differ only in
 * how they deliver code units and scale to the MeasureText and DrawText templates. UTF-8 text
 * passes through one shared conversion buffer, so a converted string lasts only until the next
 * conversion.
 */
#include "Graphics/Font.h"

#include <cstring>
#include <string>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "Graphics/FontFile.h"
#include "Graphics/ImageBase.h"
#include "Graphics/UtfConversion.h"

namespace ZIRK::Graphics {

namespace {

// Shared by every font; text is only measured and drawn on the main thread.
char16_t s_utf8Conversion[Font::kUtf8BufferUnits + 1];

// Null text gives an empty string, so the UTF-8 callers measure 0 and draw no glyph. The result
// points into the shared buffer: use it up before converting another string.
const char16_t* ConvertUtf8(const char* text)
{
    s_utf8Conversion[0] = 0;
    if (text != nullptr)
        Utf8ToUtf16(text, static_cast<uint32_t>(std::strlen(text)), s_utf8Conversion, Font::kUtf8BufferUnits);
    return s_utf8Conversion;
}

// A plain char may be signed. Byte 0xE9 would then widen to 0xFFFFFFE9 and miss the map; going
// through uint8_t gives 0xE9.
uint32_t CodeOf(char unit)
{
    return static_cast<uint8_t>(unit);
}

uint32_t CodeOf(char16_t unit)
{
    return unit;
}

// The order of the pair counts: glyphs 2 and 5 give 0x0000000200000005, while 5 and 2 give
// 0x0000000500000002.
uint64_t KerningKey(uint32_t previous, uint32_t glyph)
{
    return (static_cast<uint64_t>(previous) << 32) | glyph;
}

// The folder of a path: everything before its last separator.
std::string FolderOf(const char* path)
{
    // Either slash ends the folder: "fonts/ui/a.fnt" gives "fonts/ui", and "a.fnt" gives an empty
    // folder.
    const std::string text(path);
    const size_t last = text.find_last_of("/\\");
    return last != std::string::npos ? text.substr(0, last) : std::string();
}

} // namespace

Font::Font() = default;

Font::~Font()
{
    Unload();
}

bool Font::Load(const char* path)
{
    // The old content goes first, so a failed load leaves the font empty rather than showing the
    // previous one. AdoptFile also relies on this, as it adds to m_kerning without clearing it.
    Unload();
    Filesys::StreamBase* stream = Filesys::g_FileManager.Open(path);
    if (stream == nullptr)
        return false;
    FontFile file;
    const bool read = file.Read(*stream, path);
    // The opened stream belongs to this method and is deleted before the result is tested, so both
    // outcomes release it.
    delete stream;
    if (!read)
        return false;
    AdoptFile(file);
    LoadPages(file, path);
    m_loaded = true;
    return true;
}

// Copies the tables out, since the FontFile dies when Load returns. Glyphs that cannot be mapped
// still keep their place in m_glyphs, because kerning pairs refer to glyphs by position; they are
// merely left out of the character map.
void Font::AdoptFile(const FontFile& file)
{
    std::memcpy(m_info, file.GetInfo(), sizeof(m_info));
    m_common = file.GetCommon();
    m_glyphs = file.GetGlyphs();
    m_characterMap.Clear();
    for (uint32_t i = 0; i < m_glyphs.size(); ++i)
    {
        if (file.IsGlyphMappable(i))
            m_characterMap.Set(m_glyphs[i].id, static_cast<uint16_t>(i));
    }
    for (const FontFormat::KerningPair& pair : file.GetKerningPairs())
        m_kerning[KerningKey(pair.first, pair.second)] = pair.amount;
}

void Font::Unload()
{
    m_glyphs.clear();
    m_glyphs.shrink_to_fit();
    m_kerning.clear();
    m_pages.clear();
    std::memset(m_info, 0, sizeof(m_info));
    m_common = FontFormat::Common();
    m_characterMap.Clear();
    m_loaded = false;
}

void Font::SetMissingCharacter(char16_t character)
{
    m_missingCharacter = character;
}

uint32_t Font::FindMappedGlyph(uint32_t character) const
{
    return m_characterMap.Find(character);
}

// The replacement may itself be unmapped, so callers must still test for kNoGlyph before indexing
// m_glyphs.
uint32_t Font::FindGlyph(uint32_t character) const
{
    const uint32_t glyph = FindMappedGlyph(character);
    const uint32_t missing = m_missingCharacter;
    if (glyph == kNoGlyph && missing != 0)
        return FindMappedGlyph(missing);
    return glyph;
}

// Takes glyph indices, not character codes. A pair without an entry counts as 0.
int Font::GetKerning(uint32_t previous, uint32_t glyph) const
{
    const auto found = m_kerning.find(KerningKey(previous, glyph));
    return found != m_kerning.end() ? found->second : 0;
}

int Font::GetCharacterWidth(char16_t character) const
{
    const uint32_t glyph = FindGlyph(character);
    return glyph != kNoGlyph ? m_glyphs[glyph].xAdvance : 0;
}

// Must step exactly as DrawText does, or boxed text would be misplaced. Advances of 10 and 12 with
// a kerning of 1 give 10 + 12 - 1 = 21. A character without a glyph adds nothing and leaves
// previous alone, so its neighbours are kerned against each other.
template <typename Unit>
int Font::MeasureText(const Unit* text) const
{
    int width = 0;
    uint32_t previous = kNoGlyph;
    for (; text != nullptr && *text != 0; ++text)
    {
        const uint32_t glyph = FindGlyph(CodeOf(*text));
        if (glyph == kNoGlyph)
            continue;
        if (previous != kNoGlyph)
            width -= GetKerning(previous, glyph);
        width += m_glyphs[glyph].xAdvance;
        previous = glyph;
    }
    return width;
}

int Font::GetStringWidth(const char* text) const
{
    return MeasureText(text);
}

int Font::GetStringWidthUTF8(const char* text) const
{
    return MeasureText(ConvertUtf8(text));
}

int Font::GetStringWidthUtf16(const char16_t* text) const
{
    return MeasureText(text);
}

template <typename Unit>
void Font::DrawText(const Unit* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                    uint32_t boxWidth, bool centre)
{
    if (text == nullptr)
        return;
    if (boxWidth != 0)
    {
        const float width = static_cast<float>(MeasureText(text)) * scaleX;
        // With x 10, a box of 200 and a text width of 60, centred text starts at 10 + 100 - 30 =
        // 80 and right-aligned text at 10 + 200 - 60 = 150.
        x = centre ? x + static_cast<float>(boxWidth / 2) - width / 2.0f : x + static_cast<float>(boxWidth) - width;
    }
    // The glyphs may lie on several pages, so a batch is started on every loaded page before the
    // loop and ended after it.
    StartPageBatches(colour.A != 1.0f);
    uint32_t previous = kNoGlyph;
    for (; *text != 0; ++text)
    {
        const uint32_t glyph = FindGlyph(CodeOf(*text));
        if (glyph == kNoGlyph)
            continue;
        // Kerning moves the pen before the glyph is drawn, the advance after it. Both are scaled,
        // as is the width measured above.
        if (previous != kNoGlyph)
            x -= static_cast<float>(GetKerning(previous, glyph)) * scaleX;
        DrawGlyph(m_glyphs[glyph], x, y, scaleX, scaleY, colour);
        x += static_cast<float>(m_glyphs[glyph].xAdvance) * scaleX;
        previous = glyph;
    }
    EndPageBatches();
}

void Font::DrawString(const char* text, float x, float y, const Color& colour, uint32_t boxWidth, bool centre)
{
    DrawText(text, x, y, 1.0f, 1.0f, colour, boxWidth, centre);
}

void Font::DrawStringScaled(const char* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                            uint32_t boxWidth, bool centre)
{
    DrawText(text, x, y, scaleX, scaleY, colour, boxWidth, centre);
}

void Font::DrawStringUTF8(const char* text, float x, float y, const Color& colour, uint32_t boxWidth, bool centre)
{
    DrawText(ConvertUtf8(text), x, y, 1.0f, 1.0f, colour, boxWidth, centre);
}

void Font::DrawStringScaledUTF8(const char* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                                uint32_t boxWidth, bool centre)
{
    DrawText(ConvertUtf8(text), x, y, scaleX, scaleY, colour, boxWidth, centre);
}

void Font::DrawStringUtf16(const char16_t* text, float x, float y, const Color& colour, uint32_t boxWidth,
                           bool centre)
{
    DrawText(text, x, y, 1.0f, 1.0f, colour, boxWidth, centre);
}

void Font::DrawStringUtf16(const char16_t* text, float x, float y, float scaleX, float scaleY, const Color& colour,
                           uint32_t boxWidth, bool centre)
{
    DrawText(text, x, y, scaleX, scaleY, colour, boxWidth, centre);
}

// Everything below is the font's only contact with the image manager and the images.

void Font::LoadPages(const FontFile& file, const char* path)
{
    const std::string folder = FolderOf(path);
    // Sized to the full page count even when names are empty, so a glyph's page number indexes
    // this vector directly.
    m_pages.resize(file.GetPageCount());
    for (uint32_t page = 0; page < file.GetPageCount(); ++page)
    {
        const std::string& name = file.GetPageName(page);
        if (!name.empty())
            m_pages[page] = g_ImageManager.LoadImage(folder.empty() ? name.c_str() : (folder + "/" + name).c_str());
    }
}

void Font::StartPageBatches(bool translucent)
{
    for (const ImageHandle& page : m_pages)
    {
        if (page)
            page->StartBatch(translucent);
    }
}

void Font::EndPageBatches()
{
    for (const ImageHandle& page : m_pages)
    {
        if (page)
            page->EndBatch();
    }
}

void Font::DrawGlyph(const FontFormat::Glyph& glyph, float x, float y, float scaleX, float scaleY,
                     const Color& colour)
{
    // The index is in range because glyphs enter the character map only when IsGlyphMappable has
    // found their page.
    const ImageHandle& page = m_pages[glyph.page];
    if (!page)
        return;
    const UVQuad texels(glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height, 0);
    // Offsets and sizes scale with the text, the pen position does not: x 100, offset 2, width 10
    // and scale 1.5 give left 103 and right 118.
    const float left = x + static_cast<float>(glyph.xOffset) * scaleX;
    const float top = y + static_cast<float>(glyph.yOffset) * scaleY;
    const Quad dest(left, top, left + static_cast<float>(glyph.width) * scaleX,
                    top + static_cast<float>(glyph.height) * scaleY);
    page->RenderQuad(texels, dest, colour);
}

} // namespace ZIRK::Graphics
