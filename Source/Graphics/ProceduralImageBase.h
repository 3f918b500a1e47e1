#pragma once

#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/ParkedTexels.h"

namespace ZIRK::Graphics {

// An image filled with one colour instead of loaded: render targets and the
// white texture behind untextured shapes.
class ProceduralImageBase : public ImagePlatformBase
{
public:
    // Sides below 8 become 8.
    ProceduralImageBase(uint32_t width, uint32_t height, const Color& colour);
    ~ProceduralImageBase() override;

    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    uint32_t GetTextureWidth() const override { return m_textureWidth; }
    uint32_t GetTextureHeight() const override { return m_textureHeight; }
    // Refills the texture with opaque white.
    bool Reload() override;

    // Takes a complete copy of the image's texels and lets its texture go: a surface drawn
    // into once and shown rarely holds its memory only while it is used. The texture is made
    // again from the copy at the image's next use; the copy stays for Repark. False (and
    // nothing changes) when the copy is incomplete or of another size.
    bool Park(ParkedTexels&& texels);
    // Lets the texture go again when the image holds a copy and is not parked already.
    bool Repark();
    bool IsParked() const { return (GetFlags() & FLAG_PIXELS_PENDING) != 0 && m_parked.IsComplete(); }
    bool HasParkedCopy() const { return m_parked.IsComplete(); }
    // Forgets the copy, before the image is drawn into; a parked image gets a texture of
    // opaque white, as a new one has.
    void ForgetParkedTexels();

protected:
    void MakePendingPixels() override;

private:
    void SetScale();
    // Runs make, which gives the texture the default filter and wrap, and sets the image's own again.
    template <typename Make>
    void KeepingSampling(Make make)
    {
        const int minFilter = GetMinFilter();
        const int magFilter = GetMagFilter();
        const int wrapS = GetWrapS();
        const int wrapT = GetWrapT();
        make();
        SetFilter(minFilter, magFilter);
        SetWrap(wrapS, wrapT);
    }

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
    ParkedTexels m_parked;
};

} // namespace ZIRK::Graphics
