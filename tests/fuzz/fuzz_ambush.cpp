#include <cstddef>
#include <cstdint>
#include <string>

#include "room/Ambush.h"

// Any "ambush.xml": every wave set, wave and entry read from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ambush ambush;
    ambush.LoadText("ambush.xml", std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
