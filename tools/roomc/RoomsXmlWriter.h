#pragma once

#include <string>
#include <vector>

#include "CompiledRoom.h"

// Writes rooms as rooms XML under one "rooms" element, every attribute spelled out and
// weights with enough digits to read back the same float.
class RoomsXmlWriter
{
public:
    static std::string Write(const std::vector<CompiledRoom>& rooms);
};
