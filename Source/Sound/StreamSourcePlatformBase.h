#pragma once

#include "Sound/SoundSourcePlatformBase.h"

namespace ZIRK::Sound {

// The OpenAL buffers a stream queues on its own source.
class StreamSourcePlatformBase : public SoundSourcePlatformBase
{
public:
    static constexpr int kBufferCount = 4;

protected:
    ALuint m_alBuffers[kBufferCount] = {};
    uint8_t m_bufferFree[kBufferCount] = {1, 1, 1, 1};
};

} // namespace ZIRK::Sound
