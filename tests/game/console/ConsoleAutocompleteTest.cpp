/*
 * Checks which suggestions the console shows for a typed command and how they are laid out in six
 * rows. The fixture opens a console on a fake host and fills that host with a few entities and
 * rooms. Complete then clears the input, types a text character by character and returns the rows.
 * Tests change the host's width or wave mode before calling it, as the suggestions are worked out
 * during that call.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "FakeConsoleHost.h"
#include "console/Console.h"

namespace {

using Rows = std::array<std::string, 6>;

class ConsoleAutocompleteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        console.Init();
        console.Open();
        for (int i = 0; i < 20; ++i)
            console.UpdateTimers();
        host.Entities = {{10, 0, 0, "Gaper", 2}, {10, 1, 0, "Frowning Gaper", 0}, {11, 0, 0, "Fly", 0},
                         {100, 0, 2, "Worm", 0}};
        host.Rooms[""] = {{3, ""}, {12, ""}, {7, ""}};
        host.Rooms["boss"] = {{5000, "Big"}, {5010, "Big"}, {5020, "Eye"}};
        host.Rooms["shop"] = {{1, "Stall"}, {2, "Stall"}, {3, "Stall"}, {4, "Cart"}, {5, "Cart"},
                              {6, "Stall"}, {7, ""},      {8, ""},      {9, "Cart"}};
    }

    Rows Complete(const std::string& input)
    {
        // Cases share one console, so the text of the last one is removed first. Held keys are
        // cleared and the frame moved on after each press, so that the next one counts as a new
        // press.
        while (!console.GetInput().empty())
        {
            host.Press(259);
            console.Update();
            host.Held.clear();
            host.NextFrame();
        }
        // The cast keeps characters above 127 from turning negative on the way to the wider
        // parameter type.
        for (char character : input)
            console.OnCharacter(static_cast<unsigned char>(character));
        console.UpdateAutocomplete();
        return console.Suggestions;
    }

    // Declared before the console, which holds a pointer to it: members are built in this order
    // and destroyed in reverse, so the host outlives the console.
    FakeConsoleHost host;
    Console console{&host};
};

TEST_F(ConsoleAutocompleteTest, PrefixesListWhatMayFollow)
{
    // Wide enough for each expected list to fit in the first row, so the second row must stay
    // empty.
    host.Width = 2000;
    const struct
    {
        // Neighbouring room numbers with the same name share one entry: shop rooms 1 to 3 show as
        // 1:Stall, and 6 starts a new one after the carts. The unnamed rooms 7 and 8 stay
        // separate, and a search by name lists each match.
        std::string Input;
        std::string Row;
    } cases[] = {
        {"de", "debug "},
        {"re", "remove restart repeat reseed reloadshaders "},
        {"x", ""},
        {"debug 1", "1:Entity Positions 10:Quick Kill 11:Grid Info "},
        {"debug 1 ", ""},
        {"curse 1", "1:Darkness 16:Cursed "},
        {"gridspawn 45", "4500:Pressure Plate 4500.1:Reward Plate "},
        {"goto ", "s d "},
        {"goto s.bo", "boss bossrush "},
        {"goo s.bl", "blackmarket "},
        {"goto d.", "3..12 "},
        {"goto s.boss.", "5000:Big 5010:Big 5020:Eye "},
        {"goto s.boss.501", "5010:Big "},
        {"goto s.boss.eye", "5020:Eye "},
        {"goto s.shop.", "1:Stall 4:Cart 6:Stall 7 8 9:Cart "},
        {"goto s.shop.st", "1:Stall 2:Stall 3:Stall 6:Stall "},
        {"spawn 10", "10.0:Gaper 10.1:Frowning Gaper 100.0.2:Worm "},
        {"spawn frowning ga", "10.1:Frowning Gaper "},
        {"spawn 10.0.", "10.0.0:Gaper 10.0.1:Gaper 10.0.2:Gaper "},
        {"spawn 11.", "11.0.0:Fly "},
        {"g c", "c1:Brass Lantern c2:Iron Rod c4:Glass Lantern t2:Lantern Wick "},
        {"giveitem lan", "c1:Brass Lantern c4:Glass Lantern t2:Lantern Wick "},
        {"r t", "c1:Brass Lantern c4:Glass Lantern t1:Bent Nail t2:Lantern Wick "},
        {"g p", "p0:Bad Gas p1:Health Up "},
        {"g k", "t2:Lantern Wick k1:Two of Hearts "},
        {"g health", ""},
        {"cutscene 2", "2:Scene2 20:Scene20 21:Scene21 22:Scene22 23:Scene23 "},
        {"combo 3", "3:Devil "},
        {"combo 16", ""},
        {"combo 3.1", ""},
        {"stage 1", "1:Slot1 1a:Slot2 1b:Slot3 10:Slot14 10a:Slot15 11:Slot16 11a:Slot17 12:Slot26 12a:Slot26 "},
        {"stage 9", "9:Slot13 9a:Slot13 9b:Slot13 "},
    };
    for (const auto& c : cases)
    {
        const Rows rows = Complete(c.Input);
        EXPECT_EQ(rows[0], c.Row) << c.Input;
        EXPECT_EQ(rows[1], "") << c.Input;
    }
}

TEST_F(ConsoleAutocompleteTest, WaveModeOffersItsSevenStages)
{
    host.Width = 2000;
    host.WaveMode = true;
    EXPECT_EQ(Complete("stage ")[0], "1:Slot19 2:Slot20 3:Slot21 4:Slot22 5:Slot23 6:Slot24 7:Slot25 ");
}

TEST_F(ConsoleAutocompleteTest, EntriesFillRowsUpToTheWidthAndStopAtOneTooWide)
{
    // 10 pixels a character and 20 of margin: 18 characters a row at 200, 8 at 100.
    EXPECT_EQ(Complete(""), (Rows{"spawn goto stage ", "gridspawn debug ", "giveitem remove ", "costumetest ",
                                  "achievement time ", "restart "}));
    // The widths count the trailing space: "shop " and "error " take 5 and 6 of the 8 characters
    // and so get a row each. The next entry is too wide for any row, which ends the list although
    // rows are left.
    host.Width = 100;
    EXPECT_EQ(Complete("goto s."), (Rows{"shop ", "error ", "", "", "", ""}));
}

} // namespace
