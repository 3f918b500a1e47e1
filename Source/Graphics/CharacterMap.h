#pragma once

#include <cstdint>
#include <memory>

namespace ZIRK::Graphics {

// A font's map from UTF-16 code units to glyph indices. It is kept in pages of 256 units made
// at their first glyph: a font covers a few blocks of the 65535 units, and a flat table cost
// 128 KiB for each font loaded.
class CharacterMap
{
public:
    static constexpr uint16_t kNoGlyph = 0xFFFF;
    // U+FFFF is never mapped.
    static constexpr uint32_t kUnitCount = 0xFFFF;

    // False, leaving the map as it was, for a unit outside the map or when a page cannot be made.
    bool Set(uint32_t unit, uint16_t glyph);
    // kNoGlyph for a unit without a glyph or outside the map.
    uint16_t Find(uint32_t unit) const;
    // Every unit unmapped; the pages are freed.
    void Clear();

private:
    static constexpr uint32_t kPageUnits = 256;
    static constexpr uint32_t kPageCount = (kUnitCount + kPageUnits - 1) / kPageUnits;

    // Made with the first page: most fonts are never loaded.
    std::unique_ptr<std::unique_ptr<uint16_t[]>[]> m_pages;
};

} // namespace ZIRK::Graphics
