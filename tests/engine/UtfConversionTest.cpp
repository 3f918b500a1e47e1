/*
 * Checks two text converters and a validity check for single sequences against tables of known
 * bytes. UTF-8 to UTF-16 is strict: it stops at the first bad sequence and leaves the good text
 * before it, terminated. The other direction takes the 16-bit units one by one, surrogates
 * included, and stops at a fixed output size. Output buffers are larger than the converters may
 * use, so marker values in the spare room reveal a write past the end. The last test joins both
 * directions over the basic plane.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "Graphics/UtfConversion.h"

namespace {

using ZIRK::Graphics::IsLegalUtf8;
using ZIRK::Graphics::kUtf8ConversionBytes;
using ZIRK::Graphics::Utf16ToUtf8;
using ZIRK::Graphics::Utf8ToUtf16;

// Fills the output before a conversion. No expected text contains it, so a unit that still has
// this value was not written.
constexpr char16_t kGuard = 0xBEEF;

TEST(UtfConversionTest, Utf8ToUtf16ConvertsLegalTextAndStopsAtTheFirstFault)
{
    struct Case
    {
        const char* what;
        // Carries its own length, so the case with a zero byte in the middle passes three bytes
        // instead of ending at the first.
        std::string source;
        // Units of text the output may hold, not counting the terminator: "abc" with capacity 3
        // succeeds and puts its zero at index 3.
        uint32_t capacity;
        bool result;
        std::u16string expected; // what stands before the terminator
    };
    const Case cases[] = {
        {"empty", "", 8, true, u""},
        {"ascii", "Hi!", 8, true, u"Hi!"},
        {"two bytes", "\xC3\xA9", 8, true, u"\u00E9"},
        {"mixed", "h\xC3\xA9llo \xE2\x82\xAC", 16, true, u"h\u00E9llo \u20AC"},
        {"last two-byte", "\xDF\xBF", 8, true, u"\u07FF"},
        {"first three-byte", "\xE0\xA0\x80", 8, true, u"\u0800"},
        {"below the surrogates", "\xED\x9F\xBF", 8, true, u"\uD7FF"},
        {"U+FFFF", "\xEF\xBF\xBF", 8, true, std::u16string(1, char16_t(0xFFFF))},
        {"supplementary pair", "\xF0\x9F\x98\x80", 8, true, u"\xD83D\xDE00"},
        {"first supplementary", "\xF0\x90\x80\x80", 8, true, u"\xD800\xDC00"},
        {"last code point", "\xF4\x8F\xBF\xBF", 8, true, u"\xDBFF\xDFFF"},
        {"embedded zero byte", std::string("a\0b", 3), 8, true, std::u16string(u"a\0b", 3)},
        {"overlong two-byte zero", "\xC0\x80", 8, false, u""},
        {"overlong two-byte", "ab\xC1\xBF", 8, false, u"ab"},
        {"overlong three-byte", "\xE0\x80\xAF", 8, false, u""},
        {"overlong three-byte edge", "\xE0\x9F\xBF", 8, false, u""},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", 8, false, u""},
        {"high surrogate", "x\xED\xA0\x80", 8, false, u"x"},
        {"low surrogate", "\xED\xBF\xBF", 8, false, u""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 8, false, u""},
        {"lead F5", "\xF5\x80\x80\x80", 8, false, u""},
        {"five-byte form", "\xF8\x88\x80\x80\x80", 8, false, u""},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80", 8, false, u""},
        {"lone trailing byte", "a\x80z", 8, false, u"a"},
        {"trailing byte out of range", "\xE2\x28\xA1", 8, false, u""},
        {"ascii where a trailing byte belongs", "\xED\x41\x42", 8, false, u""},
        {"second trailing byte is a lead", "\xE2\x82\xC3", 8, false, u""},
        {"truncated at the end", "ab\xE2\x82", 8, false, u"ab"},
        {"truncated pair", "\xF0\x9F\x98", 8, false, u""},
        {"fills the capacity exactly", "abc", 3, true, u"abc"},
        {"one unit too many", "abcd", 3, false, u"abc"},
        {"pair needs two free units", "a\xF0\x9F\x98\x80", 2, false, u"a"},
        {"pair fits exactly", "a\xF0\x9F\x98\x80", 3, true, u"a\xD83D\xDE00"},
        {"no room at all", "a", 0, false, u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        char16_t out[20];
        std::fill(std::begin(out), std::end(out), kGuard);
        EXPECT_EQ(c.result,
                  Utf8ToUtf16(c.source.data(), static_cast<uint32_t>(c.source.size()), out, c.capacity));
        // Compared by length, since the expected text may itself hold a zero unit; the terminator
        // therefore needs its own check.
        EXPECT_EQ(c.expected, std::u16string(out, c.expected.size()));
        EXPECT_EQ(0, out[c.expected.size()]) << "terminator";
        // With capacity 8 the terminator may stand at index 8, so index 9 is the first that must
        // stay untouched. The largest capacity is 16, whose guard at index 17 still lies within
        // the 20 units.
        EXPECT_EQ(kGuard, out[c.capacity + 1]) << "nothing written past capacity + 1 units";
    }
}

// The range of the second byte depends on the lead: E0 needs at least A0, ED at most 9F, F0 at
// least 90 and F4 at most 8F. This shuts out overlong forms, surrogates and values above U+10FFFF.
// The lengths 0 and 5 are refused as well.
TEST(UtfConversionTest, IsLegalUtf8ChecksOneSequence)
{
    struct Case
    {
        std::string bytes;
        int length;
        bool legal;
    };
    const Case cases[] = {
        {"\x7F", 1, true},        {"\x80", 1, false},         {"\xC1", 1, false},
        {"\xC2\x80", 2, true},    {"\xC2\x7F", 2, false},     {"\xC2\xC0", 2, false},
        {"\xE0\xA0\x80", 3, true}, {"\xE0\x9F\x80", 3, false}, {"\xED\x9F\xBF", 3, true},
        {"\xED\xA0\x80", 3, false}, {"\xF0\x90\x80\x80", 4, true}, {"\xF0\x8F\x80\x80", 4, false},
        {"\xF4\x8F\x80\x80", 4, true}, {"\xF4\x90\x80\x80", 4, false}, {"\xF5\x80\x80\x80", 4, false},
        {"\xE1\x80\x7F", 3, false}, {"\xF1\x80\x80\xC0", 4, false}, {"A", 0, false},
        {"\xF8\x88\x80\x80\x80", 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.legal, IsLegalUtf8(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.length))
            << "length " << c.length << " lead " << static_cast<int>(static_cast<uint8_t>(c.bytes[0]));
}

// A surrogate pair is not joined into one four-byte sequence. D83D splits into the bits 1101,
// 100000 and 111101, which gives ED A0 BD; DE00 gives ED B8 80. Utf8ToUtf16 refuses such bytes, so
// a pair does not survive the way back.
TEST(UtfConversionTest, Utf16ToUtf8EncodesEachUnitAlone)
{
    struct Case
    {
        std::u16string source;
        std::string expected;
    };
    const Case cases[] = {
        {u"", ""},
        {u"A~", "A~"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {std::u16string(1, char16_t(0xFFFF)), "\xEF\xBF\xBF"},
        {u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
    };
    for (const Case& c : cases)
    {
        char out[kUtf8ConversionBytes + 1];
        EXPECT_TRUE(Utf16ToUtf8(c.source.data(), static_cast<uint32_t>(c.source.size()), out));
        EXPECT_EQ(c.expected, std::string(out));
    }
}

// A character is written whole or not at all. 4E00 takes three bytes, so 85 of them fill 255; the
// 86th would end at 258, and the result is false with 255 bytes kept. 00E9 takes two bytes, so 128
// of them fit exactly.
TEST(UtfConversionTest, Utf16ToUtf8StopsBeforeACharacterPastByte256)
{
    struct Case
    {
        char16_t unit;
        uint32_t count;
        bool result;
        uint32_t bytes;
    };
    const Case cases[] = {
        {0x4E00, 85, true, 255}, {0x4E00, 86, false, 255}, {u'a', 256, true, 256},
        {u'a', 257, false, 256}, {0x00E9, 128, true, 256}, {0x00E9, 129, false, 256},
    };
    for (const Case& c : cases)
    {
        const std::u16string source(c.count, c.unit);
        char out[kUtf8ConversionBytes + 2];
        // The terminator may stand at index kUtf8ConversionBytes at the latest, so the marker sits
        // one byte behind it.
        out[kUtf8ConversionBytes + 1] = '#';
        EXPECT_EQ(c.result, Utf16ToUtf8(source.data(), c.count, out)) << c.count;
        // Reading up to the zero byte also proves that a conversion cut short is terminated.
        EXPECT_EQ(c.bytes, std::string(out).size()) << c.count;
        EXPECT_EQ('#', out[kUtf8ConversionBytes + 1]);
    }
}

TEST(UtfConversionTest, RoundTripOfTheBasicPlaneWithoutSurrogates)
{
    // Starts at 1 because strlen below would take an encoded zero for the end of the text.
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit)
    {
        // Surrogates encode to bytes that Utf8ToUtf16 refuses, so they have no round trip.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const char16_t source = static_cast<char16_t>(unit);
        char bytes[kUtf8ConversionBytes + 1];
        ASSERT_TRUE(Utf16ToUtf8(&source, 1, bytes));
        // One unit of capacity plus the terminator.
        char16_t back[2] = {};
        ASSERT_TRUE(Utf8ToUtf16(bytes, static_cast<uint32_t>(std::strlen(bytes)), back, 1)) << unit;
        ASSERT_EQ(source, back[0]);
    }
}

} // namespace
