#pragma once

#include <cstdint>

namespace ZIRK::Filesys {

// The one stream interface for every file read or written.
// Read and Write return a count of BYTES for every kind of stream.
class StreamBase
{
public:
    static constexpr uint32_t kLineScratchSize = 4096;
    // A ReadLine buffer must hold a full scratch plus its terminator.
    static constexpr uint32_t kLineBufferSize = kLineScratchSize + 1;

    virtual ~StreamBase() = default;
    virtual uint32_t GetLength() = 0;
    virtual uint32_t Tell() = 0;
    // whence: 0 from the start, 1 from the current position, 2 from the end.
    virtual int Seek(int32_t offset, int whence) = 0;
    virtual bool IsEOF() { return Tell() >= GetLength(); }
    virtual uint32_t Read(void* dst, uint32_t size, uint32_t count) = 0;
    virtual uint32_t ReadLine(char* buffer);
    virtual uint32_t Write(const void* src, uint32_t size, uint32_t count) = 0;
};

} // namespace ZIRK::Filesys
