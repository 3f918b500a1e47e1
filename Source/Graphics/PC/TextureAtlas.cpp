/*
 * Packs images into the first page with room, making a page when those before it are full. Place
 * hands out a pointer to a page the atlas still owns.
 */
#include "Graphics/PC/TextureAtlas.h"

#include <new>

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/AtlasPage.h"

namespace ZIRK::Graphics {

TextureAtlas g_TextureAtlas;

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas() = default;

AtlasPage* TextureAtlas::Place(uint32_t width, uint32_t height, uint32_t& x, uint32_t& y)
{
    if (!m_enabled || !HasGLContext || width > kMaxTextureSide || height > kMaxTextureSide)
        return nullptr;
    for (std::unique_ptr<AtlasPage>& page : m_pages)
    {
        if (!page)
        {
            // Slot 0 gets the larger side. A failed allocation returns null, like a full atlas,
            // and the empty slot is tried again next time.
            page.reset(new (std::nothrow) AtlasPage(&page == &m_pages[0] ? kFirstPageSide : kLaterPageSide));
            if (!page)
                return nullptr;
        }
        if (page->Place(width, height, x, y))
            return page.get();
    }
    return nullptr;
}

void TextureAtlas::DropTextures()
{
    for (std::unique_ptr<AtlasPage>& page : m_pages)
    {
        if (page)
            page->DropTexture();
    }
}

} // namespace ZIRK::Graphics
