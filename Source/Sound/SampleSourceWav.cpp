/*
 * Loads a WAV file into one PCM block by going through its chunks twice, first for the size and
 * then for the data.
 */
#include "Sound/SampleSourceWav.h"

#include <memory>

#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"
#include "Sound/ResourceFile.h"
#include "System/Log.h"

namespace ZIRK::Sound {

bool SampleSourceWav::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(OpenResourceFile(path));
    if (!file)
        return false;
    WavData header;
    const uint32_t size = ReadWavChunks(*file, m_format, &header, true);
    // The second pass has to start from the beginning again.
    file->Seek(0, 0);
    // One spare byte keeps the block real for a file without sample data.
    void* block = ZIRK::Memory::g_MemoryManager.Allocate(static_cast<size_t>(size) + 1, 1);
    if (block == nullptr)
    {
        Log(LOG_INFO, "Not enough memory to load WAV file: %s\n", path);
        return false;
    }
    WavData data{static_cast<uint8_t*>(block), size, 0};
    ReadWavChunks(*file, m_format, &data, false);
    // Uses the size left by the second pass, not the one the block was allocated for.
    return AdoptPcm(block, data.size);
}

bool SampleSourceWav::Clone(SoundSourceBase* target)
{
    // Set before the base Clone, which makes the target work out its OpenAL format.
    if (SampleSourceWav* wav = dynamic_cast<SampleSourceWav*>(target))
        wav->m_format = m_format;
    return SampleSourceBase::Clone(target);
}

} // namespace ZIRK::Sound
