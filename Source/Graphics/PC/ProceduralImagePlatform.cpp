/*
 * Passes size and colour on to the base image class, adding no state of its own.
 */
#include "Graphics/PC/ProceduralImagePlatform.h"

namespace ZIRK::Graphics {

ProceduralImagePlatform::ProceduralImagePlatform(uint32_t width, uint32_t height, const Color& colour)
    : ProceduralImageBase(width, height, colour)
{
}

ProceduralImagePlatform::~ProceduralImagePlatform() = default;

} // namespace ZIRK::Graphics
