/*
 * Reads the input as a challenge list twice into one table, the second time as a mod's, on top of
 * what the first pass left.
 */
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/Challenge.h"
#include "core/ContentXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContentXmlDocument document;
    document.Parse("challenges.xml", reinterpret_cast<const char*>(data), size);
    std::vector<Challenge> table;
    ReadChallenges(document, "challenges.xml", false, table);
    ReadChallenges(document, "mod/challenges.xml", true, table);
    return 0;
}
