/*
 * Reads the input as a font file and, if it is accepted, checks the glyphs, page names and kerning
 * pairs against the format's limits, trapping on a breach.
 */
#include <cstddef>
#include <cstdint>

#include "Filesys/BufferedStream.h"
#include "FuzzSupport.h"
#include "Graphics/FontFile.h"

namespace {

// Whatever is accepted must only point at what is really there.
void CheckAccepted(const ZIRK::Graphics::FontFile& font)
{
    // Being volatile, the sum keeps the compiler from dropping the reads that feed it.
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < font.GetGlyphs().size(); ++i)
    {
        if (!font.IsGlyphMappable(i))
            continue;
        const auto& glyph = font.GetGlyphs()[i];
        // The page index is checked before GetPageName uses it.
        if (glyph.id > ZIRK::Graphics::FontFile::kMaxCharacterId || glyph.page >= font.GetPageCount())
            __builtin_trap();
        sum = sum + static_cast<uint32_t>(font.GetPageName(glyph.page).size());
    }
    if (font.GetGlyphs().size() > ZIRK::Graphics::FontFile::kMaxGlyphs ||
        font.GetPageCount() > ZIRK::Graphics::FontFormat::kMaxPages)
        __builtin_trap();
    for (const auto& pair : font.GetKerningPairs())
        sum = sum + pair.first + pair.second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The stream takes 32-bit sizes, so a larger input would be cut by the cast.
    if (size > UINT32_MAX)
        return 0;
    ZIRK::Filesys::BufferedStream stream;
    LoadFuzzInput(stream, data, size);
    ZIRK::Graphics::FontFile font;
    if (font.Read(stream, "fuzz.fnt"))
        CheckAccepted(font);
    return 0;
}
