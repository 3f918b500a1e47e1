/*
 * Tests a table that ties text keys to the members of a struct and uses that one description to
 * reset, read, write and recognise records. A constant table over a sample struct covers text,
 * integer, byte and float members with differing rules for values out of range. Tests begin with
 * the defaults, feed in key=value text through a reader, and look at the struct or the text that
 * comes out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "System/FieldTable.h"
#include "System/KeyValueReader.h"

namespace {

struct Sample
{
    std::string Name;
    int Count{};
    int Side{};
    uint8_t On{};
    float Level{};
    float Scale{};
    float Hidden{};
};

using SampleField = Field<Sample>;

// After key and member come the default, the lowest and highest value, what happens outside them,
// and whether Write lists the field. Clamp moves a value to the nearer limit, while Refuse keeps
// what the member had. The order of the rows is the order of the written lines.
constexpr SampleField kFields[] = {
    {"Name", &Sample::Name},
    {"Count", &Sample::Count, 3, -5, 5},
    {"Side", &Sample::Side, 10, 1, 100, SampleField::Outside::Refuse},
    {"On", &Sample::On, 1},
    {"Level", &Sample::Level, 0.5, 0.0, 1.0},
    {"Scale", &Sample::Scale, 2.0, 0.25, 8.0, SampleField::Outside::Refuse},
    {"Hidden", &Sample::Hidden, 7.0, -100.0, 100.0, SampleField::Outside::Clamp, false},
};

constexpr FieldTable<Sample> kTable{kFields};

Sample Defaults()
{
    Sample sample;
    // Makes sure Reset empties a text whose row names no default.
    sample.Name = "stale";
    kTable.Reset(sample);
    return sample;
}

TEST(FieldTableTest, ResetGivesEveryDefault)
{
    const Sample sample = Defaults();
    EXPECT_EQ(sample.Name, "");
    EXPECT_EQ(sample.Count, 3);
    EXPECT_EQ(sample.Side, 10);
    EXPECT_EQ(sample.On, 1);
    EXPECT_FLOAT_EQ(sample.Level, 0.5f);
    EXPECT_FLOAT_EQ(sample.Scale, 2.0f);
    EXPECT_FLOAT_EQ(sample.Hidden, 7.0f);
}

TEST(FieldTableTest, ReadChecksEachValueAgainstItsRange)
{
    // Count=9 is clamped to 5, but Side=101 is refused and stays 10. A whole number too large for
    // 32 bits still clamps to the right end. Values that are not finite as a float keep the
    // default instead of clamping: 1e39 exceeds the float maximum of about 3.4e38, so Level stays
    // 0.5 and does not become 1.
    const struct
    {
        const char* text;
        // The lambdas capture nothing, so they convert to plain function pointers.
        bool (*holds)(const Sample&);
    } cases[] = {
        {"Count=4", [](const Sample& s) { return s.Count == 4; }},
        {"Count=9", [](const Sample& s) { return s.Count == 5; }},
        {"Count=-99999999999", [](const Sample& s) { return s.Count == -5; }},
        {"Count=", [](const Sample& s) { return s.Count == 3; }},
        {"Side=100", [](const Sample& s) { return s.Side == 100; }},
        {"Side=101", [](const Sample& s) { return s.Side == 10; }},
        {"Side=0", [](const Sample& s) { return s.Side == 10; }},
        {"On=0", [](const Sample& s) { return s.On == 0; }},
        {"On=false", [](const Sample& s) { return s.On == 0; }},
        {"On=True", [](const Sample& s) { return s.On == 1; }},
        {"Level=0.25", [](const Sample& s) { return s.Level == 0.25f; }},
        {"Level=3", [](const Sample& s) { return s.Level == 1.0f; }},
        {"Level=nan", [](const Sample& s) { return s.Level == 0.5f; }},
        {"Level=-inf", [](const Sample& s) { return s.Level == 0.5f; }},
        {"Level=1e39", [](const Sample& s) { return s.Level == 0.5f; }},
        {"Scale=0.1", [](const Sample& s) { return s.Scale == 2.0f; }},
        {"Scale=8", [](const Sample& s) { return s.Scale == 8.0f; }},
        {"Hidden=-1000", [](const Sample& s) { return s.Hidden == -100.0f; }},
        {"Name=abc", [](const Sample& s) { return s.Name == "abc"; }},
        {"Name=", [](const Sample& s) { return s.Name.empty(); }},
        {"Other=1", [](const Sample& s) { return s.Count == 3 && s.On == 1 && s.Name.empty(); }},
    };
    for (const auto& c : cases)
    {
        // Fresh defaults for each case, so that "unchanged" has a known meaning.
        Sample sample = Defaults();
        kTable.Read(KeyValueReader(c.text), sample);
        EXPECT_TRUE(c.holds(sample)) << c.text;
    }
}

TEST(FieldTableTest, WriteListsTheWrittenKeysInTableOrder)
{
    Sample sample = Defaults();
    sample.Name = "x y";
    sample.Count = -2;
    // Floats are written with four decimals. 0.125 fits into them exactly and survives the round
    // trip; a finer value would be rounded.
    sample.Level = 0.125f;
    EXPECT_EQ(kTable.Write(sample), "Name=x y\r\nCount=-2\r\nSide=10\r\nOn=1\r\nLevel=0.1250\r\nScale=2.0000\r\n");

    Sample reread = Defaults();
    kTable.Read(KeyValueReader(kTable.Write(sample)), reread);
    EXPECT_EQ(reread.Name, "x y");
    EXPECT_EQ(reread.Count, -2);
    EXPECT_FLOAT_EQ(reread.Level, 0.125f);
}

TEST(FieldTableTest, AnyKeyOfTheTableMarksARecord)
{
    // Hidden is never written, yet it still counts as a key when read.
    EXPECT_TRUE(kTable.HasAnyKey(KeyValueReader("Hidden=1")));
    EXPECT_TRUE(kTable.HasAnyKey(KeyValueReader("junk\nOn=0")));
    // A key of the table with nothing behind the equals sign does not count.
    EXPECT_FALSE(kTable.HasAnyKey(KeyValueReader("Other=1\nOn=")));
    EXPECT_FALSE(kTable.HasAnyKey(KeyValueReader("")));
}

} // namespace
