/*
 * Loads the rest of a stream, from its current position to its end, into one owned buffer that is
 * freed on the next read or on destruction.
 */
#include "Graphics/ImageFileBytes.h"

#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

ImageFileBytes::~ImageFileBytes()
{
    Free();
}

void ImageFileBytes::Free()
{
    Memory::g_MemoryManager.Free(m_data);
    m_data = nullptr;
    m_size = 0;
}

bool ImageFileBytes::ReadRemaining(Filesys::StreamBase& stream)
{
    Free();
    const uint32_t length = stream.GetLength();
    const uint32_t position = stream.Tell();
    const uint32_t wanted = position < length ? length - position : 0;
    // Nothing left to read counts as success, with null data and a size of 0, so callers must
    // check the size.
    if (wanted == 0)
        return true;
    m_data = static_cast<uint8_t*>(Memory::g_MemoryManager.Allocate(wanted));
    if (m_data == nullptr)
    {
        Log(LOG_INFO, "Could not allocate %u bytes to read an image file.\n", wanted);
        return false;
    }
    m_size = stream.Read(m_data, 1, wanted);
    return true;
}

} // namespace ZIRK::Graphics
