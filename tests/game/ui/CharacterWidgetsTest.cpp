/*
 * Checks the win streak text: wins are shown if there are any, otherwise losses with a minus sign,
 * or "0" for neither.
 */
#include <gtest/gtest.h>

#include "ui/CharacterMenu.h"

namespace {

TEST(CharacterWidgetsTest, TheWinStreakShowsWinsElseLossesAsANegative)
{
    struct Case
    {
        uint32_t Wins;
        uint32_t Losses;
        const char* Text;
    };
    const Case cases[] = {{0, 0, "0"}, {3, 0, "3"}, {0, 4, "-4"}, {2, 5, "2"}, {1, 1, "1"}};
    for (const Case& c : cases)
        EXPECT_EQ(CharacterMenu::WinStreakText(c.Wins, c.Losses), c.Text) << c.Wins << " " << c.Losses;
}

} // namespace
