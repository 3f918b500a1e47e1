#pragma once

#include "Video/TheoraAudioInterfaceFactory.h"

namespace ZIRK::System {

// Plays a clip's sound through the engine's audio and clocks the clip by it.
class TheoraAudioInterfaceFactoryZIRK : public TheoraAudioInterfaceFactory
{
public:
    TheoraAudioInterface* createInstance(TheoraVideoClip* clip, int channels, int frequency) override;
};

} // namespace ZIRK::System
