/*
 * Holds one flag for the whole program, true at start, with a setter and getter.
 */
#include "Graphics/PC/WindowDepth.h"

namespace ZIRK::Graphics {

namespace {

bool s_windowDepthWanted = true;

} // namespace

void SetWindowDepthWanted(bool wanted)
{
    s_windowDepthWanted = wanted;
}

bool IsWindowDepthWanted()
{
    return s_windowDepthWanted;
}

} // namespace ZIRK::Graphics
