/*
 * Reads the same arbitrary text twice into one ItemConfig, so the second read meets whatever the
 * first left there.
 */
#include <cstddef>
#include <cstdint>

#include "items/ItemConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    ItemConfig config;
    config.ReadPocketItems("pocketitems.xml", text, size, false);
    config.ReadPocketItems("mod/pocketitems.xml", text, size, true);
    return 0;
}
