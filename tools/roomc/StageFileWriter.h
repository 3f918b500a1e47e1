#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CompiledRoom.h"

// Writes rooms in the stage room file format: "STB1", the room count, the records.
class StageFileWriter
{
public:
    // The whole file. False, with the reason in error, when a room holds a value its field
    // cannot carry (a negative difficulty, a name longer than 65535 bytes, ...).
    static bool Write(const std::vector<CompiledRoom>& rooms, std::string& out, std::string& error);
    // One room record appended to out.
    static bool AppendRoom(const CompiledRoom& room, std::string& out, std::string& error);
};
