/*
 * Makes a new OpenAL output for each request; one created without an OpenAL context is still
 * returned and ignores its samples.
 */
#include "Video/TheoraAudioInterfaceFactoryZIRK.h"

#include "Video/TheoraAudioInterfaceZIRK.h"

namespace ZIRK::System {

TheoraAudioInterface* TheoraAudioInterfaceFactoryZIRK::createInstance(TheoraVideoClip* clip, int channels,
                                                                      int frequency)
{
    return new TheoraAudioInterfaceZIRK(clip, channels, frequency);
}

} // namespace ZIRK::System
