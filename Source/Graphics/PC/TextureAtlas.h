#pragma once

#include <cstdint>
#include <memory>

namespace ZIRK::Graphics {

class AtlasPage;

// The shared pages small RGBA images are packed into at load, so that quads of
// different images can be drawn in one call.
class TextureAtlas
{
public:
    // Pages are made as images need them and the driver zeroes each whole page when it is made,
    // so small pages keep start-up from paying for room it does not fill yet. A floor's images
    // mostly fill the first page and spill a few into the next: the later pages are smaller, as
    // many as give the room of sixteen first pages.
    static constexpr uint32_t kFirstPageSide = 1024;
    static constexpr uint32_t kLaterPageSide = 512;
    static constexpr int kMaxPages =
        1 + 15 * static_cast<int>((kFirstPageSide / kLaterPageSide) * (kFirstPageSide / kLaterPageSide));
    // Larger textures keep their own.
    static constexpr uint32_t kMaxTextureSide = 512;
    static_assert(kMaxTextureSide <= kLaterPageSide, "every image the atlas takes fits any page");

    TextureAtlas();
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // A page with room for width x height texels at x, y, or null: too large, the
    // atlas switched off, no GL context, or every page full.
    AtlasPage* Place(uint32_t width, uint32_t height, uint32_t& x, uint32_t& y);
    // Off, new images keep their own textures; images already packed stay.
    void SetEnabled(bool on) { m_enabled = on; }
    // The context is going: the pages forget their textures and make new ones on the next upload.
    void DropTextures();

private:
    std::unique_ptr<AtlasPage> m_pages[kMaxPages];
    bool m_enabled = true;
};

extern TextureAtlas g_TextureAtlas;

} // namespace ZIRK::Graphics
