#include "room/FXLayers.h"

void FXLayers::Load(const std::string&, int32_t, int32_t)
{
    Clear();
}
