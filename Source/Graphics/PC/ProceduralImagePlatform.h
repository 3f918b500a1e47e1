#pragma once

#include "Graphics/ProceduralImageBase.h"

namespace ZIRK::Graphics {

// The procedural image class this platform creates.
class ProceduralImagePlatform : public ProceduralImageBase
{
public:
    ProceduralImagePlatform(uint32_t width, uint32_t height, const Color& colour);
    ~ProceduralImagePlatform() override;
};

} // namespace ZIRK::Graphics
