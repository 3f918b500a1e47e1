#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ui/Fortunes.h"

// Any fortunes or rules text: groups of at most three lines, each within the line limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("fortunes.txt", data, size);
    Fortunes fortunes;
    fortunes.Read("fortunes.txt");
    for (const Fortunes::Group& group : fortunes.Groups)
    {
        if (group.Count > Fortunes::kMaxLines)
            __builtin_trap();
        for (uint32_t i = 0; i < group.Count; ++i)
            if (group.Lines[i].size() > Fortunes::kMaxLineBytes)
                __builtin_trap();
    }
    return 0;
}
