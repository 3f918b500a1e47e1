#include "animation/PreloadManager.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string_view>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "animation/AnmCache.h"
#include "app/Manager.h"

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

std::string_view NameOf(const Node& node)
{
    return std::string_view(node.name(), node.name_size());
}

std::string_view NameOf(const Attribute& attribute)
{
    return std::string_view(attribute.name(), attribute.name_size());
}

std::string ValueOf(const Attribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

// The group name of a "preload" element: its last "id" attribute.
const Attribute* FindGroupId(const Node& preload)
{
    const Attribute* id = nullptr;
    for (const Attribute* attribute = preload.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        if (NameOf(*attribute) == "id")
            id = attribute;
    }
    return id;
}

void AddEntries(const Node& preload, PreloadManager::Group& group)
{
    for (const Node* child = preload.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        for (const Attribute* attribute = child->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            if (NameOf(*attribute) == "path")
                group.Entries.push_back(PreloadManager::Entry{ValueOf(*attribute), {}});
        }
    }
}

} // namespace

bool PreloadManager::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(ZIRK::Filesys::g_FileManager.Open(path));
    if (stream == nullptr)
        return false;
    const uint32_t length = stream->GetLength();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(stream->Read(text.data(), 1, length)) + 1);
    text.back() = '\0';
    stream.reset();
    ReadXml(text.data(), path);
    return true;
}

void PreloadManager::ReadXml(char* text, const char* path)
{
    rapidxml::xml_document<char> document;
    try
    {
        document.parse<rapidxml::parse_default>(text);
    }
    catch (const rapidxml::parse_error& error)
    {
        Log(LOG_ASSERT, "[err] Error when parsing xml file %s with the following error: %s, at position: %d\n", path,
            error.what(), static_cast<int>(error.where<char>() - text));
    }
    const Node* root = document.first_node("preloads");
    if (root == nullptr)
    {
        Log(LOG_ASSERT, "Could not find root node 'preloads' in %s\n", path);
        return;
    }
    for (const Node* preload = root->first_node(); preload != nullptr; preload = preload->next_sibling())
    {
        if (preload->type() != rapidxml::node_element || NameOf(*preload) != "preload")
            continue;
        const Attribute* id = FindGroupId(*preload);
        if (id != nullptr)
            AddEntries(*preload, m_groups[ValueOf(*id)]);
    }
}

void PreloadManager::LoadGroup(const std::string& name)
{
    const auto found = m_groups.find(name);
    if (found == m_groups.end() || found->second.Loaded)
        return;
    for (Entry& entry : found->second.Entries)
    {
        entry.Image = Manager::LoadImage(entry.Path.c_str(), ZIRK::Graphics::TexturedAttributes);
        g_AnmCache.AddImage(entry.Image);
    }
    found->second.Loaded = true;
}

void PreloadManager::Release(Group& group)
{
    for (Entry& entry : group.Entries)
        entry.Image = ZIRK::Graphics::ImageHandle();
    group.Loaded = false;
}

void PreloadManager::UnloadGroup(const std::string& name)
{
    const auto found = m_groups.find(name);
    if (found != m_groups.end() && found->second.Loaded)
        Release(found->second);
    g_AnmCache.PurgeUnusedImages();
}

void PreloadManager::UnloadAll()
{
    for (auto& [name, group] : m_groups)
    {
        if (group.Loaded)
            Release(group);
    }
    g_AnmCache.PurgeUnusedImages();
}

const PreloadManager::Group* PreloadManager::FindGroup(const std::string& name) const
{
    const auto found = m_groups.find(name);
    return found != m_groups.end() ? &found->second : nullptr;
}
