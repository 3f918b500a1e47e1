#pragma once

#include <string>

// A text record, one line a call, of what the HUD and the minimap ask of the graphics layer
// while a log is attached: what is drawn where, with which tint. Tests compare it with golden
// lists; without a log nothing is formatted or kept, so a frame allocates nothing for it.
class HudDrawLog
{
public:
    // Attaches log (null detaches); the caller keeps it alive while attached.
    static void Attach(HudDrawLog* log);
    static bool IsAttached();
    // Appends one line to the attached log, if any.
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));

    std::string Text;
};
