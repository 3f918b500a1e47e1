#pragma once

#include <cstdint>

#include "room/BackdropConfig.h"

class ContentXmlDocument;
class XmlNode;

// The numbered backdrops of "backdrops.xml", slots 1..29; slot 0 stays empty and stands for
// "no backdrop".
class BackdropCatalogue
{
public:
    static constexpr int32_t kSlotCount = 30;
    // Wall blocks are numbered 0..5 in a backdrop picture.
    static constexpr int32_t kWallBlocks = 6;

    // False, changing nothing, when the file cannot be opened.
    bool Load(const char* path);
    // Reads the entries of a parsed document; path only names it in messages. An entry whose
    // wall numbers reach past the picture's blocks keeps no walls.
    void Read(const ContentXmlDocument& document, const char* path);

    // The entry of a type; the empty slot 0 for a type outside 1..29.
    const BackdropConfig& Get(int32_t type) const;

private:
    static BackdropConfig ReadEntry(const XmlNode& element, const char* gfxRoot);
    static void CheckWallBlocks(BackdropConfig& config, const char* path);

    BackdropConfig m_configs[kSlotCount];
};
