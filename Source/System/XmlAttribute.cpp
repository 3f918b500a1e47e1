/*
 * Reads a RapidXML attribute through an untyped pointer that each accessor checks for null. Next
 * past the last attribute gives an empty one, which ends a loop over them.
 */
#include "System/XmlAttribute.h"

#include <rapidxml/rapidxml.hpp>

namespace {

const rapidxml::xml_attribute<char>* Get(const void* attribute)
{
    return static_cast<const rapidxml::xml_attribute<char>*>(attribute);
}

} // namespace

std::string_view XmlAttribute::Name() const
{
    return m_attribute != nullptr ? std::string_view(Get(m_attribute)->name(), Get(m_attribute)->name_size())
                                  : std::string_view();
}

const char* XmlAttribute::Value() const
{
    return m_attribute != nullptr ? Get(m_attribute)->value() : "";
}

XmlAttribute XmlAttribute::Next() const
{
    return XmlAttribute(m_attribute != nullptr ? Get(m_attribute)->next_attribute() : nullptr);
}
