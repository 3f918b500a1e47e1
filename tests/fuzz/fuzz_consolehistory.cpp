#include <cstddef>
#include <cstdint>
#include <string>

#include "../game/console/FakeConsoleHost.h"
#include "console/Console.h"

// Any console history file: the lines read must fit the console's limits, and writing them
// back and reading that again must give the same history.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FakeConsoleHost host;
    host.HistoryFile.assign(reinterpret_cast<const char*>(data), size);
    host.HistoryFileExists = true;
    Console console(&host);
    console.LoadHistory();
    if (console.GetHistory().size() > 64)
        __builtin_trap();
    for (const std::string& entry : console.GetHistory())
    {
        if (entry.empty() || entry.size() > 1023 || entry.find('\n') != std::string::npos || entry.back() == ' ')
            __builtin_trap();
    }
    console.SaveHistory();
    Console again(&host);
    again.LoadHistory();
    if (again.GetHistory() != console.GetHistory())
        __builtin_trap();
    return 0;
}
