/*
 * Parses a binary font description into plain tables that Font copies. Read checks the header and
 * then takes one block after another until the stream's length is reached; each payload is loaded
 * whole before its type decides who decodes it. Blocks may come in any order, so page names are
 * matched to the page count, and glyphs checked against the pages, only after the last block. A
 * broken block structure empties the object and fails, while bad records inside a block are logged
 * and the rest is kept.
 */
#include "Graphics/FontFile.h"

#include <algorithm>
#include <cstring>

#include "Filesys/StreamBase.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Page images are looked up beside the description; a name that is absolute
// or climbs out with ".." would reach files outside the resource folders.
bool StaysInFontFolder(const std::string& pageName)
{
    // A leading separator makes the name absolute, as in "/a.png".
    if (!pageName.empty() && IsSeparator(pageName[0]))
        return false;
    size_t start = 0;
    while (start <= pageName.size())
    {
        // Whole path segments are compared, so "a/../b.png" is refused while "..a.png" passes.
        // After the last segment start is one past the size, which ends the loop; an empty name is
        // one empty segment and passes.
        size_t end = start;
        while (end < pageName.size() && !IsSeparator(pageName[end]))
            ++end;
        if (end - start == 2 && pageName[start] == '.' && pageName[start + 1] == '.')
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// Lets one object be read into again, and keeps a failed Read from leaving half a font behind.
void FontFile::Clear()
{
    std::memset(m_info, 0, sizeof(m_info));
    m_common = FontFormat::Common();
    m_glyphs.clear();
    m_kerningPairs.clear();
    m_pageNames.clear();
    m_hasChars = false;
    m_hasPages = false;
}

bool FontFile::Read(Filesys::StreamBase& stream, const char* name)
{
    Clear();
    uint8_t header[FontFormat::kHeaderSize];
    // The version byte directly follows the three signature bytes. A stream shorter than the
    // header fails here too.
    if (stream.Read(header, 1, sizeof(header)) != sizeof(header) ||
        std::memcmp(header, FontFormat::kSignature, sizeof(FontFormat::kSignature)) != 0 ||
        header[3] != FontFormat::kVersion)
        return false;

    const uint32_t length = stream.GetLength();
    // Each successful ReadBlock consumes at least the five header bytes, so the loop moves forward
    // even over empty blocks.
    while (stream.Tell() < length)
    {
        if (!ReadBlock(stream, length, name))
        {
            Clear();
            return false;
        }
    }
    // SettlePages fixes the number of pages, which the glyph report then compares against, so this
    // order matters.
    SettlePages(name);
    ReportUnmappableGlyphs(name);
    return true;
}

bool FontFile::ReadBlock(Filesys::StreamBase& stream, uint32_t length, const char* name)
{
    const uint32_t start = stream.Tell();
    uint8_t header[FontFormat::kBlockHeaderSize];
    // Read's loop guarantees that start is below length, so the subtraction cannot wrap. With
    // length 100 and start 97, 3 bytes are left, too few for a header.
    if (length - start < sizeof(header) || stream.Read(header, 1, sizeof(header)) != sizeof(header))
    {
        Log(LOG_ERROR, "[err] Font file %s ends inside a block header at byte %u.\n", name, start);
        return false;
    }
    const uint8_t type = header[0];
    const uint32_t size = FontFormat::ReadU32(header + 1);
    const uint32_t remaining = length - stream.Tell();
    // Tested before the payload is allocated, so a false size cannot request up to 4 GB of memory.
    if (size > remaining)
    {
        Log(LOG_ERROR, "[err] Font file %s: block of type %u at byte %u claims %u bytes but only %u remain.\n", name,
            type, start, size, remaining);
        return false;
    }
    // Reading the whole payload leaves the stream at the next block, whatever the decoder uses.
    // This is also how unknown block types are passed over.
    std::vector<uint8_t> payload(size);
    if (size != 0 && stream.Read(payload.data(), 1, size) != size)
    {
        Log(LOG_ERROR, "[err] Font file %s: could not read the block at byte %u.\n", name, start);
        return false;
    }

    // A repeated info or common block replaces the earlier one, and kerning blocks add up. A
    // second pages or chars block is skipped, as it would disturb the numbering that glyphs and
    // kerning pairs rely on.
    switch (type)
    {
    case FontFormat::BLOCK_INFO:
        KeepBytes(payload, m_info, sizeof(m_info));
        break;
    case FontFormat::BLOCK_COMMON:
    {
        // DecodeCommon reads all 16 kept bytes. From a 15-byte block the last one stays zero.
        uint8_t kept[FontFormat::kKeptCommonSize] = {};
        KeepBytes(payload, kept, sizeof(kept));
        m_common = FontFormat::DecodeCommon(kept);
        break;
    }
    case FontFormat::BLOCK_PAGES:
        if (m_hasPages)
            Log(LOG_WARN, "[warn] Font file %s: a second pages block at byte %u is skipped.\n", name, start);
        else
            ReadPageNames(payload, name);
        break;
    case FontFormat::BLOCK_CHARS:
        if (m_hasChars)
            Log(LOG_WARN, "[warn] Font file %s: a second chars block at byte %u is skipped.\n", name, start);
        else
            ReadGlyphs(payload, name);
        break;
    case FontFormat::BLOCK_KERNING:
        ReadKerningPairs(payload);
        break;
    default:
        break;
    }
    return true;
}

// A short block is filled up with zeros, a long one is cut at keptSize.
void FontFile::KeepBytes(const std::vector<uint8_t>& payload, uint8_t* kept, uint32_t keptSize)
{
    std::memset(kept, 0, keptSize);
    // An empty block has no data pointer, and memcpy from null is undefined even for no bytes.
    if (!payload.empty())
        std::memcpy(kept, payload.data(), std::min<size_t>(payload.size(), keptSize));
}

void FontFile::ReadPageNames(const std::vector<uint8_t>& payload, const char* name)
{
    m_hasPages = true;
    size_t position = 0;
    // Names lie back to back, each ended by a zero byte. For "a.png" and "b.png" the terminators
    // are at 5 and 11, so position goes 0, 6, 12 and stops at the payload's end. An empty name
    // still takes up a page number.
    while (position < payload.size() && m_pageNames.size() < FontFormat::kMaxPages)
    {
        const auto begin = payload.begin() + static_cast<std::ptrdiff_t>(position);
        const auto terminator = std::find(begin, payload.end(), uint8_t{0});
        if (terminator == payload.end())
        {
            Log(LOG_WARN, "[warn] Font file %s: page name %u is not terminated within its block.\n", name,
                static_cast<uint32_t>(m_pageNames.size()));
            // Only the unterminated tail is dropped; the names before it stay.
            return;
        }
        m_pageNames.emplace_back(begin, terminator);
        position = static_cast<size_t>(terminator - payload.begin()) + 1;
    }
}

void FontFile::ReadGlyphs(const std::vector<uint8_t>& payload, const char* name)
{
    m_hasChars = true;
    // A partial record at the end is ignored: 45 bytes hold 2 glyphs. The cap makes 0xFFFE the
    // last index, leaving 0xFFFF to mean no glyph.
    uint32_t count = static_cast<uint32_t>(payload.size() / FontFormat::kGlyphRecordSize);
    if (count > kMaxGlyphs)
    {
        Log(LOG_WARN, "[warn] Font file %s: only the first %u of %u glyphs can be indexed; the rest are skipped.\n",
            name, kMaxGlyphs, count);
        count = kMaxGlyphs;
    }
    m_glyphs.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_glyphs[i] = FontFormat::DecodeGlyph(payload.data() + i * FontFormat::kGlyphRecordSize);
}

void FontFile::ReadKerningPairs(const std::vector<uint8_t>& payload)
{
    const size_t count = payload.size() / FontFormat::kKerningRecordSize;
    // Adds to the present size because an earlier kerning block may already have left pairs here.
    m_kerningPairs.reserve(m_kerningPairs.size() + count);
    for (size_t i = 0; i < count; ++i)
        m_kerningPairs.push_back(FontFormat::DecodeKerningPair(payload.data() + i * FontFormat::kKerningRecordSize));
}

// The common block decides how many pages there are; names are matched to
// them in order, and a page without a usable name stays empty.
void FontFile::SettlePages(const char* name)
{
    // Without a common block this is 0, so the font has no pages and none of its glyphs can be
    // mapped.
    uint32_t pageCount = m_common.pageCount;
    if (pageCount > FontFormat::kMaxPages)
    {
        Log(LOG_WARN, "[warn] Font file %s: %u pages are more than a glyph can refer to; only %u are used.\n", name,
            pageCount, FontFormat::kMaxPages);
        pageCount = FontFormat::kMaxPages;
    }
    if (m_pageNames.size() < pageCount)
        Log(LOG_WARN, "[warn] Font file %s names %u of its %u pages.\n", name,
            static_cast<uint32_t>(m_pageNames.size()), pageCount);
    // Three pages with two names get an empty third name; one page with two names loses the
    // second.
    m_pageNames.resize(pageCount);
    for (std::string& pageName : m_pageNames)
    {
        if (!StaysInFontFolder(pageName))
        {
            Log(LOG_WARN, "[warn] Font file %s: page \"%s\" lies outside the font's folder and is not loaded.\n", name,
                pageName.c_str());
            // The name is emptied, not removed, so the pages after it keep their numbers.
            pageName.clear();
        }
    }
}

bool FontFile::IsGlyphMappable(uint32_t index) const
{
    // The index test comes first, as it guards the two vector accesses.
    return index < m_glyphs.size() && m_glyphs[index].id <= kMaxCharacterId &&
           m_glyphs[index].page < m_pageNames.size();
}

// Applies the same limits as IsGlyphMappable, and the two must change together. A glyph with both
// a bad id and a bad page counts once, as a bad id.
void FontFile::ReportUnmappableGlyphs(const char* name) const
{
    uint32_t badIds = 0;
    uint32_t badPages = 0;
    for (const FontFormat::Glyph& glyph : m_glyphs)
    {
        if (glyph.id > kMaxCharacterId)
            ++badIds;
        else if (glyph.page >= m_pageNames.size())
            ++badPages;
    }
    if (badIds != 0)
        Log(LOG_WARN, "[warn] Font file %s: %u glyphs have character ids above 0xFFFE and are skipped.\n", name,
            badIds);
    if (badPages != 0)
        Log(LOG_WARN, "[warn] Font file %s: %u glyphs use a page the font does not have and are skipped.\n", name,
            badPages);
}

} // namespace ZIRK::Graphics
