#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// What one vertex attribute holds; every component is a float.
enum AttributeFormat : int
{
    ATTRIBUTE_END = 0,
    ATTRIBUTE_FLOAT = 1,
    ATTRIBUTE_VEC2 = 2,
    ATTRIBUTE_VEC3 = 3,
    ATTRIBUTE_VEC4 = 4,
    ATTRIBUTE_POSITION = 5,
    ATTRIBUTE_COLOR = 6,
    ATTRIBUTE_TEXCOORD = 7,
    ATTRIBUTE_SCALAR = 8,
};

// One entry of an attribute list; a list ends with an entry of format 0.
struct VertexAttribute
{
    const char* Name;
    int Format;
};

extern const VertexAttribute ColourAttributes[];
extern const VertexAttribute TexturedAttributes[];

// Bytes of one attribute of the format; an unknown format is reported and counts 0.
int GetAttributeFormatSize(int format);
// Float components of one attribute of the format; 0 for an unknown format.
int GetAttributeFormatComponents(int format);

} // namespace ZIRK::Graphics
