#pragma once

class TheoraAudioInterface;
class TheoraVideoClip;

// The video player makes each clip's audio output through the factory
// installed on the video manager.
class TheoraAudioInterfaceFactory
{
public:
    virtual ~TheoraAudioInterfaceFactory() = default;
    // A new output for the clip's sound, or null to drop it.
    virtual TheoraAudioInterface* createInstance(TheoraVideoClip* clip, int channels, int frequency) = 0;
};
