#pragma once

#include <string_view>

// One attribute of a parsed XML element; empty past the last one. Valid while its
// document lives.
class XmlAttribute
{
public:
    XmlAttribute() = default;

    explicit operator bool() const { return m_attribute != nullptr; }
    std::string_view Name() const;
    // Zero-terminated; text after an encoded zero character is not part of it.
    const char* Value() const;
    XmlAttribute Next() const;

private:
    friend class XmlNode;
    explicit XmlAttribute(const void* attribute) : m_attribute(attribute) {}

    const void* m_attribute = nullptr;
};
