#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// The texels of one decoded image file, laid out ready for a texture upload.
//
// - Width and height are the image's size in pixels, at most kMaxSize each.
// - The texture size is the smallest power of two that holds the image, at
//   least kMinTextureSize (TextureSizeFor).
// - Texels hold textureWidth x textureHeight texels of GetChannels() bytes each,
//   top row first; row y starts at y x textureWidth x channels. The image fills
//   the top-left corner; everything outside it is zero.
// - Pixel format: FORMAT_PALETTED (one byte a texel, a palette index: upload as
//   RED and use the palette), FORMAT_RGB (upload as RGB) or FORMAT_RGBA (as RGBA).
//   A successful decode never leaves FORMAT_UNKNOWN.
// - The palette, when present, is 256 entries of four bytes in the order
//   A, B, G, R (upload as a 256 x 1 texture with an ABGR source format).
// - RGBA texels are already premultiplied when the decode was asked to.
//
// The record owns its texel buffer, allocated from the memory manager.
// ReleaseTexels hands it over; the new owner frees it with
// ZIRK::Memory::g_MemoryManager.Free after the upload.
class DecodedImage
{
public:
    enum PixelFormat : int
    {
        FORMAT_PALETTED = 0,
        FORMAT_RGB = 1,
        FORMAT_RGBA = 2,
        FORMAT_UNKNOWN = 3,
    };

    static constexpr uint32_t kMaxSize = 16384;
    static constexpr uint32_t kMinTextureSize = 8;
    static constexpr uint32_t kPaletteEntries = 256;
    static constexpr uint32_t kPaletteBytes = kPaletteEntries * 4;

    DecodedImage() = default;
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;
    ~DecodedImage();

    // Smallest power of two >= size and >= kMinTextureSize.
    static uint32_t TextureSizeFor(uint32_t size);
    static bool IsAcceptedSize(uint32_t width, uint32_t height) { return width <= kMaxSize && height <= kMaxSize; }

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetTextureWidth() const { return m_textureWidth; }
    uint32_t GetTextureHeight() const { return m_textureHeight; }
    uint32_t GetChannels() const { return m_channels; }
    PixelFormat GetPixelFormat() const { return m_pixelFormat; }
    uint32_t GetRowStride() const { return m_textureWidth * m_channels; }
    uint32_t GetTexelBytes() const { return GetRowStride() * m_textureHeight; }

    const uint8_t* GetTexels() const { return m_texels; }
    uint8_t* GetTexels() { return m_texels; }
    // The texels of pixel (x, y); the caller keeps inside the texture.
    const uint8_t* GetTexel(uint32_t x, uint32_t y) const { return m_texels + y * GetRowStride() + x * m_channels; }
    // Gives up the texel buffer (free it through the memory manager).
    uint8_t* ReleaseTexels();

    // Null when the image has no palette.
    const uint8_t* GetPalette() const { return m_hasPalette ? m_palette : nullptr; }

    // Decoder side.
    // Bytes of the texel buffer of a width x height image (sizes accepted).
    static uint32_t TexelBytesFor(uint32_t width, uint32_t height, uint32_t channels);
    // Frees what the record holds and allocates an uninitialised texel buffer
    // for a width x height image (accepted sizes, 1 to 4 channels); false when
    // it cannot be allocated, the caller logging why.
    bool Allocate(uint32_t width, uint32_t height, uint32_t channels);
    // Zeroes the whole texel buffer.
    void ClearTexels();
    // Zeroes every byte outside the image area.
    void ClearOutsideImage();
    void SetPixelFormat(PixelFormat format) { m_pixelFormat = format; }
    // Entries beyond count stay zero.
    void SetPaletteRGB(const uint8_t* rgb, uint32_t count);
    // Frees the texels and empties the record.
    void Clear();

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
    uint32_t m_channels = 0;
    PixelFormat m_pixelFormat = FORMAT_UNKNOWN;
    uint8_t* m_texels = nullptr;
    bool m_hasPalette = false;
    uint8_t m_palette[kPaletteBytes] = {};
};

} // namespace ZIRK::Graphics
