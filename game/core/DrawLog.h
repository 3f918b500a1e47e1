#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// A text record, one line a call, of what one part of the drawing code asks of the graphics
// layer while a log is attached: what is drawn where, with which tint. Tests compare it with
// golden lists; without a log nothing is formatted or kept, so a frame allocates nothing for
// it. Each part names its own log by a tag type, so attaching one does not record the others.
template <class Tag> class DrawLog
{
public:
    // Attaches log (null detaches); the caller keeps it alive while attached.
    static void Attach(DrawLog* log) { s_attached = log; }
    static bool IsAttached() { return s_attached != nullptr; }
    // Appends one line to the attached log, if any.
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)))
    {
        if (s_attached == nullptr)
            return;
        char line[256];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
        s_attached->Text += line;
        s_attached->Text += '\n';
    }

    std::string Text;

private:
    static inline DrawLog* s_attached = nullptr;
};
