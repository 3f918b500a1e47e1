/*
 * Feeds tables of inputs to the free text functions for splitting, reading truth values, resolving
 * relative paths and garbling, and compares the exact results. The odd rows matter most, since
 * they fix the behaviour at empty text, stray separators, surplus ".." and small buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "System/TextHelpers.h"

namespace {

TEST(SplitStringTest, ReadsPiecesLikeLinesOfAStream)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> pieces;
    };
    // A comma ends a piece as a newline ends a line, so a trailing one adds no empty piece: "a,b,"
    // gives two and "," gives one empty piece. Empty text gives none.
    const Case cases[] = {
        {"a,b,,c", {"a", "b", "", "c"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {",", {""}},
        {",a", {"", "a"}},
        {"a,,", {"a", ""}},
        {"single", {"single"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitString(c.text, ','), c.pieces) << '"' << c.text << '"';
}

TEST(StringToBoolTest, OnlyExactWordsOrANonZeroLeadingNumber)
{
    struct Case
    {
        const char* text;
        bool value;
    };
    // Only "true" and "True" count as words; other text is judged by its leading number. " 7x"
    // skips the space and reads 7, "x7" has no number, and the last row is too large for 64 bits
    // but must still count as non-zero.
    const Case cases[] = {
        {"", false},     {"true", true},  {"True", true},  {"TRUE", false}, {"false", false},
        {"2", true},     {"0", false},    {"-1", true},    {" 7x", true},   {"x7", false},
        {"99999999999999999999", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToBool(c.text), c.value) << '"' << c.text << '"';
    EXPECT_FALSE(StringToBool(nullptr));
}

// The buffer starts full of 'X', so the text ends correctly only if the function writes its own
// terminator. outSize must be at least 1 here, as the result is read back.
std::string Resolve(const char* base, const char* rel, size_t outSize = 260)
{
    std::vector<char> out(outSize, 'X');
    ResolveRelativePath(base, rel, out.data(), outSize);
    return std::string(out.data());
}

TEST(ResolveRelativePathTest, ResolvesAgainstTheFolderOfTheBaseFile)
{
    struct Case
    {
        const char* base;
        const char* rel;
        const char* result;
    };
    // The base loses its file name, then each ".." takes one folder off. From "gfx/a.anm2", three
    // of them cancel "gfx" and leave two. A "." and a doubled slash pass through unchanged.
    const Case cases[] = {
        {"gfx/monsters/a.anm2", "../sheets/b.png", "gfx/sheets/b.png"},
        {"gfx/monsters/a.anm2", "b.png", "gfx/monsters/b.png"},
        {"gfx/monsters/a.anm2", "../../b.png", "b.png"},
        {"a.anm2", "../b.png", "../b.png"},
        // A ".." kept above the top stays; a second one does not cancel it.
        {"a.anm2", "../../b.png", "../../b.png"},
        {"gfx/a.anm2", "../../../b.png", "../../b.png"},
        {"gfx/a.anm2", "./x//b.png", "gfx/./x//b.png"},
        {"gfx/a.anm2", "", "gfx/"},
        {"", "sheets/b.png", "sheets/b.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resolve(c.base, c.rel), c.result) << c.base << " + " << c.rel;
}

TEST(ResolveRelativePathTest, CutsTheResultToTheBufferAndTerminatesIt)
{
    // Eight bytes hold seven characters and the terminator, and one byte holds the terminator
    // alone. With size 0 there is no room even for that, so nothing may be written.
    EXPECT_EQ(Resolve("gfx/monsters/a.anm2", "b.png", 8), "gfx/mon");
    EXPECT_EQ(Resolve("gfx/monsters/a.anm2", "b.png", 1), "");
    char untouched = 'Q';
    ResolveRelativePath("a/b", "c", &untouched, 0);
    EXPECT_EQ(untouched, 'Q');
}

TEST(GarbleStringTest, MatchesTheReferenceGarbling)
{
    // Worked out with a separate implementation of the garbling: deletions, swaps both ways,
    // inserted letters and spaces all occur in these.
    struct Case
    {
        const char* text;
        const char* garbled;
    };
    const Case cases[] = {
        {"", ""},
        {"x", ""},
        {"abc", "ac"},
        {"Hello, world!", "ll o wodl"},
        {"Lantern Hall", "nteirn  Hall"},
        {"Seven silent stones", "Sevnes lntt satofnse"},
        {"Quick brown fox", "Quick bown  fox"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GarbleString(c.text), c.garbled) << c.text;
        // The same text must garble the same way each time, so the result may not depend on state
        // carried over between calls.
        EXPECT_EQ(GarbleString(c.text), GarbleString(c.text)) << c.text;
    }
}

} // namespace
