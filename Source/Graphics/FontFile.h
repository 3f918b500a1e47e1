#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/FontFormat.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Graphics {

// The contents of a binary ".fnt" description, read from an untrusted stream.
// Every size, count, id and page number is checked against what the file and
// the character map can hold; bad records are logged and left out.
class FontFile
{
public:
    // Character ids are mapped through 16-bit glyph indices, 0xFFFF meaning
    // none, so at most this many glyphs can be indexed.
    static constexpr uint32_t kMaxGlyphs = 0xFFFF;
    // The map's last entry is reserved, so this is the highest usable id.
    static constexpr uint32_t kMaxCharacterId = 0xFFFE;

    // Reads from the stream's current position to its end. name only labels
    // log messages. A wrong signature or version gives false without a
    // message; a block that runs past the end of the file is logged and
    // refuses the whole file.
    bool Read(Filesys::StreamBase& stream, const char* name);

    const uint8_t* GetInfo() const { return m_info; }
    const FontFormat::Common& GetCommon() const { return m_common; }
    const std::vector<FontFormat::Glyph>& GetGlyphs() const { return m_glyphs; }
    const std::vector<FontFormat::KerningPair>& GetKerningPairs() const { return m_kerningPairs; }

    // The page count of the common block, at most FontFormat::kMaxPages.
    uint32_t GetPageCount() const { return static_cast<uint32_t>(m_pageNames.size()); }
    // Empty when the file names no usable image for the page.
    const std::string& GetPageName(uint32_t page) const { return m_pageNames[page]; }

    // True when glyph index can enter the character map: its id fits the map
    // and its page exists.
    bool IsGlyphMappable(uint32_t index) const;

private:
    void Clear();
    bool ReadBlock(Filesys::StreamBase& stream, uint32_t length, const char* name);
    void KeepBytes(const std::vector<uint8_t>& payload, uint8_t* kept, uint32_t keptSize);
    void ReadPageNames(const std::vector<uint8_t>& payload, const char* name);
    void ReadGlyphs(const std::vector<uint8_t>& payload, const char* name);
    void ReadKerningPairs(const std::vector<uint8_t>& payload);
    void SettlePages(const char* name);
    void ReportUnmappableGlyphs(const char* name) const;

    uint8_t m_info[FontFormat::kKeptInfoSize] = {};
    FontFormat::Common m_common;
    std::vector<FontFormat::Glyph> m_glyphs;
    std::vector<FontFormat::KerningPair> m_kerningPairs;
    std::vector<std::string> m_pageNames;
    bool m_hasChars = false;
    bool m_hasPages = false;
};

} // namespace ZIRK::Graphics
