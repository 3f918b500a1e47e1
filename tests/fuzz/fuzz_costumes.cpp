/*
 * Reads the input as a costume list against a few fixed items, first without id maps and then with
 * the maps that the mod reading of those items was given, so both item readings must come first.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "items/ItemConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char kItems[] = "<items version=\"1\"><passive id=\"1\" /><active id=\"2\" /><trinket id=\"1\" />"
                                 "<passive id=\"552\" /></items>";
    const char* text = reinterpret_cast<const char*>(data);
    ItemConfig config;
    config.ReadItems("items.xml", kItems, std::strlen(kItems), nullptr);
    ItemConfig::ModIdMaps maps;
    config.ReadItems("mod/items.xml", kItems, std::strlen(kItems), &maps);
    config.ReadCostumes("costumes2.xml", text, size, nullptr);
    config.ReadCostumes("mod/costumes2.xml", text, size, &maps);
    return 0;
}
