/*
 * Frees the owned PCM block on destruction; copying is deleted because two owners would free it
 * twice.
 */
#include "Sound/SourceData.h"

#include "Memory/MemoryManager.h"

namespace ZIRK::Sound {

SourceData::~SourceData()
{
    ZIRK::Memory::g_MemoryManager.Free(m_bytes);
}

} // namespace ZIRK::Sound
