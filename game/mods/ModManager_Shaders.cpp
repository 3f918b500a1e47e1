#include <memory>
#include <vector>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/XmlDocument.h"
#include "mods/ModManager.h"

namespace {

// Far above any real shader file.
constexpr uint32_t kMaxShaderFileSize = 4u << 20;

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
    if (!ZIRK::Filesys::g_FileManager.Exists(path.c_str()))
        return;
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    if (!file || file->GetLength() > kMaxShaderFileSize)
    {
        Log(LOG_INFO, "[warn] Failed to open shader config file %s\n", path.c_str());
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
        mod.Shaders.push_back(std::make_unique<ModShader>(ModShader::Read(element)));
}

void ModManager::DeleteShaders()
{
    for (const auto& mod : m_mods)
        if (mod->Enabled)
            mod->Shaders.clear();
}

void ModManager::ReloadShaders()
{
    ReleaseShaderTargets();
    DeleteShaders();
    LoadShaders();
    CreateShaderTargets();
}
