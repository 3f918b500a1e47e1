#pragma once

#include "Graphics/ShaderBase.h"

namespace ZIRK::Graphics {

// A GLSL program. When it cannot be built it keeps its attribute list and
// draws through the fixed-function pipeline instead, so the frame goes on.
class Shader : public ShaderBase
{
public:
    explicit Shader(const char* name);
    ~Shader() override;

    bool Compile(const VertexAttribute* attributes, const Sources& sources) override;
    // Keeps the attributes and the sources, which must outlive the shader, and compiles when
    // the program is first asked for (IsLinked, Use): a program some runs never draw with
    // costs neither start-up time nor driver memory.
    void CompileOnFirstUse(const VertexAttribute* attributes, const Sources& sources);
    // Waiting for its first use.
    bool IsPending() const { return m_pending; }
    void Delete() override;
    // The context that held the program is gone: there is nothing left to delete.
    void Forget();
    void Use() override;
    void EnableAttributes(const void* vertices, uint32_t vertexCount, uint32_t stride) override;
    void DisableAttributes(const void* vertices, uint32_t vertexCount, uint32_t stride) override;

    // Points the program's attributes into the vertices. enabledLocations holds the
    // generic arrays enabled now (bit per location); arrays stay enabled from one draw to
    // the next and only the difference is switched.
    void PointAttributes(const void* vertices, uint32_t stride, uint32_t& enabledLocations) const;
    // Column-major 4 x 4 projection for the "Transform" uniform.
    void SetTransform(const float* matrix);
    // Sampler units of "Texture0" (0) and "Texture1" (1); the paletted flag is kept for
    // callers, both are set once per program.
    void SetTextureUnits(bool paletted);

    int GetProgram() const { return m_program; }
    bool IsLinked() const
    {
        CompileIfPending();
        return m_program > 0;
    }

private:
    void CompileIfPending() const;
    bool BuildProgram(const Sources& sources);
    void LookUpLocations();
    void EnableFixedPathArrays(const void* vertices, uint32_t stride);
    void DisableFixedPathArrays();

    int m_program = -1;
    bool m_pending = false;
    const VertexAttribute* m_pendingAttributes = nullptr;
    Sources m_pendingSources = {};
    int m_locations[kMaxAttributes] = {};
    int m_transformLocation = -1;
    int m_texture0Location = -1;
    int m_texture1Location = -1;
    // What the program's uniforms hold already: they keep their values between uses.
    float m_uploadedTransform[16] = {};
    bool m_transformUploaded = false;
    bool m_unitsSet = false;
};

} // namespace ZIRK::Graphics
