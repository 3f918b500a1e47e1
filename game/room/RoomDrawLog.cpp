/*
 * Sends formatted draw lines to the one attached log and drops them while none is attached.
 */
#include "room/RoomDrawLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Borrowed, so the log must be detached with null before it dies.
RoomDrawLog* s_attached = nullptr;

} // namespace

void RoomDrawLog::Attach(RoomDrawLog* log)
{
    s_attached = log;
}

bool RoomDrawLog::IsAttached()
{
    return s_attached != nullptr;
}

void RoomDrawLog::Write(const char* format, ...)
{
    if (s_attached == nullptr)
        return;
    // Longer lines are cut at 255 characters.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    s_attached->Text += line;
    s_attached->Text += '\n';
}
