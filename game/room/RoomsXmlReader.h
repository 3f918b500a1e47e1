#pragma once

#include <functional>
#include <vector>

#include "room/RoomDoorRecord.h"
#include "room/RoomLayout.h"

class ContentXmlDocument;

// Reader of rooms XML: a "room" element with its "door" and "spawn" children describes one
// layout. A debug start reads a file with one "room" at the top; the room compiler reads
// files whose top element "rooms" holds many. A layout that cannot be used is refused with
// a message; spawns outside the room, and entries or doors outside the ranges of the stage
// file's fields, are dropped with a message.
class RoomsXmlReader
{
public:
    using RoomCallback = std::function<void(RoomLayout& layout, std::vector<RoomDoorRecord>& doors)>;

    // What a read passed over: rooms refused, and spawns, entries or doors dropped.
    struct Report
    {
        uint32_t Refused = 0;
        uint32_t Dropped = 0;
    };

    // The top "room" element into out, which it resets first (a blank layout when there is
    // none or it is refused). False when out stays blank for that reason.
    static bool ReadRoom(const ContentXmlDocument& document, const char* path, RoomLayout& out);
    // Every usable "room" under the top "rooms" element, in document order, with its door
    // records as written. False when the document has no "rooms" element.
    static bool ReadRooms(const ContentXmlDocument& document, const char* path, const RoomCallback& onRoom,
                          Report* report = nullptr);

    // The DoorSlot a rooms XML door at (x, y) marks, -1 for none; the inner walls of the L
    // shapes are not recognised here.
    static int32_t GetDoorSlot(int32_t x, int32_t y);
};

// The layout of a rooms XML file read for a debug start, in one program-wide record that
// each call overwrites. A file that cannot be opened or read gives a blank layout.
const RoomLayout& LoadCustomRoomFile(const char* path);
