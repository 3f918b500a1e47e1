/*
 * Finds the first frame of a layer in an animation and switches layers on or off, treating absent
 * data as a normal case.
 */
#include "ui/MenuSprites.h"

#include "animation/AnimationData.h"
#include "animation/AnmLayerAnimation.h"
#include "animation/AnmLayerState.h"
#include "animation/AnmLimits.h"

namespace MenuSprites {

const AnmLayerFrame* FirstLayerFrame(const ANM2& sprite, std::string_view animation, int layerId)
{
    const AnimationData* data = sprite.GetAnimationData(animation);
    if (data == nullptr || layerId < 0 || layerId >= static_cast<int>(AnmLimits::kLayers))
        return nullptr;
    // Layer ids and track positions differ, so the table translates one to the other; a result
    // outside the track count means the animation does not move this layer.
    const int32_t track = data->LayerIndexById[layerId];
    if (track < 0 || static_cast<uint32_t>(track) >= data->LayerAnimationCount)
        return nullptr;
    const AnmLayerAnimation& frames = data->LayerAnimations[track];
    return frames.FrameCount > 0 ? &frames.Frames[0] : nullptr;
}

void ShowLayer(ANM2& sprite, int layerId, bool visible)
{
    if (AnmLayerState* layer = sprite.GetLayer(layerId))
        layer->Visible = visible;
}

} // namespace MenuSprites
