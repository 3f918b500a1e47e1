#pragma once

#include <string>

// A text record, one line a call, of what the menu screens draw while a log is attached.
// Tests compare it with expected lists; without a log nothing is formatted or kept.
class MenuDrawLog
{
public:
    // Attaches log (null detaches); the caller keeps it alive while attached.
    static void Attach(MenuDrawLog* log);
    static bool IsAttached();
    // Appends one line to the attached log, if any.
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));

    std::string Text;
};
