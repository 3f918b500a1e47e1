#pragma once

#include <string>

#include "System/XmlDocument.h"
#include "audio/Music.h"

// Gives the music a table of tracks 1..count whose files do not exist, so the choices can be
// followed without playing anything.
inline bool LoadNumberedTracks(Music& music, int count)
{
    std::string text = "<music root=\"music/\">";
    for (int id = 1; id <= count; ++id)
        text += "<track id=\"" + std::to_string(id) + "\" name=\"t\" path=\"missing_" + std::to_string(id) +
                ".ogg\" loop=\"true\"/>";
    text += "</music>";
    XmlDocument document;
    document.Parse(text, "music.xml");
    return music.ReadXml(document, false);
}
