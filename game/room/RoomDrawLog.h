#pragma once

#include <string>

// A text record, one line a call, of what the room's drawing code asks of the graphics layer
// while a log is attached. Tests compare it with golden lists; without a log nothing is
// formatted or kept.
class RoomDrawLog
{
public:
    // Attaches log (null detaches); the caller keeps it alive while attached.
    static void Attach(RoomDrawLog* log);
    static bool IsAttached();
    // Appends one line to the attached log, if any.
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));

    std::string Text;
};
