#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "room/RoomConfig.h"

// Any "stages.xml": the stage slots it names, with room files that do not exist.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("stages.xml", data, size);
    RoomConfig config;
    if (config.LoadStages("stages.xml"))
        for (StageID id = 0; id < 27; ++id)
            config.LoadStage(id);
    return 0;
}
