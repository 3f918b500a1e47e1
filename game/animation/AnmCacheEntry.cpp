/*
 * Frees, moves and hands over the content of one cache entry. The animations reach their tracks,
 * frames and triggers through raw arrays, so the destructor and move assignment both go through
 * Clear, which has FreeTracks delete those arrays before the vectors themselves are released.
 */
#include "animation/AnmCacheEntry.h"

#include <utility>

namespace {

template <typename T>
void FreeVector(std::vector<T>& items)
{
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<T>().swap(items);
}

} // namespace

AnmCacheEntry::AnmCacheEntry(AnmCacheEntry&& other) noexcept
{
    *this = std::move(other);
}

AnmCacheEntry& AnmCacheEntry::operator=(AnmCacheEntry&& other) noexcept
{
    if (this == &other)
        return *this;
    // The arrays this entry owns must go first, as replacing the vector alone would leak them.
    Clear();
    FromBundle = other.FromBundle;
    Layers = std::move(other.Layers);
    Animations = std::move(other.Animations);
    NullNames = std::move(other.NullNames);
    EventNames = std::move(other.EventNames);
    DefaultAnimation = std::move(other.DefaultAnimation);
    RefCount = other.RefCount;
    BundleRecord = std::exchange(other.BundleRecord, BundlePlace());
    // An emptied source leaves its destructor no array to delete a second time.
    other.Layers.clear();
    other.Animations.clear();
    other.NullNames.clear();
    other.EventNames.clear();
    return *this;
}

AnmCacheEntry::~AnmCacheEntry()
{
    Clear();
}

void AnmCacheEntry::Clear()
{
    for (AnimationData& animation : Animations)
        FreeTracks(animation);
    FreeVector(Animations);
    FreeVector(Layers);
    FreeVector(NullNames);
    FreeVector(EventNames);
    BundleRecord = BundlePlace();
}

AnmCacheEntry AnmCacheEntry::TakeContent()
{
    AnmCacheEntry content;
    content.Layers.swap(Layers);
    content.Animations.swap(Animations);
    content.NullNames.swap(NullNames);
    content.EventNames.swap(EventNames);
    content.BundleRecord = std::exchange(BundleRecord, BundlePlace());
    return content;
}

void AnmCacheEntry::FreeTracks(AnimationData& animation)
{
    // Frames hang off the track arrays, so they go before them.
    for (uint32_t i = 0; i < animation.LayerAnimationCount; ++i)
        delete[] animation.LayerAnimations[i].Frames;
    for (uint32_t i = 0; i < animation.NullAnimationCount; ++i)
        delete[] animation.NullAnimations[i].Frames;
    delete[] animation.LayerAnimations;
    delete[] animation.NullAnimations;
    delete[] animation.Triggers;
    animation.LayerAnimations = nullptr;
    animation.NullAnimations = nullptr;
    animation.Triggers = nullptr;
    animation.LayerAnimationCount = 0;
    animation.NullAnimationCount = 0;
    animation.TriggerCount = 0;
}
