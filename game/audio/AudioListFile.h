#pragma once

#include <rapidxml/rapidxml.hpp>
#include <vector>

// A sound or music list read whole through the file manager and parsed. A
// parse error is logged and the document keeps what was read before it.
class AudioListFile
{
public:
    // False when the file is missing.
    bool Load(const char* path);
    rapidxml::xml_document<>& GetDocument() { return m_document; }

private:
    std::vector<char> m_text;
    rapidxml::xml_document<> m_document;
};
