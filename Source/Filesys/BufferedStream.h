/*
 * Declares a stream that owns one buffer and keeps a single position for reads and writes; copying
 * is disabled because two owners would free the same buffer.
 */
#pragma once

#include "Filesys/StreamBase.h"

namespace ZIRK::Filesys {

// An in-memory stream over a growable byte buffer.
class BufferedStream : public StreamBase
{
public:
    BufferedStream() = default;
    BufferedStream(const BufferedStream&) = delete;
    BufferedStream& operator=(const BufferedStream&) = delete;
    ~BufferedStream() override;

    // Empties the stream and reserves capacity bytes.
    bool Open(uint32_t capacity);
    void Close();

    uint32_t GetLength() override { return m_length; }
    uint32_t Tell() override { return m_position; }
    int Seek(int32_t offset, int whence) override;
    uint32_t Read(void* dst, uint32_t size, uint32_t count) override;
    uint32_t Write(const void* src, uint32_t size, uint32_t count) override;

    // The pointer goes stale when a Write has to grow the buffer, and on Open or Close.
    const uint8_t* GetData() const { return m_data; }

private:
    bool Reserve(uint64_t needed);

    // Between calls, m_position <= m_length <= m_capacity holds.
    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    uint32_t m_position = 0;
};

} // namespace ZIRK::Filesys
