/*
 * Appends formatted lines to the one attached log, and returns at once when there is none.
 */
#include "ui/MenuDrawLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

MenuDrawLog* s_attached = nullptr;

} // namespace

void MenuDrawLog::Attach(MenuDrawLog* log)
{
    s_attached = log;
}

bool MenuDrawLog::IsAttached()
{
    return s_attached != nullptr;
}

void MenuDrawLog::Write(const char* format, ...)
{
    if (s_attached == nullptr)
        return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    // Keeps at most 255 characters and the closing null, so a longer line is cut short.
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    s_attached->Text += line;
    s_attached->Text += '\n';
}
