/*
 * Collects the vertices and indices of quads that share a blend mode, shader and vertex size. Each
 * buffer keeps a total and a flushed count; the difference is what was appended since the last
 * MarkFlushed. Growing moves the elements, so a pointer from At or Append holds only until the
 * next growth.
 */
#include "Graphics/Batch.h"

#include <cstring>

#include "Memory/MemoryManager.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

BatchBuffer::~BatchBuffer()
{
    Free();
}

bool BatchBuffer::Grow(uint32_t count)
{
    const uint64_t needed = static_cast<uint64_t>(m_count) + count;
    // With 4 elements stored, capacity 4 and 6 more requested, the capacity goes 4, 8, 16. Reserve
    // lets a request for zero pass, so count is above zero here and the doubling cannot stall.
    uint64_t capacity = m_capacity == 0 ? count : m_capacity;
    while (capacity < needed)
        capacity *= 2;
    const uint64_t bytes = capacity * m_elementSize;
    // The sums are 64-bit so that an oversized request shows here, before the existing storage is
    // touched.
    if (capacity > UINT32_MAX || bytes > SIZE_MAX)
        return false;
    uint8_t* storage = static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(static_cast<size_t>(bytes)));
    if (storage == nullptr)
    {
        Log(LOG_ERROR, "Could not allocate %llu bytes for a quad batch\n", static_cast<unsigned long long>(bytes));
        return false;
    }
    if (m_storage != nullptr)
    {
        std::memcpy(storage, m_storage, static_cast<size_t>(m_count) * m_elementSize);
        ZIRK::Memory::g_MemoryManager.Free(m_storage);
    }
    m_storage = storage;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

void BatchBuffer::Reset()
{
    m_count = 0;
    m_flushed = 0;
}

void BatchBuffer::Free()
{
    if (m_storage != nullptr)
        ZIRK::Memory::g_MemoryManager.Free(m_storage);
    m_storage = nullptr;
    m_capacity = 0;
    Reset();
}

Batch::Batch(const BlendMode& blend, Shader* shader, uint32_t vertexSize)
{
    SetKey(blend, shader, vertexSize);
    Indices.SetElementSize(sizeof(Index));
}

bool Batch::Matches(const BlendMode& blend, const Shader* shader, uint32_t vertexSize) const
{
    return Blend == blend && Program == shader && Vertices.GetElementSize() == vertexSize;
}

void Batch::SetKey(const BlendMode& blend, Shader* shader, uint32_t vertexSize)
{
    Blend = blend;
    Program = shader;
    if (Vertices.GetElementSize() == vertexSize)
        return;
    // Stored vertices of another size can no longer be addressed.
    Vertices.Free();
    // These indices refer to the vertices just dropped; their element size is unchanged, so the
    // storage can stay.
    Indices.Reset();
    Vertices.SetElementSize(vertexSize);
}

void Batch::MarkFlushed()
{
    Vertices.MarkFlushed();
    Indices.MarkFlushed();
}

void Batch::Reset()
{
    Vertices.Reset();
    Indices.Reset();
}

} // namespace ZIRK::Graphics
