/*
 * Answers each switch from the Manager's options, where a nonzero value counts as on. The null
 * test comes first and short-circuits, so a call before the Manager exists returns true without
 * touching the options.
 */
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

bool IsLightingEnabled()
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableLighting != 0;
}

bool IsShockwaveEnabled()
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableShockwave != 0;
}

bool IsCausticsEnabled()
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableCaustics != 0;
}

bool IsWaterSurfaceEnabled()
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableWaterSurface != 0;
}
