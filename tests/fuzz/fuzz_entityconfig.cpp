// The content readers of the entity configuration store over arbitrary text: the first
// byte picks the reader, the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"

namespace {

// Records for boss colour files to patch.
constexpr const char* kBosses = "<entities version=\"5\"><entity id=\"20\" boss=\"1\"/>"
                                "<entity id=\"20\" variant=\"1\"/><entity id=\"3\"/></entities>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ContentXmlDocument document;
    document.Parse("fuzz.xml", reinterpret_cast<const char*>(data + 1), size - 1);
    EntityConfig store;
    switch (data[0] % 5)
    {
    case 0:
        store.Read(document, "fuzz.xml", false);
        break;
    case 1:
        store.Read(document, "fuzz.xml", false);
        store.Read(document, "fuzz.xml", true);
        break;
    case 2:
    {
        ContentXmlDocument bosses;
        bosses.Parse("bosses.xml", kBosses, std::strlen(kBosses));
        store.Read(bosses, "bosses.xml", false);
        store.ReadBossColors(document, "fuzz.xml");
        break;
    }
    case 3:
        PlayerConfig::Read(store, document, data[0] & 0x80);
        break;
    default:
        PlayerConfig::ReadBabies(store, document, "fuzz.xml");
        break;
    }
    for (int32_t type = 0; type < 32; ++type)
        store.PreloadSounds(store.GetEntity(type, 0, 0));
    return 0;
}
