#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "cutscene/NightmareScene.h"

// Any "nightmares.xml": the scenes, their stage icons and the pictures they name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("nightmares.xml", data, size);
    NightmareScene scene;
    scene.LoadXml("nightmares.xml");
    return 0;
}
