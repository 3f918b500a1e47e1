#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

#include "System/XmlAttribute.h"

// One element of a parsed XML document, or an empty node where a lookup found nothing.
// Every read of an empty node answers its fallback, so readers chain lookups without
// checks. Valid while its document lives.
class XmlNode
{
public:
    XmlNode() = default;

    explicit operator bool() const { return m_node != nullptr; }
    std::string_view Name() const;
    // The element's own text; text after an encoded zero character is not part of it.
    const char* Text() const;

    // The text of the first child node of any kind, a CDATA section included; empty without one.
    const char* FirstNodeText() const;
    // The first child element with that name (any name for null).
    XmlNode FirstChild(const char* name = nullptr) const;
    // The next sibling element with that name (any name for null).
    XmlNode Next(const char* name = nullptr) const;
    XmlAttribute FirstAttribute() const;

    // The attribute's text, or null when the element has no such attribute.
    const char* Attribute(const char* name) const;
    bool Has(const char* name) const { return Attribute(name) != nullptr; }
    bool IsExactly(const char* name, const char* text) const;
    // The text, or empty when missing.
    std::string String(const char* name) const;
    // The leading decimal number, held within [min, max]; fallback when missing.
    int32_t Int(const char* name, int32_t fallback, int32_t min = INT32_MIN, int32_t max = INT32_MAX) const;
    // The leading number, held within [min, max]; fallback when missing.
    float Float(const char* name, float fallback, float min = -FLT_MAX, float max = FLT_MAX) const;
    // The leading number at full precision and range; fallback when missing.
    double Double(const char* name, double fallback) const;
    // "true", "True" or a non-zero number; fallback when missing.
    bool Bool(const char* name, bool fallback) const;

private:
    friend class XmlDocument;
    explicit XmlNode(const void* node) : m_node(node) {}

    const void* m_node = nullptr;
};
