/*
 * Reads named lists of image paths from XML and holds the images of a list while it is loaded.
 * Load fills a text buffer and passes it to ReadXml, which only records paths in m_groups; the
 * images are fetched later by LoadGroup. The handles in the entries are the group's hold on its
 * images, and both unload methods drop them before asking the cache to purge.
 */
#include "animation/PreloadManager.h"

#include <memory>
#include <string_view>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/XmlDocument.h"
#include "animation/AnmCache.h"
#include "core/ResourcePaths.h"

namespace {

// The group name of a "preload" element: its last "id" attribute.
const char* FindGroupId(const XmlNode& preload)
{
    const char* id = nullptr;
    for (XmlAttribute attribute = preload.FirstAttribute(); attribute; attribute = attribute.Next())
    {
        if (attribute.Name() == "id")
            id = attribute.Value();
    }
    return id;
}

void AddEntries(const XmlNode& preload, PreloadManager::Group& group)
{
    for (XmlNode child = preload.FirstChild(); child; child = child.Next())
    {
        for (XmlAttribute attribute = child.FirstAttribute(); attribute; attribute = attribute.Next())
        {
            // The element name of the child does not matter; each path attribute adds an entry.
            // Path is a std::string, so it copies the text and outlives the parse buffer.
            if (attribute.Name() == "path")
                group.Entries.push_back(PreloadManager::Entry{attribute.Value(), {}});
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
    // Trimmed to the bytes really read plus one, so after a short read the terminator still sits
    // directly behind the text.
    text.resize(static_cast<size_t>(stream->Read(text.data(), 1, length)) + 1);
    text.back() = '\0';
    stream.reset();
    ReadXml(text.data(), path);
    return true;
}

void PreloadManager::ReadXml(char* text, const char* path)
{
    XmlDocument document;
    document.ParseInPlace(text, path);
    const XmlNode root = document.RequireRoot("preloads");
    for (XmlNode preload = root.FirstChild("preload"); preload; preload = preload.Next("preload"))
    {
        // An element without an id is skipped. A repeated id appends to the group already there,
        // also across several files.
        if (const char* id = FindGroupId(preload))
            AddEntries(preload, m_groups[id]);
    }
}

void PreloadManager::LoadGroup(const std::string& name)
{
    const auto found = m_groups.find(name);
    if (found == m_groups.end() || found->second.Loaded)
        return;
    for (Entry& entry : found->second.Entries)
    {
        entry.Image = ResourcePaths::LoadImage(entry.Path.c_str(), ZIRK::Graphics::TexturedAttributes);
        g_AnmCache.AddImage(entry.Image);
    }
    found->second.Loaded = true;
}

void PreloadManager::Release(Group& group)
{
    // The paths stay in place so the group can be loaded again.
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
    // One purge is enough once all groups have let go.
    g_AnmCache.PurgeUnusedImages();
}

const PreloadManager::Group* PreloadManager::FindGroup(const std::string& name) const
{
    const auto found = m_groups.find(name);
    return found != m_groups.end() ? &found->second : nullptr;
}
