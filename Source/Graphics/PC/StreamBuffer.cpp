#include "Graphics/PC/StreamBuffer.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

// Each half of the vertex stream holds a full frame of the busiest room, so a half's fence has
// passed when writing comes back to it; a buffer that comes back too soon grows (see Write).
constexpr uint32_t kFirstVertexCapacity = 1u << 20;
// A quad's six 16-bit indices take a twelfth of its four vertices' bytes at 36 bytes a vertex,
// less for wider vertices; the game's frames write a twelfth to a twentieth as many index bytes
// as vertex bytes, so an eighth of the room turns over no faster than the vertices do.
constexpr uint32_t kFirstIndexCapacity = kFirstVertexCapacity / 8;
constexpr uint32_t kLargestCapacity = 1u << 30;

uint32_t FirstCapacity(uint32_t target)
{
    return target == GL_ELEMENT_ARRAY_BUFFER ? kFirstIndexCapacity : kFirstVertexCapacity;
}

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
    // Every write must fit in one half.
    uint32_t capacity = m_capacity == 0 ? FirstCapacity(m_target) : m_capacity;
    while (capacity / 2 < bytes && capacity < kLargestCapacity)
        capacity *= 2;
    if (capacity / 2 < bytes)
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
    DeleteFences();
    m_capacity = capacity;
    m_used = 0;
    m_half = 0;
    return true;
}

void StreamBuffer::LeaveHalf(int half)
{
    m_halfInUse[half] = true;
    if (!m_fencesSupported)
        return;
    if (m_fences[half] != nullptr)
        glDeleteSync(static_cast<GLsync>(m_fences[half]));
    m_fences[half] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool StreamBuffer::IsHalfFree(int half)
{
    if (!m_halfInUse[half])
        return true;
    if (m_fences[half] == nullptr)
        return false;
    // A zero timeout only asks; the fence's creation already flushed its draws.
    const GLenum state = glClientWaitSync(static_cast<GLsync>(m_fences[half]), 0, 0);
    if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
        return false;
    glDeleteSync(static_cast<GLsync>(m_fences[half]));
    m_fences[half] = nullptr;
    m_halfInUse[half] = false;
    return true;
}

bool StreamBuffer::MoveToNextHalf()
{
    LeaveHalf(m_half);
    const int next = 1 - m_half;
    if (!IsHalfFree(next))
        return false;
    m_half = next;
    m_used = static_cast<uint32_t>(next) * (m_capacity / 2);
    return true;
}

void StreamBuffer::DeleteFences()
{
    for (int half = 0; half < 2; ++half)
    {
        if (m_fences[half] != nullptr)
            glDeleteSync(static_cast<GLsync>(m_fences[half]));
        m_fences[half] = nullptr;
        m_halfInUse[half] = false;
    }
}

int64_t StreamBuffer::Write(const void* data, uint32_t bytes, uint32_t alignment)
{
    if (bytes == 0)
        return -1;
    uint64_t start = (static_cast<uint64_t>(m_used) + alignment - 1) / alignment * alignment;
    const uint64_t halfEnd = static_cast<uint64_t>(m_half + 1) * (m_capacity / 2);
    if (m_id == 0 || bytes > m_capacity / 2)
    {
        if (!Reserve(bytes))
            return -1;
        start = 0;
    }
    else if (start + bytes > halfEnd)
    {
        // A fence still waiting on the next half means the halves hold too few frames: twice
        // the room. Without fences no half is ever known free, and the size stays.
        if (!MoveToNextHalf() && !Reserve(m_fencesSupported ? std::max(bytes, m_capacity) : bytes))
            return -1;
        start = m_used;
    }
    Bind();
    // Unsynchronised: no unfinished draw reads this half.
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
    DeleteFences();
    if (m_id != 0)
    {
        const GLuint id = m_id;
        glDeleteBuffers(1, &id);
    }
    Forget();
}

void StreamBuffer::Forget()
{
    // The fences died with the context.
    m_fences[0] = nullptr;
    m_fences[1] = nullptr;
    m_halfInUse[0] = false;
    m_halfInUse[1] = false;
    m_half = 0;
    m_id = 0;
    m_capacity = 0;
    m_used = 0;
    ForgetBinding();
}

} // namespace ZIRK::Graphics
