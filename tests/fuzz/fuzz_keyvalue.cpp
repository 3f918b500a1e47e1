#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "System/KeyValueReader.h"
#include "System/TextHelpers.h"

// Parses the input and asks every getter for each key of the input's lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeyValueReader reader(text);
    for (const std::string& line : SplitString(text, '\n'))
    {
        const std::string key = line.substr(0, line.find('='));
        (void)reader.GetString(key);
        (void)reader.GetInt(key, -1);
        (void)reader.GetBool(key, true);
        (void)reader.GetFloat(key, 0.5f);
    }
    return 0;
}
