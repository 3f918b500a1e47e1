/*
 * Serves reads and writes from a heap buffer and exchanges data with the remote storage at the two
 * ends: OpenRead fetches the bytes before Begin takes over the buffer, and Close sends a written
 * buffer back. Read and ReadLine work in read mode and Write in write mode, all moving the
 * position that Seek sets. Both opens call Close first, so a pending upload happens before the
 * name and buffer are replaced. A failed upload is logged, as Close returns nothing.
 */
#include "Filesys/CloudFile.h"

#include <cstring>
#include <new>

#include "Filesys/Path.h"
#include "Platform/RemoteStorage.h"
#include "System/Log.h"

using ZIRK::Platform::GetRemoteStorage;
using ZIRK::Platform::RemoteStorage;

CloudFile::~CloudFile()
{
    Close();
}

// Takes ownership of buffer even on failure, when it frees it, so the opens return this result
// without cleaning up. capacity is the room allocated and size the count of valid bytes. The name
// is copied because Close needs it for the upload.
bool CloudFile::Begin(const char* name, uint8_t* buffer, uint32_t capacity, uint32_t size, int mode)
{
    const size_t length = std::strlen(name);
    m_remoteName = new (std::nothrow) char[length + 1];
    if (m_remoteName == nullptr)
    {
        delete[] buffer;
        return false;
    }
    std::memcpy(m_remoteName, name, length + 1);
    m_buffer = buffer;
    m_capacity = capacity;
    m_size = size;
    m_position = 0;
    m_endOfFile = false;
    m_mode = mode;
    SetPath(ZIRK::Filesys::JoinPath(name, nullptr));
    return true;
}

bool CloudFile::OpenRead(const char* name)
{
    Close();
    RemoteStorage* storage = GetRemoteStorage();
    if (storage == nullptr || name == nullptr || !storage->FileExists(name))
        return false;
    const int32_t size = storage->GetFileSize(name);
    uint8_t* buffer = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (buffer == nullptr)
        return false;
    const int32_t read = storage->FileRead(name, buffer, size);
    // A read that yields no bytes counts as a failed open, not as an empty stream.
    if (read <= 0)
    {
        delete[] buffer;
        return false;
    }
    return Begin(name, buffer, static_cast<uint32_t>(size), static_cast<uint32_t>(read), MODE_READ);
}

bool CloudFile::OpenWrite(const char* name)
{
    return OpenWrite(name, kDefaultCapacity);
}

bool CloudFile::OpenWrite(const char* name, uint32_t initialCapacity)
{
    Close();
    if (GetRemoteStorage() == nullptr || name == nullptr || initialCapacity > kMaxBufferSize)
        return false;
    // The trailing parentheses zero the buffer, so bytes skipped by a seek before a write read as
    // zeros.
    uint8_t* buffer = new (std::nothrow) uint8_t[initialCapacity > 0 ? initialCapacity : 1]();
    if (buffer == nullptr)
        return false;
    return Begin(name, buffer, initialCapacity, 0, MODE_WRITE);
}

void CloudFile::FreeBuffer()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_position = 0;
}

void CloudFile::Close()
{
    // The upload uses the name and the buffer, so it has to come before both are freed. It sends
    // m_size bytes, leaving out the spare capacity.
    if (m_mode == MODE_WRITE)
    {
        RemoteStorage* storage = GetRemoteStorage();
        if (storage == nullptr || !storage->FileWrite(m_remoteName, m_buffer, static_cast<int32_t>(m_size)))
            Log(LOG_WARN, "CloudFile::Close() could not store %s in the cloud.\n", m_remoteName);
    }
    FreeBuffer();
    delete[] m_remoteName;
    m_remoteName = nullptr;
    m_endOfFile = false;
    FileStream::Close();
}

// An absolute seek may go past the end, while the other two kinds are held between 0 and m_size:
// with size 100, whence 0 and offset 150 gives 150, but whence 1 from 90 with offset 20 gives 100.
// An unknown whence keeps the position and still refreshes the flag.
int CloudFile::Seek(int32_t offset, int whence)
{
    switch (whence)
    {
    case 0:
        m_position = offset > 0 ? static_cast<uint32_t>(offset) : 0;
        break;
    case 1:
        // Negated in 64 bits because the lowest 32-bit offset has no positive counterpart in 32
        // bits.
        if (offset < 0 && static_cast<uint32_t>(-static_cast<int64_t>(offset)) > m_position)
            m_position = 0;
        else if (static_cast<int64_t>(m_position) + offset > m_size)
            m_position = m_size;
        else
            m_position = static_cast<uint32_t>(static_cast<int64_t>(m_position) + offset);
        break;
    case 2:
        if (offset > 0)
            m_position = m_size;
        else if (-static_cast<int64_t>(offset) > m_size)
            m_position = 0;
        else
            m_position = static_cast<uint32_t>(static_cast<int64_t>(m_size) + offset);
        break;
    default:
        break;
    }
    m_endOfFile = m_position >= m_size;
    return m_endOfFile ? 1 : 0;
}

uint32_t CloudFile::Read(void* dst, uint32_t size, uint32_t count)
{
    if (m_mode != MODE_READ)
        return 0;
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    // After an absolute seek the position can lie beyond the data, where the plain subtraction
    // would wrap to a huge count.
    const uint32_t available = m_position < m_size ? m_size - m_position : 0;
    const uint32_t n = wanted < available ? static_cast<uint32_t>(wanted) : available;
    if (n > 0)
        std::memcpy(dst, m_buffer + m_position, n);
    m_position += n;
    m_endOfFile = m_position >= m_size;
    return n;
}

// buffer needs kLineScratchSize + 1 bytes, as the terminator follows the last byte copied. The
// newline is kept. In another mode, or at the end of the data, the result is an empty string and
// 0.
uint32_t CloudFile::ReadLine(char* buffer)
{
    uint32_t copied = 0;
    if (m_mode == MODE_READ)
    {
        while (copied < kLineScratchSize && m_position < m_size)
        {
            const char c = static_cast<char>(m_buffer[m_position++]);
            buffer[copied++] = c;
            if (c == '\n')
                break;
        }
        m_endOfFile = m_position >= m_size;
    }
    buffer[copied] = '\0';
    return copied;
}

// Grows the buffer to hold needed bytes. A write behind a seek past the end
// needs more than capacity + written; the gap reads back as zeros.
bool CloudFile::Grow(uint64_t needed, uint64_t written)
{
    // With capacity 65536, writing 10 bytes at 65530 gives 65546. Writing them at 100000 needs
    // 100010, more than that sum, so needed is used instead.
    uint64_t capacity = static_cast<uint64_t>(m_capacity) + written;
    if (capacity < needed)
        capacity = needed;
    if (capacity > kMaxBufferSize)
    {
        Log(LOG_ASSERT,
            "CloudFile::Write() exeeds max buffer size limits! Current Buffer Size = %u, write size = %u\n",
            m_capacity, static_cast<uint32_t>(written > UINT32_MAX ? UINT32_MAX : written));
        return false;
    }
    Log(LOG_WARN,
        "CloudFile::Write() exceeds buffer size, expanding buffer size. Previous Buffer Size = %u, New Buffer "
        "Size = %u\n",
        m_capacity, static_cast<uint32_t>(capacity));
    uint8_t* grown = new (std::nothrow) uint8_t[capacity]();
    if (grown == nullptr)
        return false;
    std::memcpy(grown, m_buffer, m_size);
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

uint32_t CloudFile::Write(const void* src, uint32_t size, uint32_t count)
{
    if (m_mode != MODE_WRITE)
        return 0;
    const uint64_t n = static_cast<uint64_t>(size) * count;
    const uint64_t end = static_cast<uint64_t>(m_position) + n;
    // When growth is refused or fails, the old buffer, size and position stay as they were;
    // nothing is written in part.
    if (n == 0 || (end > m_capacity && !Grow(end, n)))
        return 0;
    std::memcpy(m_buffer + m_position, src, n);
    m_position = static_cast<uint32_t>(end);
    if (m_position > m_size)
        m_size = m_position;
    return static_cast<uint32_t>(n);
}
