/*
 * Decodes an Ogg Vorbis file from an engine stream into 16-bit samples with stb_vorbis. Opening
 * checks the headers, allocates the work buffer, wraps the stream in a stdio handle and starts the
 * decoder on that. The decoder reads through the handle and the handle through the stream, so
 * closing takes them down in that order. Decoded samples are counted to tell an early end from a
 * complete one.
 */
#include "Sound/OggDecoder.h"

#include <algorithm>
#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"
#include "Sound/OggHeaderCheck.h"
#include "Sound/ResourceFile.h"
#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

// The decoder reads through stdio; these calls let it read an engine stream,
// which may be a loose file or an archive entry.
ssize_t ReadCookie(void* cookie, char* buffer, size_t size)
{
    auto* stream = static_cast<ZIRK::Filesys::StreamBase*>(cookie);
    return static_cast<ssize_t>(stream->Read(buffer, 1, static_cast<uint32_t>(std::min<size_t>(size, INT32_MAX))));
}

int SeekCookie(void* cookie, off64_t* offset, int whence)
{
    auto* stream = static_cast<ZIRK::Filesys::StreamBase*>(cookie);
    // The engine stream seeks by 32-bit offsets; a larger one must fail here, since 4294967296
    // would be cut to 0 and seek to the wrong place.
    if (*offset < INT32_MIN || *offset > INT32_MAX || whence < SEEK_SET || whence > SEEK_END)
        return -1;
    // On success stdio expects the resulting position back in offset, not just a zero return.
    if (stream->Seek(static_cast<int32_t>(*offset), whence) < 0)
        return -1;
    *offset = stream->Tell();
    return 0;
}

// Leaves the stream open, because OggDecoder::Close deletes it after closing the handle.
int CloseCookie(void*)
{
    return 0;
}

} // namespace

OggDecoder::~OggDecoder()
{
    Close();
}

bool OggDecoder::Open(const char* path)
{
    Close();
    m_file = OpenResourceFile(path);
    if (m_file == nullptr)
        return false;
    m_path = path;
    if (StartDecoder())
        return true;
    // A start that failed midway may already hold the file, the buffer or the handle; Close
    // releases whichever exist.
    Close();
    return false;
}

bool OggDecoder::StartDecoder()
{
    // The check reads ahead from the start of the file, so the stream must be rewound before the
    // decoder sees it.
    if (!OggHeaderCheck::CheckStream(*m_file, m_path.c_str()) || m_file->Seek(0, SEEK_SET) < 0)
        return false;
    m_workBuffer = static_cast<char*>(ZIRK::Memory::g_MemoryManager.Allocate(kWorkBufferSize, 1));
    if (m_workBuffer == nullptr)
    {
        ZIRK::Memory::g_MemoryManager.ReportOutOfMemory(0);
        return false;
    }
    const cookie_io_functions_t calls = {ReadCookie, nullptr, SeekCookie, CloseCookie};
    m_handle = fopencookie(m_file, "rb", calls);
    if (m_handle == nullptr)
        return false;
    const stb_vorbis_alloc alloc = {m_workBuffer, static_cast<int>(kWorkBufferSize)};
    int error = 0;
    // The 0 leaves the handle ours to close. With alloc given, the decoder takes its memory from
    // the work buffer.
    m_decoder = stb_vorbis_open_file(m_handle, 0, &error, &alloc);
    if (m_decoder == nullptr)
    {
        Log(LOG_INFO, "stb_vorbis_open_file returned error %d.\n", error);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(m_decoder);
    m_channels = info.channels;
    m_sampleRate = static_cast<int>(info.sample_rate);
    // A file cut short has no last page, so its length reads as 0.
    m_expectedSamples = stb_vorbis_stream_length_in_samples(m_decoder);
    // Reading the error also clears it, so a failed length lookup doesn't linger as a decoding
    // error.
    stb_vorbis_get_error(m_decoder);
    m_decodedSamples = 0;
    return true;
}

void OggDecoder::Close()
{
    if (m_decoder != nullptr)
        stb_vorbis_close(m_decoder);
    m_decoder = nullptr;
    if (m_handle != nullptr)
        std::fclose(m_handle);
    m_handle = nullptr;
    delete m_file;
    m_file = nullptr;
    ZIRK::Memory::g_MemoryManager.Free(m_workBuffer);
    m_workBuffer = nullptr;
    m_channels = 0;
    m_sampleRate = 0;
}

int OggDecoder::Decode(int16_t* out, int values)
{
    if (m_decoder == nullptr || m_channels <= 0)
        return 0;
    // Takes a count of values but returns samples per channel: 4096 values of stereo give at most
    // 2048.
    const int samples = stb_vorbis_get_samples_short_interleaved(m_decoder, m_channels, out, values);
    if (samples > 0)
        m_decodedSamples += static_cast<uint64_t>(samples);
    return samples;
}

void OggDecoder::Rewind()
{
    if (m_decoder == nullptr)
        return;
    stb_vorbis_seek_start(m_decoder);
    // Counting restarts with the data, so ReportEarlyEnd judges a single run through the file.
    m_decodedSamples = 0;
}

void OggDecoder::ReportEarlyEnd() const
{
    if (m_expectedSamples == 0 || m_decodedSamples < m_expectedSamples)
        Log(LOG_WARN, "Ogg file %s ended early after %llu samples: it is truncated or damaged.\n", m_path.c_str(),
            static_cast<unsigned long long>(m_decodedSamples));
}

} // namespace ZIRK::Sound
