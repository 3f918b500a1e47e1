#pragma once

#include "Memory/ReferencePtr.h"
#include "Sound/SoundSourcePlatformBase.h"
#include "Sound/SourceData.h"

namespace ZIRK::Sound {

// A sound decoded once into memory and played on a voice borrowed from the
// sound manager; it owns no OpenAL objects.
class SampleSourceBase : public SoundSourcePlatformBase
{
public:
    ~SampleSourceBase() override;

    void SubmitData(const void* data, uint32_t bytes) override;
    uint32_t GetBufferSize() override;
    bool Clone(SoundSourceBase* target) override;
    void Unload() override;
    // Stops, then plays from the start on a free voice; silent when none is free.
    void Play() override;
    void Stop() override;
    void SetLooping(bool looping) override;

protected:
    // Takes over a block from the memory manager as this sample's PCM.
    bool AdoptPcm(void* bytes, uint32_t size);

    ZIRK::ReferencePtr<SourceData> m_pcm;
};

} // namespace ZIRK::Sound
