#include "animation/AnmImageCache.h"

#include "Graphics/ImageBase.h"
#include "mods/ModManager.h"

AnmImageCache::~AnmImageCache() = default;

bool AnmImageCache::Contains(uint32_t key) const
{
    return m_images.find(key) != m_images.end();
}

void AnmImageCache::Load(const std::string& path, uint32_t key)
{
    ZIRK::Graphics::ImageHandle image =
        ZIRK::Graphics::g_ImageManager.LoadImage(g_ModManager.ResolveResourcePath(path).c_str());
    if (image.Get() != nullptr)
        m_images[key] = image;
}

bool AnmImageCache::IsUnused(const ZIRK::Graphics::ImageHandle& image)
{
    return image.GetStrongCount() <= kCacheOnlyReferences;
}

void AnmImageCache::Purge(uint32_t key)
{
    const auto found = m_images.find(key);
    if (found != m_images.end() && IsUnused(found->second))
        m_images.erase(found);
}

void AnmImageCache::PurgeUnused()
{
    for (auto entry = m_images.begin(); entry != m_images.end();)
        entry = IsUnused(entry->second) ? m_images.erase(entry) : std::next(entry);
}

void AnmImageCache::ReleaseAll()
{
    m_images.clear();
}
