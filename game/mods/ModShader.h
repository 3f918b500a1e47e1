#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/PC/Shader.h"
#include "Graphics/ImageManager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/VertexAttribute.h"

class XmlNode;

// One post-effect program a mod declares in its "shaders.xml": its name, the values its quad
// carries per vertex after the fixed ones, its sources, and once loaded its compiled program
// and the screen-sized target the frame is drawn into before the program draws it on.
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
    // Builds the attribute list and compiles the program; the graphics layer reports errors.
    void Compile();

    std::string Name;
    // Parameter name to component count (1..4; 0 for a type not understood), in byte order.
    std::map<std::string, int32_t> Parameters;
    int32_t ParameterFloatCount = 0;
    std::string VertexSource;
    std::string FragmentSource;
    std::vector<Attribute> Attributes;
    // The same list as the graphics layer takes it, naming the texts of Attributes.
    std::vector<ZIRK::Graphics::VertexAttribute> VertexAttributes;
    std::unique_ptr<ZIRK::Graphics::Shader> Program;
    ZIRK::Graphics::ProceduralImageHandle Target;
};
