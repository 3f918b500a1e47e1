#pragma once

#include <cstdint>
#include <string>

#include "animation/AnmLayerAnimation.h"
#include "animation/AnmLimits.h"
#include "animation/AnmNullAnimation.h"
#include "animation/AnmTrigger.h"

// One animation of a file. The track and trigger arrays belong to the cache entry;
// copies share them.
class AnimationData
{
public:
    AnimationData();
    AnimationData(const AnimationData& other);
    AnimationData& operator=(const AnimationData& other);

    // LayerIndexById from the tracks' layer ids; a later track of the same layer wins.
    void RebuildLayerIndex();

    std::string Name;
    AnmLayerAnimation* LayerAnimations = nullptr;
    uint32_t LayerAnimationCount = 0;
    AnmNullAnimation* NullAnimations = nullptr;
    uint32_t NullAnimationCount = 0;
    AnmTrigger* Triggers = nullptr;
    uint32_t TriggerCount = 0;
    int32_t FrameNum = -1;
    bool Loop = false;
    int32_t LayerIndexById[AnmLimits::kLayers];
    int32_t Index = 0;
};
