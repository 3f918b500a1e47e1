#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Graphics/ImageManager.h"

// The spritesheet images the animation cache keeps between sprites, keyed by the path's hash.
class AnmImageCache
{
public:
    AnmImageCache() = default;
    ~AnmImageCache();
    AnmImageCache(const AnmImageCache&) = delete;
    AnmImageCache& operator=(const AnmImageCache&) = delete;

    bool Contains(uint32_t key) const;
    // Loads the image of path (an enabled mod's copy first) and keeps it under key; an image
    // that cannot be loaded is not kept.
    void Load(const std::string& path, uint32_t key);
    // Drops the image under key when only the caches still hold it.
    void Purge(uint32_t key);
    void PurgeUnused();
    void ReleaseAll();

private:
    // The image manager's own handle and this cache's: nobody else uses the image.
    static constexpr uint16_t kCacheOnlyReferences = 2;

    static bool IsUnused(const ZIRK::Graphics::ImageHandle& image);

    std::map<uint32_t, ZIRK::Graphics::ImageHandle> m_images;
};
