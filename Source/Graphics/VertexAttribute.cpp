/*
 * Defines two standard attribute lists and translates format codes into component counts and byte
 * sizes. Sizes are derived from the counts, so a new format needs only a case in
 * GetAttributeFormatComponents.
 */
#include "Graphics/VertexAttribute.h"

#include "System/Log.h"

namespace ZIRK::Graphics {

// The end entry is required: ShaderBase copies entries until it meets one.
const VertexAttribute ColourAttributes[] = {
    {"Position", ATTRIBUTE_POSITION},
    {"Color", ATTRIBUTE_COLOR},
    {"", ATTRIBUTE_END},
};

const VertexAttribute TexturedAttributes[] = {
    {"Position", ATTRIBUTE_POSITION},
    {"Color", ATTRIBUTE_COLOR},
    {"TexCoord", ATTRIBUTE_TEXCOORD},
    {"", ATTRIBUTE_END},
};

int GetAttributeFormatComponents(int format)
{
    switch (format)
    {
    case ATTRIBUTE_FLOAT:
    case ATTRIBUTE_SCALAR:
        return 1;
    case ATTRIBUTE_VEC2:
    case ATTRIBUTE_TEXCOORD:
        return 2;
    case ATTRIBUTE_VEC3:
    case ATTRIBUTE_POSITION:
        return 3;
    case ATTRIBUTE_VEC4:
    case ATTRIBUTE_COLOR:
        return 4;
    // ATTRIBUTE_END lands here too.
    default:
        return 0;
    }
}

int GetAttributeFormatSize(int format)
{
    const int components = GetAttributeFormatComponents(format);
    if (components == 0)
        Log(LOG_ASSERT, "Unknown attribute format specified\n");
    // A colour has four components and so takes 16 bytes.
    return components * static_cast<int>(sizeof(float));
}

} // namespace ZIRK::Graphics
