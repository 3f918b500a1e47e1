#pragma once

#include <cstdint>

class SaveBytesReader;

// One section of an older progress file: a count, then that many items of one width. Items
// past capacity are stepped over; a byte item counts when above 0 as a signed byte.
class ProgressSectionReader
{
public:
    struct Layout
    {
        uint32_t Id;
        const char* CountMessage;
        uint32_t Width;
        uint32_t Capacity;
    };

    // field holds Capacity items of Width bytes; false when the section ends early.
    static bool Read(SaveBytesReader& in, const Layout& layout, uint8_t* field);
};
