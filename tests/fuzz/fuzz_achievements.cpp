#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "save/AchievementPopup.h"

// Any "achievements.xml": every achievement record and the picture root.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("achievements.xml", data, size);
    AchievementPopup popup;
    popup.LoadXml("achievements.xml");
    return 0;
}
