#pragma once

#include <cstddef>
#include <cstdint>

#include "System/XmlDocument.h"

// One content XML file read whole through the file manager and parsed. A parse error is
// logged and the document keeps the elements completed before it.
class ContentXmlDocument
{
public:
    // Larger files are refused unread.
    static constexpr uint32_t kMaxFileSize = 32u << 20;

    // False when the file cannot be opened or is too large. A file that does not parse still
    // counts as opened.
    bool Open(const char* path);
    // Parses text that is already in memory; path only names it in messages.
    void Parse(const char* path, const char* text, size_t length);

    // The root element of that name, or an empty node after logging
    // "Could not find root node '%s' in %s\n".
    XmlNode Root(const char* name) const { return m_document.RequireRoot(name); }

private:
    XmlDocument m_document;
};
