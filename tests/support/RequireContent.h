#pragma once

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

// True when ZIRK_REQUIRE_CONTENT=1: the test command sets it, so that in CI a test whose
// built content or tool is missing fails instead of skipping unseen.
inline bool IsContentRequired()
{
    const char* value = std::getenv("ZIRK_REQUIRE_CONTENT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Ends the current test unless present holds: a skip in a partial build, a failure naming
// what is missing when content is required. For SetUp and test bodies.
#define SKIP_UNLESS_BUILT(present, what)                                                            \
    do                                                                                              \
    {                                                                                               \
        if (!(present))                                                                             \
        {                                                                                           \
            if (IsContentRequired())                                                                \
                FAIL() << what << " (ZIRK_REQUIRE_CONTENT=1 requires every built file and tool)";   \
            GTEST_SKIP() << what;                                                                   \
        }                                                                                           \
    } while (0)
