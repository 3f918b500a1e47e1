#pragma once

#include "Graphics/PC/ImagePlatformBase.h"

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

private:
    void SetScale();

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
};

} // namespace ZIRK::Graphics
