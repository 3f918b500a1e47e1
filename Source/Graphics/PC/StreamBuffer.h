#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// One GL buffer that each draw's vertices or indices are copied into, behind the
// ones already drawn from it. A full buffer is given fresh storage instead of being
// waited on, so no write ever stalls on a draw still reading it.
class StreamBuffer
{
public:
    // target is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    explicit StreamBuffer(uint32_t target) : m_target(target) {}
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Copies the bytes in at a multiple of alignment and binds the buffer; returns their
    // offset, or -1 (and nothing bound) when the buffer cannot take them.
    int64_t Write(const void* data, uint32_t bytes, uint32_t alignment);
    // Binds no buffer to the target, for draws that read client memory.
    void Unbind();
    // Deletes the buffer while the context lasts.
    void Delete();
    // The context is gone and the buffer with it.
    void Forget();
    // GL state was reset by someone else: the binding is no longer known.
    void ForgetBinding() { m_bound = false; m_unbound = false; }

private:
    bool Reserve(uint32_t bytes);
    void Bind();

    uint32_t m_target;
    uint32_t m_id = 0;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    bool m_bound = false;
    bool m_unbound = false;
};

} // namespace ZIRK::Graphics
