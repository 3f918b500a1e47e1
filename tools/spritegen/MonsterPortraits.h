#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ContentSet.h"

// Killer portraits of the ordinary monsters, drawn from each monster's own sprite.
namespace MonsterPortraits {

// The first portrait index after the hand-drawn ones; the entity records name these.
constexpr int kFirstIndex = 153;

// Animation paths of the monsters, in portrait order from kFirstIndex.
const std::vector<std::string>& Looks();

// The first frame of one of the actor's animations: every shown layer at its place.
Canvas FirstPose(const ActorSpec& actor, const AnimationSpec* animation);

// A pose scaled into the diary's 32 x 32 paper frame, ink outlined.
Canvas Framed(const Canvas& pose);

// The portrait of the look at path from its default animation's first frame, none when no
// actor was drawn there.
std::optional<Canvas> Draw(const ContentSet& content, const std::string& path);

} // namespace MonsterPortraits
