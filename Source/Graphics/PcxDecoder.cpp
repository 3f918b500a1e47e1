/*
 * Turns a run-length coded PCX file into interleaved texels. The header is parsed and checked
 * first, because the image's allocation and the writer's bounds rest on its numbers. The runs are
 * then expanded through a writer that places each plane byte in its texel, and alpha
 * premultiplication comes last. On failure the output image is cleared.
 */
#include "Graphics/PcxDecoder.h"

#include <cstring>

#include "Graphics/DecodedImage.h"
#include "Graphics/ImageFileBytes.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

constexpr uint32_t kXMinOffset = 4;
constexpr uint32_t kYMinOffset = 6;
constexpr uint32_t kXMaxOffset = 8;
constexpr uint32_t kYMaxOffset = 10;
constexpr uint32_t kPremultipliedOffset = 64;
constexpr uint32_t kPlanesOffset = 65;
constexpr uint32_t kBytesPerLineOffset = 66;
constexpr uint8_t kRunMarker = 192;
constexpr uint8_t kRunLengthMask = 63;

struct PcxHeader
{
    int32_t width = 0;
    int32_t height = 0;
    uint32_t planes = 0;
    uint32_t bytesPerLine = 0;
    bool premultiplied = false;
};

// Builds the value byte by byte, so neither alignment nor the machine's byte order matters: 0x40,
// 0x01 gives 320.
uint32_t ReadLittleEndian16(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
}

// Needs at least kHeaderSize bytes at data. The edges are inclusive, hence the + 1: 0 to 319 is
// 320 wide. The subtraction is signed so that reversed edges show up as zero or less, as 10 to 5
// gives -4, which ValidateHeader refuses.
PcxHeader ParseHeader(const uint8_t* data)
{
    PcxHeader header;
    header.width = static_cast<int32_t>(ReadLittleEndian16(data + kXMaxOffset)) -
                   static_cast<int32_t>(ReadLittleEndian16(data + kXMinOffset)) + 1;
    header.height = static_cast<int32_t>(ReadLittleEndian16(data + kYMaxOffset)) -
                    static_cast<int32_t>(ReadLittleEndian16(data + kYMinOffset)) + 1;
    header.planes = data[kPlanesOffset];
    header.bytesPerLine = ReadLittleEndian16(data + kBytesPerLineOffset);
    header.premultiplied = data[kPremultipliedOffset] == 1;
    return header;
}

// Expects size to be at least kHeaderSize, which DecodeFromMemory checks first; otherwise the
// subtraction below would wrap. The sign test has to precede the casts to unsigned.
bool ValidateHeader(const PcxHeader& header, uint32_t size, const char* name)
{
    if (header.width <= 0 || header.height <= 0)
    {
        Log(LOG_INFO, "Pcx image \"%s\" has its right or bottom edge before its left or top edge.\n", name);
        return false;
    }
    if (!DecodedImage::IsAcceptedSize(static_cast<uint32_t>(header.width), static_cast<uint32_t>(header.height)))
    {
        Log(LOG_INFO, "Attempted to load image larger than max supported texture size: %s.\n", name);
        return false;
    }
    if (header.planes != 3 && header.planes != 4)
    {
        Log(LOG_INFO, "Failed to load Pcx image file \"%s\" because it has a unsupported number of channels (%d)\n",
            name, static_cast<int>(header.planes));
        return false;
    }
    // A line may carry padding past the image, but never past the texture row.
    const uint32_t textureWidth = DecodedImage::TextureSizeFor(static_cast<uint32_t>(header.width));
    // PlaneLineWriter stores padding bytes too, so a line longer than the texture row would spill
    // into the next row, and on the last row possibly past the buffer.
    if (header.bytesPerLine < static_cast<uint32_t>(header.width) || header.bytesPerLine > textureWidth)
    {
        Log(LOG_INFO, "Pcx image \"%s\" has lines of %u bytes for an image %d wide.\n", name,
            header.bytesPerLine, header.width);
        return false;
    }
    // One coded byte pair yields at most 63 bytes, so shorter data cannot fill the image.
    const uint64_t needed = static_cast<uint64_t>(header.height) * header.planes * header.bytesPerLine;
    // A cheap refusal before any allocation. An image of 320 x 200 with 3 planes of 320 bytes
    // needs 192000 bytes, so fewer than 3048 coded bytes cannot be enough. Passing does not prove
    // the data complete; DecodeRunLengths still checks as it reads.
    if (static_cast<uint64_t>(size - PcxDecoder::kHeaderSize) * kRunLengthMask < needed)
    {
        Log(LOG_INFO, "Pcx image \"%s\" ends before its pixel data is complete.\n", name);
        return false;
    }
    return true;
}

// Walks the decoded bytes over plane lines: x along a line, then the next
// plane, then the next row; a run goes on across line ends.
class PlaneLineWriter
{
public:
    PlaneLineWriter(DecodedImage& image, const PcxHeader& header)
        : m_texels(image.GetTexels()), m_textureWidth(image.GetTextureWidth()), m_planes(header.planes),
          m_bytesPerLine(header.bytesPerLine), m_height(static_cast<uint32_t>(header.height))
    {
    }

    bool IsComplete() const { return m_y >= m_height; }

    // Must not be called once IsComplete is true, as the index is not checked here. Planes arrive
    // one after another but are stored side by side: with a texture 512 wide and 3 planes, byte 2
    // of plane 1 in row 1 goes to (1 * 512 + 2) * 3 + 1 = 1543.
    void Put(uint8_t value)
    {
        m_texels[(m_y * m_textureWidth + m_x) * m_planes + m_plane] = value;
        if (++m_x < m_bytesPerLine)
            return;
        m_x = 0;
        if (++m_plane < m_planes)
            return;
        m_plane = 0;
        ++m_y;
    }

private:
    uint8_t* m_texels;
    uint32_t m_textureWidth;
    uint32_t m_planes;
    uint32_t m_bytesPerLine;
    uint32_t m_height;
    uint32_t m_x = 0;
    uint32_t m_plane = 0;
    uint32_t m_y = 0;
};

bool DecodeRunLengths(const uint8_t* data, uint32_t size, const PcxHeader& header, DecodedImage& image)
{
    PlaneLineWriter writer(image, header);
    uint32_t position = PcxDecoder::kHeaderSize;
    while (!writer.IsComplete())
    {
        if (position >= size)
            return false;
        uint8_t value = data[position++];
        uint32_t count = 1;
        // A byte of 192 or more carries a count in its low six bits and the value follows: 197, 10
        // writes 10 five times. A literal value of 192 or above therefore has to be coded as a
        // run, such as 193, 200. A count of 0 consumes its pair and writes nothing.
        if (value >= kRunMarker)
        {
            if (position >= size)
                return false;
            count = value & kRunLengthMask;
            value = data[position++];
        }
        // A run reaching past the last row is cut off there instead of being treated as an error.
        for (; count > 0 && !writer.IsComplete(); --count)
            writer.Put(value);
    }
    return true;
}

} // namespace

bool PcxDecoder::DecodeFromMemory(const uint8_t* data, uint32_t size, const char* name, PremultiplyMode mode,
                                  DecodedImage& out, uint8_t* headerOut)
{
    out.Clear();
    if (name == nullptr)
        name = "unknown";
    if (data == nullptr || size < kHeaderSize)
    {
        Log(LOG_INFO, "Pcx image \"%s\" is shorter than its %u-byte header.\n", name, kHeaderSize);
        return false;
    }
    const PcxHeader header = ParseHeader(data);
    if (!ValidateHeader(header, size, name))
        return false;
    const uint32_t width = static_cast<uint32_t>(header.width);
    const uint32_t height = static_cast<uint32_t>(header.height);
    if (!out.Allocate(width, height, header.planes))
    {
        Log(LOG_INFO, "Could not allocate %d bytes to store texel data for \"%s\".\n",
            static_cast<int>(DecodedImage::TexelBytesFor(width, height, header.planes)), name);
        return false;
    }
    // The decoder writes only bytesPerLine texels of each image row, so the rest of the texture
    // needs a defined value beforehand.
    out.ClearTexels();
    if (!DecodeRunLengths(data, size, header, out))
    {
        Log(LOG_INFO, "Pcx image \"%s\" ends before its pixel data is complete.\n", name);
        out.Clear();
        return false;
    }
    out.SetPixelFormat(header.planes == 3 ? DecodedImage::FORMAT_RGB : DecodedImage::FORMAT_RGBA);
    if (header.premultiplied && mode == PremultiplyMode::Off)
        Log(LOG_INFO, "Pcx image \"%s\" has premultiplied alpha but premultipled alpha is not turned on\n", name);
    // Colours already multiplied by alpha are left alone; a second pass would darken them.
    if (!header.premultiplied)
        AlphaPremultiplier::Apply(out, mode);
    if (headerOut != nullptr)
        std::memcpy(headerOut, data, kHeaderSize);
    return true;
}

bool PcxDecoder::Decode(Filesys::StreamBase& stream, const char* name, PremultiplyMode mode, DecodedImage& out,
                        uint8_t* headerOut)
{
    ImageFileBytes bytes;
    if (!bytes.ReadRemaining(stream))
    {
        // DecodeFromMemory, which otherwise empties out, is not reached on this path.
        out.Clear();
        return false;
    }
    return DecodeFromMemory(bytes.GetData(), bytes.GetSize(), name, mode, out, headerOut);
}

} // namespace ZIRK::Graphics
