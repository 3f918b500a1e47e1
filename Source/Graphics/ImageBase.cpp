/*
 * Keeps what an image carries besides its texels: vertex format, palette, path, texture coordinate
 * scale and loaded flag. The loading methods here read no texels; they replace the path and call
 * UpdateTexCoordScale, which takes the sizes from the derived class, so those must be set by then.
 * Unload drops the path and the vertex format, while Invalidate keeps both, which lets Reload load
 * the image again. Palette and path are owned here, each with its own allocator.
 */
#include "Graphics/ImageBase.h"

#include <cstring>

#include "Filesys/Path.h"
#include "Graphics/Batch.h"
#include "Graphics/ImageFiles.h"
#include "Graphics/ManagerBase.h"
#include "Memory/MemoryManager.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

ImageBase::ImageBase(const VertexAttribute* attributes)
{
    SetAttributeFormat(attributes);
}

ImageBase::~ImageBase()
{
    // In a destructor this virtual call reaches ImageBase's own version, not an override.
    FreeBatches();
    ReleasePalette();
    ReleasePath();
    // The manager may still point at this image, so both of its uses are undone before the memory
    // goes.
    ManagerBase& manager = GetGraphicsManager();
    if (manager.GetBoundImage() == this)
        manager.SetTexture(nullptr);
    if (manager.GetRenderTargetImage() == this)
        manager.ResetRenderTarget();
}

// Doubles from 8: 8 stays 8, 9 gives 16 and 300 gives 512. The second test stops at 2^31, since a
// further doubling would wrap to 0 and the loop would never end.
uint32_t ImageBase::TextureSideFor(uint32_t size)
{
    uint32_t side = kMinTextureSide;
    while (side < size && side <= UINT32_MAX / 2)
        side *= 2;
    return side;
}

void ImageBase::SetAttributeFormat(const VertexAttribute* attributes)
{
    // The kind is chosen by the array's address, so an equal copy of either array counts as
    // SHADER_KIND_CURRENT.
    if (attributes == ColourAttributes)
        m_shaderKind = SHADER_KIND_COLOUR;
    else if (attributes == TexturedAttributes)
        m_shaderKind = SHADER_KIND_TEXTURED;
    else
        m_shaderKind = SHADER_KIND_CURRENT;

    // Gathered in locals first, so a list that is too long leaves the stored format and offsets as
    // they were. A null list gives an empty format.
    uint8_t formats[kMaxVertexAttributes] = {};
    int count = 0;
    int size = 0;
    for (int i = 0; attributes != nullptr && attributes[i].Format != ATTRIBUTE_END; ++i)
    {
        if (count == kMaxVertexAttributes)
        {
            Log(LOG_ERROR, "A vertex format holds at most %d attributes\n", kMaxVertexAttributes);
            return;
        }
        formats[count++] = static_cast<uint8_t>(attributes[i].Format);
        size += GetAttributeFormatSize(attributes[i].Format);
    }
    if (count == m_vertexFormatCount && size == m_vertexSize &&
        std::memcmp(formats, m_vertexFormat, static_cast<size_t>(count)) == 0)
        return;
    std::memcpy(m_vertexFormat, formats, sizeof(formats));
    m_vertexFormatCount = static_cast<uint8_t>(count);
    m_vertexSize = static_cast<uint16_t>(size);
    ComputeAttributeOffsets();
}

// Offsets are in bytes, and -1 marks an attribute the format lacks. The first attribute of a kind
// wins; after a leading one of three components the next starts at 12.
void ImageBase::ComputeAttributeOffsets()
{
    m_positionOffset = -1;
    m_colourOffset = -1;
    m_texCoordOffset = -1;
    int offset = 0;
    for (int i = 0; i < m_vertexFormatCount; ++i)
    {
        const int format = m_vertexFormat[i];
        if (format == ATTRIBUTE_POSITION && m_positionOffset < 0)
            m_positionOffset = offset;
        else if (format == ATTRIBUTE_COLOR && m_colourOffset < 0)
            m_colourOffset = offset;
        else if (format == ATTRIBUTE_TEXCOORD && m_texCoordOffset < 0)
            m_texCoordOffset = offset;
        offset += GetAttributeFormatComponents(format) * static_cast<int>(sizeof(float));
    }
}

void ImageBase::ClearVertexFormat()
{
    std::memset(m_vertexFormat, 0, sizeof(m_vertexFormat));
    m_vertexFormatCount = 0;
    m_vertexSize = 0;
    ComputeAttributeOffsets();
}

void ImageBase::SetFilter(int minFilter, int magFilter)
{
    m_minFilter = minFilter;
    m_magFilter = magFilter;
}

void ImageBase::SetWrap(int wrapS, int wrapT)
{
    m_wrapS = wrapS;
    m_wrapT = wrapT;
}

void ImageBase::SetPalette(const uint8_t* entries)
{
    if (!IsPaletted() || entries == nullptr)
        return;
    // The buffer is allocated once and reused by later palettes until ReleasePalette.
    if (m_palette == nullptr)
    {
        m_palette = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(kPaletteBytes));
        if (m_palette == nullptr)
        {
            Log(LOG_ERROR, "Could not allocate a palette for \"%s\"\n", m_path != nullptr ? m_path : "unknown");
            return;
        }
    }
    std::memcpy(m_palette, entries, kPaletteBytes);
    UploadPalette();
    // Replaces the kind picked by SetAttributeFormat; a later call of that method replaces this
    // one in turn.
    m_shaderKind = SHADER_KIND_PALETTE;
}

bool ImageBase::GetTexelRegion(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t*)
{
    Log(LOG_ASSERT, "GetTexelRegion is not yet implemented.");
    return false;
}

bool ImageBase::LoadFromMemory(const uint8_t*, uint32_t, const char* name)
{
    ReleasePath();
    m_path = ZIRK::Filesys::JoinPath(name, nullptr);
    return UpdateTexCoordScale();
}

bool ImageBase::Load(const char* path)
{
    ReleasePath();
    m_path = ResolveImagePath(path);
    return UpdateTexCoordScale();
}

// The scale is the part of the texture the image fills: 300 texels in a 512 side give about 0.586.
// A texture side of 0 gives 0 instead of a division by zero.
bool ImageBase::UpdateTexCoordScale()
{
    const uint32_t textureWidth = GetTextureWidth();
    const uint32_t textureHeight = GetTextureHeight();
    m_texCoordScale[0] = textureWidth > 0 ? static_cast<float>(GetWidth()) / static_cast<float>(textureWidth) : 0.0f;
    m_texCoordScale[1] =
        textureHeight > 0 ? static_cast<float>(GetHeight()) / static_cast<float>(textureHeight) : 0.0f;
    m_flags |= FLAG_LOADED;
    return true;
}

void ImageBase::Unload()
{
    ClearVertexFormat();
    UnloadKeepingVertexFormat();
}

// With the path gone, Reload returns false until a path is set again.
void ImageBase::UnloadKeepingVertexFormat()
{
    FreeBatches();
    ReleasePalette();
    ReleasePath();
    m_flags &= ~FLAG_LOADED;
}

bool ImageBase::Reload()
{
    // Load releases m_path before it resolves its argument, so it must be given a copy and not
    // m_path itself.
    char* path = CopyPath();
    if (path == nullptr)
        return false;
    const bool loaded = Load(path);
    delete[] path;
    return loaded;
}

char* ImageBase::CopyPath() const
{
    if (m_path == nullptr)
        return nullptr;
    char* copy = new char[std::strlen(m_path) + 1];
    std::strcpy(copy, m_path);
    return copy;
}

void ImageBase::Invalidate()
{
    FreeBatches();
    ReleasePalette();
    m_flags &= ~FLAG_LOADED;
}

void ImageBase::SetPath(const char* path)
{
    if (path == nullptr)
    {
        ReleasePath();
        return;
    }
    // Copied before the release, so passing the image's own GetPath() is fine.
    char* copy = new char[std::strlen(path) + 1];
    std::strcpy(copy, path);
    ReleasePath();
    m_path = copy;
}

void ImageBase::ReleasePalette()
{
    if (m_palette != nullptr)
        ZIRK::Memory::g_MemoryManager.Free(m_palette);
    // Nulling the pointer lets the destructor call this again after Unload without a double free.
    m_palette = nullptr;
}

void ImageBase::ReleasePath()
{
    // Whatever is put in m_path must come from new[], the results of JoinPath and ResolveImagePath
    // included.
    delete[] m_path;
    m_path = nullptr;
}

} // namespace ZIRK::Graphics
