/*
 * Runs command lines through RunCommandText against a fake host and checks both the text a line
 * printed and the calls it made on the game. Many commands are rows of one table that share a
 * single console and host; only the call record is cleared between rows, so other host state
 * carries over. Separate tests cover what needs a changed host or leaves its result elsewhere,
 * such as macros, whose steps show up in the history and the input line. The collectible id check
 * needs no console at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeConsoleHost.h"
#include "console/Console.h"

namespace {

using Calls = std::vector<std::string>;

class ConsoleCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        console.Init();
        // Ids 1 and 4 are the two lanterns in the fake, so listcollectibles must print both with
        // their counts. Id 2 exists but is not held, and must not be listed.
        host.HeldCollectibles = {{1, 2}, {4, 1}};
        // NextRandom returns this constant, so a command that draws a number does the same on each
        // run.
        host.RandomValue = 8;
        // Text that is not a key here, such as ABCD, gets Invalid from the fake, which is how the
        // table reaches "Invalid seed.".
        host.SeedAnswers = {{"ABCD EFGH", ConsoleHost::SeedAnswer::Restarted},
                            {"GOLDEN", ConsoleHost::SeedAnswer::Added},
                            {"SILVER", ConsoleHost::SeedAnswer::Removed},
                            {"COPPER", ConsoleHost::SeedAnswer::Conflict}};
    }

    // Declared before the console, which takes its address: members are built in this order and
    // destroyed in reverse, so the host outlives its user.
    FakeConsoleHost host;
    Console console{&host};
};

struct CommandCase
{
    // The command word need not be complete or exact: g, iveitem and givetim all reach giveitem.
    std::string Line;
    // Empty when the line prints nothing. An answer of several lines is joined by newlines, with
    // none at the end.
    std::string Printed;
    // Compared whole and in order, so an extra call fails too. An empty list beside an error means
    // the console refused by itself, as for stage 13, while challenge 40 is passed on and turned
    // down by the host.
    Calls Asked;
};

// Each line runs on its own; what it printed and what it asked of the game.
const CommandCase kCommandCases[] = {
    {"goto s.boss.5000", "Changed room.", {"room boss 5000"}},
    {"goto s.shop", "Changed room.", {"room shop 0"}},
    {"goto s.shop.", "Changed room.", {"room shop 0"}},
    {"goto s.nowhere.3", "Error changing room.", {"room nowhere 3"}},
    {"goto d.12", "Changed room.", {"room default 12"}},
    {"goto x.1", "Error changing room.", {}},
    {"goto sx", "", {}},
    {"gridspawn 1000.2", "", {"grid 1000 2 -1"}},
    {"gridspawn 1500 40", "", {"grid 1500 0 40"}},
    {"stage 3", "Changed stage.", {"stage 3 0"}},
    {"stage 4a", "Changed stage.", {"stage 4 1"}},
    {"stage 2b", "Changed stage.", {"stage 2 2"}},
    {"stage 8b", "Changed stage.", {"stage 8 2"}},
    {"stage 11a", "Changed stage.", {"stage 11 1"}},
    {"stage 12", "Changed stage.", {"stage 12 0"}},
    {"stage 9a", "Error changing stage.", {}},
    {"stage 10b", "Error changing stage.", {}},
    {"stage 12a", "Error changing stage.", {}},
    {"stage 13", "Error changing stage.", {}},
    {"stage 0", "Error changing stage.", {}},
    {"giveitem c1", "", {"give c 1"}},
    {"giveitem c3", "", {}},
    {"iveitem c4", "", {"give c 4"}},
    {"givetim t2", "", {"give t 2"}},
    {"g k1", "", {"give k 1"}},
    {"g p1", "", {"give p 1"}},
    {"g p0", "", {"give p 0"}},
    {"remove c2", "", {"remove c 2"}},
    {"r t1", "", {"remove t 1"}},
    {"r k1", "Removing cards has not been implemented.", {}},
    {"r p0", "Removing pills has not been implemented.", {}},
    {"g *", "What are you trying to do?", {}},
    {"r *", "Restoring players to zero collectibles/trinkets.", {"remove all"}},
    {"g lantern", "", {"give c 1"}},
    {"g GLASS_lantern", "", {"give c 4"}},
    {"g Iron Rod", "", {"drop active", "give c 2"}},
    {"r rod", "", {"drop active", "remove c 2"}},
    {"g wick", "", {"give t 2"}},
    {"g c5", "", {}},
    {"g c0", "", {}},
    {"g cz", "", {}},
    {"g p2", "", {}},
    {"g k2", "", {}},
    {"g nothing at all", "", {}},
    {"costumetest 4", "4 random costumes added.", {"costumes 4"}},
    {"costumetest", "5 random costumes added.", {"costumes 5"}},
    {"achievement 5", "Achievement unlocked.", {"achievement 5"}},
    {"achievement 403", "Achievement unlocked.", {"achievement 403"}},
    {"achievement 404", "Invalid achievement ID.", {}},
    {"achievement -1", "Invalid achievement ID.", {}},
    {"achievement *", "All achievements unlocked!", {"all achievements"}},
    {"achievement 1 2", "", {}},
    {"restart", "", {"restart -1"}},
    {"restart 3", "", {"restart 3"}},
    {"listcollectibles", "Brass Lantern:2,Glass Lantern:1", {}},
    {"seed", "ABCD EFGH", {}},
    {"seed ABCD EFGH", "", {"seed ABCD EFGH"}},
    {"seed ABCD", "Invalid seed.", {"seed ABCD"}},
    {"seed GOLDEN", "Added special seed.", {"seed GOLDEN"}},
    {"seed SILVER", "Removed special seed.", {"seed SILVER"}},
    {"seed COPPER", "Special seed conflicts with the current stack.", {"seed COPPER"}},
    {"clearseeds", "", {"clear seeds"}},
    {"challenge 4", "", {"challenge 4"}},
    {"challenge 40", "Invalid challenge ID.", {"challenge 40"}},
    {"challenge", "Invalid challenge ID.", {}},
    {"combo 3.2", "", {"pool 3 2"}},
    {"combo 30", "", {"pool 0 1"}},
    {"combo .4", "", {"pool 0 4"}},
    {"combo 5.", "", {"pool 5 1"}},
    {"cutscene 7", "", {"cutscene 7"}},
    {"restock", "Shop is fully restocked.", {"restock"}},
    {"clearcache", "", {"clear cache"}},
    {"playsfx 12", "", {"sound 12 1.000000"}},
    {"playsfx 12 0.5", "", {"sound 12 0.500000"}},
    {"curse 1 2", "", {}},
    {"reseed", "Changed stage.", {"reseed"}},
    {"eggs", "All easter eggs unlocked in main menu.\nOn the easter eggs menu press Q+E+Tab\nor LB+RB+X to remove one from the list.",
     {"eggs"}},
    {"luamod My Mod", "Success!", {"mod my mod"}},
    {"luamod other", "Failed to run mod!", {"mod other"}},
    {"reloadshaders", "", {"reload shaders"}},
};

TEST_F(ConsoleCommandsTest, EachCommandPrintsItsMessageAndAsksTheGame)
{
    for (const CommandCase& c : kCommandCases)
    {
        // The host lives through the whole table, so without this each row would also see the
        // calls of the rows before it.
        host.Calls.clear();
        EXPECT_EQ(console.RunCommandText(c.Line), c.Printed) << c.Line;
        EXPECT_EQ(host.Calls, c.Asked) << c.Line;
    }
}

// In wave mode the stage type passed on is 3 whatever letter is typed: 4a gives "stage 4 3" here
// but "stage 4 1" in the table.
TEST_F(ConsoleCommandsTest, WaveModeIgnoresTheStageLetter)
{
    host.WaveMode = true;
    console.RunCommandText("stage 4a");
    EXPECT_EQ(host.Calls, Calls{"stage 4 3"});
    host.Calls.clear();
    EXPECT_EQ(console.RunCommandText("stage 7"), "Changed stage.");
    EXPECT_EQ(console.RunCommandText("stage 8"), "Error changing stage.") << "the waves end on the seventh floor";
    // Only stage 7 was recorded, so stage 8 was refused before the host was asked.
    EXPECT_EQ(host.Calls, Calls{"stage 7 3"});
}

// "m sg 4 7" shows the two orders: calls are listed as they ran, stage before room, while the
// history has the newest step first.
TEST_F(ConsoleCommandsTest, MacrosRunTheirStepsAsTypedLines)
{
    const struct
    {
        std::string Line;
        Calls Asked;
        // The steps enter the history; the macro line itself, run by a script, does not.
        std::vector<std::string> Steps;
    } cases[] = {
        {"macro ms", {"room boss 5000"}, {"goto s.boss.5000"}},
        {"m sg 4 7", {"stage 4 0", "room boss 7"}, {"goto s.boss.7", "stage 4"}},
        {"m g 12", {"room default 12"}, {"goto d.12"}},
        {"m gb", {"room boss 0"}, {"goto s.boss."}},
        {"m unknown", {}, {}},
    };
    for (const auto& c : cases)
    {
        host.Calls.clear();
        const size_t before = console.GetHistory().size();
        console.RunCommandText(c.Line);
        EXPECT_EQ(host.Calls, c.Asked) << c.Line;
        // New entries go in at the front, so the growth in size is the length of the new part.
        // This works because none of the steps repeats an earlier one.
        const std::vector<std::string> added(console.GetHistory().begin(),
                                             console.GetHistory().begin() +
                                                 static_cast<std::ptrdiff_t>(console.GetHistory().size() - before));
        EXPECT_EQ(added, c.Steps) << c.Line;
    }
}

TEST_F(ConsoleCommandsTest, TheFirstMacroLeavesAGotoToComplete)
{
    console.RunCommandText("m fc");
    EXPECT_EQ(console.GetInput(), "goto ");
    EXPECT_EQ(console.GetHistory().front(), "giveitem Pad");
    // A flag index is one less than the typed number, so these come from debug 3, 8 and 9. The
    // outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(host.ToggledFlags, (std::vector<int32_t>{2, 7, 8}));
}

// A plain TEST, because the check is static and cannot depend on the items a host offers. Pairs
// such as 42 and 43, or 552 and 553, stand on both sides of an edge.
TEST(ConsoleCollectibleIdTest, TheRangeLeavesOutTheUnusedIds)
{
    const struct
    {
        int32_t Id;
        bool Valid;
    } cases[] = {{0, false}, {1, true}, {42, true}, {43, false}, {59, false}, {60, true}, {61, false},
                 {235, false}, {263, false}, {552, true}, {553, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Console::IsValidCollectibleID(c.Id), c.Valid) << c.Id;
}

} // namespace
