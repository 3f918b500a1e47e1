// The backdrop catalogue reader over arbitrary text: every entry it keeps must lie in its
// slot and name only wall blocks that the picture holds.
#include <cstddef>
#include <cstdint>

#include "core/ContentXmlDocument.h"
#include "room/BackdropCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContentXmlDocument document;
    document.Parse("fuzz.xml", reinterpret_cast<const char*>(data), size);
    BackdropCatalogue catalogue;
    catalogue.Read(document, "fuzz.xml");
    for (int32_t type = 0; type < BackdropCatalogue::kSlotCount; ++type)
    {
        const BackdropConfig& config = catalogue.Get(type);
        if (config.Id != 0 && config.Id != type)
            __builtin_trap();
        if (config.Walls < 0 || int64_t{config.Walls} * config.WallVariants > BackdropCatalogue::kWallBlocks)
            __builtin_trap();
    }
    return 0;
}
