#pragma once

#include <cstdint>

#include <stb/stb_rect_pack.h>

namespace ZIRK::Graphics {

// One shared RGBA texture that small images are packed into. Places are never
// moved; the page packs from empty again once its last image has left.
class AtlasPage
{
public:
    static constexpr uint32_t kSide = 2048;

    // A page of side x side texels, at most kSide.
    explicit AtlasPage(uint32_t side = kSide);
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    // Finds room for width x height texels and counts one more image; false when full.
    bool Place(uint32_t width, uint32_t height, uint32_t& x, uint32_t& y);
    // One image has left its place.
    void Release();
    // Copies width x height RGBA texels (rows of width) to x, y; false without a texture.
    bool Upload(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* texels);
    // Reads width x height RGBA texels at x, y into out (rows of width); false without a texture.
    bool Read(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out) const;
    // Zero until the first upload under a GL context.
    uint32_t GetTextureId() const { return m_texture; }
    uint32_t GetImageCount() const { return m_images; }
    uint32_t GetSide() const { return m_side; }
    // Deletes the texture while the context lasts; the next upload makes a new one.
    void DropTexture();

private:
    void StartPacking();
    bool CreateTexture();

    stbrp_context m_packer = {};
    stbrp_node m_nodes[kSide] = {};
    uint32_t m_side = kSide;
    uint32_t m_texture = 0;
    uint32_t m_images = 0;
};

} // namespace ZIRK::Graphics
