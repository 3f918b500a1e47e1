#include "Graphics/ProceduralImageBase.h"

#include <algorithm>

#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

uint32_t ProceduralSide(uint32_t size)
{
    if (size > ImageBase::kMaxSide)
    {
        Log(LOG_ERROR, "Procedural image side %u is above the largest texture; %u is used\n", size,
            ImageBase::kMaxSide);
        return ImageBase::kMaxSide;
    }
    return std::max(size, ImageBase::kMinTextureSide);
}

uint8_t ComponentByte(float component)
{
    return static_cast<uint8_t>(static_cast<int>(component * 255.0f));
}

} // namespace

ProceduralImageBase::ProceduralImageBase(uint32_t width, uint32_t height, const Color& colour)
    : ImagePlatformBase(TexturedAttributes),
      m_width(ProceduralSide(width)),
      m_height(ProceduralSide(height)),
      m_textureWidth(TextureSideFor(m_width)),
      m_textureHeight(TextureSideFor(m_height))
{
    m_flags |= FLAG_PROCEDURAL;
    m_pixelFormat = PIXEL_RGBA;
    const uint8_t bytes[4] = {ComponentByte(colour.R), ComponentByte(colour.G), ComponentByte(colour.B),
                              ComponentByte(colour.A)};
    SetUniformTexels(bytes);
    SetScale();
}

ProceduralImageBase::~ProceduralImageBase()
{
    DeleteTextures();
    ImageBase::Unload();
}

bool ProceduralImageBase::Reload()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    SetUniformTexels(white);
    SetScale();
    return true;
}

void ProceduralImageBase::SetScale()
{
    m_texCoordScale[0] = static_cast<float>(m_width) / static_cast<float>(m_textureWidth);
    m_texCoordScale[1] = static_cast<float>(m_height) / static_cast<float>(m_textureHeight);
}

} // namespace ZIRK::Graphics
