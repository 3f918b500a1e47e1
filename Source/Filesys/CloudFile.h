#pragma once

#include <cstdint>

#include "Filesys/FileStream.h"

// A memory buffer read whole from the client's remote storage when opened for
// reading, and sent whole to it when a file opened for writing is closed.
// Without a client every open fails.
class CloudFile : public ZIRK::Filesys::FileStream
{
public:
    static constexpr uint32_t kDefaultCapacity = 65536;
    // The remote storage takes sizes as signed 32-bit numbers.
    static constexpr uint32_t kMaxBufferSize = 0x7FFFFFFFu;

    CloudFile() = default;
    CloudFile(const CloudFile&) = delete;
    CloudFile& operator=(const CloudFile&) = delete;
    ~CloudFile() override;

    bool OpenRead(const char* name) override;
    bool OpenWrite(const char* name) override;
    bool OpenWrite(const char* name, uint32_t initialCapacity);
    void CloseHandle() override {}
    void Close() override;

    uint32_t GetLength() override { return m_size; }
    uint32_t Tell() override { return m_position; }
    // Returns the end-of-file flag it leaves behind.
    int Seek(int32_t offset, int whence) override;
    bool IsEOF() override { return m_endOfFile; }
    uint32_t Read(void* dst, uint32_t size, uint32_t count) override;
    // Reads through the first "\n" or the end of the data, at most kLineScratchSize bytes.
    uint32_t ReadLine(char* buffer) override;
    uint32_t Write(const void* src, uint32_t size, uint32_t count) override;

private:
    bool Begin(const char* name, uint8_t* buffer, uint32_t capacity, uint32_t size, int mode);
    bool Grow(uint64_t needed, uint64_t written);
    void FreeBuffer();

    char* m_remoteName = nullptr;
    uint8_t* m_buffer = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_position = 0;
    uint32_t m_size = 0;
    bool m_endOfFile = false;
};
