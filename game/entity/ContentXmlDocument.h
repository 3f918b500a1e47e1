#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

// One content XML file read whole through the file manager and parsed in place. A parse
// error is logged and leaves the document empty; attribute readers never fail.
class ContentXmlDocument
{
public:
    using Node = rapidxml::xml_node<char>;

    // Deeper element nesting than this is refused before parsing: the parser recurses once
    // per level.
    static constexpr int kMaxNesting = 256;
    // Larger files are refused unread.
    static constexpr uint32_t kMaxFileSize = 32u << 20;

    ContentXmlDocument() = default;
    ContentXmlDocument(const ContentXmlDocument&) = delete;
    ContentXmlDocument& operator=(const ContentXmlDocument&) = delete;

    // False when the file cannot be opened or is too large. A file that does not parse still
    // counts as opened.
    bool Open(const char* path);
    // Parses text that is already in memory; path only names it in messages.
    void Parse(const char* path, const char* text, size_t length);

    // The root element of that name, or null after logging "Could not find root node '%s' in %s\n".
    const Node* Root(const char* name) const;

    static const char* Attribute(const Node* node, const char* name);
    static bool HasAttribute(const Node* node, const char* name) { return Attribute(node, name) != nullptr; }
    // The leading digits of the attribute, as atoi and atof read them; fallback when it is missing.
    static int32_t IntAttribute(const Node* node, const char* name, int32_t fallback);
    static float FloatAttribute(const Node* node, const char* name, float fallback);
    // As StringToBool reads the text; fallback when it is missing.
    static bool BoolAttribute(const Node* node, const char* name, bool fallback);
    static std::string StringAttribute(const Node* node, const char* name);
    static bool IsExactly(const Node* node, const char* name, const char* text);

    // The first child element with that name (any name for null), and the next sibling
    // element after node with that name (any name for null).
    static const Node* FirstElement(const Node* parent, const char* name);
    static const Node* NextElement(const Node* node, const char* name);

private:
    static const char* FindExcessiveNesting(const char* text);

    std::string m_path;
    std::vector<char> m_text;
    rapidxml::xml_document<char> m_document;
};
