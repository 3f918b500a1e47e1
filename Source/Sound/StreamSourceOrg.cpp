/*
 * Synthesises a song into the stream's fixed-size blocks, although a step rarely ends where a
 * block does. Load reads the whole song and closes the file before the base class starts decoding.
 * m_stepSent carries the unsent rest of a step from one Decode call to the next.
 */
#include "Sound/StreamSourceOrg.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Filesys/StreamBase.h"
#include "Sound/ResourceFile.h"

namespace ZIRK::Sound {

StreamSourceOrg::~StreamSourceOrg()
{
    // Out of the update before the song goes.
    StreamSourceBase::Stop();
    StreamSourceOrg::Unload();
}

bool StreamSourceOrg::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(OpenResourceFile(path));
    if (!file)
        return false;
    m_song.Read(*file);
    // Marks the step as fully sent, so the first Decode synthesises a new one instead of copying
    // an old one.
    m_stepSent = m_song.GetBytesPerStep();
    return StreamSourceBase::Load(path);
}

void StreamSourceOrg::Unload()
{
    // The stream must leave the update before the song that Decode reads is freed.
    StreamSourceBase::Stop();
    m_song.Free();
    m_stepSent = 0;
    StreamSourceBase::Unload();
}

uint32_t StreamSourceOrg::CopyPendingStep(uint8_t* block, uint32_t filled)
{
    const uint32_t stepBytes = m_song.GetBytesPerStep();
    // m_stepSent must not exceed the step's size, or the unsigned subtraction would wrap.
    const uint32_t count = std::min(stepBytes - m_stepSent, kBlockSize - filled);
    std::memcpy(block + filled, reinterpret_cast<const uint8_t*>(m_song.GetStepValues()) + m_stepSent, count);
    m_stepSent += count;
    return filled + count;
}

int32_t StreamSourceOrg::Decode(uint8_t* block)
{
    uint32_t filled = 0;
    if (m_stepSent < m_song.GetBytesPerStep())
        filled = CopyPendingStep(block, 0);
    // With steps of 10,000 bytes, six fill 60,000, the seventh adds 5,536, and its other 4,464
    // open the next block. When the song ends, the block is returned short; a call that adds
    // nothing returns 0.
    while (filled < kBlockSize)
    {
        if (!m_song.Step(true, m_looping != 0))
            break;
        m_stepSent = 0;
        filled = CopyPendingStep(block, filled);
    }
    m_song.ReportClamping();
    return static_cast<int32_t>(filled);
}

} // namespace ZIRK::Sound
