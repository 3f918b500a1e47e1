#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ui/GiantBook.h"

// Any "giantbook.xml": only ids inside the table may be filled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("giantbook.xml", data, size);
    GiantBook book;
    book.Load("giantbook.xml");
    for (int32_t id = 0; id < GiantBook::kEntryCount; ++id)
        if (book.Entries[id].Id != 0 && book.Entries[id].Id != id)
            __builtin_trap();
    return 0;
}
