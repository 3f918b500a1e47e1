/*
 * Turns a canvas into an RGBA PNG file through libpng. Write opens the file, builds the table of
 * row pointers, lets WriteRows do the encoding and closes the file whatever the outcome. A failure
 * during encoding returns false but may leave a partly written file on disk.
 */
#include "PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "Canvas.h"

namespace {

// Plain C state only between setjmp and a libpng error, so the jump skips no destructor.
bool WriteRows(std::FILE* file, const Canvas& canvas, png_bytepp rows)
{
    // No custom error handlers are given, so libpng answers an error by jumping back to the setjmp
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool PngWriter::Write(const Canvas& canvas, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
        return false;
    }
    // libpng takes non-const rows but only reads them.
    std::vector<png_bytep> rows(static_cast<size_t>(canvas.Height()));
    for (int y = 0; y < canvas.Height(); ++y)
        rows[y] = const_cast<png_bytep>(canvas.Pixels() + static_cast<size_t>(y) * canvas.Width() * 4);
    const bool written = WriteRows(file, canvas, rows.data());
    // Closing flushes buffered data, so a full disk may show up only here; that is why its result
    // counts too.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "spritegen: failed writing %s\n", path.c_str());
    return written && closed;
}
