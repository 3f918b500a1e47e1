#include <epoxy/gl.h>

#include "Graphics/DisplayValues.h"
#include "Graphics/FrameLists.h"
#include "Graphics/PC/AtlasPage.h"
#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/PC/TextureAtlas.h"
#include "Memory/MemoryManager.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

int ImagePlatformBase::GetTextureId() const
{
    // Images live in the image manager, never as const objects: making the texture late
    // changes nothing a caller can see but the id it gets.
    if (m_deferredTexture || (m_flags & FLAG_PIXELS_PENDING) != 0)
        const_cast<ImagePlatformBase*>(this)->MakeTextureOnFirstUse();
    return m_atlasPage != nullptr ? static_cast<int>(m_atlasPage->GetTextureId()) : m_textureId;
}

const void* ImagePlatformBase::GetTextureKey() const
{
    if (m_atlasPage != nullptr)
        return m_atlasPage;
    return this;
}

bool ImagePlatformBase::PlaceInAtlas(uint8_t* texels)
{
    // The page holds the whole texture, padding included, so texel reads and
    // coordinates past the image's edge find what its own texture would hold.
    if (!m_atlasAllowed || m_pixelFormat != PIXEL_RGBA)
        return false;
    uint32_t x = 0;
    uint32_t y = 0;
    AtlasPage* page = g_TextureAtlas.Place(GetTextureWidth(), GetTextureHeight(), x, y);
    if (page == nullptr)
        return false;
    if (!page->Upload(x, y, GetTextureWidth(), GetTextureHeight(), texels))
    {
        page->Release();
        return false;
    }
    // The page holds them now; texel queries and leaving the page read them back from it.
    ZIRK::Memory::g_MemoryManager.Free(texels);
    m_atlasPage = page;
    m_atlasX = x;
    m_atlasY = y;
    ApplyAtlasPlace();
    return true;
}

uint8_t* ImagePlatformBase::ReadAtlasTexels()
{
    const size_t size = static_cast<size_t>(GetTextureWidth()) * GetTextureHeight() * 4;
    auto* texels = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(size));
    if (texels != nullptr && m_atlasPage->Read(m_atlasX, m_atlasY, GetTextureWidth(), GetTextureHeight(), texels))
        return texels;
    ZIRK::Memory::g_MemoryManager.Free(texels);
    return nullptr;
}

void ImagePlatformBase::ApplyAtlasPlace()
{
    const float side = static_cast<float>(m_atlasPage->GetSide());
    m_texCoordScale[0] = static_cast<float>(GetWidth()) / side;
    m_texCoordScale[1] = static_cast<float>(GetHeight()) / side;
    m_texCoordOrigin[0] = static_cast<float>(m_atlasX) / side;
    m_texCoordOrigin[1] = static_cast<float>(m_atlasY) / side;
}

bool ImagePlatformBase::UpdateTexCoordScale()
{
    const bool loaded = ImageBase::UpdateTexCoordScale();
    if (m_atlasPage != nullptr)
        ApplyAtlasPlace();
    return loaded;
}

void ImagePlatformBase::ReleaseAtlasPlace()
{
    if (m_atlasPage != nullptr)
        m_atlasPage->Release();
    m_atlasPage = nullptr;
    m_texCoordOrigin[0] = 0.0f;
    m_texCoordOrigin[1] = 0.0f;
}

void ImagePlatformBase::LeaveAtlas()
{
    if ((m_flags & FLAG_PIXELS_PENDING) != 0)
    {
        // Nothing to read back yet: the texels will go straight to a texture of the image's own.
        m_pendingOwnTexture = true;
        return;
    }
    if (m_atlasPage == nullptr)
        return;
    if (HasQueuedQuads())
    {
        // Their coordinates point into the page: they are drawn before it is left.
        Log(LOG_WARN, "Image \"%s\" leaves its shared texture with quads queued\n",
            m_path != nullptr ? m_path : "unknown");
        g_FrameLists.FlushBatches();
    }
    uint8_t* texels = ReadAtlasTexels();
    if (texels == nullptr)
    {
        Log(LOG_ERROR, "Image \"%s\" could not read its texels back to leave its shared texture\n",
            m_path != nullptr ? m_path : "unknown");
        return;
    }
    ReleaseAtlasPlace();
    UploadOwnTexture(texels, GL_RGBA);
    ImageBase::UpdateTexCoordScale();
    ApplyFilter();
    ApplyWrap();
}

bool ImagePlatformBase::SetAtlasTexel(uint32_t x, uint32_t y, const uint8_t* bytes)
{
    return m_atlasPage->Upload(m_atlasX + x, m_atlasY + y, 1, 1, bytes);
}

} // namespace ZIRK::Graphics
