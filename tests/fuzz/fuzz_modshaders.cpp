#include <cstddef>
#include <cstdint>
#include <vector>

#include "System/XmlDocument.h"
#include "mods/ModShader.h"

// Any mod "shaders.xml": every shader element read, and its vertex layout built as compiling it
// would. The layout must hold the fixed attributes, one entry per parameter and the end marker;
// no parameter may claim more than four components.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    XmlDocument document;
    document.ParseInPlace(text.data(), "shaders.xml");
    for (XmlNode element = document.Root("shaders").FirstChild("shader"); element; element = element.Next("shader"))
    {
        const ModShader shader = ModShader::Read(element);
        for (const auto& [name, count] : shader.Parameters)
            if (count < 0 || count > 4)
                __builtin_trap();
        if (shader.BuildAttributes().size() != shader.Parameters.size() + 6)
            __builtin_trap();
    }
    return 0;
}
