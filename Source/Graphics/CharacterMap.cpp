/*
 * Stores glyph indices in a two-level table whose pages Set makes on demand and Find reads without
 * making any.
 */
#include "Graphics/CharacterMap.h"

#include <algorithm>
#include <new>

namespace ZIRK::Graphics {

bool CharacterMap::Set(uint32_t unit, uint16_t glyph)
{
    if (unit >= kUnitCount)
        return false;
    if (!m_pages)
    {
        m_pages.reset(new (std::nothrow) std::unique_ptr<uint16_t[]>[kPageCount]);
        if (!m_pages)
            return false;
    }
    // Unit 0x0416 falls in page 4, slot 22.
    std::unique_ptr<uint16_t[]>& page = m_pages[unit / kPageUnits];
    if (!page)
    {
        page.reset(new (std::nothrow) uint16_t[kPageUnits]);
        if (!page)
            return false;
        // Zero is a valid glyph index, so the page's other units must be filled with kNoGlyph.
        std::fill_n(page.get(), kPageUnits, kNoGlyph);
    }
    page[unit % kPageUnits] = glyph;
    return true;
}

uint16_t CharacterMap::Find(uint32_t unit) const
{
    if (unit >= kUnitCount || !m_pages)
        return kNoGlyph;
    const std::unique_ptr<uint16_t[]>& page = m_pages[unit / kPageUnits];
    return page ? page[unit % kPageUnits] : kNoGlyph;
}

void CharacterMap::Clear()
{
    m_pages.reset();
}

} // namespace ZIRK::Graphics
