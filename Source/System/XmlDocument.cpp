/*
 * Parses XML with RapidXML after a scan that refuses excessive nesting, and builds and prints
 * documents on the same state. Parse copies its text and passes the copy to ParseInPlace, which
 * drops the earlier contents, scans, and only then runs the parser, turning its exception into a
 * logged result. Nodes handed out point into this state, so parsing again or destroying the
 * document invalidates them.
 */
#include "System/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include <cstring>
#include <iterator>
#include <vector>

struct XmlDocument::Parsed
{
    std::string path;
    // RapidXML nodes point into the text instead of copying it, so the copy made by Parse has to
    // live as long as the document. Stays empty after ParseInPlace, where the caller keeps the
    // text.
    std::vector<char> text;
    rapidxml::xml_document<char> document;
};

namespace {

void LogParseError(int level, const char* path, const char* error, const char* where, const char* text)
{
    Log(level, "[err] Error when parsing xml file %s with the following error: %s, at position: %d\n", path, error,
        static_cast<int>(where - text));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

// The '>' closing a document type declaration, past any bracketed internal subset.
const char* DoctypeEnd(const char* p)
{
    // In <!DOCTYPE a [<!ELEMENT a ANY>]> the first '>' is met with one bracket open and passed
    // over; the last one ends the declaration.
    int brackets = 0;
    for (; *p != '\0'; ++p)
    {
        if (*p == '[')
            ++brackets;
        else if (*p == ']' && brackets > 0)
            --brackets;
        else if (*p == '>' && brackets == 0)
            return p;
    }
    return nullptr;
}

// The '>' closing an element's start tag at p. The name runs to a space, '/', '>' or '?';
// after it a quote opens a value only after '='.
const char* StartTagEnd(const char* p)
{
    ++p;
    while (*p != '\0' && !IsSpace(*p) && *p != '/' && *p != '>' && *p != '?')
        ++p;
    while (*p != '\0' && *p != '>')
    {
        if (*p != '=')
        {
            ++p;
            continue;
        }
        p = SkipSpace(p + 1);
        if (*p == '"' || *p == '\'')
        {
            // A quoted value is skipped whole, so in <a b="x>y"> the '>' inside the quotes does
            // not end the tag.
            const char* close = std::strchr(p + 1, *p);
            if (close == nullptr)
                return nullptr;
            p = close + 1;
        }
    }
    return *p == '>' ? p : nullptr;
}

// The last character of the markup at p that holds no elements, or null when it never ends.
const char* MarkupEnd(const char* p)
{
    // Each branch returns the markup's final '>', so the caller's next step lands just after it.
    // Comments and CDATA are searched for their own terminators because they may contain '<' and
    // '>'.
    if (std::strncmp(p, "<!--", 4) == 0)
    {
        const char* end = std::strstr(p + 4, "-->");
        return end != nullptr ? end + 2 : nullptr;
    }
    if (std::strncmp(p, "<![CDATA[", 9) == 0)
    {
        const char* end = std::strstr(p + 9, "]]>");
        return end != nullptr ? end + 2 : nullptr;
    }
    if (std::strncmp(p, "<!DOCTYPE", 9) == 0 && IsSpace(p[9]))
        return DoctypeEnd(p + 9);
    if (p[1] == '?')
    {
        const char* end = std::strstr(p + 2, "?>");
        return end != nullptr ? end + 1 : nullptr;
    }
    return std::strchr(p + 1, '>');
}

} // namespace

// Defined here because the unique_ptr needs the complete Parsed type to destroy it, and the header
// only declares it.
XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

XmlDocument::Result XmlDocument::Parse(std::string_view text, const char* path, int level)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    const Result result = ParseInPlace(copy.data(), path, level);
    // ParseInPlace creates a new Parsed, so the copy can be stored only afterwards. Moving a
    // vector keeps its heap block, so the nodes' pointers into it stay valid.
    m_parsed->text = std::move(copy);
    return result;
}

XmlDocument::Result XmlDocument::ParseInPlace(char* text, const char* path, int level)
{
    // Replaced before the scan, so a refused text leaves an empty document and not the previous
    // one.
    m_parsed = std::make_unique<Parsed>();
    m_parsed->path = path != nullptr ? path : "";
    if (const char* tooDeep = FindExcessiveNesting(text))
    {
        LogParseError(level, m_parsed->path.c_str(), "elements nested too deeply", tooDeep, text);
        return Result::TooDeep;
    }
    try
    {
        // The parser writes into text while decoding it, which is why it needs a modifiable
        // buffer.
        m_parsed->document.parse<rapidxml::parse_default>(text);
    }
    catch (const rapidxml::parse_error& error)
    {
        LogParseError(level, m_parsed->path.c_str(), error.what(), error.where<char>(), text);
        return Result::Malformed;
    }
    return Result::Parsed;
}

XmlNode XmlDocument::Root(const char* name) const
{
    return m_parsed != nullptr ? XmlNode(m_parsed->document.first_node(name)) : XmlNode();
}

XmlNode XmlDocument::RequireRoot(const char* name) const
{
    const XmlNode root = Root(name);
    if (!root)
        Log(LOG_ASSERT, "Could not find root node '%s' in %s\n", name, m_parsed != nullptr ? m_parsed->path.c_str() : "");
    return root;
}

// Creates the state on first use, so a document can be built without parsing anything; after a
// parse, additions go into the parsed tree.
XmlDocument::Parsed& XmlDocument::Contents()
{
    if (m_parsed == nullptr)
        m_parsed = std::make_unique<Parsed>();
    return *m_parsed;
}

XmlNode XmlDocument::AddElement(const XmlNode& parent, std::string_view name, std::string_view text)
{
    rapidxml::xml_document<char>& document = Contents().document;
    // Names and texts are copied into the document's own memory pool. An empty text is passed as
    // null because RapidXML takes a string size of 0 as a request to measure a zero-terminated
    // string.
    rapidxml::xml_node<char>* element = document.allocate_node(
        rapidxml::node_element, document.allocate_string(name.data(), name.size()),
        text.empty() ? nullptr : document.allocate_string(text.data(), text.size()), name.size(), text.size());
    // The new element lives in this document's pool, so parent must belong to this document too.
    auto* owner = parent.m_node != nullptr ? static_cast<rapidxml::xml_node<char>*>(const_cast<void*>(parent.m_node))
                                           : &document;
    owner->append_node(element);
    return XmlNode(element);
}

void XmlDocument::AddAttribute(const XmlNode& element, std::string_view name, std::string_view value)
{
    if (element.m_node == nullptr)
        return;
    rapidxml::xml_document<char>& document = Contents().document;
    auto* node = static_cast<rapidxml::xml_node<char>*>(const_cast<void*>(element.m_node));
    node->append_attribute(document.allocate_attribute(document.allocate_string(name.data(), name.size()),
                                                       document.allocate_string(value.data(), value.size()),
                                                       name.size(), value.size()));
}

std::string XmlDocument::Print() const
{
    std::string text;
    if (m_parsed != nullptr)
        rapidxml::print(std::back_inserter(text), m_parsed->document);
    return text;
}

const char* XmlDocument::FindExcessiveNesting(const char* text)
{
    int depth = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p != '<')
            continue;
        const char* end = nullptr;
        if (p[1] == '/')
        {
            // A closing tag at the top level stops the parser, so depth never goes below 0.
            if (depth > 0)
                --depth;
            end = std::strchr(p + 1, '>');
        }
        else if (p[1] == '!' || p[1] == '?')
            end = MarkupEnd(p);
        else
        {
            end = StartTagEnd(p);
            // A self-closing tag such as <a/> adds no depth, since ++depth runs only when the
            // character before '>' is not '/'. With a limit of 256, the 257th open element is
            // reported at its '<'.
            if (end != nullptr && end[-1] != '/' && ++depth > kMaxNesting)
                return p;
        }
        // Markup that never ends is left for the parser to report.
        if (end == nullptr)
            return nullptr;
        // Continuing from the end of the markup keeps a '<' inside a comment or quoted value from
        // being counted.
        p = end;
    }
    return nullptr;
}
