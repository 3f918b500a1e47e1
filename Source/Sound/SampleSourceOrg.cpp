/*
 * Renders a tracker song into a single PCM block at load time, so that it plays like any other
 * sample. Load parses the song, and Render runs it step by step up to the loop end, then frees the
 * song because only the PCM is needed.
 */
#include "Sound/SampleSourceOrg.h"

#include <cstring>
#include <memory>

#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"
#include "Sound/ResourceFile.h"
#include "System/Log.h"

namespace ZIRK::Sound {

bool SampleSourceOrg::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(OpenResourceFile(path));
    if (!file)
        return false;
    m_song.Read(*file);
    file.reset();
    return Render(path);
}

bool SampleSourceOrg::Render(const char* path)
{
    const uint32_t bytesPerStep = m_song.GetBytesPerStep();
    uint64_t steps = m_song.GetLoopEnd() > 0 ? static_cast<uint64_t>(m_song.GetLoopEnd()) : 0;
    if (bytesPerStep == 0)
        steps = 0;
    if (steps * bytesPerStep > kMaxRenderBytes)
    {
        Log(LOG_WARN, "ORG song %s is too long for a sample; only its first %u bytes are rendered.\n", path,
            kMaxRenderBytes);
        // Rounds down to whole steps: at 11024 bytes a step the limit allows 3043.
        steps = kMaxRenderBytes / bytesPerStep;
    }
    const uint32_t size = static_cast<uint32_t>(steps * bytesPerStep);
    uint8_t* block = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(static_cast<size_t>(size) + 1, 1));
    if (block == nullptr)
        return false;
    // The step count already stops at the loop end, so wrapping is turned off.
    for (uint64_t step = 0; step < steps && m_song.Step(false, false); ++step)
        std::memcpy(block + step * bytesPerStep, m_song.GetStepValues(), bytesPerStep);
    m_song.ReportClamping();
    m_song.Free();
    return AdoptPcm(block, size);
}

bool SampleSourceOrg::Clone(SoundSourceBase* target)
{
    Log(LOG_ASSERT, "TODO: Unimplemented\n");
    return SampleSourceBase::Clone(target);
}

void SampleSourceOrg::Unload()
{
    m_song.Free();
    SampleSourceBase::Unload();
}

} // namespace ZIRK::Sound
