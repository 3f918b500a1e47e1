#include "app/ConfigSwitches.h"

namespace {

bool s_interpolation = true;
bool s_bloom = true;

} // namespace

bool IsInterpolationEnabled()
{
    return s_interpolation;
}

void SetInterpolationEnabled(bool on)
{
    s_interpolation = on;
}

bool IsBloomEnabled()
{
    return s_bloom;
}

void SetBloomEnabled(bool on)
{
    s_bloom = on;
}
