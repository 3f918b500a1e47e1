/*
 * Reads PNG images from a stream through libpng, or just their size and kind from the header
 * chunk. Decode checks the signature, creates the libpng structures, lets ReadImage fill the
 * output and then destroys the structures whatever the outcome. Errors inside libpng, including
 * short reads, jump back to the setjmp in ReadImage and come out as an ordinary result.
 */
#include "Graphics/PngDecoder.h"

#include <png.h>

#include <cstring>

#include "Filesys/StreamBase.h"
#include "Graphics/DecodedImage.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

constexpr double kScreenGamma = 2.2;
constexpr double kNeutralFileGamma = 1.0 / 2.2;

// Refused means ReadImage has already logged the reason; for LibraryError, Decode writes the
// general message.
enum class ReadOutcome
{
    Decoded,
    Refused,
    LibraryError,
};

// Lives in Decode's frame, outside the function that longjmp returns to, so the structures can
// still be destroyed after an error.
struct PngReadContext
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    Filesys::StreamBase* stream = nullptr;
    const char* name = nullptr;
    DecodedImage* out = nullptr;
};

void ReadFromStream(png_structp png, png_bytep data, png_size_t length)
{
    auto* stream = static_cast<Filesys::StreamBase*>(png_get_io_ptr(png));
    // The stream counts in 32 bits. A longer request is clamped, then fails the comparison below
    // instead of being read in part.
    const uint32_t wanted = length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
    if (wanted != length || stream->Read(data, 1, wanted) != wanted)
        png_error(png, "unexpected end of data");
}

// libpng must not return from its error handler; every error goes to the
// single recovery point in ReadImage.
void RaiseError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Given to libpng because a null handler would make it print warnings to stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

DecodedImage::PixelFormat PixelFormatFor(int colourType, uint32_t channels)
{
    // Tested before the channel count, since a paletted image has one channel just as a gray one
    // does.
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        return DecodedImage::FORMAT_PALETTED;
    if (channels == 3)
        return DecodedImage::FORMAT_RGB;
    if (channels == 4)
        return DecodedImage::FORMAT_RGBA;
    return DecodedImage::FORMAT_UNKNOWN;
}

void CopyPalette(png_structp png, png_infop info, DecodedImage& out)
{
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0 || count < 0)
        count = 0;
    uint8_t rgb[DecodedImage::kPaletteEntries * 3] = {};
    for (int i = 0; i < count && i < static_cast<int>(DecodedImage::kPaletteEntries); ++i)
    {
        rgb[i * 3 + 0] = colours[i].red;
        rgb[i * 3 + 1] = colours[i].green;
        rgb[i * 3 + 2] = colours[i].blue;
    }
    out.SetPaletteRGB(rgb, static_cast<uint32_t>(count));
}

// Holds no object with a destructor: libpng errors leave it by longjmp.
ReadOutcome ReadImage(PngReadContext& context)
{
    if (setjmp(png_jmpbuf(context.png)))
        return ReadOutcome::LibraryError;

    png_structp png = context.png;
    png_infop info = context.info;
    png_set_read_fn(png, context.stream, ReadFromStream);
    // HasSignature has already consumed these 8 bytes, so libpng must not look for them again.
    png_set_sig_bytes(png, PngDecoder::kSignatureSize);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (bitDepth != 8)
    {
        Log(LOG_INFO, "Failed to load Png image file \"%s\" because the component depth is not 8-bit.\n",
            context.name);
        // Does not return: it jumps to the setjmp above, so Decode adds its general message to
        // this one.
        png_error(png, "unsupported component depth");
    }

    double fileGamma = kNeutralFileGamma;
    // Without a gAMA chunk the file gamma is taken as 1 / 2.2, which multiplied by the screen's
    // 2.2 is 1 and leaves the colours unchanged.
    if (png_get_gAMA(png, info, &fileGamma) == 0)
        fileGamma = kNeutralFileGamma;
    png_set_gamma(png, kScreenGamma, fileGamma);
    const int passes = png_set_interlace_handling(png);
    // Has to follow the gamma and interlace settings and precede png_get_rowbytes, which reports
    // the row size after them.
    png_read_update_info(png, info);

    if (width == 0 || !DecodedImage::IsAcceptedSize(width, height))
    {
        Log(LOG_INFO, "Attempted to load image larger than max supported texture size: %s.\n", context.name);
        return ReadOutcome::Refused;
    }
    // Components are 8 bits here, so bytes per texel equal channels: 1280 bytes for 320 texels is
    // 4. The check above has ruled out a zero width.
    const uint32_t channels = static_cast<uint32_t>(png_get_rowbytes(png, info) / width);
    const DecodedImage::PixelFormat format = PixelFormatFor(colourType, channels);
    if (format == DecodedImage::FORMAT_UNKNOWN)
    {
        Log(LOG_INFO, "Failed to load Png image file \"%s\" because it has a unsupported number of channels (%d)\n",
            context.name, static_cast<int>(channels));
        return ReadOutcome::Refused;
    }

    DecodedImage& out = *context.out;
    if (!out.Allocate(width, height, channels))
    {
        Log(LOG_INFO, "Could not allocate %d bytes to store texel data for \"%s\".\n",
            static_cast<int>(DecodedImage::TexelBytesFor(width, height, channels)), context.name);
        return ReadOutcome::Refused;
    }
    const uint32_t stride = out.GetRowStride();
    // An interlaced image takes several passes, each over every row. They must write to the same
    // buffer, as a later pass fills in texels among those already there.
    for (int pass = 0; pass < passes; ++pass)
    {
        for (uint32_t y = 0; y < height; ++y)
            png_read_row(png, out.GetTexels() + y * stride, nullptr);
    }
    out.SetPixelFormat(format);
    if (format == DecodedImage::FORMAT_PALETTED)
        CopyPalette(png, info, out);
    // Reads on to the end of the file's chunks, so damage after the last row can still fail the
    // decode.
    png_read_end(png, nullptr);
    return ReadOutcome::Decoded;
}

// Moves the stream on by the 8 signature bytes, so whatever reads next starts at the first chunk.
bool HasSignature(Filesys::StreamBase& stream)
{
    png_byte signature[PngDecoder::kSignatureSize] = {};
    return stream.Read(signature, 1, PngDecoder::kSignatureSize) == PngDecoder::kSignatureSize &&
           png_sig_cmp(signature, 0, PngDecoder::kSignatureSize) == 0;
}

// Must agree with ReadImage, which asks libpng for no conversion that changes the number of
// channels.
uint32_t DirectChannelsFor(int bitDepth, int colourType)
{
    if (bitDepth != 8)
        return 0;
    if (colourType == PNG_COLOR_TYPE_RGB)
        return 3;
    if (colourType == PNG_COLOR_TYPE_RGB_ALPHA)
        return 4;
    return 0;
}

} // namespace

bool PngDecoder::ReadHeader(Filesys::StreamBase& stream, Header& out)
{
    out = Header();
    if (!HasSignature(stream))
        return false;
    // Length, type, the 13 bytes of the chunk; the file's first chunk is always this one.
    constexpr uint32_t kChunkLength = 13;
    // Offsets count from the chunk's start: length at 0, type at 4, width at 8, height at 12, bit
    // depth at 16, colour type at 17. Numbers are big-endian, and the checksum after these 21
    // bytes is not read.
    png_byte chunk[8 + kChunkLength] = {};
    if (stream.Read(chunk, 1, sizeof(chunk)) != sizeof(chunk) || png_get_uint_32(chunk) != kChunkLength ||
        std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return false;
    out.Width = png_get_uint_32(chunk + 8);
    out.Height = png_get_uint_32(chunk + 12);
    out.DirectChannels = DirectChannelsFor(chunk[16], chunk[17]);
    return true;
}

bool PngDecoder::Decode(Filesys::StreamBase& stream, const char* name, PremultiplyMode mode, DecodedImage& out)
{
    out.Clear();
    if (name == nullptr)
        name = "unknown";
    if (!HasSignature(stream))
        return false;

    PngReadContext context;
    context.stream = &stream;
    context.name = name;
    context.out = &out;
    context.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    if (context.png != nullptr)
        context.info = png_create_info_struct(context.png);
    // If either structure could not be created, info is still null and ReadImage, which needs
    // both, is skipped.
    const ReadOutcome outcome =
        context.info != nullptr ? ReadImage(context) : ReadOutcome::LibraryError;
    png_destroy_read_struct(&context.png, &context.info, nullptr);

    if (outcome != ReadOutcome::Decoded)
    {
        if (outcome == ReadOutcome::LibraryError)
            Log(LOG_INFO, "Error loading png: %s", name);
        out.Clear();
        return false;
    }
    // The rows cover only the image's own area, so the remainder of the texture is dealt with
    // here.
    out.ClearOutsideImage();
    AlphaPremultiplier::Apply(out, mode);
    return true;
}

} // namespace ZIRK::Graphics
