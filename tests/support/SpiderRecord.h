#pragma once

#include <string>

#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"

// The bundled content has no spider; a mod's record lets the thrown ones be made.
inline void GiveSpidersARecord()
{
    const std::string text = R"(<entities version="5"><entity id="85" variant="0" baseHP="5" /></entities>)";
    ContentXmlDocument document;
    document.Parse("spiders.xml", text.data(), text.size());
    GetEntityConfig()->Read(document, "spiders.xml", true);
}
