/*
 * Feeds KeyValueReader small texts and checks which lines become key and value pairs, then how the
 * typed getters convert the stored text. An absent key gives the caller's default, while a present
 * value is converted even when it is not a number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "System/KeyValueReader.h"

namespace {

TEST(KeyValueReaderTest, WhichLinesAreKept)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* value; // null: the key is absent
    };
    // A line counts when splitting at "=" leaves a key and one value: "B=x=y" has a piece too many
    // and "Fullscreen=" one too few. Outer whitespace is trimmed, inner spaces stay, and a later
    // duplicate key wins.
    const Case cases[] = {
        {"  Volume = 5 \r", "Volume", "5"},
        {"\t\fKey\v=\tspaced value \t\r\n", "Key", "spaced value"},
        {"Fullscreen=", "Fullscreen", nullptr},
        {"Fullscreen =  \r", "Fullscreen", nullptr},
        {"=3", "", nullptr},
        {"  = 3", "", nullptr},
        {"A=1\nA=2", "A", "2"},
        {"B=x=y", "B", nullptr},
        // The second "=" ends the line, so the line still splits into two pieces.
        {"C=d=", "C", "d"},
        {"E==", "E", nullptr},
        {"NoEquals", "NoEquals", nullptr},
        {"Case=1", "case", nullptr},
        {"# Comment=1", "# Comment", "1"},
        {"First=1\r\n\r\n   \r\nSecond=2\r\n", "Second", "2"},
        {"Empty=\nEmpty=x", "Empty", "x"},
    };
    for (const Case& c : cases)
    {
        const KeyValueReader reader(c.text);
        const std::string expected = c.value != nullptr ? c.value : "";
        EXPECT_EQ(reader.GetString(c.key), expected) << '"' << c.text << '"';
        // No value in the table converts to -77, so getting it back means the default was used.
        EXPECT_EQ(reader.GetInt(c.key, -77) == -77, c.value == nullptr || expected.empty()) << '"' << c.text << '"';
    }
}

TEST(KeyValueReaderTest, TypedGettersConvertLikeTheCLibrary)
{
    const KeyValueReader reader("Volume=5\nGamma=0.5x\nName=abc\nOn=true\nUpper=TRUE\nTwo=2\n"
                                "Huge=99999999999\nTiny=-99999999999\nFar=1e400\nLead= 12px\n");
    EXPECT_EQ(reader.GetInt("Volume", 1), 5);
    EXPECT_EQ(reader.GetFloat("Gamma", 1.0f), 0.5f);
    EXPECT_EQ(reader.GetInt("Name", 9), 0) << "a present value converts, even to 0";
    EXPECT_EQ(reader.GetFloat("Name", 9.0f), 0.0f);
    EXPECT_TRUE(reader.GetBool("On", false));
    // "TRUE" is neither the lower-case word nor a non-zero number, so it reads as false despite
    // the default of true.
    EXPECT_FALSE(reader.GetBool("Upper", true));
    EXPECT_TRUE(reader.GetBool("Two", false));
    // Values outside the int range stop at its ends instead of wrapping round.
    EXPECT_EQ(reader.GetInt("Huge", 0), INT_MAX);
    EXPECT_EQ(reader.GetInt("Tiny", 0), INT_MIN);
    EXPECT_TRUE(std::isinf(reader.GetFloat("Far", 0.0f)));
    EXPECT_EQ(reader.GetInt("Lead", 0), 12);

    EXPECT_EQ(reader.GetInt("Missing", 42), 42);
    EXPECT_TRUE(reader.GetBool("Missing", true));
    EXPECT_EQ(reader.GetFloat("Missing", 2.5f), 2.5f);
    EXPECT_EQ(reader.GetString("Missing"), "");
}

} // namespace
