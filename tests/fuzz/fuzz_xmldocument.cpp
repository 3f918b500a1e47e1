// The shared XML parser over arbitrary text. Whatever the nesting check lets through must
// parse to a tree no deeper than its limit, since the parser recurses once per level.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "System/XmlDocument.h"

namespace {

void Walk(const XmlNode& node, int depth)
{
    if (depth > XmlDocument::kMaxNesting)
        __builtin_trap();
    volatile size_t sum = node.Name().size();
    for (XmlAttribute attribute = node.FirstAttribute(); attribute; attribute = attribute.Next())
    {
        const std::string name(attribute.Name());
        sum = sum + static_cast<size_t>(node.Int(name.c_str(), 0, 0, 255)) + (node.Float(name.c_str(), 0.0f) > 0.0f) +
              node.String(name.c_str()).size();
    }
    for (XmlNode child = node.FirstChild(); child; child = child.Next())
        Walk(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    if (document.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml") ==
        XmlDocument::Result::TooDeep)
        return 0;
    for (XmlNode node = document.Root(nullptr); node; node = node.Next())
        Walk(node, 1);
    return 0;
}
