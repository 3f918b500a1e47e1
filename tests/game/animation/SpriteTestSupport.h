#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "AnimationTestSupport.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "TempDir.h"
#include "animation/ANM2.h"

namespace spritetest {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

struct Rgba
{
    uint8_t r, g, b, a;
};

inline constexpr Rgba kRed = {255, 0, 0, 255};

// A spritesheet file of width x height texels given row by row (a PCX of four planes).
inline std::string SheetFile(uint16_t width, uint16_t height, const std::vector<Rgba>& texels)
{
    std::vector<uint8_t> channels;
    for (const Rgba& t : texels)
        channels.insert(channels.end(), {t.r, t.g, t.b, t.a});
    const std::vector<uint8_t> file = GraphicsTest::WritePcx(width, height, 4, channels);
    return std::string(file.begin(), file.end());
}

// A texel colour as the sheet stores it (no premultiplication: the tests keep texels opaque
// or fully clear).
inline Color ToColor(const Rgba& t)
{
    return Color(t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, t.a / 255.0f);
}

struct LayerSpec
{
    std::string name;
    int sheet;
};

// An anm2 file whose layers draw from the given sheets (paths relative to the file) and whose
// animations are given whole.
inline std::string SpriteFile(const std::vector<std::string>& sheets, const std::vector<LayerSpec>& layers,
                              const std::string& animations)
{
    std::string content = "<Content><Spritesheets>";
    for (size_t i = 0; i < sheets.size(); ++i)
        content += "<Spritesheet Id=\"" + std::to_string(i) + "\" Path=\"" + sheets[i] + "\"/>";
    content += "</Spritesheets><Layers>";
    for (size_t i = 0; i < layers.size(); ++i)
    {
        content += "<Layer Id=\"" + std::to_string(i) + "\" Name=\"" + layers[i].name + "\" SpritesheetId=\"" +
                   std::to_string(layers[i].sheet) + "\"/>";
    }
    content += "</Layers><Nulls/><Events/></Content>";
    return anm2::Document(content, animations, "Idle");
}

// One animation "Idle" of one tick whose layer tracks hold one frame each.
inline std::string IdleWithFrames(const std::vector<std::pair<int, std::string>>& layerFrames,
                                  const std::string& name = "Idle")
{
    std::string tracks;
    for (const auto& [layerId, attributes] : layerFrames)
        tracks += anm2::LayerTrack(layerId, anm2::LayerFrame(attributes));
    return anm2::AnimationXml(name, 1, true, anm2::Frame(), tracks);
}

// How the tests picture a drawn layer: the centre of texel (i, j) of the frame's crop sits
// (i + 0.5, j + 0.5) - pivot from the pivot point, mirrored there by the layer's flip, then
// scaled, turned by the layer's angle, moved by the offset, turned by the sprite's angle about
// the sprite's position and mirrored there by the sprite's flip.
struct Placement
{
    Vector2 position;
    Vector2 pivot;
    Vector2 offset;
    float scale = 1.0f;
    float layerDegrees = 0.0f;
    float spriteDegrees = 0.0f;
    bool layerFlipX = false;
    bool spriteFlipX = false;
};

inline Vector2 TexelCentreOnScreen(const Placement& p, int i, int j)
{
    Vector2 d(i + 0.5f - p.pivot.X, j + 0.5f - p.pivot.Y);
    if (p.layerFlipX)
        d.X = -d.X;
    Vector2 local = p.offset + (d * p.scale).Rotated(p.layerDegrees);
    local = local.Rotated(p.spriteDegrees);
    if (p.spriteFlipX)
        local.X = -local.X;
    return p.position + local;
}

// The colour the colour-offset program makes of an opaque texel under a modifier.
inline Color Shaded(const Color& texel, const ColorMod& m)
{
    const float c[3] = {m.Tint[0] * texel.R, m.Tint[1] * texel.G, m.Tint[2] * texel.B};
    const float alpha = m.Tint[3] * texel.A;
    const float luminance = c[0] * 0.212671f + c[1] * 0.715160f + c[2] * 0.072169f;
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = c[i] + (luminance * m.Colorize[i] - c[i]) * m.Colorize[3] + m.Offset[i] * alpha;
    return Color(out[0], out[1], out[2], alpha);
}

// The animation cache over a resource folder of the test's own, with the graphics manager
// headless: images keep their texels in memory and draws are only queued.
class HeadlessSpriteTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        GraphicsTest::ResetDisplayValues();
        ASSERT_TRUE(ZIRK::Graphics::g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(ZIRK::Graphics::g_ImageManager.Init());
        ZIRK::Filesys::g_FileManager.SetResourceRoot(m_resources.Path().c_str());
    }
    void TearDown() override
    {
        AnimationTest::TearDown();
        EXPECT_EQ(RegisteredImages(), 0u) << "every image goes once its sprites and the caches let go";
        ZIRK::Graphics::g_ImageManager.Shutdown();
        ZIRK::Graphics::g_GraphicsManager.Shutdown();
        GraphicsTest::ResetDisplayValues();
    }

    size_t RegisteredImages() { return ZIRK::Graphics::g_ImageManager.GetRegisteredCount(); }

    TempDir m_resources;
};

} // namespace spritetest
