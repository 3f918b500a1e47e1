#include <cstddef>
#include <cstdint>

#include "save/PersistentGameData.h"

// Any save slot file: read with the checks after loading (with nowhere to save to).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PersistentGameData progress;
    progress.Read(data, size);
    return 0;
}
