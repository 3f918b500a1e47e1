/*
 * Holds images by key, each with a texel copy made on demand, and a second map that leads from a
 * request key to an image key. The request map holds no image itself, so entries can be purged
 * under it and FindRequested has to look in both maps. Purging goes by the image's strong count,
 * which tells whether anyone besides the caches still uses it.
 */
#include "animation/AnmImageCache.h"

#include <utility>

namespace {

// This cache's own handle and the image manager's.
constexpr uint16_t kCacheHolders = 2;

} // namespace

bool AnmImageCache::Contains(uint32_t key) const
{
    return m_images.find(key) != m_images.end();
}

void AnmImageCache::Add(uint32_t key, const ImageHandle& image)
{
    Entry& entry = m_images[key];
    // Adding the same image again keeps the texel copy already made for it.
    if (entry.Image.Get() == image.Get())
        return;
    // The replaced image is released after the entry holds the new one.
    Entry previous = std::move(entry);
    // The move left entry.Texels null, so the new image cannot be answered with the old one's
    // texels.
    entry.Image = image;
}

std::shared_ptr<const SpritesheetTexels> AnmImageCache::GetTexels(uint32_t key, const ImageHandle& image)
{
    const auto found = m_images.find(key);
    // The key alone is not enough: the image under it may have been replaced since the caller got
    // its handle.
    if (found == m_images.end() || image.Get() == nullptr || found->second.Image.Get() != image.Get())
        return nullptr;
    Entry& entry = found->second;
    if (entry.Texels == nullptr)
        entry.Texels = std::make_shared<const SpritesheetTexels>(*entry.Image);
    // Shared ownership lets a caller go on reading the texels after the entry is purged.
    return entry.Texels;
}

std::shared_ptr<const SpritesheetTexels> AnmImageCache::FindTexels(uint32_t key, const ImageHandle& image) const
{
    const auto found = m_images.find(key);
    if (found == m_images.end() || image.Get() == nullptr || found->second.Image.Get() != image.Get())
        return nullptr;
    return found->second.Texels;
}

bool AnmImageCache::IsUnused(const Entry& entry)
{
    // A sprite's handle raises the count to 3 and keeps the entry.
    return entry.Image.GetStrongCount() <= kCacheHolders;
}

void AnmImageCache::Purge(uint32_t key)
{
    const auto found = m_images.find(key);
    if (found != m_images.end() && IsUnused(found->second))
        m_images.erase(found);
}

void AnmImageCache::PurgeUnused()
{
    // Purges come at transitions, where the mods' folders may have changed what a path finds.
    m_requests.clear();
    for (auto it = m_images.begin(); it != m_images.end();)
    {
        // erase returns the next entry; the erased iterator must not be advanced.
        if (IsUnused(it->second))
            it = m_images.erase(it);
        else
            ++it;
    }
}

void AnmImageCache::ReleaseAll()
{
    // Swapped out first, so both maps are already empty when the images are released at the end of
    // the scope.
    std::map<uint32_t, Entry> released;
    released.swap(m_images);
    m_requests.clear();
}

void AnmImageCache::AddRequest(uint32_t requestKey, uint32_t key)
{
    m_requests[requestKey] = key;
}

AnmImageCache::ImageHandle AnmImageCache::FindRequested(uint32_t requestKey) const
{
    const auto request = m_requests.find(requestKey);
    if (request == m_requests.end())
        return ImageHandle();
    // The request may outlive its image after a Purge; the result is then an empty handle.
    const auto found = m_images.find(request->second);
    return found != m_images.end() ? found->second.Image : ImageHandle();
}
