#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Filesys/BufferedStream.h"
#include "cutscene/SubtitleFile.h"

// Any subtitle file, read as a cutscene part reads the one it names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    ZIRK::Filesys::BufferedStream stream;
    LoadFuzzInput(stream, data, size);
    Cutscene::SubtitleFile::Read(stream);
    return 0;
}
