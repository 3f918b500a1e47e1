#include "Filesys/StreamBase.h"

#include <cstring>

namespace ZIRK::Filesys {

uint32_t StreamBase::ReadLine(char* buffer)
{
    // Per call rather than one shared static: two threads may read lines at once.
    char scratch[kLineScratchSize];
    const uint32_t start = Tell();
    const uint32_t n = Read(scratch, 1, kLineScratchSize);
    uint32_t copied = 0;
    while (copied < n)
    {
        const char c = scratch[copied];
        buffer[copied++] = c;
        if (c == '\n' || c == '\0')
            break;
    }
    buffer[copied] = '\0';
    Seek(static_cast<int32_t>(start + copied), 0);
    return copied;
}

} // namespace ZIRK::Filesys
