/*
 * Wraps a standard I/O handle that is open for reading or for writing, not both. The two opens go
 * through OpenWithMode, which closes the previous file, normalises the path and records the mode
 * that Read, Write and GetLength test. Without an open handle, queries and transfers return 0,
 * false or -1 and do not reach the C library.
 */
#include "Filesys/File.h"

#include <climits>
#include <sys/stat.h>

#include "Filesys/Path.h"

namespace ZIRK::Filesys {

File::~File()
{
    Close();
}

bool File::OpenWithMode(const char* path, const char* fopenMode, int mode)
{
    Close();
    char* normalised = JoinPath(path, nullptr);
    if (normalised == nullptr)
        return false;
    m_handle = std::fopen(normalised, fopenMode);
    // The normalised string is freed here on failure; on success it is handed to SetPath instead.
    if (m_handle == nullptr)
    {
        delete[] normalised;
        return false;
    }
    SetPath(normalised);
    m_mode = mode;
    return true;
}

bool File::OpenRead(const char* path)
{
    return OpenWithMode(path, "rb", MODE_READ);
}

bool File::OpenWrite(const char* path)
{
    return OpenWithMode(path, "wb", MODE_WRITE);
}

void File::CloseHandle()
{
    if (m_handle != nullptr)
        std::fclose(m_handle);
    // Cleared so that a repeated close does nothing, since closing the same handle twice is
    // undefined.
    m_handle = nullptr;
}

void File::Close()
{
    CloseHandle();
    FileStream::Close();
}

namespace {

// Fits a system length into 32 bits: -1 from a failed ftell becomes 0, and 5000000000 becomes
// UINT32_MAX.
uint32_t ClampedLength(long long length)
{
    if (length < 0)
        return 0;
    return length > static_cast<long long>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(length);
}

} // namespace

// A plain file being read has the size the system reports: one call, and the read buffer
// stays, where seeking to the end and back costs several calls and throws the buffer away.
// A file being written may hold bytes not yet handed to the system, which the seek counts.
uint32_t File::GetLength()
{
    if (m_handle == nullptr)
        return 0;
    struct stat status = {};
    if (m_mode == MODE_READ && fstat(fileno(m_handle), &status) == 0 && S_ISREG(status.st_mode))
        return ClampedLength(status.st_size);
    // The position is saved and put back so that the next transfer continues where the last one
    // stopped.
    const long position = std::ftell(m_handle);
    std::fseek(m_handle, 0, SEEK_END);
    const long length = std::ftell(m_handle);
    std::fseek(m_handle, position, SEEK_SET);
    return ClampedLength(length);
}

uint32_t File::Tell()
{
    if (m_handle == nullptr)
        return 0;
    const long position = std::ftell(m_handle);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

int File::Seek(int32_t offset, int whence)
{
    if (m_handle == nullptr || whence < 0 || whence > 2)
        return -1;
    // The index is whence itself, so the range test above must come first.
    static const int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return std::fseek(m_handle, offset, kWhence[whence]);
}

uint32_t File::Read(void* dst, uint32_t size, uint32_t count)
{
    if (m_mode != MODE_READ || m_handle == nullptr || size == 0)
        return 0;
    // Counts whole items: size 4 and count 3 with 10 bytes left makes fread return 2, and the
    // result is 8.
    return size * static_cast<uint32_t>(std::fread(dst, size, count, m_handle));
}

uint32_t File::Write(const void* src, uint32_t size, uint32_t count)
{
    if (m_mode != MODE_WRITE || m_handle == nullptr || size == 0)
        return 0;
    return size * static_cast<uint32_t>(std::fwrite(src, size, count, m_handle));
}

bool File::Flush()
{
    return m_handle != nullptr && std::fflush(m_handle) == 0;
}

void File::Unlock()
{
    if (m_handle != nullptr)
        FileLock(fileno(m_handle), 8);
}

int File::GetDescriptor() const
{
    return m_handle != nullptr ? fileno(m_handle) : -1;
}

} // namespace ZIRK::Filesys
