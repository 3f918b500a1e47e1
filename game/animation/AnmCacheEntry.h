#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation/AnimationData.h"
#include "animation/AnmBundleFormat.h"
#include "animation/AnmLayerInfo.h"

// One parsed animation file. Sprites point into its lists, so they never move while it
// lives: moving an entry hands the same buffers over.
class AnmCacheEntry
{
public:
    AnmCacheEntry() = default;
    AnmCacheEntry(const AnmCacheEntry&) = delete;
    AnmCacheEntry& operator=(const AnmCacheEntry&) = delete;
    AnmCacheEntry(AnmCacheEntry&& other) noexcept;
    AnmCacheEntry& operator=(AnmCacheEntry&& other) noexcept;
    ~AnmCacheEntry();

    // Where an entry's record lies in a bundle the cache keeps open; Size 0 when there is none
    // to bake.
    struct BundlePlace
    {
        uint32_t Source = 0;
        uint32_t Offset = 0;
        uint32_t Size = 0;
        // The anm2 text the record was made from.
        AnmBundleFormat::SourceStamp Loose;
    };

    // Frees the layers, animations with their tracks, frames and triggers and both name lists,
    // and forgets an unbaked bundle record. FromBundle, DefaultAnimation and RefCount stay.
    void Clear();
    // Moves the file content (not FromBundle, DefaultAnimation or RefCount) into a new entry.
    AnmCacheEntry TakeContent();

    bool FromBundle = false;
    std::vector<AnmLayerInfo> Layers;
    std::vector<AnimationData> Animations;
    std::vector<std::string> NullNames;
    std::vector<std::string> EventNames;
    std::string DefaultAnimation;
    uint32_t RefCount = 0;
    // The entry's record in the animation bundle until its first use bakes it.
    BundlePlace BundleRecord;

private:
    static void FreeTracks(AnimationData& animation);
};
