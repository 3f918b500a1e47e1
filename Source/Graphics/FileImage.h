#pragma once

#include <cstdint>

#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/PcxDecoder.h"

namespace ZIRK::Graphics {

// An image decoded from file bytes; its format picks the decoder:
// - FORMAT_PNG: a PNG file with 8-bit components, RGB, RGBA or paletted;
// - FORMAT_PCX: a run-length PCX file of 3 (RGB) or 4 (RGBA) planes;
// - FORMAT_RGBA: raw texels, a little-endian 16-bit width and height, then
//   width x height RGBA texels row by row.
// Under a GL context an 8-bit RGB or RGBA PNG file is only measured when it loads: its file
// is decoded and uploaded at the image's first use (drawn, bound or read), so images loaded
// but not yet shown cost neither the decode nor texture memory.
class FileImage : public ImagePlatformBase
{
public:
    enum Format : uint8_t { FORMAT_PNG = 0, FORMAT_PCX = 1, FORMAT_RGBA = 2 };

    // The format named by the text after the last '.' of path: exactly "png" or
    // "pcx"; false for anything else (raw texels have no file name).
    static bool FormatOfPath(const char* path, Format& format);

    FileImage(Format format, const VertexAttribute* attributes);
    ~FileImage() override;

    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    uint32_t GetTextureWidth() const override { return m_textureWidth; }
    uint32_t GetTextureHeight() const override { return m_textureHeight; }
    // A PNG keeps the name as a folded path, a PCX keeps it as given, raw texels keep none.
    bool LoadFromMemory(const uint8_t* data, uint32_t size, const char* name) override;
    bool Load(const char* path) override;
    // Raw texels come from memory and cannot be reloaded: logged, false.
    bool Reload() override;

    Format GetFormat() const { return m_format; }
    // Bytes per texel of the decoded image.
    int GetChannels() const { return m_channels; }
    // The header of a PCX file; zeros for the other formats.
    const uint8_t* GetHeader() const { return m_header; }

private:
    // Reads the size from the header and leaves the decode for the first use; false, with
    // the stream where it was, for a file that is decoded now.
    bool LeaveDecodeForFirstUse(ZIRK::Filesys::StreamBase& stream);
    void MakePendingPixels() override;
    // Decodes the kept file at the first use; false, with the reason logged, when it fails.
    bool DecodePendingFile(DecodedImage& decoded);
    // A texture that shows nothing, for a file that failed at its first use.
    void ShowNothing();
    bool Decode(ZIRK::Filesys::StreamBase& stream, const char* name, DecodedImage& decoded);
    bool DecodeFromMemory(const uint8_t* data, uint32_t size, const char* name, DecodedImage& decoded);
    bool Upload(DecodedImage& decoded);

    Format m_format;
    uint8_t m_header[PcxDecoder::kHeaderSize] = {};
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
    int m_channels = 0;
    // Taken at load, so a decode at the first use premultiplies as the load would have.
    PremultiplyMode m_pendingMode = PremultiplyMode::Off;
};

} // namespace ZIRK::Graphics
