#pragma once

#include "Video/TheoraAudioInterfaceFactory.h"

namespace ZIRK::System {

// Plays a clip's sound through the engine's audio and clocks the clip by it.
class TheoraAudioInterfaceFactoryZIRK : public TheoraAudioInterfaceFactory
{
};

} // namespace ZIRK::System
