#pragma once

#include <string_view>

#include "animation/ANM2.h"

// Small reads of a menu sprite's data that the screens share.
namespace MenuSprites {

// The first frame of a layer's track in an animation; null when the sprite lacks either.
const AnmLayerFrame* FirstLayerFrame(const ANM2& sprite, std::string_view animation, int layerId);
// Shows or hides a layer; a missing layer is skipped.
void ShowLayer(ANM2& sprite, int layerId, bool visible);

} // namespace MenuSprites
