/*
 * Checks that key configurations survive a round trip through text, comparing the two record lists
 * in order. Input refused at the first parse just ends the run, but a refused printout or a
 * differing record traps.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Input/KeyConfigs.h"

namespace {

bool SameRecords(const KeyConfigs& a, const KeyConfigs& b)
{
    // Equal counts are settled first, so the loop can index both lists by the same number.
    if (a.GetRecords().size() != b.GetRecords().size())
        return false;
    for (size_t i = 0; i < a.GetRecords().size(); ++i)
    {
        const KeyConfig& x = a.GetRecords()[i];
        const KeyConfig& y = b.GetRecords()[i];
        if (x.name != y.name)
            return false;
        for (int action = 0; action < ZIRK::Input::kActionCount; ++action)
        {
            if (x.bindings[action][0] != y.bindings[action][0] || x.bindings[action][1] != y.bindings[action][1])
                return false;
        }
    }
    return true;
}

} // namespace

// Reads the input as a key configuration file; whatever it yields must print
// and read back to the same records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    // No length is passed to the parser, so the zero marks the end, also for empty input.
    text.push_back('\0');
    KeyConfigs configs;
    if (!configs.LoadFromText(text.data(), "fuzz"))
        return 0;
    std::string printed = configs.BuildDocument();
    KeyConfigs reread;
    if (!reread.LoadFromText(printed.data(), "printed") || !SameRecords(configs, reread))
        __builtin_trap();
    return 0;
}
