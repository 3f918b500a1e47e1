#include "Graphics/PC/StreamBuffer.h"

#include <cstring>

#include <epoxy/gl.h>

#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

// Room for several frames of a busy scene before fresh storage is needed.
constexpr uint32_t kFirstCapacity = 4u << 20;
constexpr uint32_t kLargestCapacity = 1u << 30;

} // namespace

void StreamBuffer::Bind()
{
    if (m_bound)
        return;
    glBindBuffer(m_target, m_id);
    m_bound = true;
    m_unbound = false;
}

void StreamBuffer::Unbind()
{
    if (m_unbound)
        return;
    glBindBuffer(m_target, 0);
    m_unbound = true;
    m_bound = false;
}

bool StreamBuffer::Reserve(uint32_t bytes)
{
    uint32_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity;
    while (capacity < bytes && capacity < kLargestCapacity)
        capacity *= 2;
    if (capacity < bytes)
        return false;
    if (m_id == 0)
    {
        GLuint id = 0;
        glGenBuffers(1, &id);
        m_id = id;
        m_bound = false;
    }
    if (m_id == 0)
        return false;
    Bind();
    // New storage: draws still reading the old one keep it until they finish.
    glBufferData(m_target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    m_capacity = capacity;
    m_used = 0;
    return true;
}

int64_t StreamBuffer::Write(const void* data, uint32_t bytes, uint32_t alignment)
{
    if (bytes == 0)
        return -1;
    uint64_t start = (static_cast<uint64_t>(m_used) + alignment - 1) / alignment * alignment;
    if (m_id == 0 || start + bytes > m_capacity)
    {
        if (!Reserve(bytes))
            return -1;
        start = 0;
    }
    Bind();
    // Unsynchronised: no draw has read this range since the storage was made.
    void* target = glMapBufferRange(m_target, static_cast<GLintptr>(start), bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (target == nullptr)
    {
        Log(LOG_WARN, "Could not map %u bytes of a vertex stream buffer\n", bytes);
        Unbind();
        return -1;
    }
    std::memcpy(target, data, bytes);
    glUnmapBuffer(m_target);
    m_used = static_cast<uint32_t>(start) + bytes;
    return static_cast<int64_t>(start);
}

void StreamBuffer::Delete()
{
    if (m_id != 0)
    {
        const GLuint id = m_id;
        glDeleteBuffers(1, &id);
    }
    Forget();
}

void StreamBuffer::Forget()
{
    m_id = 0;
    m_capacity = 0;
    m_used = 0;
    ForgetBinding();
}

} // namespace ZIRK::Graphics
