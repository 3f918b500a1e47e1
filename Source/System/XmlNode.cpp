/*
 * Answers lookups on a RapidXML element held as an untyped pointer. The typed readers get their
 * text from Attribute, which returns null both for an empty node and for a missing attribute, so
 * one check covers both and selects the fallback. Text that is present but not numeric does not
 * select it: the number readers then yield 0, held within the limits where there are any.
 */
#include "System/XmlNode.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "System/TextHelpers.h"

namespace {

using Node = rapidxml::xml_node<char>;

const Node* Get(const void* node)
{
    return static_cast<const Node*>(node);
}

// With a null name RapidXML also returns text and CDATA nodes. In <a>hi<b/></a> the search from
// the first child steps over "hi" to b.
const Node* SkipToElement(const Node* node, const char* name)
{
    while (node != nullptr && node->type() != rapidxml::node_element)
        node = node->next_sibling(name);
    return node;
}

} // namespace

std::string_view XmlNode::Name() const
{
    return m_node != nullptr ? std::string_view(Get(m_node)->name(), Get(m_node)->name_size()) : std::string_view();
}

const char* XmlNode::Text() const
{
    return m_node != nullptr ? Get(m_node)->value() : "";
}

const char* XmlNode::FirstNodeText() const
{
    // Unlike FirstChild, this does not skip to an element, which is how a CDATA section's text can
    // be read.
    const auto* child = m_node != nullptr ? Get(m_node)->first_node() : nullptr;
    return child != nullptr ? child->value() : "";
}

XmlNode XmlNode::FirstChild(const char* name) const
{
    return XmlNode(m_node != nullptr ? SkipToElement(Get(m_node)->first_node(name), name) : nullptr);
}

XmlNode XmlNode::Next(const char* name) const
{
    return XmlNode(m_node != nullptr ? SkipToElement(Get(m_node)->next_sibling(name), name) : nullptr);
}

XmlAttribute XmlNode::FirstAttribute() const
{
    return XmlAttribute(m_node != nullptr ? Get(m_node)->first_attribute() : nullptr);
}

const char* XmlNode::Attribute(const char* name) const
{
    const rapidxml::xml_attribute<char>* attribute = m_node != nullptr ? Get(m_node)->first_attribute(name) : nullptr;
    return attribute != nullptr ? attribute->value() : nullptr;
}

bool XmlNode::IsExactly(const char* name, const char* text) const
{
    const char* value = Attribute(name);
    return value != nullptr && std::strcmp(value, text) == 0;
}

std::string XmlNode::String(const char* name) const
{
    const char* text = Attribute(name);
    return text != nullptr ? std::string(text) : std::string();
}

int32_t XmlNode::Int(const char* name, int32_t fallback, int32_t min, int32_t max) const
{
    const char* text = Attribute(name);
    if (text == nullptr)
        return fallback;
    // strtol rather than atoi: out-of-range numbers saturate instead of being undefined.
    const long value = std::strtol(text, nullptr, 10);
    // "12px" reads as 12, and "abc" as 0, which becomes 1 when min is 1. "5000000000" ends at max
    // whether or not long can hold it. min must not exceed max.
    return static_cast<int32_t>(std::clamp<long>(value, min, max));
}

float XmlNode::Float(const char* name, float fallback, float min, float max) const
{
    const char* text = Attribute(name);
    if (text == nullptr)
        return fallback;
    // A number too large for a float, such as "1e99", comes back as infinity and is then brought
    // down to max.
    const float value = std::strtof(text, nullptr);
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

double XmlNode::Double(const char* name, double fallback) const
{
    const char* text = Attribute(name);
    return text != nullptr ? std::strtod(text, nullptr) : fallback;
}

bool XmlNode::Bool(const char* name, bool fallback) const
{
    const char* text = Attribute(name);
    return text != nullptr ? StringToBool(text) : fallback;
}
