#pragma once

// The video player makes each clip's audio output through the factory
// installed on the video manager.
class TheoraAudioInterfaceFactory
{
public:
    virtual ~TheoraAudioInterfaceFactory() = default;
};
