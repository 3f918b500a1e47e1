/*
 * Holds the part of a shader that needs no graphics calls: its name, its ready flag and its
 * attribute layout. Compile copies the caller's list and works out byte offsets, which
 * FindAttributeOffset later searches; Delete empties the layout again.
 */
#include "Graphics/ShaderBase.h"

#include "System/Log.h"

namespace ZIRK::Graphics {

ShaderBase::ShaderBase(const char* name) : m_name(name != nullptr ? name : "")
{
}

ShaderBase::~ShaderBase() = default;

bool ShaderBase::Compile(const VertexAttribute* attributes, const Sources&)
{
    if (!CopyAttributes(attributes))
        return false;
    m_ready = true;
    return true;
}

void ShaderBase::Delete()
{
    ClearAttributes();
    m_ready = false;
}

int ShaderBase::FindAttributeOffset(int format) const
{
    for (int i = 0; i < m_attributeCount; ++i)
    {
        if (m_attributes[i].Format == format)
            return m_attributes[i].Offset;
    }
    // Zero cannot mean "not found", as it is the first attribute's offset.
    return -1;
}

bool ShaderBase::CopyAttributes(const VertexAttribute* attributes)
{
    ClearAttributes();
    if (attributes == nullptr)
        return true;
    int offset = 0;
    for (int i = 0; attributes[i].Format != ATTRIBUTE_END; ++i)
    {
        // Reached only by a seventeenth real entry; sixteen followed by the end entry fit.
        if (i == kMaxAttributes)
        {
            Log(LOG_ERROR, "Shader %s has more than %d vertex attributes\n", GetName(), kMaxAttributes);
            ClearAttributes();
            return false;
        }
        Attribute& attribute = m_attributes[i];
        attribute.Name = attributes[i].Name != nullptr ? attributes[i].Name : "";
        attribute.Format = attributes[i].Format;
        attribute.Components = GetAttributeFormatComponents(attribute.Format);
        // Attributes are packed without gaps: position starts at 0, a colour after it at 12,
        // texture coordinates after that at 28.
        attribute.Offset = offset;
        offset += GetAttributeFormatSize(attribute.Format);
        m_attributeCount = i + 1;
    }
    return true;
}

void ShaderBase::ClearAttributes()
{
    for (int i = 0; i < m_attributeCount; ++i)
        m_attributes[i] = Attribute();
    m_attributeCount = 0;
}

} // namespace ZIRK::Graphics
