/*
 * Gives image decoder tests their input and a way to read the messages they cause. A
 * PngDescription goes through WritePng, which lets libpng encode it into a byte vector, and
 * FillStream puts such bytes into a stream ready for reading. LogCapture redirects the global log
 * for as long as it lives, so only one should exist at a time.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "TempDir.h"

namespace ImageDecoderTestSupport {

// Sends the log to a file of its own for one test, so messages can be checked.
class LogCapture
{
public:
    LogCapture()
    {
        // The log is global, so whatever an earlier user left open is closed before it moves to
        // the new directory.
        ShutdownLog();
        ZIRK::Filesys::g_SaveDataManager.Init();
        g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
        // End any line an earlier test left open, then start from an empty file.
        Log(LOG_INFO, "\n");
        g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
    }
    // The body runs before m_dir is destroyed, so the log is closed while its directory still
    // exists.
    ~LogCapture() { ShutdownLog(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Contents() const { return m_dir.ReadFile("log.txt"); }

private:
    TempDir m_dir;
};

inline void FillStream(ZIRK::Filesys::BufferedStream& stream, const std::vector<uint8_t>& bytes)
{
    // The stream is sized to the bytes exactly. An empty vector skips the write, as its data
    // pointer may be null, and the final seek lets the decoder read from the start.
    stream.Open(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
        stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, 0);
}

struct PngDescription
{
    uint32_t width = 1;
    uint32_t height = 1;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0.0; // 0: no gAMA chunk
    // Must hold height times the packed row size: 10 pixels of 1 bit take 2 bytes a row.
    std::vector<uint8_t> pixels; // rows packed, as libpng expects them
    std::vector<png_color> palette;
};

inline void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector needs no flushing, but passing null instead would make libpng use its own stdio flush
// on the vector pointer.
inline void FlushNothing(png_structp) {}

// Writes a PNG file with libpng. Holds no object with a destructor across setjmp.
inline bool WritePngInto(const PngDescription& description, std::vector<uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in the libpng calls below jumps back here with a nonzero value, and both structures
    // are freed on that path too.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, description.width, description.height, description.bitDepth, description.colourType,
                 description.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!description.palette.empty())
        png_set_PLTE(png, info, description.palette.data(), static_cast<int>(description.palette.size()));
    if (description.gamma > 0.0)
        png_set_gAMA(png, info, description.gamma);
    png_write_info(png, info);
    // Valid only once the header is set, since width, colour type and bit depth decide it.
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Adam7 gives 7 passes, otherwise 1. Each pass is handed every full row, and libpng picks the
    // pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
    {
        for (uint32_t y = 0; y < description.height; ++y)
            png_write_row(png, description.pixels.data() + y * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline std::vector<uint8_t> WritePng(const PngDescription& description)
{
    std::vector<uint8_t> bytes;
    // A failed write may have appended some bytes already; clearing them makes an empty vector the
    // sign of failure.
    if (!WritePngInto(description, &bytes))
        bytes.clear();
    return bytes;
}

} // namespace ImageDecoderTestSupport
