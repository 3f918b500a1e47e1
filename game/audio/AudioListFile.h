#pragma once

#include "System/XmlDocument.h"

// A sound or music list read whole through the file manager and parsed. A
// parse error is logged and the document keeps what was read before it; a list
// nested too deeply is refused whole and reads as empty.
class AudioListFile
{
public:
    // False when the file is missing.
    bool Load(const char* path);
    const XmlDocument& GetDocument() const { return m_document; }

private:
    XmlDocument m_document;
};
