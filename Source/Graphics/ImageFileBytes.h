#pragma once

#include <cstdint>

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Graphics {

// The remaining bytes of a stream, read whole for the decoders that work on
// memory. The buffer comes from the memory manager.
class ImageFileBytes
{
public:
    ImageFileBytes() = default;
    ImageFileBytes(const ImageFileBytes&) = delete;
    ImageFileBytes& operator=(const ImageFileBytes&) = delete;
    ~ImageFileBytes();

    // False when the bytes cannot be held; a short read keeps what arrived.
    bool ReadRemaining(Filesys::StreamBase& stream);

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }

private:
    void Free();

    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

} // namespace ZIRK::Graphics
