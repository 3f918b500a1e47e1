/*
 * Feeds a clip from a stream that the file manager opens by path. The stream is opened once, on
 * construction, and deleted with this object. If it is null, the source behaves like an empty
 * file: reads, size and position all give 0.
 */
#include "Video/TheoraDataSourceZIRK.h"

#include <cstdint>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"

namespace ZIRK::System {

TheoraDataSourceZIRK::TheoraDataSourceZIRK(const char* path)
    : m_name(path != nullptr ? path : ""), m_stream(path != nullptr ? Filesys::g_FileManager.Open(path) : nullptr)
{
}

TheoraDataSourceZIRK::~TheoraDataSourceZIRK()
{
    delete m_stream;
}

int TheoraDataSourceZIRK::read(void* buffer, int n)
{
    if (m_stream == nullptr || n <= 0)
        return 0;
    return static_cast<int>(m_stream->Read(buffer, 1, static_cast<uint32_t>(n)));
}

void TheoraDataSourceZIRK::seek(uint64_t position)
{
    // Positions that do not fit a signed 32-bit offset are ignored, leaving the stream where it
    // was.
    if (m_stream != nullptr && position <= INT32_MAX)
        m_stream->Seek(static_cast<int32_t>(position), 0);
}

uint64_t TheoraDataSourceZIRK::size()
{
    return m_stream != nullptr ? m_stream->GetLength() : 0;
}

uint64_t TheoraDataSourceZIRK::tell()
{
    return m_stream != nullptr ? m_stream->Tell() : 0;
}

} // namespace ZIRK::System
