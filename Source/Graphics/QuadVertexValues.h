#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// A program's per-quad values fill the last floats of each of a quad's four vertices; a vertex
// too small for them, or no vertices, leaves everything as it is.
inline void WriteQuadVertexValues(float* vertices, uint32_t vertexSize, const float* values, uint32_t count)
{
    if (vertices == nullptr)
        return;
    const uint32_t floatsPerVertex = vertexSize / sizeof(float);
    if (floatsPerVertex < count)
        return;
    for (int corner = 0; corner < 4; ++corner)
    {
        float* target = vertices + corner * floatsPerVertex + floatsPerVertex - count;
        for (uint32_t i = 0; i < count; ++i)
            target[i] = values[i];
    }
}

} // namespace ZIRK::Graphics
