/*
 * Keeps a byte buffer that grows as it is written, with one position shared by reading, writing
 * and seeking. Write asks Reserve for room first, and Reserve swaps in a larger buffer when the
 * current one is too small. Open and the destructor go through Close, so an old buffer is freed
 * before the state is reset.
 */
#include "Filesys/BufferedStream.h"

#include <cstring>
#include <new>

#include "Memory/MemoryManager.h"

namespace ZIRK::Filesys {

namespace {
constexpr uint32_t kGrowthSlack = 4096;
}

BufferedStream::~BufferedStream()
{
    Close();
}

bool BufferedStream::Open(uint32_t capacity)
{
    Close();
    return Reserve(capacity);
}

void BufferedStream::Close()
{
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
    m_position = 0;
}

// Makes the capacity at least needed, plus slack so that a run of small writes does not reallocate
// each time: from empty, needed 100 gives 4196. A size past 32 bits is treated like a failed
// allocation, and either failure empties the stream, so the earlier contents are lost.
bool BufferedStream::Reserve(uint64_t needed)
{
    if (needed <= m_capacity)
        return true;
    const uint64_t grown = needed + kGrowthSlack;
    uint8_t* data = grown > UINT32_MAX ? nullptr : new (std::nothrow) uint8_t[grown];
    if (data == nullptr)
    {
        Memory::g_MemoryManager.ReportOutOfMemory(0);
        Close();
        return false;
    }
    if (m_data != nullptr)
        std::memcpy(data, m_data, m_length);
    delete[] m_data;
    m_data = data;
    m_capacity = static_cast<uint32_t>(grown);
    return true;
}

int BufferedStream::Seek(int32_t offset, int whence)
{
    int64_t target = 0;
    switch (whence)
    {
    case 0: target = offset; break;
    case 1: target = static_cast<int64_t>(m_position) + offset; break;
    case 2: target = static_cast<int64_t>(m_length) + offset; break;
    default: return -1;
    }
    // The target is held within the data, so a later write cannot leave a gap of uninitialised
    // bytes: with length 10, a seek to 25 lands on 10 and one to -3 on 0.
    if (target < 0)
        target = 0;
    m_position = target > m_length ? m_length : static_cast<uint32_t>(target);
    return 0;
}

uint32_t BufferedStream::Read(void* dst, uint32_t size, uint32_t count)
{
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    const uint32_t available = m_length - m_position;
    const uint32_t n = wanted < available ? static_cast<uint32_t>(wanted) : available;
    if (n > 0)
        std::memcpy(dst, m_data + m_position, n);
    m_position += n;
    return n;
}

uint32_t BufferedStream::Write(const void* src, uint32_t size, uint32_t count)
{
    const uint64_t n = static_cast<uint64_t>(size) * count;
    if (n == 0)
        return 0;
    if (!Reserve(static_cast<uint64_t>(m_position) + n))
        return 0;
    std::memcpy(m_data + m_position, src, n);
    m_position += static_cast<uint32_t>(n);
    if (m_position > m_length)
        m_length = m_position;
    return static_cast<uint32_t>(n);
}

} // namespace ZIRK::Filesys
