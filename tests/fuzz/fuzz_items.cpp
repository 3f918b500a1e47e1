/*
 * Reads the input as an item list twice into one configuration, the second time as a mod's with id
 * maps.
 */
#include <cstddef>
#include <cstdint>

#include "items/ItemConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    ItemConfig config;
    config.ReadItems("items.xml", text, size, nullptr);
    ItemConfig::ModIdMaps maps;
    config.ReadItems("mod/items.xml", text, size, &maps);
    return 0;
}
