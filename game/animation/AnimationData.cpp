/*
 * Keeps LayerIndexById, the table from layer id to layer track, in step with the tracks:
 * construction and assignment rebuild it, and any other change to the layer tracks needs its own
 * RebuildLayerIndex call.
 */
#include "animation/AnimationData.h"

AnimationData::AnimationData()
{
    RebuildLayerIndex();
}

AnimationData::AnimationData(const AnimationData& other)
{
    *this = other;
}

AnimationData& AnimationData::operator=(const AnimationData& other)
{
    if (this == &other)
        return *this;
    Name = other.Name;
    LayerAnimations = other.LayerAnimations;
    LayerAnimationCount = other.LayerAnimationCount;
    NullAnimations = other.NullAnimations;
    NullAnimationCount = other.NullAnimationCount;
    Triggers = other.Triggers;
    TriggerCount = other.TriggerCount;
    FrameNum = other.FrameNum;
    Loop = other.Loop;
    Index = other.Index;
    RebuildLayerIndex();
    return *this;
}

void AnimationData::RebuildLayerIndex()
{
    for (int32_t& index : LayerIndexById)
        index = -1;
    for (uint32_t i = 0; i < LayerAnimationCount; ++i)
    {
        const int32_t layerId = LayerAnimations[i].LayerId;
        // Ids outside the table get no entry. If tracks 0 and 2 both name layer 5, the later one
        // wins and the entry is 2.
        if (layerId >= 0 && static_cast<uint32_t>(layerId) < AnmLimits::kLayers)
            LayerIndexById[layerId] = static_cast<int32_t>(i);
    }
}
