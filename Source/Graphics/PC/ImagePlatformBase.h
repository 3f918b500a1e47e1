#pragma once

#include "Graphics/AlphaPremultiplier.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageFiles.h"

namespace ZIRK::Graphics {

class AtlasPage;
class DecodedImage;

// An image backed by a GL texture (and a palette texture for paletted images).
// Without a GL context the texels stay in memory instead, so texel reads and
// writes keep working.
class ImagePlatformBase : public ImageBase
{
public:
    explicit ImagePlatformBase(const VertexAttribute* attributes);
    ~ImagePlatformBase() override;

    void SetFilter(int minFilter, int magFilter) override;
    void SetWrap(int wrapS, int wrapT) override;
    bool SetTexel(uint32_t x, uint32_t y, float r, float g, float b, float a) override;
    Color GetTexel(uint32_t x, uint32_t y) override;
    bool GetTexelRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out) override;
    void Unload() override;
    // Frees the textures and loads the kept path again; the vertex format stays as it was.
    bool Reload() override;
    void Bind() override;
    const void* GetTextureKey() const override;
    void UploadPalette() override;
    bool UpdateTexCoordScale() override;
    // Takes a texture-sized block from the memory manager, uploads it and frees it.
    virtual bool SetTexelData(uint8_t* texels);

    // The shared page's texture while the image lies in one. A deferred uniform texture, or
    // texels a loader left for the first use, are made here.
    int GetTextureId() const;
    // True while a uniform fill waits for the image's first use to become its texture.
    bool HasDeferredTexture() const { return m_deferredTexture; }
    // False before the first use of an image whose texels wait for it.
    bool IsInAtlas() const { return m_atlasPage != nullptr; }
    // Moves the image out of its shared page into a texture of its own (a render
    // target, or a filter or wrap the page cannot give); nothing when it has one.
    void LeaveAtlas();
    uint32_t GetPaletteTextureId() const { return m_paletteTextureId; }
    // The texels kept in memory when there is no GL context, else null (also before first use).
    const uint8_t* GetMemoryTexels() const { return m_memoryTexels; }
    uint32_t GetBytesPerTexel() const;

protected:
    // Loaded images may share a page; images made to be drawn into never do.
    void AllowAtlas() { m_atlasAllowed = true; }
    // How loaders premultiply RGBA texels under the graphics manager's current settings.
    static PremultiplyMode LoadPremultiplyMode();
    // Fills the whole texture with one RGBA texel. The texture (or, without a GL context, the
    // block of texels in memory) is made on the image's first use (drawn, drawn into, read or
    // written), so an image made but never used costs no memory for its texels.
    bool SetUniformTexels(const uint8_t* rgba);
    // Takes the decoded texels (and palette) as this image's texture.
    bool UploadDecoded(DecodedImage& decoded);
    // Takes texels decoded at the first use: the filter and wrap set since the load stay, and an
    // image asked to leave the shared page meanwhile gets a texture of its own.
    bool UploadPendingTexels(DecodedImage& decoded);
    void DeleteTextures();
    // Opens the image resource at path and decodes it with decode(stream, name), name being
    // the path the file manager resolved; a decoded image keeps that name as its path.
    template <typename Decode>
    bool LoadNamedFile(const char* path, Decode decode)
    {
        std::unique_ptr<ZIRK::Filesys::StreamBase> stream = OpenImageFile(path);
        if (stream == nullptr)
            return false;
        char* resolved = ResolveImagePath(path);
        const char* name = resolved != nullptr ? resolved : path;
        const bool loaded = decode(*stream, name);
        if (loaded)
        {
            SetPath(name);
            UpdateTexCoordScale();
        }
        delete[] resolved;
        return loaded;
    }
    bool ContainsTexel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) const;
    bool ReadMemoryRegion(const uint8_t* texels, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                          uint8_t* out) const;
    bool ReadTextureRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out);
    void ApplyFilter();
    void ApplyWrap();

    int m_textureId = -1;
    uint32_t m_paletteTextureId = 0;
    uint8_t* m_memoryTexels = nullptr;

private:
    // Takes (and frees) texels as this image's place in a shared page; false when none fits.
    bool PlaceInAtlas(uint8_t* texels);
    // This image's texels read back from its place, in memory from the manager; null when unreadable.
    uint8_t* ReadAtlasTexels();
    // Takes (and frees) the texels as a texture of this image's own.
    void UploadOwnTexture(uint8_t* texels, uint32_t format);
    // Makes the deferred uniform texture; nothing when none waits.
    void MakeDeferredTexture();
    // Makes whatever waits for the first use: the loader's texels or the uniform texture.
    void MakeTextureOnFirstUse();
    // The GL format of the image's texels; 0 when its pixel format is unknown.
    uint32_t TextureFormat() const;
    // Fills this image's own texture with the deferred texel.
    void ClearOwnTexture();
    void ApplyAtlasPlace();
    void ReleaseAtlasPlace();
    bool SetAtlasTexel(uint32_t x, uint32_t y, const uint8_t* bytes);

    bool m_atlasAllowed = false;
    AtlasPage* m_atlasPage = nullptr;
    uint32_t m_atlasX = 0;
    uint32_t m_atlasY = 0;
    bool m_deferredTexture = false;
    uint8_t m_deferredTexel[4] = {};
    // Set when the image was asked to leave the shared page before its texels were made.
    bool m_pendingOwnTexture = false;
};

} // namespace ZIRK::Graphics
