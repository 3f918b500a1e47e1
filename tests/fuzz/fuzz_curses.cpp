#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "room/RoomConfig.h"

// Any "curses.xml" or "minibosses.xml", read as the game's own and as a mod's addition.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzResource("curses.xml", data, size);
    RoomConfig config;
    config.LoadCurses("curses.xml", false);
    config.LoadCurses("curses.xml", true);
    config.LoadMinibosses("curses.xml");
    return 0;
}
