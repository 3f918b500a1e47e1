#pragma once

#include <memory>

#include "Sound/OggDecoder.h"
#include "Sound/StreamSourceBase.h"
#include "System/Mutex.h"

namespace ZIRK::Sound {

// An Ogg Vorbis stream. Files queued behind the current one are opened at once
// and decoded next without a gap; the music's intro runs into its body this way.
class StreamSourceOgg : public StreamSourceBase
{
public:
    StreamSourceOgg();
    ~StreamSourceOgg() override;

    bool Load(const char* path) override;
    bool QueueFile(const char* path, bool loop) override;
    void Unload() override;
    int32_t Decode(uint8_t* block) override;
    bool OpenNextQueued() override;
    int GetChannels() override;
    int GetSampleFormat() override { return 1; }
    int GetSampleRate() override;

private:
    void CloseDecoders();

    std::unique_ptr<OggDecoder> m_decoder;
    ZIRK::System::Mutex m_mutex;
};

} // namespace ZIRK::Sound
