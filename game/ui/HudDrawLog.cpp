/*
 * Formats draw records and appends them as lines to the attached log, or drops them when there is
 * none. The log is borrowed, so detach it with null before it is destroyed.
 */
#include "ui/HudDrawLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

HudDrawLog* s_attached = nullptr;

} // namespace

void HudDrawLog::Attach(HudDrawLog* log)
{
    s_attached = log;
}

bool HudDrawLog::IsAttached()
{
    return s_attached != nullptr;
}

void HudDrawLog::Write(const char* format, ...)
{
    if (s_attached == nullptr)
        return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    // Records longer than 255 characters are cut.
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    s_attached->Text += line;
    s_attached->Text += '\n';
}
