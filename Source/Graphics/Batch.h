#pragma once

#include <cstddef>
#include <cstdint>

#include "Graphics/BlendMode.h"

namespace ZIRK::Graphics {

class Shader;

// Growable storage of fixed-size elements; the flushed count marks what was drawn.
class BatchBuffer
{
public:
    BatchBuffer() = default;
    ~BatchBuffer();
    BatchBuffer(const BatchBuffer&) = delete;
    BatchBuffer& operator=(const BatchBuffer&) = delete;

    void SetElementSize(uint32_t size) { m_elementSize = size; }
    uint32_t GetElementSize() const { return m_elementSize; }
    // Room for count more elements; the capacity starts at the first request and doubles.
    // Inline: every quad asks, and only the first frames ever grow.
    bool Reserve(uint32_t count) { return static_cast<uint64_t>(m_count) + count <= m_capacity || Grow(count); }
    uint8_t* Append(uint32_t count)
    {
        if (!Reserve(count))
            return nullptr;
        uint8_t* first = At(m_count);
        m_count += count;
        return first;
    }
    uint8_t* At(uint32_t index) const { return m_storage + static_cast<size_t>(index) * m_elementSize; }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetFlushed() const { return m_flushed; }
    uint32_t GetPending() const { return m_count - m_flushed; }
    void MarkFlushed() { m_flushed = m_count; }
    // Empties the buffer and keeps its storage.
    void Reset();
    void Free();

private:
    bool Grow(uint32_t count);

    uint8_t* m_storage = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_flushed = 0;
    uint32_t m_elementSize = 0;
};

// The quads of one image drawn with one blend mode and one shader.
class Batch
{
public:
    using Index = uint16_t;
    // Indices are 16-bit and relative to the first undrawn vertex.
    static constexpr uint32_t kMaxPendingVertices = 65536;

    Batch(const BlendMode& blend, Shader* shader, uint32_t vertexSize);

    bool Matches(const BlendMode& blend, const Shader* shader, uint32_t vertexSize) const;
    void SetKey(const BlendMode& blend, Shader* shader, uint32_t vertexSize);
    // True when the quad cannot join without an index beyond 16 bits.
    bool IsFull(uint32_t vertexCount) const { return Vertices.GetPending() + vertexCount > kMaxPendingVertices; }
    bool HasUndrawn() const { return Indices.GetPending() > 0; }
    void MarkFlushed();
    void Reset();

    BlendMode Blend;
    Shader* Program = nullptr;
    BatchBuffer Vertices;
    BatchBuffer Indices;
};

} // namespace ZIRK::Graphics
