#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"

// Named groups of images read from "preload.xml", loaded together when a situation needs
// them so later sprite loads find them in the animation cache's image cache, and released
// together again. Main thread only.
class PreloadManager
{
public:
    struct Entry
    {
        std::string Path;
        // Empty while the group is not loaded.
        ZIRK::Graphics::ImageHandle Image;
    };
    struct Group
    {
        bool Loaded = false;
        std::vector<Entry> Entries;
    };

    // Adds the groups of the file at path; false only when it cannot be opened.
    bool Load(const char* path);
    // Adds the groups of a document already read (zero-terminated, modified in place).
    void ReadXml(char* text, const char* path);
    void LoadGroup(const std::string& name);
    void UnloadGroup(const std::string& name);
    void UnloadAll();

    // Null for a name no file named.
    const Group* FindGroup(const std::string& name) const;
    size_t GetGroupCount() const { return m_groups.size(); }

private:
    static void Release(Group& group);

    std::map<std::string, Group> m_groups;
};
