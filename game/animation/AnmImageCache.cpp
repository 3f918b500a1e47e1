#include "animation/AnmImageCache.h"

bool AnmImageCache::Contains(uint32_t) const
{
    return false;
}

void AnmImageCache::Load(const std::string&, uint32_t)
{
}

void AnmImageCache::Purge(uint32_t)
{
}

void AnmImageCache::PurgeUnused()
{
}

void AnmImageCache::ReleaseAll()
{
}
