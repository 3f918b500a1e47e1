#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// One GL buffer that each draw's vertices or indices are copied into, behind the
// ones already drawn from it. Writing fills one half and then the other; a half is
// written again once a fence shows the draws reading it have finished, and only a
// half still in use makes the buffer take fresh storage, so no write ever stalls
// on a draw and fresh storage (which the driver clears) is rarely needed.
class StreamBuffer
{
public:
    // target is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    explicit StreamBuffer(uint32_t target) : m_target(target) {}
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Without fences every half counts as in use until fresh storage replaces it.
    void SetFencesSupported(bool on) { m_fencesSupported = on; }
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
    // Marks the half as read by the draws issued so far.
    void LeaveHalf(int half);
    // True when no unfinished draw reads the half.
    bool IsHalfFree(int half);
    bool MoveToNextHalf();
    void DeleteFences();

    uint32_t m_target;
    uint32_t m_id = 0;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    int m_half = 0;
    bool m_halfInUse[2] = {false, false};
    // GLsync objects of the halves left behind.
    void* m_fences[2] = {nullptr, nullptr};
    bool m_fencesSupported = false;
    bool m_bound = false;
    bool m_unbound = false;
};

} // namespace ZIRK::Graphics
