/*
 * Turns a mod's shader element into a compiled program. Read gathers the name, the parameters and
 * the two sources; Compile then derives the attribute list from those parameters and passes it on
 * with the sources, so it must run after they are filled in.
 */
#include "mods/ModShader.h"

#include <cstring>

#include "System/XmlNode.h"

namespace {

// Formats of the fixed attributes: three, four and two floats, then four, then one.
constexpr int32_t kPositionFormat = 5;
constexpr int32_t kColorFormat = 6;
constexpr int32_t kTexCoordFormat = 7;
constexpr int32_t kRenderDataFormat = 4;
constexpr int32_t kScaleFormat = 1;
constexpr int32_t kEndFormat = 0;

int32_t ComponentCount(const char* type)
{
    if (type == nullptr)
        return 0;
    if (std::strcmp(type, "float") == 0)
        return 1;
    if (std::strcmp(type, "vec2") == 0)
        return 2;
    if (std::strcmp(type, "vec3") == 0)
        return 3;
    if (std::strcmp(type, "vec4") == 0)
        return 4;
    return 0;
}

} // namespace

ModShader ModShader::Read(const XmlNode& element)
{
    ModShader shader;
    shader.Name = element.String("name");
    for (XmlNode param = element.FirstChild("parameters").FirstChild("param"); param; param = param.Next("param"))
    {
        const int32_t count = ComponentCount(param.Attribute("type"));
        shader.Parameters[param.String("name")] = count;
        shader.ParameterFloatCount += count;
    }
    shader.VertexSource = element.FirstChild("vertex").FirstNodeText();
    shader.FragmentSource = element.FirstChild("fragment").FirstNodeText();
    return shader;
}

std::vector<ModShader::Attribute> ModShader::BuildAttributes() const
{
    std::vector<Attribute> attributes = {{"Position", kPositionFormat},
                                         {"Color", kColorFormat},
                                         {"TexCoord", kTexCoordFormat},
                                         {"RenderData", kRenderDataFormat},
                                         {"Scale", kScaleFormat}};
    // The component count doubles as the format number, so a vec2 goes in as format 2. The order
    // of the params in the file has no effect here, as the map iterates by name.
    for (const auto& [name, count] : Parameters)
        attributes.push_back({name, count});
    // Compile hands the list over as a bare pointer without a length, so this entry is what marks
    // its end.
    attributes.push_back({"", kEndFormat});
    return attributes;
}

void ModShader::Compile()
{
    Attributes = BuildAttributes();
    VertexAttributes.clear();
    // The entries borrow their name pointers from Attributes, which must be complete before this
    // loop and stay unchanged while VertexAttributes is in use.
    for (const Attribute& attribute : Attributes)
        VertexAttributes.push_back({attribute.Name.c_str(), attribute.Format});
    Program = std::make_unique<ZIRK::Graphics::Shader>(Name.c_str());
    Program->Compile(VertexAttributes.data(), {VertexSource.c_str(), FragmentSource.c_str()});
}
