/*
 * Loads XML text, builds a rapidxml tree from it and reads elements and attributes that may be
 * absent. Open passes the bytes to Parse, which copies them into a buffer the object owns, and
 * callers then go from Root through FirstElement and NextElement to the attribute readers. Nodes
 * and the text from Attribute point into the object, so they are valid only until the next Parse
 * or its destruction.
 */
#include "entity/ContentXmlDocument.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/TextHelpers.h"

namespace {

void LogParseError(const char* path, const char* error, int position)
{
    Log(LOG_ASSERT, "[err] Error when parsing xml file %s with the following error: %s, at position: %d\n", path,
        error, position);
}

// Where long has 64 bits, strtol can return more than an int32_t holds, so 3000000000 becomes
// INT32_MAX instead of wrapping.
int32_t SaturateToInt(long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

bool ContentXmlDocument::Open(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(ZIRK::Filesys::g_FileManager.Open(path));
    if (!stream)
        return false;
    const uint32_t length = stream->GetLength();
    if (length > kMaxFileSize)
    {
        Log(LOG_ASSERT, "[err] %s is too large to read (%u bytes)\n", path, length);
        return false;
    }
    std::vector<char> text(length);
    const uint32_t read = length > 0 ? stream->Read(text.data(), 1, length) : 0;
    // Passes the count actually read, so a short read parses only the bytes that arrived.
    Parse(path, text.data(), read);
    return true;
}

void ContentXmlDocument::Parse(const char* path, const char* text, size_t length)
{
    // The old tree points into m_text, so it is dropped before the buffer is replaced.
    m_document.clear();
    m_path = path != nullptr ? path : "";
    m_text.assign(text, text + length);
    // rapidxml and the nesting scan both stop at the terminator, which the file's bytes don't
    // supply.
    m_text.push_back('\0');
    if (const char* tooDeep = FindExcessiveNesting(m_text.data()))
    {
        LogParseError(m_path.c_str(), "elements nested too deeply", static_cast<int>(tooDeep - m_text.data()));
        return;
    }
    try
    {
        m_document.parse<rapidxml::parse_default>(m_text.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        LogParseError(m_path.c_str(), error.what(), static_cast<int>(error.where<char>() - m_text.data()));
        // Discards the nodes built before the error, so Root finds nothing rather than half a
        // tree.
        m_document.clear();
    }
}

const ContentXmlDocument::Node* ContentXmlDocument::Root(const char* name) const
{
    const Node* root = m_document.first_node(name);
    if (root == nullptr)
        Log(LOG_ASSERT, "Could not find root node '%s' in %s\n", name, m_path.c_str());
    return root;
}

const char* ContentXmlDocument::Attribute(const Node* node, const char* name)
{
    if (node == nullptr)
        return nullptr;
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    return attribute != nullptr ? attribute->value() : nullptr;
}

int32_t ContentXmlDocument::IntAttribute(const Node* node, const char* name, int32_t fallback)
{
    const char* text = Attribute(node, name);
    // The fallback covers only a missing attribute: "12abc" gives 12, and text without leading
    // digits gives 0.
    return text != nullptr ? SaturateToInt(std::strtol(text, nullptr, 10)) : fallback;
}

float ContentXmlDocument::FloatAttribute(const Node* node, const char* name, float fallback)
{
    const char* text = Attribute(node, name);
    return text != nullptr ? std::strtof(text, nullptr) : fallback;
}

bool ContentXmlDocument::BoolAttribute(const Node* node, const char* name, bool fallback)
{
    const char* text = Attribute(node, name);
    return text != nullptr ? StringToBool(text) : fallback;
}

std::string ContentXmlDocument::StringAttribute(const Node* node, const char* name)
{
    const char* text = Attribute(node, name);
    return text != nullptr ? std::string(text) : std::string();
}

bool ContentXmlDocument::IsExactly(const Node* node, const char* name, const char* text)
{
    const char* value = Attribute(node, name);
    return value != nullptr && std::strcmp(value, text) == 0;
}

const ContentXmlDocument::Node* ContentXmlDocument::FirstElement(const Node* parent, const char* name)
{
    const Node* node = parent != nullptr ? parent->first_node(name) : nullptr;
    // With a null name the siblings include text nodes, which are skipped here.
    while (node != nullptr && node->type() != rapidxml::node_element)
        node = node->next_sibling(name);
    return node;
}

const ContentXmlDocument::Node* ContentXmlDocument::NextElement(const Node* node, const char* name)
{
    node = node != nullptr ? node->next_sibling(name) : nullptr;
    while (node != nullptr && node->type() != rapidxml::node_element)
        node = node->next_sibling(name);
    return node;
}

// Returns the opening tag that exceeds kMaxNesting, or null. In <a><b/></a> the depth goes to 1,
// stays there for the self-closing tag and returns to 0.
const char* ContentXmlDocument::FindExcessiveNesting(const char* text)
{
    int depth = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p != '<')
            continue;
        if (p[1] == '/')
            --depth;
        else if (p[1] != '!' && p[1] != '?')
        {
            const char* end = std::strchr(p, '>');
            // A tag that never closes ends the scan without a result, and Parse goes on to
            // rapidxml.
            if (end == nullptr)
                return nullptr;
            if (end[-1] != '/' && ++depth > kMaxNesting)
                return p;
            p = end;
        }
    }
    return nullptr;
}
