#pragma once

#include <cstdint>

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Sound {

// stb_vorbis trusts the lengths in a Vorbis header: a negative or oversized vendor or
// comment length makes it write outside its work buffer. Before it sees a file, the
// reference parser (libogg and libvorbis) reads the three header packets, which must lie
// in back-to-back pages of one stream from the first byte, as stb_vorbis reads them.
class OggHeaderCheck
{
public:
    // Header bytes past this are refused: the decoder's work buffer could not hold them anyway.
    static constexpr uint32_t kMaxHeaderBytes = 1u << 20;

    // Reads the stream from its current position; the caller rewinds it.
    static bool CheckStream(ZIRK::Filesys::StreamBase& stream, const char* path);
    static bool CheckMemory(const uint8_t* data, uint32_t size, const char* path);
};

} // namespace ZIRK::Sound
