/*
 * Makes images of a single colour and lets their textures be swapped for a compressed copy. Park
 * stores the copy and Repark drops the texture and raises FLAG_PIXELS_PENDING; MakePendingPixels
 * later rebuilds the texture from the copy. An image counts as parked only while that flag is set
 * and the copy is complete, so the two must change in step.
 */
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

// Truncates, so 0.5 gives 127. There is no clamping: components are expected within 0 to 1, and
// 2.0 would come out as 254.
uint8_t ComponentByte(float component)
{
    return static_cast<uint8_t>(static_cast<int>(component * 255.0f));
}

} // namespace

// The texture sides are computed from m_width and m_height after adjustment, which works because
// those members are declared first.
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
    // The copy holds the old texels and would otherwise bring them back over the white.
    m_parked.Clear();
    const uint8_t white[4] = {255, 255, 255, 255};
    SetUniformTexels(white);
    SetScale();
    return true;
}

bool ProceduralImageBase::Park(ParkedTexels&& texels)
{
    // Compared with the image's size, not the texture's, because a copy holds only the image's own
    // rows.
    if (!texels.IsComplete() || texels.GetWidth() != m_width || texels.GetHeight() != m_height)
    {
        Log(LOG_ASSERT, "A copy of %ux%u texels cannot stand in for image \"%s\" of %ux%u\n", texels.GetWidth(),
            texels.GetHeight(), m_path != nullptr ? m_path : "unknown", m_width, m_height);
        return false;
    }
    m_parked = std::move(texels);
    return Repark();
}

bool ProceduralImageBase::Repark()
{
    if (!m_parked.IsComplete() || IsParked())
        return false;
    // Wrap and filter are settings of the image, not of its texture: they outlive it.
    DeleteTextures();
    SetFlags(FLAG_PIXELS_PENDING);
    return true;
}

void ProceduralImageBase::ForgetParkedTexels()
{
    if (!m_parked.IsComplete())
        return;
    // Read before the copy is cleared, since IsParked is false without a complete copy.
    const bool parked = IsParked();
    m_parked.Clear();
    if (!parked)
        return;
    ClearFlags(FLAG_PIXELS_PENDING);
    const uint8_t white[4] = {255, 255, 255, 255};
    KeepingSampling([&] { SetUniformTexels(white); });
}

void ProceduralImageBase::MakePendingPixels()
{
    // Lowered before anything can fail, so a failed allocation is not left pending; the copy
    // remains and Repark can raise the flag again.
    ClearFlags(FLAG_PIXELS_PENDING);
    if (!m_parked.IsComplete())
        return;
    // Beyond the image's area a target's texture holds what its clear left there.
    const size_t size = static_cast<size_t>(m_textureWidth) * m_textureHeight * 4;
    auto* texels = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(size));
    if (texels == nullptr)
    {
        Log(LOG_ERROR, "Could not allocate %zu bytes to bring back the texels of \"%s\"\n", size,
            m_path != nullptr ? m_path : "unknown");
        return;
    }
    std::memset(texels, 0, size);
    // The stride is the texture's row, not the image's: 300 texels in a texture 512 wide fill 1200
    // of each 2048 bytes, and the memset covers the rest.
    if (!m_parked.Inflate(texels, static_cast<size_t>(m_textureWidth) * 4))
        Log(LOG_ERROR, "The kept texels of \"%s\" could not be read back; the image shows clear\n",
            m_path != nullptr ? m_path : "unknown");
    KeepingSampling([&] { SetTexelData(texels); });
}

// Gives the part of the texture the image covers, so 300 in 512 is about 0.586.
void ProceduralImageBase::SetScale()
{
    m_texCoordScale[0] = static_cast<float>(m_width) / static_cast<float>(m_textureWidth);
    m_texCoordScale[1] = static_cast<float>(m_height) / static_cast<float>(m_textureHeight);
}

} // namespace ZIRK::Graphics
