#pragma once

#include <cstdint>
#include <string>

#include "Graphics/VertexAttribute.h"

namespace ZIRK::Graphics {

// A program together with the list of vertex attributes it reads.
class ShaderBase
{
public:
    static constexpr int kMaxAttributes = 16;

    // The vertex and fragment stage sources of one program.
    struct Sources
    {
        const char* Vertex;
        const char* Fragment;
    };

    struct Attribute
    {
        std::string Name;
        int Format = ATTRIBUTE_END;
        int Components = 0;
        int Offset = 0;
    };

    explicit ShaderBase(const char* name);
    virtual ~ShaderBase();
    ShaderBase(const ShaderBase&) = delete;
    ShaderBase& operator=(const ShaderBase&) = delete;

    // Keeps the attribute list up to its end entry; the base is ready at once.
    virtual bool Compile(const VertexAttribute* attributes, const Sources& sources);
    virtual void Delete();
    virtual void Use() = 0;
    virtual void EnableAttributes(const void* vertices, uint32_t vertexCount, uint32_t stride) = 0;
    virtual void DisableAttributes(const void* vertices, uint32_t vertexCount, uint32_t stride) = 0;

    bool IsReady() const { return m_ready; }
    const char* GetName() const { return m_name.c_str(); }
    // Byte offset of the first attribute of the format, or -1.
    int FindAttributeOffset(int format) const;

protected:
    bool CopyAttributes(const VertexAttribute* attributes);
    void ClearAttributes();

    std::string m_name;
    Attribute m_attributes[kMaxAttributes];
    int m_attributeCount = 0;
    bool m_ready = false;
};

} // namespace ZIRK::Graphics
