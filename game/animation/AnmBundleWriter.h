#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation/AnmBundleFormat.h"

namespace ZIRK::Filesys { class StreamBase; }

class AnmFileData;

// Writes animation files into the bundle layout that AnmCache::PreloadBinary reads.
class AnmBundleWriter
{
public:
    explicit AnmBundleWriter(ZIRK::Filesys::StreamBase& stream) : m_stream(stream) {}

    bool WriteFileCount(uint32_t count);
    // One file record: key is the cache key of path, under which the game looks the file up;
    // source stamps the text data was read from. False when the stream refuses the bytes or
    // a text is too long for the format.
    bool WriteFile(uint32_t key, const std::string& path, const AnmFileData& data,
                   const AnmBundleFormat::SourceStamp& source = {});

private:
    bool Flush();

    ZIRK::Filesys::StreamBase& m_stream;
    std::vector<uint8_t> m_buffer;
};
