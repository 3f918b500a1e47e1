#pragma once

#include <cstdint>

namespace ZIRK::Sound {

// Decoded PCM shared by a sample and its clones; the bytes come from the
// memory manager and go back to it with the last user.
class SourceData
{
public:
    SourceData(void* bytes, uint32_t size) : m_bytes(bytes), m_size(size) {}
    ~SourceData();
    SourceData(const SourceData&) = delete;
    SourceData& operator=(const SourceData&) = delete;

    const void* GetBytes() const { return m_bytes; }
    uint32_t GetSize() const { return m_size; }

private:
    void* m_bytes;
    uint32_t m_size;
};

} // namespace ZIRK::Sound
