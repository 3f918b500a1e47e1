/*
 * Reports a message on stderr and in the log, with null text or title replaced by an empty string.
 */
#include "Platform/Dialogs.h"

#include <cstdio>

#include "System/Log.h"

namespace ZIRK::Platform {

void ShowMessageBox(const char* text, const char* title)
{
    if (text == nullptr)
        text = "";
    if (title == nullptr)
        title = "";
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
    Log(LOG_ERROR, "%s: %s\n", title, text);
}

} // namespace ZIRK::Platform
