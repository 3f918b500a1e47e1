#include "app/ConfigSwitches.h"

#include "app/Manager.h"

bool IsInterpolationEnabled()
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableInterpolation != 0;
}

bool IsBloomEnabled()
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableBloom != 0;
}
