#include "Graphics/ProceduralImageBase.h"

#include <algorithm>
#include <cstring>

#include "Memory/MemoryManager.h"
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

// Surfaces are filled whole at creation: a uniform byte is one memset, any other colour
// one 32-bit pattern per texel.
void FillTexels(uint8_t* data, size_t texels, const uint8_t* bytes)
{
    if (bytes[0] == bytes[1] && bytes[1] == bytes[2] && bytes[2] == bytes[3])
    {
        std::memset(data, bytes[0], texels * 4);
        return;
    }
    uint32_t pattern = 0;
    std::memcpy(&pattern, bytes, sizeof(pattern));
    for (size_t i = 0; i < texels; ++i)
        std::memcpy(data + i * 4, &pattern, sizeof(pattern));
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
    Fill(bytes);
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
    Fill(white);
    SetScale();
    return true;
}

bool ProceduralImageBase::Fill(const uint8_t* bytes)
{
    const size_t texels = static_cast<size_t>(m_textureWidth) * m_textureHeight;
    const size_t size = texels * 4;
    uint8_t* data = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(size));
    if (data == nullptr)
    {
        Log(LOG_INFO, "Could not allocate %d bytes to store texel data for procedural image.\n",
            static_cast<int>(size));
        return false;
    }
    FillTexels(data, texels, bytes);
    return SetTexelData(data);
}

void ProceduralImageBase::SetScale()
{
    m_texCoordScale[0] = static_cast<float>(m_width) / static_cast<float>(m_textureWidth);
    m_texCoordScale[1] = static_cast<float>(m_height) / static_cast<float>(m_textureHeight);
}

} // namespace ZIRK::Graphics
