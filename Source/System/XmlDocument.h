#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "System/Log.h"
#include "System/XmlNode.h"

// One parsed XML document. Every XML reader parses through it, so all share one nesting
// limit and one error message: "[err] Error when parsing xml file %s with the following
// error: %s, at position: %d\n".
class XmlDocument
{
public:
    // Real files nest a handful of elements deep; the parser recurses once per level.
    static constexpr int kMaxNesting = 256;

    enum class Result
    {
        Parsed,
        // Reading may go on with the top-level elements completed before the error.
        Malformed,
        // Refused before parsing; the document is empty.
        TooDeep,
    };

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses a copy of text. A failure is logged at level with path.
    Result Parse(std::string_view text, const char* path, int level = LOG_ASSERT);
    // Parses zero-terminated text in place; it must outlive the document.
    Result ParseInPlace(char* text, const char* path, int level = LOG_ASSERT);

    // The first top-level element of that name, or an empty node.
    XmlNode Root(const char* name) const;
    // As Root, logging "Could not find root node '%s' in %s\n" when there is none.
    XmlNode RequireRoot(const char* name) const;

    // Building a document to write: an element appended under parent (at the top level for an
    // empty node) holding text, an attribute appended to an element, and the whole document printed with
    // tab indentation. The texts are copied.
    XmlNode AddElement(const XmlNode& parent, std::string_view name, std::string_view text = {});
    void AddAttribute(const XmlNode& element, std::string_view name, std::string_view value);
    std::string Print() const;

    // Where elements first nest deeper than kMaxNesting in zero-terminated text, or null.
    // Follows the markup as the parser will, in one pass without recursion, so no input
    // can exhaust the stack.
    static const char* FindExcessiveNesting(const char* text);

private:
    struct Parsed;

    Parsed& Contents();

    std::unique_ptr<Parsed> m_parsed;
};
