/*
 * Drives a console the way a player and the game loop would and checks its output lines, input
 * line, history, scrolling, sliding and drawing. A test presses keys on the fake host, calls
 * Update so the console reads them, then calls NextFrame so the press is no longer new;
 * UpdateTimers moves the slide separately. Output and history are both indexed from the newest
 * entry, and output index 0 is the line still open for appending. Characters are accepted only
 * once the console has been opened, so tests that type call OpenFully first or open a console
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "FakeConsoleHost.h"

namespace {

// The fake matches keys by plain number, so these must equal the codes the console asks for; a
// wrong one would just look like a key that is never pressed.
constexpr int32_t kKeyV = 86;
constexpr int32_t kKeyEscape = 256;
constexpr int32_t kKeyEnter = 257;
constexpr int32_t kKeyBackspace = 259;
constexpr int32_t kKeyUp = 265;
constexpr int32_t kKeyPageUp = 266;
constexpr int32_t kKeyEnd = 269;
constexpr int32_t kKeyPadMinus = 333;
constexpr int32_t kKeyPadPlus = 334;
constexpr int32_t kKeyLeftControl = 341;

class ConsoleTest : public ::testing::Test
{
protected:
    // Init also writes the banner, so the output is not empty when a test starts. It is the oldest
    // line and counts in every index and size below.
    void SetUp() override { console.Init(); }

    // Twenty steps are more than the fifteen needed to reach full height, so tests begin with the
    // slide finished.
    void OpenFully()
    {
        console.Open();
        for (int i = 0; i < 20; ++i)
            console.UpdateTimers();
    }

    void Type(const std::string& text)
    {
        // The cast keeps a char above 127 from turning into a negative code where char is signed.
        for (char character : text)
            console.OnCharacter(static_cast<unsigned char>(character));
    }

    // Types a line and presses Enter, as a player does.
    void Enter(const std::string& line)
    {
        Type(line);
        host.Press(kKeyEnter);
        console.Update();
        // Press put the key in both sets and NextFrame empties only the triggered one, so Enter
        // must be taken out of Held by hand or it would still count as down in later updates.
        host.Held.erase(kKeyEnter);
        host.NextFrame();
    }

    // Holds a key for frames frames.
    void Hold(int32_t key, int frames)
    {
        host.Press(key);
        for (int i = 0; i < frames; ++i)
        {
            console.Update();
            host.NextFrame();
        }
        host.Held.erase(key);
        // One more update with the key up lets the console see the release before the test goes
        // on.
        console.Update();
    }

    // After a command with a one-line answer, index 1 is the answer and index 2 the echoed
    // command. The index is not checked, so the line must exist.
    std::string Line(size_t index) const { return console.GetOutput()[index].Text; }

    FakeConsoleHost host;
    Console console{&host};
};

TEST_F(ConsoleTest, OutputAppendsToTheOpenLineAndTakesTheLastColour)
{
    console.PrintColor(0xFF111111u, "a");
    // No newline came after "a", so "b" joins it and the whole line takes the second colour. The
    // newline then closes the line, and "c" starts a new one.
    console.PrintColor(0xFF222222u, "b\n");
    console.PrintColor(0xFF333333u, "c");
    ASSERT_EQ(console.GetOutput().size(), 3u);
    EXPECT_EQ(Line(0), "c");
    EXPECT_EQ(console.GetOutput()[0].Color, 0xFF333333u);
    EXPECT_EQ(Line(1), "ab");
    EXPECT_EQ(console.GetOutput()[1].Color, 0xFF222222u);
    EXPECT_EQ(Line(2), "Harrowdeep+ Console");
    // Lifetime 0 keeps the banner out of the faded display of a closed console, where only recent
    // lines are drawn.
    EXPECT_EQ(console.GetOutput()[2].Lifetime, 0);
}

TEST_F(ConsoleTest, OutputDropsTheOldestLinesPast1024)
{
    for (int i = 0; i < 1100; ++i)
        console.Print("L%d\n", i);
    // The open line counts towards the limit. With L1099 at index 1, index k holds L(1100 - k), so
    // the last index, 1023, holds L77.
    EXPECT_EQ(console.GetOutput().size(), 1024u);
    EXPECT_EQ(console.GetOutput().back().Text, "L77");
    EXPECT_EQ(Line(1), "L1099");
}

TEST_F(ConsoleTest, AFormattedPrintKeepsAtMost4095Characters)
{
    const struct
    {
        size_t Length;
        size_t Kept;
    } cases[] = {{4095, 4095}, {4096, 4095}};
    for (const auto& c : cases)
    {
        // Closes the line left by the previous case; otherwise the new text would be appended to
        // it and the size would be the sum of both.
        console.Print("\n");
        console.Print("%s", std::string(c.Length, 'x').c_str());
        EXPECT_EQ(Line(0).size(), c.Kept) << c.Length;
    }
}

TEST_F(ConsoleTest, LinesWrapAfterTheLastSpaceOrPunctuationOfARow)
{
    // 200 pixels wide, 20 of margin, 10 per character: 18 characters to a row.
    const struct
    {
        std::string Text;
        // Offsets into the text where each row begins. In the third case the eighteenth character
        // falls inside "dddd", so the row breaks after the space at 14 and the next starts at 15.
        // Forty x characters offer no such place and are cut at every 18.
        std::vector<uint16_t> Rows;
    } cases[] = {
        {"abcdefghijklmnopqr", {0}},
        {"abcdefghijklmnopqrs", {0, 18}},
        {"aaaa bbbb cccc dddd eeee", {0, 15}},
        {"aaaaaaaaaaaaaaaa,bbbbbbbbbb", {0, 17}},
        {std::string(40, 'x'), {0, 18, 36}},
    };
    for (const auto& c : cases)
    {
        // Starts each case from empty output, so index 0 holds this text alone.
        console.Clear();
        console.AddOutput(c.Text, Console::kDefaultColor, 150);
        EXPECT_EQ(console.GetOutput()[0].RowStarts, c.Rows) << c.Text;
    }
}

// A new screen size wraps the kept lines again: 300 pixels give 28 characters to a row.
TEST_F(ConsoleTest, ANewScreenWidthWrapsTheKeptLinesAgain)
{
    console.AddOutput(std::string(40, 'x'), Console::kDefaultColor, 150);
    ASSERT_EQ(console.GetOutput()[0].RowStarts, (std::vector<uint16_t>{0, 18, 36}));
    host.Width = 300;
    console.Relayout();
    // The old starts 18 and 36 must be replaced, not added to: 40 characters at 28 to a row break
    // only once.
    EXPECT_EQ(console.GetOutput()[0].RowStarts, (std::vector<uint16_t>{0, 28}));
}

TEST_F(ConsoleTest, ScrolledViewStaysOnItsTextAndClampsAtTheTop)
{
    for (int i = 1; i <= 10; ++i)
        console.Print("%d\n", i);
    OpenFully();
    EXPECT_EQ(console.GetScroll(), (Console::ScrollPosition{1, 0}));
    // 150 / 15 - 7 = 3 rows of view: the top shows the banner's two rows and "1".
    Hold(kKeyPageUp, 100);
    EXPECT_EQ(console.GetScroll(), (Console::ScrollPosition{10, 0}));
    EXPECT_EQ(Line(10), "1");
    console.Print("11\n");
    // Printing pushed each line one index further back, so the position moves from 10 to 11 to
    // keep showing the same text.
    EXPECT_EQ(console.GetScroll(), (Console::ScrollPosition{11, 0}));
    EXPECT_EQ(Line(11), "1");
    // Already at the top, so one more page up must change nothing.
    Hold(kKeyPageUp, 1);
    EXPECT_EQ(console.GetScroll(), (Console::ScrollPosition{11, 0}));
    // A modifier only has to be held, so it goes straight into Held without being triggered.
    host.Held.insert(kKeyLeftControl);
    host.Press(kKeyEnd);
    console.Update();
    EXPECT_EQ(console.GetScroll(), (Console::ScrollPosition{1, 0}));
}

// The first update deletes one character, then nothing happens until update 21, and from there
// each second update deletes another. For 26 frames that is updates 1, 21, 23 and 25, so 4
// characters.
TEST_F(ConsoleTest, HeldKeysRepeatAfterTwentyUpdatesOnEverySecond)
{
    const struct
    {
        int Frames;
        size_t Deleted;
    } cases[] = {{1, 1}, {20, 1}, {21, 2}, {22, 2}, {23, 3}, {26, 4}};
    for (const auto& c : cases)
    {
        // Each case gets its own host and console, so the count of held updates starts from zero.
        FakeConsoleHost keys;
        Console typing(&keys);
        typing.Init();
        typing.Open();
        // One timer step is enough for typed characters to be accepted; the slide need not be
        // finished.
        typing.UpdateTimers();
        for (int i = 0; i < 30; ++i)
            typing.OnCharacter('x');
        keys.Press(kKeyBackspace);
        for (int i = 0; i < c.Frames; ++i)
        {
            typing.Update();
            keys.NextFrame();
        }
        EXPECT_EQ(typing.GetInput().size(), 30u - c.Deleted) << c.Frames << " frames";
    }
}

TEST_F(ConsoleTest, OpensOnlyWithAModAndSlidesInFourteenSteps)
{
    host.ModEnabled = false;
    host.OpenRequest = true;
    console.Update();
    EXPECT_EQ(console.GetState(), Console::kStateClosed);
    EXPECT_FALSE(console.UpdateTimers());

    host.ModEnabled = true;
    console.Update();
    EXPECT_EQ(console.GetState(), Console::kStateOpening);
    // The game's own keys are switched off while the console is open and come back as soon as
    // closing starts, before the slide ends.
    EXPECT_FALSE(host.GlobalKeys);
    EXPECT_EQ(host.CharacterInstalls, 1);
    // Height by timer: 0 at the first step, full from the step whose timer is 14.
    const float full = 149.0f;
    // Step n shows timer n - 1, and the height is full * (1 - (1 - timer / 14)^2). At step 8 the
    // timer is 7, half of 14, which gives 1 - 0.25 = 0.75.
    const struct
    {
        int Steps;
        float Height;
    } opening[] = {{1, 0.0f}, {8, 0.75f * full}, {14, (1.0f - 1.0f / 196.0f) * full}, {15, full}, {30, full}};
    // Steps are totals since opening, so the count runs on from one case to the next.
    int done = 0;
    for (const auto& step : opening)
    {
        for (; done < step.Steps; ++done)
            EXPECT_TRUE(console.UpdateTimers());
        EXPECT_EQ(console.GetState(), Console::kStateOpen);
        EXPECT_NEAR(console.GetHeight(), step.Height, 1e-3f) << step.Steps;
    }

    // Escape is held but not triggered here, and that alone closes the console.
    host.Held.insert(kKeyEscape);
    console.Update();
    host.Held.erase(kKeyEscape);
    EXPECT_EQ(console.GetState(), Console::kStateClosing);
    EXPECT_TRUE(host.GlobalKeys);
    for (int i = 0; i < 14; ++i)
        console.UpdateTimers();
    EXPECT_EQ(console.GetState(), Console::kStateClosing);
    // Closing also starts fast and ends slowly: with 13 of 14 parts done the height is (1/14)^2 of
    // full. The fifteenth step then closes it.
    EXPECT_NEAR(console.GetHeight(), (1.0f / 196.0f) * full, 1e-4f);
    console.UpdateTimers();
    EXPECT_EQ(console.GetState(), Console::kStateClosed);
    EXPECT_FALSE(console.UpdateTimers());
}

TEST_F(ConsoleTest, HistoryLoadsSixtyFourEntriesAndSavesNewestFirst)
{
    host.HistoryFileExists = true;
    // Entries carry trailing spaces and CRLF, and a blank line follows cmd3. Loading must trim the
    // former and skip the latter, or cmd63 would not be the last of the 64.
    for (int i = 0; i < 100; ++i)
        host.HistoryFile += "cmd" + std::to_string(i) + "  \r\n" + (i == 3 ? "\r\n" : "");
    // SetUp already ran Init without a file, so a second call is needed to load this one.
    console.Init();
    ASSERT_EQ(console.GetHistory().size(), 64u);
    EXPECT_EQ(console.GetHistory().front(), "cmd0");
    EXPECT_EQ(console.GetHistory().back(), "cmd63");

    OpenFully();
    Enter("time");
    host.Held.insert(kKeyEscape);
    console.Update();
    // The limit of 64 applies to loading only: with the new command, 65 entries are written when
    // Escape closes the console.
    std::string expected = "time\r\n";
    for (int i = 0; i < 64; ++i)
        expected += "cmd" + std::to_string(i) + "\r\n";
    EXPECT_EQ(host.HistoryFile, expected);
}

TEST_F(ConsoleTest, HistoryFileIsDeletedWithoutAModOrWhenNotSaved)
{
    for (const bool modEnabled : {false, true})
    {
        host.ModEnabled = modEnabled;
        // Exactly one of the two conditions fails in each round, which shows that either is enough
        // to delete the file.
        host.HistorySaved = modEnabled ? false : true;
        host.HistoryFileExists = true;
        host.HistoryFile = "spawn 10\r\n";
        console.Init();
        EXPECT_FALSE(host.HistoryFileExists);
        EXPECT_TRUE(console.GetHistory().empty());
    }
}

TEST_F(ConsoleTest, RerunningARecalledCommandMovesItToTheFront)
{
    OpenFully();
    Enter("debug 1");
    Enter("debug 2");
    Enter("debug 3");
    host.Press(kKeyUp);
    console.Update();
    host.NextFrame();
    // Key released and frame ended, so the next Up counts as a fresh press and goes one entry
    // further back.
    host.Held.clear();
    host.Press(kKeyUp);
    console.Update();
    host.NextFrame();
    host.Held.clear();
    EXPECT_EQ(console.GetInput(), "debug 2");
    // Types nothing and presses Enter, which runs the recalled line. The history keeps three
    // entries, so the command was moved, not added again.
    Enter("");
    const std::vector<std::string> expected = {"debug 2", "debug 3", "debug 1"};
    EXPECT_EQ(std::vector<std::string>(console.GetHistory().begin(), console.GetHistory().end()), expected);
}

TEST_F(ConsoleTest, CommandsPrintTheirMessages)
{
    // At 30 frames a second this is 181 seconds and 2 frames: 3 minutes, 1 second and 2/30, cut to
    // 06 hundredths.
    host.FrameCount = 5432;
    // 4 * 1024 = 4096, which leaves 904 bytes.
    host.LuaMemory = 5000;
    host.LuaAnswer = "2";
    const struct
    {
        std::string Line;
        std::string Printed;
    } cases[] = {
        {"debug 3", "Enabled debug flag."},
        {"debug 3", "Disabled debug flag."},
        {"time", "Total time: 03:01.06"},
        {"luamem", "Lua mem usage: 4 KB and 904 bytes"},
        {"lua return 1 + 1", "2"},
        {"copy 1", "Copied."},
    };
    OpenFully();
    for (const auto& c : cases)
    {
        Enter(c.Line);
        EXPECT_EQ(Line(2), ">" + c.Line);
        EXPECT_EQ(console.GetOutput()[2].Color, Console::kEchoColor);
        EXPECT_EQ(Line(1), c.Printed) << c.Line;
    }
    // Index 3 is the line just above the echo of "copy 1": the Lua answer, which is printed in the
    // error colour.
    EXPECT_EQ(console.GetOutput()[3].Color, Console::kErrorColor);
    EXPECT_EQ(host.LuaCode, std::vector<std::string>{"return 1 + 1"});
    // Copy takes commands from the history, without the echo's ">", and does not count itself.
    EXPECT_EQ(host.Clipboard, "lua return 1 + 1\n");
}

TEST_F(ConsoleTest, SpawnReadsDottedNumbersAndFallsBackToTheName)
{
    OpenFully();
    const struct
    {
        std::string Line;
        // Type, variant, subtype and champion. Numbers left out become 0, except the champion,
        // which becomes -1. A name gives type 0, which the fake refuses, and only then is the
        // lower-cased name tried.
        std::vector<int32_t> Spawn;
        std::string Query;
        std::string Printed;
    } cases[] = {
        {"spawn 10", {10, 0, 0, -1}, "", "Spawned entity."},
        {"spawn 10.1.2.3", {10, 1, 2, 3}, "", "Spawned entity."},
        {"pawn 5.100", {5, 100, 0, -1}, "", "Spawned entity."},
        {"spawn Big Gaper", {0, 0, 0, -1}, "big gaper", "Spawned entity."},
        {"spawn nothing", {0, 0, 0, -1}, "nothing", "Error spawning entity."},
    };
    for (const auto& c : cases)
    {
        host.Spawns.clear();
        host.NameQueries.clear();
        Enter(c.Line);
        ASSERT_EQ(host.Spawns.size(), 1u) << c.Line;
        EXPECT_EQ(host.Spawns[0], c.Spawn) << c.Line;
        EXPECT_EQ(host.NameQueries, c.Query.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Query});
        EXPECT_EQ(Line(1), c.Printed) << c.Line;
    }
}

TEST_F(ConsoleTest, UnclaimedLinesOnlyEchoWithoutAModAnswer)
{
    OpenFully();
    for (const std::string line : {"debug", "spawn", " spawn 10", "debug 12"})
    {
        const size_t before = console.GetOutput().size();
        Enter(line);
        // Just the echo was added, so a missing argument, a leading space or a number out of range
        // gets no answer at all.
        EXPECT_EQ(console.GetOutput().size(), before + 1) << line;
        EXPECT_EQ(Line(1), ">" + line);
    }
    EXPECT_TRUE(host.ToggledFlags.empty());
}

TEST_F(ConsoleTest, RepeatReplaysTheNewestCommandThatIsNotARepeat)
{
    OpenFully();
    Enter("repeat 2");
    EXPECT_EQ(Line(1), "Nothing to repeat.");
    Enter("debug 1");
    Enter("repeat 2");
    Enter("repeat 3");
    // The three answers fill indexes 1 to 3, with the echo above them. It shows the repeated
    // command and its count in place of the typed "repeat 3".
    EXPECT_EQ(Line(4), ">debug 1 (x3)");
    // 1 typed + 2 + 3 repeated. A count of 20000 is cut to 10000, which gives 10006 below.
    EXPECT_EQ(host.ToggledFlags.size(), 6u);
    Enter("repeat 20000");
    EXPECT_EQ(host.ToggledFlags.size(), 10006u);
    Enter("repeat 0");
    EXPECT_EQ(host.ToggledFlags.size(), 10006u);
}

TEST_F(ConsoleTest, RunCommandTextAnswersWhatTheLinePrinted)
{
    host.FrameCount = 30;
    OpenFully();
    Type("half typed");
    EXPECT_EQ(console.RunCommandText("time"), "Total time: 00:01.00");
    // Running a line from code discards what the player had half typed, and the line stays out of
    // the history.
    EXPECT_EQ(console.GetInput(), "");
    EXPECT_TRUE(console.GetHistory().empty());
    EXPECT_EQ(console.RunCommandText("debug 5"), "Enabled debug flag.");
}

TEST_F(ConsoleTest, PasteRunsEveryCompleteLineAndKeepsTheRest)
{
    OpenFully();
    // The leading newline meets an empty input and runs nothing. The two finished lines run in
    // order, and "ab" has no newline, so it stays in the input with the cursor behind it.
    host.Clipboard = "\ndebug 1\r\ndebug 2\nab";
    host.Held.insert(kKeyLeftControl);
    host.Press(kKeyV);
    console.Update();
    EXPECT_EQ(host.ToggledFlags, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(console.GetInput(), "ab");
    EXPECT_EQ(console.GetCursor(), 2u);
    EXPECT_EQ(console.GetState(), Console::kStateOpen);
}

TEST_F(ConsoleTest, KeypadKeysChangeTheFontWithinItsTwoSizes)
{
    OpenFully();
    host.Held.insert(kKeyLeftControl);
    const struct
    {
        int32_t Key;
        int32_t Font;
        int32_t RowHeight;
    } steps[] = {{kKeyPadPlus, 0, 15}, {kKeyPadMinus, 1, 12}, {kKeyPadMinus, 1, 12}, {kKeyPadPlus, 0, 15}};
    for (const auto& step : steps)
    {
        host.Press(step.Key);
        console.Update();
        host.NextFrame();
        // Only the step's key is released; Ctrl must stay down for all four steps.
        host.Held.erase(step.Key);
        EXPECT_EQ(host.Font, step.Font);
        EXPECT_EQ(console.GetRowHeight(), step.RowHeight);
    }
}

TEST_F(ConsoleTest, ClosedConsoleFadesRecentOutputOnlyWithAMod)
{
    console.Print("hello\n");
    console.Render();
    ASSERT_EQ(host.Texts.size(), 1u);
    EXPECT_EQ(host.Texts[0].Text, "hello");
    // 149 is the screen height less one, which puts the text at 149 - 3 - 120 = 26.
    EXPECT_FLOAT_EQ(host.Texts[0].Y, 149.0f - 3.0f - 8.0f * 15.0f);
    EXPECT_FLOAT_EQ(host.Texts[0].Alpha, 0.5f);
    EXPECT_TRUE(host.Rectangles.empty());

    host.Texts.clear();
    host.ModEnabled = false;
    console.Render();
    EXPECT_TRUE(host.Texts.empty());
}

TEST_F(ConsoleTest, CharactersAreTypedOnlyWhileOpen)
{
    console.OnCharacter('a');
    EXPECT_EQ(console.GetInput(), "");
    OpenFully();
    Type("ab");
    // Codes 10 and 200 are a control character and one outside ASCII; neither may reach the input.
    console.OnCharacter(10);
    console.OnCharacter(200);
    EXPECT_EQ(console.GetInput(), "ab");
}

} // namespace
