#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "animation/SpritesheetTexels.h"

// The spritesheet images the animation cache keeps between sprites, keyed by the hash of
// the image's path, each with the copy of its texels that texel queries read.
class AnmImageCache
{
public:
    using ImageHandle = ZIRK::Graphics::ImageHandle;

    bool Contains(uint32_t key) const;
    // Keeps a copy of image under key, replacing what was there.
    void Add(uint32_t key, const ImageHandle& image);
    // The texel copy of image, made on the first request while image is cached under key;
    // null when it is not.
    std::shared_ptr<const SpritesheetTexels> GetTexels(uint32_t key, const ImageHandle& image);
    // The texel copy of image under key when one was made; null otherwise.
    std::shared_ptr<const SpritesheetTexels> FindTexels(uint32_t key, const ImageHandle& image) const;
    // Drops the image under key when only the caches still hold it.
    void Purge(uint32_t key);
    void PurgeUnused();
    void ReleaseAll();
    // Remembers that a sprite asked for the image under key by the path of requestKey, so the
    // next request finds it without resolving the path again.
    void AddRequest(uint32_t requestKey, uint32_t key);
    // The image cached for a request by path; empty when none is.
    ImageHandle FindRequested(uint32_t requestKey) const;
    size_t GetCount() const { return m_images.size(); }

private:
    struct Entry
    {
        ImageHandle Image;
        std::shared_ptr<const SpritesheetTexels> Texels;
    };

    // Nobody but this cache and the image manager holds the image.
    static bool IsUnused(const Entry& entry);

    std::map<uint32_t, Entry> m_images;
    // Request path key to image key.
    std::map<uint32_t, uint32_t> m_requests;
};
