#pragma once

#include <cstdint>

// The room-layout store: stages, curses, minibosses and the room layouts. Least form: its
// readers read nothing yet and report the file as unread.
class RoomConfig
{
public:
    // One room layout. Least form: what the room asks of it.
    struct Room
    {
        // RoomShape 1 to 12.
        int32_t Shape = 1;
        uint32_t Flags = 0;
    };

    bool LoadStages(const char*) { return false; }
    bool LoadCurses(const char*) { return false; }
    bool LoadMinibosses(const char*) { return false; }
};
