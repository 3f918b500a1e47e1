#pragma once

#include <cstdio>

#include "Filesys/FileStream.h"

namespace ZIRK::Filesys {

// A stream on a standard I/O file.
class File : public FileStream
{
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() override;

    bool OpenRead(const char* path) override;
    bool OpenWrite(const char* path) override;
    void CloseHandle() override;
    void Close() override;

    uint32_t GetLength() override;
    uint32_t Tell() override;
    int Seek(int32_t offset, int whence) override;
    uint32_t Read(void* dst, uint32_t size, uint32_t count) override;
    uint32_t Write(const void* src, uint32_t size, uint32_t count) override;

    // Flushes written bytes to the operating system; false on failure.
    bool Flush();
    // Releases this file's lock, when open.
    void Unlock();
    int GetDescriptor() const;

private:
    bool OpenWithMode(const char* path, const char* fopenMode, int mode);

    std::FILE* m_handle = nullptr;
};

} // namespace ZIRK::Filesys
