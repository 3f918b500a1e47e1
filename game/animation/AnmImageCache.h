#pragma once

#include <cstdint>
#include <string>

// The spritesheet images the animation cache keeps between sprites, keyed by the path's
// hash. Least form until the image manager exists: no image is ever loaded or held.
class AnmImageCache
{
public:
    bool Contains(uint32_t key) const;
    // Loads the image of path and keeps it under key.
    void Load(const std::string& path, uint32_t key);
    // Drops the image under key when only the caches still hold it.
    void Purge(uint32_t key);
    void PurgeUnused();
    void ReleaseAll();
};
