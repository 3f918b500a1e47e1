#include <cstddef>
#include <cstdint>

#include "Filesys/BufferedStream.h"
#include "animation/AnmCache.h"

// Reads the input as an animation bundle; every entry it yields is expanded and combined.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZIRK::Filesys::BufferedStream stream;
    if (size > UINT32_MAX || !stream.Open(static_cast<uint32_t>(size)))
        return 0;
    stream.Write(data, 1, static_cast<uint32_t>(size));
    stream.Seek(0, 0);
    g_AnmCache.ReadBundle(stream, "animations.b");
    g_AnmCache.Shutdown();
    return 0;
}
