#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/Color.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "Graphics/VertexAttribute.h"

namespace ZIRK::Graphics {

class Batch;
class BatchMerger;

// One texture together with the quads queued for it this frame.
class ImageBase
{
public:
    using Vector2 = ZIRK::Math::Vector2;

    enum Flag : uint32_t
    {
        FLAG_LOADED = 0x1,
        FLAG_PROCEDURAL = 0x2,
        FLAG_IN_DRAW_LIST = 0x4,
        FLAG_HOLDS_BUFFERS = 0x10,
        FLAG_EXPLICIT_BATCH = 0x20,
        // The texels wait for the image's first use (drawn, bound or read).
        FLAG_PIXELS_PENDING = 0x40,
    };
    enum PixelFormat : int { PIXEL_PALETTED = 0, PIXEL_RGB = 1, PIXEL_RGBA = 2, PIXEL_UNKNOWN = 3 };
    enum ShaderKind : int { SHADER_KIND_COLOUR = 0, SHADER_KIND_TEXTURED = 1, SHADER_KIND_PALETTE = 2, SHADER_KIND_CURRENT = 3 };

    static constexpr uint32_t kMaxSide = 16384;
    static constexpr uint32_t kMinTextureSide = 8;
    static constexpr int kMaxVertexAttributes = 16;
    static constexpr uint32_t kPaletteEntries = 256;
    static constexpr uint32_t kPaletteBytes = kPaletteEntries * 4;
    static constexpr uint32_t kIdleBufferMs = 5000;

    explicit ImageBase(const VertexAttribute* attributes);
    virtual ~ImageBase();
    ImageBase(const ImageBase&) = delete;
    ImageBase& operator=(const ImageBase&) = delete;

    virtual bool IsLoaded() const { return (m_flags & FLAG_LOADED) != 0; }
    virtual bool IsProcedural() const { return (m_flags & FLAG_PROCEDURAL) != 0; }
    // Each render operation returns the first of the four vertices written, or
    // null when the quad was dropped. Colours go to TL, TR, BL, BR.
    virtual float* RenderQuad(const UVQuad& uv, const Quad& dest, const Color& c0, const Color& c1, const Color& c2,
                              const Color& c3);
    virtual float* RenderQuad(const UVQuad& uv, const Quad& dest, const Color& colour);
    virtual float* RenderRegion(const UVQuad& uv, const Vector2& position, const Color& c0, const Color& c1,
                                const Color& c2, const Color& c3);
    virtual float* RenderRegion(const UVQuad& uv, const Vector2& position, const Color& colour);
    virtual float* RenderDest(const Quad& dest, const Color& c0, const Color& c1, const Color& c2, const Color& c3);
    virtual float* RenderDest(const Quad& dest, const Color& colour);
    virtual float* RenderAt(const Vector2& position, const Color& c0, const Color& c1, const Color& c2,
                            const Color& c3);
    virtual float* RenderAt(const Vector2& position, const Color& colour);
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual uint32_t GetTextureWidth() const = 0;
    virtual uint32_t GetTextureHeight() const = 0;
    virtual void SetAttributeFormat(const VertexAttribute* attributes);
    // 0 nearest, anything else linear.
    virtual void SetFilter(int minFilter, int magFilter);
    // Non-zero clamps to the edge, 0 repeats.
    virtual void SetWrap(int wrapS, int wrapT);
    virtual bool IsPaletted() const { return m_pixelFormat == PIXEL_PALETTED; }
    // 256 entries of four bytes in the order A, B, G, R.
    virtual void SetPalette(const uint8_t* entries);
    virtual bool SetTexel(uint32_t x, uint32_t y, float r, float g, float b, float a) = 0;
    virtual Color GetTexel(uint32_t x, uint32_t y) = 0;
    // width x height RGBA bytes from (x, y) into out; false when nothing was read.
    virtual bool GetTexelRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out);
    virtual bool LoadFromMemory(const uint8_t* data, uint32_t size, const char* name);
    virtual bool Load(const char* path);
    virtual bool UpdateTexCoordScale();
    virtual void ResetBatches();
    virtual void FreeBatches();
    virtual void Unload();
    virtual bool Reload();
    virtual void Invalidate();
    virtual void Bind() = 0;
    // What the quads are drawn from: images that share one texture give the same
    // key, so their consecutive batches can be drawn as one.
    virtual const void* GetTextureKey() const { return this; }
    virtual void UploadPalette() = 0;
    // Hands every opaque batch's undrawn quads to the merger, which draws them.
    void QueueOpaqueBatches(BatchMerger& merger);
    bool HasUndrawnOpaqueQuads() const;
    uint32_t GetUndrawnOpaqueIndexCount() const;
    // True when no more than one opaque batch holds undrawn quads: they are drawn in the
    // order they came.
    bool KeepsOpaqueQuadsInOrder() const;

    // Writes one quad into the current batch (uv must be normalised).
    float* SubmitQuad(const UVQuad& uv, const Quad& dest, const Color& c0, const Color& c1, const Color& c2,
                      const Color& c3);
    void BeginBatch(bool translucent);
    // An explicit batch keeps one batch open across many quads of this image.
    void StartBatch(bool translucent);
    void EndBatch();

    // Smallest power of two at least the size and at least 8.
    static uint32_t TextureSideFor(uint32_t size);

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags |= flags; }
    void ClearFlags(uint32_t flags) { m_flags &= ~flags; }
    int GetPixelFormat() const { return m_pixelFormat; }
    int GetShaderKind() const { return m_shaderKind; }
    void SetShaderKind(int kind) { m_shaderKind = kind; }
    int GetMinFilter() const { return m_minFilter; }
    int GetMagFilter() const { return m_magFilter; }
    int GetWrapS() const { return m_wrapS; }
    int GetWrapT() const { return m_wrapT; }
    const char* GetPath() const { return m_path; }
    void SetPath(const char* path);
    const uint8_t* GetPalette() const { return m_palette; }
    float GetTexCoordScaleU() const { return m_texCoordScale[0]; }
    float GetTexCoordScaleV() const { return m_texCoordScale[1]; }
    int GetVertexFormatCount() const { return m_vertexFormatCount; }
    const uint8_t* GetVertexFormat() const { return m_vertexFormat; }
    uint32_t GetVertexSize() const { return m_vertexSize; }
    uint32_t GetLastDrawTime() const { return m_lastDrawTime; }

    // Batch bookkeeping shared with the image manager.
    size_t GetOpaqueBatchCount() const { return m_opaqueBatches.size(); }
    const Batch* GetOpaqueBatch(size_t index) const { return m_opaqueBatches[index]; }
    size_t GetFreeBatchCount() const { return m_freeTranslucent.size(); }
    void ForgetCurrentTranslucentBatch() { m_currentTranslucent = nullptr; }
    void RecycleTranslucentBatch(Batch* batch);
    void AddOrderedPair() { ++m_orderedPairs; }
    void ClearOrderedPairs() { m_orderedPairs = 0; }
    // True while quads of this image wait in the frame's lists or an explicit batch.
    bool HasQueuedQuads() const;
    void DrawBatch(Batch& batch);
    // Notes a draw of this image's quads at the given clock reading.
    void MarkDrawn(uint32_t now) { m_lastDrawTime = now; }

protected:
    // Makes the texels a loader left for the first use and clears FLAG_PIXELS_PENDING.
    virtual void MakePendingPixels() { m_flags &= ~FLAG_PIXELS_PENDING; }
    // Everything Unload drops except the vertex format, so a reloaded image draws as before.
    void UnloadKeepingVertexFormat();
    // A copy of the kept path (delete[]), or null.
    char* CopyPath() const;
    void ReleasePalette();
    void ReleasePath();
    void ClearVertexFormat();
    bool IsNearestFiltered() const { return m_minFilter == 0 || m_magFilter == 0; }

    float m_texCoordScale[2] = {1.0f, 1.0f};
    // Where the image lies in a shared texture, in texture coordinates.
    float m_texCoordOrigin[2] = {0.0f, 0.0f};
    uint32_t m_flags = 0;
    int m_pixelFormat = PIXEL_UNKNOWN;
    uint8_t* m_palette = nullptr;
    int m_shaderKind = SHADER_KIND_TEXTURED;
    int m_minFilter = 0;
    int m_magFilter = 0;
    int m_wrapS = 1;
    int m_wrapT = 1;
    uint8_t m_vertexFormat[kMaxVertexAttributes] = {};
    uint8_t m_vertexFormatCount = 0;
    uint16_t m_vertexSize = 0;
    char* m_path = nullptr;

private:
    Batch* FindOrCreateBatch(bool translucent);
    Batch* TakeSpareBatch();
    Batch* SplitCurrentBatch();
    void EndSingleQuadBatch();
    void ComputeAttributeOffsets();
    void WriteVertices(float* vertices, const UVQuad& uv, const Quad& dest, const Color* colours) const;
    float ComputePixelScale() const;
    void DeleteBatches();

    int m_positionOffset = -1;
    int m_colourOffset = -1;
    int m_texCoordOffset = -1;

    std::vector<Batch*> m_opaqueBatches;
    Batch* m_cachedOpaque = nullptr;
    std::vector<Batch*> m_freeTranslucent;
    Batch* m_currentTranslucent = nullptr;
    Batch* m_currentBatch = nullptr;
    float m_pixelScale = 0.0f;
    bool m_blendOverridden = false;
    bool m_currentIsTranslucent = false;
    uint32_t m_lastDrawTime = 0;
    uint32_t m_orderedPairs = 0;
};

} // namespace ZIRK::Graphics
