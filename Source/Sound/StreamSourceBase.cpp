/*
 * Keeps an OpenAL source fed from four blocks that a derived kind fills through Decode. Load
 * allocates and pre-fills the blocks, Play registers the stream with g_SoundStreams, and each
 * Update reclaims played buffers, decodes at most one block and submits what is ready. A slot goes
 * from empty to decoded to queued and back to empty. The end-of-data flag stops further decoding,
 * and the stream counts as finished once the queued blocks have drained too.
 */
#include "Sound/StreamSourceBase.h"

#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"
#include "Sound/ActiveStreams.h"
#include "System/Log.h"

namespace ZIRK::Sound {

// The derived part is already destroyed here, so both calls cover only this class's resources; the
// Ogg and Org streams release their decoders in their own destructors.
StreamSourceBase::~StreamSourceBase()
{
    StreamSourceBase::Stop();
    StreamSourceBase::Unload();
}

void StreamSourceBase::SubmitData(const void* data, uint32_t bytes)
{
    // Worked out again for each block, since a queued file may have another channel count than the
    // one before it.
    m_alFormat = GetALFormat();
    int index = 0;
    while (index < kBufferCount && !m_bufferFree[index])
        ++index;
    if (index == kBufferCount)
        return;
    // Clears any older error, so the check below reports only the upload and the queueing.
    alGetError();
    alBufferData(m_alBuffers[index], m_alFormat, data, static_cast<ALsizei>(bytes), GetSampleRate());
    alSourceQueueBuffers(m_alSource, 1, &m_alBuffers[index]);
    // A queued file of another format cannot join the queue; its buffer stays free.
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
    {
        Log(LOG_ERROR, "Stream %s could not queue its data (OpenAL error %d).\n", GetName().c_str(), error);
        return;
    }
    m_bufferFree[index] = 0;
    // A stream that ran dry starts again when data arrives; a paused one stays paused.
    const ALint state = GetALState();
    if (state == AL_STOPPED || state == AL_INITIAL)
        alSourcePlay(m_alSource);
}

void StreamSourceBase::SetLooping(bool looping)
{
    SoundSourceBase::SetLooping(looping);
    if (looping)
        m_endOfData = 0;
}

void StreamSourceBase::DecodeInto(Slot& slot)
{
    if (slot.data == nullptr)
        return;
    const int32_t bytes = Decode(slot.data);
    if (bytes > 0)
    {
        slot.state = SLOT_DECODED;
        slot.bytes = static_cast<uint32_t>(bytes);
        return;
    }
    // The slot stays empty, so a later Update tries it again. Zero bytes mean the end only when
    // not looping; a negative count never sets the flag, which lets a decoder switch files without
    // ending the stream.
    slot.state = SLOT_EMPTY;
    if (bytes == 0 && !m_looping)
        m_endOfData = 1;
}

bool StreamSourceBase::Load(const char*)
{
    // Up to 4 x 65,536 = 262,144 bytes are decoded before playback. When a short sound ends early,
    // the remaining blocks are still allocated but stay empty. Blocks obtained before a failure
    // are left for Unload to free.
    for (Slot& slot : m_slots)
    {
        slot.data = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(kBlockSize, 1));
        if (slot.data == nullptr)
        {
            Log(LOG_INFO, "memory allocation error.\n");
            return false;
        }
        if (!m_endOfData)
            DecodeInto(slot);
    }
    alGetError();
    alGenSources(1, &m_alSource);
    alGenBuffers(kBufferCount, m_alBuffers);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
    {
        Log(LOG_INFO, "OpenAL error: %d\n", error);
        return false;
    }
    m_loaded = 1;
    return true;
}

bool StreamSourceBase::Clone(SoundSourceBase*)
{
    Log(LOG_ASSERT, "Cloning sound streams is not currently supported\n");
    return false;
}

void StreamSourceBase::FreeBlocks()
{
    for (Slot& slot : m_slots)
    {
        ZIRK::Memory::g_MemoryManager.Free(slot.data);
        slot = Slot();
    }
}

void StreamSourceBase::Unload()
{
    // Out of the update first, so the sound thread no longer decodes into what goes next.
    g_SoundStreams.Remove(this);
    delete m_file;
    m_file = nullptr;
    FreeBlocks();
    m_endOfData = 0;
    m_looping = 0;
    SoundSourceBase::Unload();
    // The source goes before its buffers, because OpenAL refuses to delete a buffer that is still
    // queued on a source. Zeroed names make a repeated Unload skip the OpenAL deletes.
    if (m_alSource != 0)
    {
        alSourceStop(m_alSource);
        alDeleteSources(1, &m_alSource);
        m_alSource = 0;
    }
    if (m_alBuffers[0] != 0)
        alDeleteBuffers(kBufferCount, m_alBuffers);
    for (int i = 0; i < kBufferCount; ++i)
    {
        m_alBuffers[i] = 0;
        m_bufferFree[i] = 1;
    }
}

void StreamSourceBase::Play()
{
    // A paused stream that is still registered also returns here; Resume is what continues it.
    if (IsPlaying() || g_SoundStreams.Contains(this))
        return;
    g_SoundStreams.Add(this);
    if (m_alSource == 0 || IsALPlaying())
        return;
    // Runs before the direct play so that data can be queued first; SubmitData itself starts a
    // source that is initial or stopped.
    g_SoundStreams.Update();
    if (!IsALPlaying())
        alSourcePlay(m_alSource);
}

// Ends playback only: the blocks and the decoder's position are kept, nothing is rewound.
void StreamSourceBase::Stop()
{
    g_SoundStreams.Remove(this);
    if (IsPlaying())
        alSourceStop(m_alSource);
}

// Unqueues every processed buffer, not just the one asked about, and records each as free by its
// name. Later calls in the same pass therefore find their answer in m_bufferFree even when OpenAL
// reports nothing new.
bool StreamSourceBase::IsBufferProcessed(int index)
{
    ALint processed = 0;
    alGetSourcei(m_alSource, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint name = 0;
        alSourceUnqueueBuffers(m_alSource, 1, &name);
        for (int i = 0; i < kBufferCount; ++i)
        {
            if (m_alBuffers[i] == name)
                m_bufferFree[i] = 1;
        }
    }
    return m_bufferFree[index] != 0;
}

bool StreamSourceBase::Update()
{
    // The break limits one call to one decode. If blocks 0 and 1 have both played out, this call
    // refills 0 and the next one refills 1. After the end of data there is no break, so the loop
    // only empties slots as their buffers finish.
    for (Slot& slot : m_slots)
    {
        const int index = static_cast<int>(&slot - m_slots);
        if (slot.state == SLOT_QUEUED && IsBufferProcessed(index))
            slot.state = SLOT_EMPTY;
        if (!m_endOfData && slot.state == SLOT_EMPTY)
        {
            DecodeInto(slot);
            break;
        }
    }
    for (Slot& slot : m_slots)
    {
        if (slot.state != SLOT_DECODED)
            continue;
        SubmitData(slot.data, slot.bytes);
        slot.state = SLOT_QUEUED;
    }
    return IsFinished();
}

bool StreamSourceBase::IsFinished()
{
    if (!m_endOfData)
        return false;
    // A queued slot turns empty only after its buffer was processed, so four empty slots mean the
    // last data has been heard.
    for (const Slot& slot : m_slots)
    {
        if (slot.state != SLOT_EMPTY)
            return false;
    }
    return true;
}

} // namespace ZIRK::Sound
