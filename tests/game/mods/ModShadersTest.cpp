/*
 * Follows a mod's shader from its XML text to a drawn pixel. The first tests need no graphics
 * context: they parse a shader element directly, or load a mod whose file has the wrong root. The
 * GL fixture then draws a white quad between beginning and applying the mods' passes and reads
 * back the middle pixel. For that path the order is fixed: scan the mods, load their shaders,
 * create the targets, then draw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "ScriptEngine.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ShapeRenderer.h"
#include "System/XmlDocument.h"
#include "TempDir.h"
#include "mods/ModManager.h"

namespace {

using namespace ZIRK::Graphics;

TEST(ModShaderTest, ParametersSortByNameAndCountTheirComponents)
{
    // The parameters are written out of order and a appears twice with different types, so sorting
    // and the handling of a repeated name both show in the result.
    const std::string text = "<shader name=\"glow\"><parameters>"
                             "<param name=\"b\" type=\"vec2\"/><param name=\"a\" type=\"float\"/>"
                             "<param name=\"c\" type=\"int\"/><param name=\"d\" type=\"vec4\"/>"
                             "<param name=\"a\" type=\"vec3\"/></parameters>"
                             "<vertex><![CDATA[vertex text]]></vertex><fragment><![CDATA[fragment text]]></fragment>"
                             "</shader>";
    XmlDocument document;
    ASSERT_EQ(document.Parse(text, "shaders.xml"), XmlDocument::Result::Parsed);
    const ModShader shader = ModShader::Read(document.Root("shader"));
    EXPECT_EQ(shader.Name, "glow");
    // The int parameter adds 0 floats, and both entries named a are counted: 1 for the float and 3
    // for the vec3, giving 10 in total.
    EXPECT_EQ(shader.ParameterFloatCount, 1 + 2 + 0 + 4 + 3) << "a repeated name still counts twice";
    EXPECT_EQ(shader.VertexSource, "vertex text");
    EXPECT_EQ(shader.FragmentSource, "fragment text");
    std::vector<std::pair<std::string, int32_t>> attributes;
    for (const ModShader::Attribute& attribute : shader.BuildAttributes())
        attributes.emplace_back(attribute.Name, attribute.Format);
    // The five built-in attributes come first in fixed order, then the parameters by name, then
    // one closing entry. The repeated a appears once with format 3, from the later vec3, although
    // the float count above included both.
    EXPECT_EQ(attributes, (std::vector<std::pair<std::string, int32_t>>{{"Position", 5},
                                                                         {"Color", 6},
                                                                         {"TexCoord", 7},
                                                                         {"RenderData", 4},
                                                                         {"Scale", 1},
                                                                         {"a", 3},
                                                                         {"b", 2},
                                                                         {"c", 0},
                                                                         {"d", 4},
                                                                         {"", 0}}));
}

TEST(ModShaderTest, AFileWithoutTheRootAddsNoShaders)
{
    CapturedLog log;
    TempDir mods;
    mods.WriteFile("broken/metadata.xml", "<metadata><name>Broken</name><version>1</version></metadata>");
    // The XML is well formed and just the root name is wrong, so the mod itself stays in the list
    // with no shaders and the log names the missing node.
    mods.WriteFile("broken/content/shaders.xml", "<programs><shader name=\"x\"/></programs>");
    ModManager manager;
    manager.ScanMods(mods.Path(), true);
    manager.LoadShaders();
    EXPECT_TRUE(manager.GetMods()[0]->Shaders.empty());
    EXPECT_TRUE(log.Contains("Could not find root node 'shaders' in mod broken")) << log.Text();
    manager.ClearMods();
}

// Both test mods use this vertex stage. Lift is the custom parameter: it arrives as a vertex
// attribute after the built-in ones and is passed on to the fragment stage as LiftOut.
constexpr char kVertex[] = R"(
attribute vec3 Position;
attribute vec4 Color;
attribute vec2 TexCoord;
attribute vec4 RenderData;
attribute float Scale;
attribute float Lift;
varying vec2 TexCoord0;
varying float LiftOut;
uniform mat4 Transform;
void main(void)
{
    TexCoord0 = TexCoord;
    LiftOut = Lift;
    gl_Position = Transform * vec4(Position, 1.0);
}
)";

// The colour argument is a GLSL expression for the three colour channels and may use c, the
// sampled texel, and LiftOut. CDATA sections keep the shader text from being read as markup. The
// name and parameters are pasted in unescaped, so callers must pass valid XML.
std::string ShaderFile(const std::string& name, const std::string& parameters, const std::string& colour)
{
    const std::string fragment = "varying vec2 TexCoord0;\nvarying float LiftOut;\nuniform sampler2D Texture0;\n"
                                 "void main(void)\n{\n    vec4 c = texture2D(Texture0, TexCoord0);\n"
                                 "    gl_FragColor = vec4(" + colour + ", 1.0);\n}\n";
    return "<shaders><shader name=\"" + name + "\"><parameters>" + parameters + "</parameters><vertex><![CDATA[" +
           kVertex + "]]></vertex><fragment><![CDATA[" + fragment + "]]></fragment></shader></shaders>";
}

class ModShadersGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    static constexpr uint32_t kSide = 32;

    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        // The base class may skip the test, and a skip does not leave this function by itself;
        // without the return the set-up would carry on.
        if (IsSkipped())
            return;
        ZIRK::Filesys::g_FileManager.Clear();
        // The screen and the render target get the same size as the frame, so one unit of the quad
        // covers one pixel.
        ScreenWidth = static_cast<float>(kSide);
        ScreenHeight = static_cast<float>(kSide);
        RenderTargetWidth = kSide;
        RenderTargetHeight = kSide;
        InitializeShaders();
        ASSERT_TRUE(g_ShapeRenderer.Init());
        m_frame = g_ImageManager.CreateProceduralImage(kSide, kSide, "Frame", Color(1, 1, 1, 1));
    }
    void TearDown() override
    {
        // Mirrors the early return in SetUp: a skipped test created none of these objects, so
        // there is nothing to release.
        if (!IsSkipped())
        {
            m_manager.ClearMods();
            // The handle is emptied by hand because the member would otherwise live until after
            // the base class has torn the graphics down.
            m_frame = ProceduralImageHandle();
            g_ShapeRenderer.Release();
            ReleaseShaders();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    // A white frame drawn through the mods' passes; the red channel of its middle pixel.
    int DrawWhiteFrame()
    {
        // The previous render target is saved here and put back before the pixel is read, so the
        // draw leaves no target of its own bound.
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        // The quad has to be drawn between this call and ApplyShaderPasses for the mods' shaders
        // to act on it.
        m_manager.BeginShaderPasses();
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        g_ShapeRenderer.RenderQuad(Quad(0.0f, 0.0f, kSide, kSide), white, white, white, white);
        m_manager.ApplyShaderPasses();
        g_GraphicsManager.Present();
        PopRenderTarget();
        // Zeroed so that a failed read returns black, far from the expected value, instead of
        // leftover memory.
        uint8_t pixel[4] = {};
        EXPECT_TRUE(m_frame->GetTexelRegion(kSide / 2, kSide / 2, 1, 1, pixel));
        return pixel[0];
    }

    TempDir m_mods;
    ModManager m_manager;
    ProceduralImageHandle m_frame;
};

// The manager sorts mods by name, so the letters A and B in the names fix the order of the passes.
// The expected byte is 0.75 of 255, about 191. Lifting first would clip 1.25 to 1.0 before the
// halving and end near 128, well outside the tolerance of 2.
TEST_F(ModShadersGLTest, TheFirstModsShaderIsAppliedLastWithTheParameterTheModsGive)
{
    ScriptEngine engine;
    m_mods.WriteFile("lift/metadata.xml", "<metadata><name>A lift</name><version>1</version></metadata>");
    m_mods.WriteFile("lift/content/shaders.xml",
                     ShaderFile("lift", "<param name=\"Lift\" type=\"float\"/>", "c.rgb + vec3(LiftOut)"));
    m_mods.WriteFile("halve/metadata.xml", "<metadata><name>B halve</name><version>1</version></metadata>");
    m_mods.WriteFile("halve/content/shaders.xml", ShaderFile("halve", "", "c.rgb * 0.5"));
    m_manager.ScanMods(m_mods.Path(), true);
    m_manager.LoadShaders();
    m_manager.CreateShaderTargets();
    ASSERT_EQ(m_manager.GetMods()[0]->Shaders.size(), 1u);
    // A program that failed to link would make the pixel check hard to interpret, so this stops
    // the test early.
    ASSERT_TRUE(m_manager.GetMods()[0]->Shaders[0]->Program->IsLinked());

    // The callback answers by shader name, so halve gets no parameters. The key Lift must match
    // the parameter name declared in the mod's XML.
    EXPECT_EQ(engine.Run("local m = {} Vemor.RegisterMod(m, 'params', 1)\n"
                         "Vemor.AddCallback(m, 21, function(_, name)\n"
                         "  if name == 'lift' then return {Lift = 0.25} end\n"
                         "end, -1)"),
              "");
    // Halved first, then lifted: 0.5 + 0.25. The other order would give 0.5.
    EXPECT_NEAR(DrawWhiteFrame(), 191, 2);
}

} // namespace
