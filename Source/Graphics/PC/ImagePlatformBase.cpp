/*
 * Owns an image's texels and decides where they live: in plain memory without a GL context, on a
 * shared atlas page, or in a texture of the image's own. A load goes through UploadDecoded to
 * SetTexelData, while a uniform colour or pending pixels wait for MakeTextureOnFirstUse.
 * DeleteTextures empties all of these places. Reads and single-texel writes look at memory first,
 * then the page, then the own texture. Code here that binds a texture directly also calls
 * ForgetBoundTextures, so that the manager does not rely on an outdated record.
 */
#include "Graphics/PC/ImagePlatformBase.h"

#include <epoxy/gl.h>

#include <cstring>

#include "Graphics/DecodedImage.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/AtlasPage.h"
#include "Graphics/ManagerBase.h"
#include "Memory/MemoryManager.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

// Cuts off rather than rounds: 0.5 becomes 127.5 and so 127. Nothing is clamped, so components
// should lie in 0 to 1.
uint8_t ToByte(float component)
{
    return static_cast<uint8_t>(static_cast<int>(255.0f * component));
}

// A texture-sized block from the memory manager with every texel set to rgba; a uniform byte
// is one memset, any other colour one 32-bit pattern per texel. Null when the block cannot be had.
uint8_t* AllocateUniformTexels(size_t texels, const uint8_t* rgba)
{
    const size_t size = texels * 4;
    auto* data = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(size));
    if (data == nullptr)
    {
        Log(LOG_INFO, "Could not allocate %d bytes to store texel data for procedural image.\n",
            static_cast<int>(size));
        return nullptr;
    }
    if (rgba[0] == rgba[1] && rgba[1] == rgba[2] && rgba[2] == rgba[3])
    {
        std::memset(data, rgba[0], size);
        return data;
    }
    uint32_t pattern = 0;
    std::memcpy(&pattern, rgba, sizeof(pattern));
    for (size_t i = 0; i < texels; ++i)
        std::memcpy(data + i * 4, &pattern, sizeof(pattern));
    return data;
}

bool CanClearTextures()
{
    return epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_clear_texture");
}

GLenum IndexTextureFormat()
{
    // Single-channel textures came with GL 3.0; older drivers read luminance the same way.
    return epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_texture_rg") ? GL_RED : GL_LUMINANCE;
}

} // namespace

ImagePlatformBase::ImagePlatformBase(const VertexAttribute* attributes) : ImageBase(attributes)
{
}

ImagePlatformBase::~ImagePlatformBase()
{
    DeleteTextures();
}

uint32_t ImagePlatformBase::GetBytesPerTexel() const
{
    switch (m_pixelFormat)
    {
    case PIXEL_PALETTED:
        return 1;
    case PIXEL_RGB:
        return 3;
    case PIXEL_RGBA:
        return 4;
    default:
        return 0;
    }
}

uint32_t ImagePlatformBase::TextureFormat() const
{
    switch (m_pixelFormat)
    {
    case PIXEL_PALETTED:
        // The format query needs a current context. Without one, GL_RED merely serves as a
        // non-zero value, so that SetTexelData does not refuse paletted texels it will keep in
        // memory.
        return HasGLContext ? IndexTextureFormat() : GL_RED;
    case PIXEL_RGB:
        return GL_RGB;
    case PIXEL_RGBA:
        return GL_RGBA;
    default:
        return 0;
    }
}

// Takes over the block: a refusal frees it, a missing context keeps it as m_memoryTexels, and
// UploadOwnTexture frees it after the copy. The format is checked before DeleteTextures, so a
// refused block leaves the present texture in place. m_pixelFormat and the texture size must
// already be set.
bool ImagePlatformBase::SetTexelData(uint8_t* texels)
{
    const uint32_t format = TextureFormat();
    if (texels == nullptr || format == 0)
    {
        Log(LOG_ERROR, "Image \"%s\" has no texels of a known format to upload\n", m_path != nullptr ? m_path : "unknown");
        ZIRK::Memory::g_MemoryManager.Free(texels);
        return false;
    }
    DeleteTextures();
    if (!HasGLContext)
    {
        m_memoryTexels = texels;
        SetFilter(0, 0);
        SetWrap(1, 1);
        return true;
    }
    if (!PlaceInAtlas(texels))
        UploadOwnTexture(texels, format);
    // A new texture still has GL's default filter, which needs mipmaps; this makes it nearest and
    // clamped. The same values let an image on a page stay there.
    SetFilter(0, 0);
    SetWrap(1, 1);
    return true;
}

// Records just the colour; the texture size is read when MakeDeferredTexture runs. That code makes
// four-byte texels, so m_pixelFormat should be PIXEL_RGBA. DeleteTextures has to come first
// because it clears m_deferredTexture.
bool ImagePlatformBase::SetUniformTexels(const uint8_t* rgba)
{
    DeleteTextures();
    std::memcpy(m_deferredTexel, rgba, sizeof(m_deferredTexel));
    m_deferredTexture = true;
    SetFilter(0, 0);
    SetWrap(1, 1);
    return true;
}

// Run before texels are read or written. Both steps test a flag of their own, so a repeated call
// changes nothing.
void ImagePlatformBase::MakeTextureOnFirstUse()
{
    if ((m_flags & FLAG_PIXELS_PENDING) != 0)
        MakePendingPixels();
    MakeDeferredTexture();
}

void ImagePlatformBase::MakeDeferredTexture()
{
    if (!m_deferredTexture)
        return;
    // Cleared up front, so the fill is tried once: if no block can be had, the image stays without
    // texels and GetTexel returns white.
    m_deferredTexture = false;
    const size_t texels = static_cast<size_t>(GetTextureWidth()) * GetTextureHeight();
    if (!HasGLContext)
    {
        m_memoryTexels = AllocateUniformTexels(texels, m_deferredTexel);
        return;
    }
    if (CanClearTextures())
    {
        // The driver fills the texture: no texel block passes through memory of ours.
        UploadOwnTexture(nullptr, GL_RGBA);
        ClearOwnTexture();
    }
    else
    {
        uint8_t* data = AllocateUniformTexels(texels, m_deferredTexel);
        if (data == nullptr)
            return;
        UploadOwnTexture(data, GL_RGBA);
    }
    // A filter or wrap chosen since SetUniformTexels had no texture to act on until now.
    ApplyFilter();
    ApplyWrap();
}

void ImagePlatformBase::ClearOwnTexture()
{
    // Needs storage that is already allocated, hence the upload with null texels before it.
    glClearTexImage(static_cast<GLuint>(m_textureId), 0, GL_RGBA, GL_UNSIGNED_BYTE, m_deferredTexel);
}

// Overwrites both texture ids without deleting what they named, so DeleteTextures must have run
// before. Filter and wrap of the main texture are left to the caller.
void ImagePlatformBase::UploadOwnTexture(uint8_t* texels, uint32_t format)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGenTextures(1, &m_paletteTextureId);
    glBindTexture(GL_TEXTURE_2D, m_paletteTextureId);
    // Palette entries are picked by index, so mixing neighbours would give unrelated colours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Bound again, or the texels would go into the palette texture.
    glBindTexture(GL_TEXTURE_2D, texture);
    // A texture the driver fills is kept in blue-first order, the one the software rasteriser
    // copies on its fast path; the order given with texels is kept so they go in as they are.
    const GLenum order = texels == nullptr && format == GL_RGBA ? GL_BGRA : format;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(GetTextureWidth()),
                 static_cast<GLsizei>(GetTextureHeight()), 0, order, GL_UNSIGNED_BYTE, texels);
    ZIRK::Memory::g_MemoryManager.Free(texels);
    m_textureId = static_cast<int>(texture);
    GetGraphicsManager().ForgetBoundTextures();
}

// The switches are read at load time, so changing them does not alter texels already decoded.
PremultiplyMode ImagePlatformBase::LoadPremultiplyMode()
{
    return AlphaPremultiplier::ModeFor(GetGraphicsManager().GetPremultipliedAlpha(),
                                       GetGraphicsManager().GetGammaCorrectPremultiply());
}

bool ImagePlatformBase::UploadDecoded(DecodedImage& decoded)
{
    // The format goes in first because SetTexelData derives the GL format from it. The palette
    // comes last because UploadPalette has no texture to fill before then.
    m_pixelFormat = decoded.GetPixelFormat();
    if (!SetTexelData(decoded.ReleaseTexels()))
        return false;
    if (decoded.GetPalette() != nullptr)
        SetPalette(decoded.GetPalette());
    return true;
}

bool ImagePlatformBase::UploadPendingTexels(DecodedImage& decoded)
{
    // Unlike SetTexelData, this keeps the filter and wrap set while the pixels were pending. The
    // flag is read once and cleared; when set, it keeps the image off the atlas.
    const bool ownTexture = m_pendingOwnTexture;
    m_pendingOwnTexture = false;
    m_pixelFormat = decoded.GetPixelFormat();
    const uint32_t format = TextureFormat();
    uint8_t* texels = decoded.ReleaseTexels();
    if (texels == nullptr || format == 0)
    {
        ZIRK::Memory::g_MemoryManager.Free(texels);
        return false;
    }
    if (!HasGLContext)
    {
        // The context went before the first use: the texels stay in memory, as a load now keeps them.
        m_memoryTexels = texels;
        return true;
    }
    if (!ownTexture && PlaceInAtlas(texels))
        return true;
    UploadOwnTexture(texels, format);
    ApplyFilter();
    ApplyWrap();
    return true;
}

bool ImagePlatformBase::Reload()
{
    // A copy, because unloading may drop m_path while Load still needs the text. An image without
    // a path returns with its textures untouched; after that, a failed load leaves the old ones
    // gone.
    char* path = CopyPath();
    if (path == nullptr)
        return false;
    DeleteTextures();
    UnloadKeepingVertexFormat();
    const bool loaded = Load(path);
    delete[] path;
    return loaded;
}

void ImagePlatformBase::DeleteTextures()
{
    if (m_memoryTexels != nullptr)
        ZIRK::Memory::g_MemoryManager.Free(m_memoryTexels);
    m_memoryTexels = nullptr;
    ReleaseAtlasPlace();
    if (HasGLContext)
    {
        if (m_textureId > 0)
        {
            const GLuint texture = static_cast<GLuint>(m_textureId);
            glDeleteTextures(1, &texture);
        }
        if (m_paletteTextureId != 0)
            glDeleteTextures(1, &m_paletteTextureId);
        // A deleted texture's name may come back for another texture.
        GetGraphicsManager().ForgetBoundTextures();
    }
    // Reset even without a context, whose textures are gone with it. A second call, as from a
    // derived destructor and then this class's, then finds no ids to delete.
    m_textureId = -1;
    m_paletteTextureId = 0;
    m_deferredTexture = false;
    m_pendingOwnTexture = false;
    m_flags &= ~FLAG_PIXELS_PENDING;
}

void ImagePlatformBase::Unload()
{
    DeleteTextures();
    ImageBase::Unload();
}

void ImagePlatformBase::Bind()
{
    GetGraphicsManager().SetTexture(this);
}

void ImagePlatformBase::UploadPalette()
{
    if (m_palette == nullptr || m_paletteTextureId == 0 || !HasGLContext)
        return;
    glBindTexture(GL_TEXTURE_2D, m_paletteTextureId);
    GetGraphicsManager().ForgetBoundTextures();
    if (epoxy_has_gl_extension("GL_EXT_abgr"))
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPaletteEntries, 1, 0, GL_ABGR_EXT, GL_UNSIGNED_BYTE, m_palette);
        return;
    }
    uint8_t rgba[kPaletteBytes];
    // m_palette holds alpha, blue, green, red. GL_ABGR_EXT reads that as it is; otherwise the
    // bytes are turned round: 255, 10, 20, 30 becomes 30, 20, 10, 255.
    for (uint32_t i = 0; i < kPaletteBytes; i += 4)
    {
        rgba[i + 0] = m_palette[i + 3];
        rgba[i + 1] = m_palette[i + 2];
        rgba[i + 2] = m_palette[i + 1];
        rgba[i + 3] = m_palette[i + 0];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPaletteEntries, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void ImagePlatformBase::SetFilter(int minFilter, int magFilter)
{
    // A page's filter is shared by its images, and linear filtering would mix in texels of the
    // neighbours.
    if (minFilter != 0 || magFilter != 0)
        LeaveAtlas();
    ImageBase::SetFilter(minFilter, magFilter);
    ApplyFilter();
}

void ImagePlatformBase::SetWrap(int wrapS, int wrapT)
{
    // Zero means repeat. One repeating axis is enough to leave, because GL repeats a whole texture
    // and on a page the neighbours would show.
    if (wrapS == 0 || wrapT == 0)
        LeaveAtlas();
    ImageBase::SetWrap(wrapS, wrapT);
    ApplyWrap();
}

void ImagePlatformBase::ApplyFilter()
{
    if (m_textureId <= 0 || !HasGLContext)
        return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_textureId));
    GetGraphicsManager().ForgetBoundTextures();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_minFilter == 0 ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_magFilter == 0 ? GL_NEAREST : GL_LINEAR);
}

void ImagePlatformBase::ApplyWrap()
{
    if (m_textureId <= 0 || !HasGLContext)
        return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_textureId));
    GetGraphicsManager().ForgetBoundTextures();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_wrapS != 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_wrapT != 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

bool ImagePlatformBase::ContainsTexel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) const
{
    // Subtracting avoids a sum that could wrap: in a 64-wide texture, x 60 passes with width 4 and
    // fails with 5. It also fails with 4294967292, although that sum would wrap to 56. The first
    // two tests keep the differences above zero.
    return x < GetTextureWidth() && y < GetTextureHeight() && width <= GetTextureWidth() - x &&
           height <= GetTextureHeight() - y;
}

bool ImagePlatformBase::SetTexel(uint32_t x, uint32_t y, float r, float g, float b, float a)
{
    if (m_pixelFormat != PIXEL_RGB && m_pixelFormat != PIXEL_RGBA)
        return false;
    if (!ContainsTexel(x, y, 1, 1))
        return false;
    MakeTextureOnFirstUse();
    const uint8_t bytes[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    const uint32_t size = GetBytesPerTexel();
    if (m_memoryTexels != nullptr)
    {
        // Rows follow each other without padding: x 2, y 1 in an RGB texture 8 wide is (1 x 8 + 2)
        // x 3 = byte 30. Alpha is dropped there.
        uint8_t* texel = m_memoryTexels + (static_cast<size_t>(y) * GetTextureWidth() + x) * size;
        for (uint32_t i = 0; i < size; ++i)
            texel[i] = bytes[i];
        return true;
    }
    if (m_atlasPage != nullptr)
        return SetAtlasTexel(x, y, bytes);
    if (m_textureId <= 0 || !HasGLContext)
        return false;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_textureId));
    GetGraphicsManager().ForgetBoundTextures();
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), 1, 1,
                    m_pixelFormat == PIXEL_RGB ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return true;
}

Color ImagePlatformBase::GetTexel(uint32_t x, uint32_t y)
{
    // Tested against the image size, while SetTexel tests the texture size: a texel beyond the
    // image but inside the texture can be written, yet reads as white here.
    if (x >= GetWidth() || y >= GetHeight())
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    uint8_t bytes[4] = {};
    if (!GetTexelRegion(x, y, 1, 1, bytes))
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    return Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

bool ImagePlatformBase::GetTexelRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out)
{
    if (out == nullptr || !ContainsTexel(x, y, width, height))
    {
        Log(LOG_ERROR, "Texel region %ux%u at %u,%u lies outside image \"%s\"\n", width, height, x, y,
            m_path != nullptr ? m_path : "unknown");
        return false;
    }
    MakeTextureOnFirstUse();
    if (m_memoryTexels != nullptr)
        return ReadMemoryRegion(m_memoryTexels, x, y, width, height, out);
    if (m_atlasPage != nullptr)
        return m_atlasPage->Read(m_atlasX + x, m_atlasY + y, width, height, out);
    return ReadTextureRegion(x, y, width, height, out);
}

bool ImagePlatformBase::ReadMemoryRegion(const uint8_t* texels, uint32_t x, uint32_t y, uint32_t width,
                                         uint32_t height, uint8_t* out) const
{
    // The same bytes a read-back of the texture as a render target gives.
    const uint32_t size = GetBytesPerTexel();
    if (size == 4)
    {
        for (uint32_t row = 0; row < height; ++row, out += static_cast<size_t>(width) * 4)
            std::memcpy(out, texels + (static_cast<size_t>(y + row) * GetTextureWidth() + x) * 4,
                        static_cast<size_t>(width) * 4);
        return true;
    }
    for (uint32_t row = 0; row < height; ++row)
    {
        const uint8_t* texel = texels + (static_cast<size_t>(y + row) * GetTextureWidth() + x) * size;
        for (uint32_t column = 0; column < width; ++column, texel += size, out += 4)
        {
            out[0] = texel[0];
            // A paletted texel gives its index, not its colour: index 7 becomes 7, 0, 0, 255.
            out[1] = size >= 3 ? texel[1] : 0;
            out[2] = size >= 3 ? texel[2] : 0;
            out[3] = size == 4 ? texel[3] : 255;
        }
    }
    return true;
}

bool ImagePlatformBase::ReadTextureRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out)
{
    MakeTextureOnFirstUse();
    if (m_textureId <= 0 || !HasGLContext)
        return false;
    ImageBase* previous = nullptr;
    bool previousProjection = true;
    // The image becomes the render target for the read, so the current one is saved first. If
    // there was none, ResetRenderTarget also turns the screen projection on again.
    GetGraphicsManager().GetRenderTarget(previous, previousProjection);
    GetGraphicsManager().SetRenderTarget(this, false);
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, out);
    if (previous != nullptr)
        GetGraphicsManager().SetRenderTarget(previous, previousProjection);
    else
        GetGraphicsManager().ResetRenderTarget();
    return true;
}

} // namespace ZIRK::Graphics
