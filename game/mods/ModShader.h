#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class XmlNode;

// One post-effect program a mod declares in its "shaders.xml": its name, the values its quad
// carries per vertex after the fixed ones, and its sources.
struct ModShader
{
    // One entry of the vertex attribute list, in the graphics layer's format numbers.
    struct Attribute
    {
        std::string Name;
        int32_t Format = 0;
    };

    // The shader element as the file gives it; a missing source stays empty.
    static ModShader Read(const XmlNode& element);
    // Position, colour, texture coordinates, RenderData and Scale, then the parameters in
    // name order, then the end marker.
    std::vector<Attribute> BuildAttributes() const;

    std::string Name;
    // Parameter name to component count (1..4; 0 for a type not understood), in byte order.
    std::map<std::string, int32_t> Parameters;
    int32_t ParameterFloatCount = 0;
    std::string VertexSource;
    std::string FragmentSource;
};
