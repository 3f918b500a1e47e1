#pragma once

#include <string>

#include "ActorSpec.h"

// Writes an actor description as an anm2 document (root element AnimatedActor).
// Spritesheet paths are written relative to the folder of the actor's file.
class Anm2Writer
{
public:
    static std::string Write(const ActorSpec& actor);
    // Length in ticks: the longest track of the animation.
    static int FrameCount(const AnimationSpec& animation);
};
