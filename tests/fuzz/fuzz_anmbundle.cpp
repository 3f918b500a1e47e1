#include <cstddef>
#include <cstdint>
#include <memory>

#include "Filesys/BufferedStream.h"
#include "animation/AnmBundleFormat.h"
#include "animation/AnmCache.h"

// Reads the input as an animation bundle, then finds the entry of its first record, which
// bakes it: every record is baked by the same reading, so the first stands for them all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = std::make_unique<ZIRK::Filesys::BufferedStream>();
    if (size > UINT32_MAX || !stream->Open(static_cast<uint32_t>(size)))
        return 0;
    stream->Write(data, 1, static_cast<uint32_t>(size));
    stream->Seek(0, 0);
    g_AnmCache.ReadBundle(std::move(stream), "animations.b");
    // The file count, then the first record's key.
    if (size >= 8)
        g_AnmCache.FindEntryByKey(AnmBundleFormat::GetU32(data + 4));
    g_AnmCache.Shutdown();
    return 0;
}
