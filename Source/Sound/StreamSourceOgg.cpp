/*
 * Decodes Ogg files into 16-bit blocks and moves from one file to the next inside Decode.
 * QueueFile opens the next decoder ahead of time and stores it in the queue; when the current one
 * runs out without looping, OpenNextQueued puts it in place. The mutex guards the decoder and the
 * queue, which the sound thread and the callers share.
 */
#include "Sound/StreamSourceOgg.h"

#include "System/Log.h"

namespace ZIRK::Sound {

StreamSourceOgg::StreamSourceOgg()
{
    m_mutex.Init();
}

StreamSourceOgg::~StreamSourceOgg()
{
    // Out of the update before the decoders go.
    StreamSourceBase::Stop();
    // Needed here because m_decoder and m_mutex are destroyed before the base destructor runs.
    StreamSourceOgg::Unload();
}

bool StreamSourceOgg::Load(const char* path)
{
    auto decoder = std::make_unique<OggDecoder>();
    if (!decoder->Open(path))
        return false;
    {
        // The decoder must be in place before the base Load, which already calls Decode.
        ZIRK::System::MutexLock lock(m_mutex);
        m_decoder = std::move(decoder);
    }
    return StreamSourceBase::Load(path);
}

bool StreamSourceOgg::QueueFile(const char* path, bool loop)
{
    auto decoder = std::make_unique<OggDecoder>();
    if (!decoder->Open(path))
        return false;
    ZIRK::System::MutexLock lock(m_mutex);
    QueuedFile record;
    record.path = path;
    record.loop = loop;
    record.opened = std::move(decoder);
    QueuePath(std::move(record));
    // Lets a stream that had already reached its end decode again and so arrive at the new file.
    m_endOfData = 0;
    return true;
}

// Runs under the mutex, from Decode.
bool StreamSourceOgg::OpenNextQueued()
{
    if (!HasQueuedPath())
        return false;
    QueuedFile record = PopQueuedPath();
    Log(LOG_INFO, "Queued Path %s\n", record.path.c_str());
    // The downcast relies on QueueFile having stored an OggDecoder. The old decoder is deleted
    // here, and the new file's own loop setting takes over.
    m_decoder.reset(static_cast<OggDecoder*>(record.opened.release()));
    SetLooping(record.loop);
    return true;
}

void StreamSourceOgg::CloseDecoders()
{
    ZIRK::System::MutexLock lock(m_mutex);
    m_queue.clear();
    m_decoder.reset();
}

void StreamSourceOgg::Unload()
{
    // Until the base Unload takes the stream out of the update, Decode finds no decoder and
    // returns -1, which is neither data nor an end.
    CloseDecoders();
    StreamSourceBase::Unload();
}

int32_t StreamSourceOgg::Decode(uint8_t* block)
{
    ZIRK::System::MutexLock lock(m_mutex);
    if (!m_decoder || !m_decoder->IsOpen())
        return -1;
    const int channels = m_decoder->GetChannels();
    // Rounds down to whole frames: two channels give 2 x 16,384 = 32,768 values, six give 6 x
    // 5,461 = 32,766.
    const int values = channels * static_cast<int>(kBlockSize / (2 * static_cast<uint32_t>(channels)));
    int samples = m_decoder->Decode(reinterpret_cast<int16_t*>(block), values);
    if (samples < 1)
    {
        m_decoder->ReportEarlyEnd();
        // A looping file is rewound and returns no data this time; queued files wait until looping
        // is off. After a switch, -1 makes the result negative, so DecodeInto does not take it for
        // the end.
        if (m_looping)
            m_decoder->Rewind();
        else if (OpenNextQueued())
            samples = -1;
    }
    return samples * channels * 2;
}

int StreamSourceOgg::GetChannels()
{
    ZIRK::System::MutexLock lock(m_mutex);
    return m_decoder ? m_decoder->GetChannels() : 0;
}

int StreamSourceOgg::GetSampleRate()
{
    ZIRK::System::MutexLock lock(m_mutex);
    return m_decoder ? m_decoder->GetSampleRate() : 0;
}

} // namespace ZIRK::Sound
