// The boss portraits reader over arbitrary text: every stored record keeps an id in range.
#include <cstddef>
#include <cstdint>

#include "core/ContentXmlDocument.h"
#include "room/RoomTransition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RoomTransition* transition = new RoomTransition();
    ContentXmlDocument document;
    document.Parse("fuzz.xml", reinterpret_cast<const char*>(data), size);
    transition->ReadBossPortraits(document);
    for (int32_t id = 0; id < RoomTransition::kPortraitCount; ++id)
    {
        const RoomTransition::BossPortrait& record = transition->GetBossPortrait(id);
        if (record.ID != 0 && record.ID != id)
            __builtin_trap();
    }
    return 0;
}
