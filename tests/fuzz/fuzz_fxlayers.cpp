#include <cstddef>
#include <cstdint>
#include <string>

#include "room/FxLayerFile.h"

// Any "fxlayers.xml": every layer, image choice, ray group and ray read from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FxLayerFile file;
    file.LoadText("fxlayers.xml", std::string(reinterpret_cast<const char*>(data), size));
    for (const FxLayerFile::RayGroup& group : file.GetRayGroups())
        FxLayerFile::StagesMatch(group.Stages, 1, 0);
    return 0;
}
