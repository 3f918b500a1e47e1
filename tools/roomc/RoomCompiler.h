#pragma once

#include <string>
#include <vector>

#include "CompiledRoom.h"

// Reads rooms for the compiler: a folder of rooms XML files, or a stage room file.
class RoomCompiler
{
public:
    // Every room of every ".xml" file of the folder, files in name order, rooms in document
    // order. False, with the reason in error, for a file without a "rooms" element, a room
    // the reader refused, or a second room of one type and variant.
    static bool ReadFolder(const std::string& folder, std::vector<CompiledRoom>& rooms, std::string& error);
    // The rooms of one rooms XML text.
    static bool ReadXml(const std::string& text, const std::string& name, std::vector<CompiledRoom>& rooms,
                        std::string& error);
    // The rooms of a stage room file's bytes with their door records. False for a file the
    // game would refuse or a record it would skip.
    static bool ReadStageFile(const std::string& bytes, const std::string& name, std::vector<CompiledRoom>& rooms,
                              std::string& error);
};
