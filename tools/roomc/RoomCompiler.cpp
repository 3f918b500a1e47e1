/*
 * Collects rooms from rooms XML text or from stage file bytes into a caller's vector, which it
 * appends to and doesn't clear. The folder route lists and sorts the files, sends each one through
 * ReadXml, and looks for clashes only once all are in, because two files may define the same room.
 * The stage route takes the room count from the header and reads that many records in order. When
 * a call returns false, the vector may still hold rooms read before the failure, so callers should
 * use it only after true.
 */
#include "RoomCompiler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "core/ContentXmlDocument.h"
#include "room/RoomsXmlReader.h"
#include "room/StageRoomFile.h"

namespace {

// Only type and variant make the key, so two rooms 1.5 clash even if their subtypes or names
// differ. Stops at the first repeat and names that pair in error.
bool HasDuplicate(const std::vector<CompiledRoom>& rooms, std::string& error)
{
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const CompiledRoom& room : rooms)
        if (!seen.insert({room.Layout.Type, room.Layout.Variant}).second)
        {
            error = "two rooms of type " + std::to_string(room.Layout.Type) + " and variant " +
                    std::to_string(room.Layout.Variant);
            return true;
        }
    return false;
}

} // namespace

bool RoomCompiler::ReadFolder(const std::string& folder, std::vector<CompiledRoom>& rooms, std::string& error)
{
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    for (const auto& item : std::filesystem::directory_iterator(folder, failure))
        if (item.is_regular_file(failure) && item.path().extension() == ".xml")
            files.push_back(item.path());
    if (failure)
    {
        error = "cannot list " + folder + ": " + failure.message();
        return false;
    }
    // Directory iteration has no specified order; sorting fixes the room order, and with it the
    // order of the compiled records.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!ReadXml(text, file.string(), rooms, error))
            return false;
    }
    return !HasDuplicate(rooms, error);
}

bool RoomCompiler::ReadXml(const std::string& text, const std::string& name, std::vector<CompiledRoom>& rooms,
                           std::string& error)
{
    ContentXmlDocument document;
    document.Parse(name.c_str(), text.data(), text.size());
    RoomsXmlReader::Report report;
    // The callback moves each accepted room out of the reader's arguments at once, before the
    // report is complete.
    const bool found = RoomsXmlReader::ReadRooms(
        document, name.c_str(),
        [&](RoomLayout& layout, std::vector<RoomDoorRecord>& doors) {
            rooms.push_back({std::move(layout), std::move(doors)});
        },
        &report);
    if (!found)
        error = name + ": no \"rooms\" element";
    else if (report.Refused != 0 || report.Dropped != 0)
        error = name + ": " + std::to_string(report.Refused) + " rooms refused and " + std::to_string(report.Dropped) +
                " spawns, entries or doors dropped";
    // One dropped spawn, entry or door fails the whole text, so a room is not compiled with parts
    // silently lost.
    return found && report.Refused == 0 && report.Dropped == 0;
}

bool RoomCompiler::ReadStageFile(const std::string& bytes, const std::string& name, std::vector<CompiledRoom>& rooms,
                                 std::string& error)
{
    StageRoomFile file;
    file.OpenBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name.c_str());
    uint32_t count = 0;
    if (!file.ReadHeader(count))
    {
        error = name + ": not a stage room file";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // A fresh room for each record, as the previous one was moved from.
        CompiledRoom room;
        const StageRoomFile::Result result = file.ReadRoom(room.Layout, &room.Doors);
        if (result != StageRoomFile::Result::Read)
        {
            // The index counts from zero: the third record is reported as room 2.
            error = name + ": room " + std::to_string(i) + " is damaged or unusable";
            return false;
        }
        rooms.push_back(std::move(room));
    }
    file.Finish();
    return true;
}
