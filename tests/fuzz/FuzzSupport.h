#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Filesys/BufferedStream.h"
#include "Filesys/FileManager.h"
#include "Graphics/DecodedImage.h"
#include "FuzzScratch.h"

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

// For readers that take only a resource name: the fuzz input becomes that file in a folder of
// this process's own (lower case, as resource names are folded), which is the resource root.
inline void WriteFuzzResource(const char* name, const uint8_t* data, size_t size)
{
    static const std::string root = [] {
        const std::string folder = MakeFuzzScratchFolder("");
        ZIRK::Filesys::g_FileManager.SetResourceRoot(folder.c_str());
        return folder;
    }();
    FILE* file = std::fopen((root + name).c_str(), "wb");
    if (file == nullptr)
        __builtin_trap();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
