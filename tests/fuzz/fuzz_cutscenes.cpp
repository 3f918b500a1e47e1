#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "cutscene/CutscenePlayer.h"

// Any "cutscenes.xml": every entry, part and subtitle reference read from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("cutscenes.xml", data, size);
    CutscenePlayer player;
    player.LoadXml("cutscenes.xml");
    return 0;
}
