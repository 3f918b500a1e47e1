/*
 * Builds the XML text by appending to one string, room by room, in the order of the vector.
 * Attribute puts values between double quotes without escaping them, so free text has to pass
 * through Escaped first; here that is the room name. Doors and spawns keep their stored order,
 * which lets a dumped file compile back to the same sequence.
 */
#include "RoomsXmlWriter.h"

#include <cstdio>

namespace {

// Works one character at a time, so the ampersands it inserts are not escaped again. Single quotes
// stay as they are, since attribute values stand in double quotes.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Nine significant digits are enough to tell any two floats apart: 0.1f becomes 0.100000001, while
// 1.0f stays 1.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

// Narrow integer fields widen to long here and so print as numbers, not as characters.
std::string Attribute(const char* name, long value)
{
    return Attribute(name, std::to_string(value));
}

void WriteRoom(const CompiledRoom& room, std::string& out)
{
    const RoomLayout& layout = room.Layout;
    out += "  <room" + Attribute("type", layout.Type) + Attribute("variant", layout.Variant) +
           Attribute("subtype", layout.Subtype) + Attribute("name", Escaped(layout.Name)) +
           Attribute("difficulty", layout.Difficulty) + Attribute("weight", Number(layout.InitialWeight)) +
           Attribute("width", layout.Width) + Attribute("height", layout.Height) + Attribute("shape", layout.Shape);
    // Written only when set; roomc's compile command refuses rooms whose flags are not zero.
    if (layout.Flags != 0)
        out += Attribute("flags", static_cast<long>(layout.Flags));
    out += ">\n";
    for (const RoomDoorRecord& door : room.Doors)
        out += "    <door" + Attribute("x", door.X) + Attribute("y", door.Y) +
               Attribute("exists", door.Exists ? "true" : "false") + "/>\n";
    for (const RoomLayoutSpawn& spawn : layout.Spawns)
    {
        out += "    <spawn" + Attribute("x", spawn.X) + Attribute("y", spawn.Y) + ">\n";
        for (const RoomLayoutEntry& entry : spawn.Entries)
            out += "      <entity" + Attribute("type", entry.Type) + Attribute("variant", entry.Variant) +
                   Attribute("subtype", entry.Subtype) + Attribute("weight", Number(entry.Weight)) + "/>\n";
        out += "    </spawn>\n";
    }
    out += "  </room>\n";
}

} // namespace

std::string RoomsXmlWriter::Write(const std::vector<CompiledRoom>& rooms)
{
    std::string out = "<rooms>\n";
    for (const CompiledRoom& room : rooms)
        WriteRoom(room, out);
    out += "</rooms>\n";
    return out;
}
