/*
 * Reads small text files into groups of lines and picks groups with a seeded generator. A blank
 * line closes one group and opens the next, and a failed read leaves the groups already held. The
 * expected picks depend on both the seed and the way a value is turned into an index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "TempDir.h"
#include "ui/Fortunes.h"

namespace {

std::vector<std::vector<std::string>> GroupsOf(const Fortunes& fortunes)
{
    std::vector<std::vector<std::string>> groups;
    // Copies just the first Count lines, so unused places in a group do not enter the comparison.
    for (const Fortunes::Group& group : fortunes.Groups)
        groups.emplace_back(group.Lines, group.Lines + group.Count);
    return groups;
}

TEST(FortunesTest, ReadsLinesIntoGroupsOfAtMostThree)
{
    struct Case
    {
        const char* Name;
        const char* Text;
        std::vector<std::vector<std::string>> Groups;
    };
    // A group is open from the start, so there is one group more than there are blank lines: three
    // in a row after x give four groups, two of them empty.
    const Case cases[] = {
        {"a fourth line is dropped", "a\nb\nc\nd\n\ne\n", {{"a", "b", "c"}, {"e"}}},
        {"carriage returns go", "one\r\ntwo\r\n\r\nthree\r\n", {{"one", "two"}, {"three"}}},
        {"the last line needs no newline", "x\n\ny", {{"x"}, {"y"}}},
        {"a blank last line leaves an empty group", "x\n\n", {{"x"}, {}}},
        {"blank lines in a row make empty groups", "x\n\n\n\ny\n", {{"x"}, {}, {}, {"y"}}},
        {"an empty file is one empty group", "", {{}}},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        dir.WriteFile("fortunes.txt", c.Text);
        // A new object for each case keeps the groups of the last one out.
        Fortunes fortunes;
        ASSERT_TRUE(fortunes.Read((dir.Path() + "fortunes.txt").c_str()));
        EXPECT_EQ(GroupsOf(fortunes), c.Groups);
    }
}

TEST(FortunesTest, ALongLineIsCutAndAMissingFileKeepsTheGroups)
{
    TempDir dir;
    dir.WriteFile("long.txt", std::string(300, 'w') + "\n");
    Fortunes fortunes;
    ASSERT_TRUE(fortunes.Read((dir.Path() + "long.txt").c_str()));
    ASSERT_EQ(fortunes.Groups.size(), 1u);
    EXPECT_EQ(fortunes.Groups[0].Lines[0].size(), 255u);

    CapturedLog log;
    const std::string missing = dir.Path() + "missing.txt";
    EXPECT_FALSE(fortunes.Read(missing.c_str()));
    EXPECT_EQ(fortunes.Groups.size(), 1u);
    EXPECT_TRUE(log.Contains("[warn] Fortunes: could not open " + missing + ".\n"));
}

TEST(FortunesTest, TheGeneratorStepsOncePerPickAndChoosesByItsValue)
{
    TempDir dir;
    dir.WriteFile("f.txt", "g0\n\ng1\n\ng2\n\ng3\n\ng4\n");
    Fortunes fortunes;
    ASSERT_TRUE(fortunes.Read((dir.Path() + "f.txt").c_str()));
    RNG rng;
    rng.SetSeed(1234, 35);
    std::string picks;
    // Six picks from five groups; g3 comes twice running, so a pick does not rule out a repeat.
    for (int i = 0; i < 6; ++i)
        picks += fortunes.PickRandom(rng)->Lines[0] + " ";
    EXPECT_EQ(picks, "g4 g1 g3 g3 g0 g2 ");

    Fortunes empty;
    RNG other;
    other.SetSeed(1234, 35);
    // With no groups the result is null, which a caller has to check before using it.
    EXPECT_EQ(empty.PickRandom(other), nullptr);
    EXPECT_NE(other.GetSeed(), 1234u) << "the generator steps even with nothing to show";
}

} // namespace
