/*
 * Parses arbitrary bytes as preload XML.
 */
#include <cstddef>
#include <cstdint>
#include <vector>

#include "animation/PreloadManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // ReadXml is given no length, so the copy supplies a terminator.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    PreloadManager preloads;
    preloads.ReadXml(text.data(), "preload.xml");
    return 0;
}
