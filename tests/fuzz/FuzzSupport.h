#pragma once

#include <cstddef>
#include <cstdint>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"

// The fuzz input as a readable stream standing at its start.
inline void LoadFuzzInput(ZIRK::Filesys::BufferedStream& stream, const uint8_t* data, size_t size)
{
    stream.Open(static_cast<uint32_t>(size));
    stream.Write(data, 1, static_cast<uint32_t>(size));
    stream.Seek(0, 0);
}

// An accepted image must describe a buffer that is really there: read it all.
inline void CheckDecodedImage(const ZIRK::Graphics::DecodedImage& image)
{
    using ZIRK::Graphics::DecodedImage;
    if (image.GetTexels() == nullptr || !DecodedImage::IsAcceptedSize(image.GetWidth(), image.GetHeight()) ||
        image.GetPixelFormat() == DecodedImage::FORMAT_UNKNOWN ||
        (image.GetPixelFormat() == DecodedImage::FORMAT_PALETTED) != (image.GetPalette() != nullptr))
        __builtin_trap();
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < image.GetTexelBytes(); ++i)
        sum = sum + image.GetTexels()[i];
}
