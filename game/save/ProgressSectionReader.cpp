/*
 * Copies one counted section into a record's field, keeping what both the format and the field can
 * hold and stepping over the rest.
 */
#include "save/ProgressSectionReader.h"

#include <algorithm>
#include <cstring>

#include "System/Log.h"
#include "save/SaveBytesReader.h"

bool ProgressSectionReader::Read(SaveBytesReader& in, const Layout& layout, uint8_t* field, uint32_t fieldItems)
{
    uint32_t count = 0;
    if (!in.U32(count))
        return false;
    if (count != layout.Capacity)
        Log(LOG_INFO, layout.CountMessage, static_cast<int>(count), static_cast<int>(layout.Capacity));
    // A count of 300 with capacity 200 and a field of 150 keeps 150 items and skips 150.
    const uint32_t stored = std::min({count, layout.Capacity, fieldItems});
    for (uint32_t i = 0; i < stored; ++i)
    {
        if (layout.Width == 1)
        {
            uint8_t byte = 0;
            if (!in.Byte(byte))
                return false;
            // Bytes 0x80 to 0xFF are negative as signed values, so they become 0.
            field[i] = static_cast<int8_t>(byte) > 0 ? 1 : 0;
            continue;
        }
        uint32_t value = 0;
        if (!in.U32(value))
            return false;
        std::memcpy(field + 4 * i, &value, 4);
    }
    // Items past what the field keeps are skipped, so the next section is read where it starts.
    return in.Skip(static_cast<uint64_t>(count - stored) * layout.Width);
}
