/*
 * Encodes packed RGBA pixels as a PNG through libpng. The outer function owns the file handle and
 * the row table, while the inner one makes the libpng calls, whose errors arrive as jumps. Both
 * resources therefore outlive a jump and are released whatever the outcome.
 */
#include "RgbaPngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// Plain C state only between setjmp and a libpng error, so the jump skips no destructor.
bool WriteRows(std::FILE* file, int width, int height, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call returns here with a non-zero setjmp result, so one branch
    // cleans up for them all.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WriteRgbaPng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    // libpng takes non-const rows but only reads them.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(rgba + y * rowBytes);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = WriteRows(file, width, height, rows.data());
    // Closing comes first so that it also happens after a failed write; its result counts because
    // buffered bytes may reach the disk only now.
    return std::fclose(file) == 0 && written;
}
