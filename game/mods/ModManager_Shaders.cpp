/*
 * Loads the mods' post-effect shaders and runs a frame through them. LoadShaders fills the enabled
 * mods' shader lists, CreateShaderTargets gives the shaders their targets, and BeginShaderPasses
 * and ApplyShaderPasses then bracket the drawing. The first pushes a render target per shader in
 * list order; the second pops them in reverse, drawing each through its program into the one
 * beneath. Both pass over shaders without a target by the same test, so the targets and the mod
 * list have to stay the same between the two calls.
 */
#include <memory>
#include <vector>

#include "Filesys/FileManager.h"
#include "Graphics/BlendMode.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/Quad.h"
#include "Graphics/QuadVertexValues.h"
#include "Graphics/RenderTargetStack.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/XmlDocument.h"
#include "core/LuaCallbacks.h"
#include "mods/ModManager.h"

namespace {

// Far above any real shader file.
constexpr uint32_t kMaxShaderFileSize = 4u << 20;
// Repeat in both directions, as the game's own surfaces.
constexpr int kTargetWrap = 1;
// Position, colour and texture coordinates come before RenderData, Scale and the parameters.
constexpr uint32_t kFixedVertexFloats = 9;
// Target width and height, texture width and height, then the scale; the values array in FillQuad
// starts with them in that order.
constexpr uint32_t kSizeAndScaleFloats = 5;
// Four parameters of up to four components fill a vertex already; more are not read.
constexpr size_t kMaxParameters = 16;

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::g_GraphicsManager;

// The parameters' values as the quad holds them, the mods' answer over them, then the sizes
// and the scale before them: every vertex gets the same values.
void FillQuad(ModShader& shader, float* vertices)
{
    ZIRK::Graphics::ProceduralImageBase& target = *shader.Target.Get();
    const uint32_t vertexFloats = target.GetVertexSize() / sizeof(float);
    // Parameters of 1 and 3 components need 9 + 5 + 4 = 18 floats and lie at floats 14 and 15 to
    // 17. A smaller vertex is left as the quad was built, since the accesses below would run past
    // it.
    if (vertexFloats < kFixedVertexFloats + kSizeAndScaleFloats + static_cast<uint32_t>(shader.ParameterFloatCount))
        return;
    LuaCallbacks::ShaderParam params[kMaxParameters];
    int32_t count = 0;
    uint32_t offset = kFixedVertexFloats + kSizeAndScaleFloats;
    for (const auto& [name, components] : shader.Parameters)
    {
        if (count == static_cast<int32_t>(kMaxParameters))
            break;
        LuaCallbacks::ShaderParam& param = params[count++];
        param.Name = name.c_str();
        param.Components = components;
        for (int32_t k = 0; k < components; ++k)
            param.Values[k] = vertices[offset + static_cast<uint32_t>(k)];
        offset += static_cast<uint32_t>(components);
    }
    // The values just read from the first vertex stand wherever the callback changes nothing.
    LuaCallbacks::GetShaderParams(shader.Name.c_str(), params, count);

    // Room for 5 + 16 * 4 = 69 floats, which is enough as long as no parameter has more than four
    // components.
    float values[kSizeAndScaleFloats + kMaxParameters * 4] = {
        static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()),
        static_cast<float>(target.GetTextureWidth()), static_cast<float>(target.GetTextureHeight()),
        static_cast<float>(ZIRK::Graphics::RenderTargetWidth) / ZIRK::Graphics::ScreenWidth};
    uint32_t filled = kSizeAndScaleFloats;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = 0; k < params[i].Components; ++k)
            values[filled++] = params[i].Values[k];
    ZIRK::Graphics::WriteQuadVertexValues(vertices, target.GetVertexSize(), values, filled);
}

} // namespace

void ModManager::LoadShaders()
{
    for (const auto& mod : m_mods)
        if (mod->Enabled)
            LoadModShaders(*mod);
}

void ModManager::LoadModShaders(ModEntry& mod)
{
    const std::string path = mod.ContentPath + "shaders.xml";
    // Having no shaders.xml is normal and passes without a message; a file that exists but cannot
    // be opened, or is larger than 4 MiB, is logged.
    if (!ZIRK::Filesys::g_FileManager.Exists(path.c_str()))
        return;
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    if (!file || file->GetLength() > kMaxShaderFileSize)
    {
        Log(LOG_WARN, "[warn] Failed to open shader config file %s\n", path.c_str());
        return;
    }
    std::vector<char> text(file->GetLength() + 1, '\0');
    file->Read(text.data(), 1, file->GetLength());
    file.reset();
    XmlDocument document;
    document.ParseInPlace(text.data(), path.c_str());
    const XmlNode root = document.Root("shaders");
    if (!root)
    {
        Log(LOG_ASSERT, "Could not find root node 'shaders' in mod %s\n", mod.Directory.c_str());
        return;
    }
    for (XmlNode element = root.FirstChild("shader"); element; element = element.Next("shader"))
    {
        // This appends, so loading again without DeleteShaders in between would give the mod each
        // shader twice.
        mod.Shaders.push_back(std::make_unique<ModShader>(ModShader::Read(element)));
        mod.Shaders.back()->Compile();
    }
}

void ModManager::DeleteShaders()
{
    ReleaseShaderTargets();
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled)
            continue;
        for (const auto& shader : mod->Shaders)
            shader->Program->Delete();
        mod->Shaders.clear();
    }
}

void ModManager::CreateShaderTargets()
{
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled)
            continue;
        for (const auto& shader : mod->Shaders)
        {
            // A shader that has a target keeps it, so a repeated call fills only the gaps. One
            // whose target cannot be made stays without and is left out of the passes.
            if (shader->Target)
                continue;
            shader->Target = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
                ZIRK::Graphics::RenderTargetWidth, ZIRK::Graphics::RenderTargetHeight, shader->Name.c_str(),
                ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
            if (!shader->Target)
                continue;
            shader->Target->SetAttributeFormat(shader->VertexAttributes.data());
            shader->Target->SetWrap(kTargetWrap, kTargetWrap);
        }
    }
}

void ModManager::ReleaseShaderTargets()
{
    for (const auto& mod : m_mods)
        if (mod->Enabled)
            for (const auto& shader : mod->Shaders)
                shader->Target = ZIRK::Graphics::ProceduralImageHandle();
}

void ModManager::BeginShaderPasses()
{
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled)
            continue;
        // With shaders a1 and a2 in the first mod and b1 in the second, the pushes nest in that
        // order and the frame is drawn into b1's target.
        for (const auto& shader : mod->Shaders)
        {
            if (!shader->Target)
                continue;
            // Begun when drawing into it starts: by the frame for the innermost target, by
            // ApplyShaderPasses for the others.
            ZIRK::Graphics::PushRenderTarget();
            g_GraphicsManager.SetRenderTarget(shader->Target.Get(), true);
        }
    }
}

void ModManager::ApplyShaderPasses()
{
    bool applied = false;
    for (auto mod = m_mods.rbegin(); mod != m_mods.rend(); ++mod)
    {
        if (!(*mod)->Enabled)
            continue;
        for (auto shader = (*mod)->Shaders.rbegin(); shader != (*mod)->Shaders.rend(); ++shader)
        {
            if (!(*shader)->Target)
                continue;
            // Finishes the target on top before its picture serves as the source. For a1, a2 and
            // b1, b1 is drawn into a2, a2 into a1, and a1 into whatever was set before
            // BeginShaderPasses.
            g_GraphicsManager.Present();
            ZIRK::Graphics::PopRenderTarget();
            g_GraphicsManager.BeginFrame();
            // Source times one plus destination times zero: the pass replaces what the lower
            // target holds, alpha included, instead of blending over it.
            g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                              BlendMode::FACTOR_ZERO);
            g_GraphicsManager.SetShader((*shader)->Program.get());
            applied = true;
            const ZIRK::Graphics::Quad screen(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight);
            float* vertices = (*shader)->Target->RenderDest(screen, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
            if (vertices != nullptr)
                FillQuad(**shader, vertices);
        }
    }
    // Takes the last pass's program off, so that later drawing does not go through it.
    if (applied)
        g_GraphicsManager.SetShader(nullptr);
}

void ModManager::ReloadShaders()
{
    ReleaseShaderTargets();
    DeleteShaders();
    LoadShaders();
    // Comes last because the targets take their names and vertex formats from the shaders just
    // loaded.
    CreateShaderTargets();
}
