/*
 * Streams a WAV file straight from disk, with no conversion. Load must record where the samples
 * begin before the base class decodes.
 */
#include "Sound/StreamSourceWav.h"

#include "Filesys/StreamBase.h"
#include "Sound/ResourceFile.h"

namespace ZIRK::Sound {

bool StreamSourceWav::Load(const char* path)
{
    m_file = OpenResourceFile(path);
    if (m_file == nullptr)
        return false;
    // Without a data target the walk stops at the first sample byte, so Tell gives the start of
    // the samples.
    ReadWavChunks(*m_file, m_format, nullptr, false);
    m_dataStart = m_file->Tell();
    return StreamSourceBase::Load(path);
}

int32_t StreamSourceWav::Decode(uint8_t* block)
{
    if (m_file == nullptr)
        return -1;
    const uint32_t bytes = m_file->Read(block, 1, kBlockSize);
    // With 100,000 bytes after the header, the second read yields 34,464 and rewinds for the next
    // call.
    if (bytes < kBlockSize)
        m_file->Seek(static_cast<int32_t>(m_dataStart), 0);
    return static_cast<int32_t>(bytes);
}

} // namespace ZIRK::Sound
