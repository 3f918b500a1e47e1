#pragma once

#include "Sound/StreamSourcePlatformBase.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Sound {

// A sound decoded piece by piece into four 64 KB blocks, queued on its own
// OpenAL source and refilled by the sound manager's update.
class StreamSourceBase : public StreamSourcePlatformBase
{
public:
    static constexpr uint32_t kBlockSize = 65536;
    enum SlotState : int { SLOT_EMPTY = 0, SLOT_DECODED = 2, SLOT_QUEUED = 3 };

    ~StreamSourceBase() override;

    // Uploads into the first free OpenAL buffer and queues it.
    void SubmitData(const void* data, uint32_t bytes) override;
    uint32_t GetBufferSize() override { return kBlockSize * kBufferCount; }
    // The kind opens its file first, then calls this to fill the blocks.
    bool Load(const char* path) override;
    bool Clone(SoundSourceBase* target) override;
    void Unload() override;
    void Play() override;
    void Stop() override;
    // Streams loop by rewinding their decoder, not through OpenAL. A load
    // decodes before its owner can ask for a loop, so a short sound may already
    // have reached its end: turning the loop on lets it rewind again.
    void SetLooping(bool looping) override;

    // Fills a 64 KB block; a byte count, 0 at the end of the data, negative for nothing this time.
    virtual int32_t Decode(uint8_t* block) = 0;
    virtual bool OpenNextQueued() { return false; }
    // Queues freshly decoded blocks; true once the stream has played out completely.
    virtual bool Update();
    virtual bool IsFinished();
    virtual bool IsEndOfData() { return m_endOfData != 0; }

protected:
    struct Slot
    {
        int state = SLOT_EMPTY;
        uint8_t* data = nullptr;
        uint32_t bytes = 0;
    };

    void DecodeInto(Slot& slot);
    bool IsBufferProcessed(int index);
    void FreeBlocks();

    ZIRK::Filesys::StreamBase* m_file = nullptr;
    Slot m_slots[kBufferCount];
    std::atomic<uint8_t> m_endOfData{0};
};

} // namespace ZIRK::Sound
