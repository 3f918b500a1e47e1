/*
 * Drives the character screen by key presses and single frames: the wheel of characters, the
 * difficulty, the seed entry and the paper that announces a special seed. Tests open the screen
 * through Wheel(), which also makes g_MenuManager usable, and then read the public fields of the
 * menu. Some set those fields directly to reach a state without the way there. A confirmed seed or
 * code ends up in the menu manager's NextRunSeeds, the start of a run in the manager's run start
 * request, and lasting choices in the slot's record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "save/PersistentGameData.h"
#include "save/Seeds.h"
#include "ui/MenuDrawLog.h"

namespace {

// Adds the way to the character screen and a typing helper to the common menu fixture.
class CharacterMenuTest : public MenuTest
{
protected:
    // Has to come before g_MenuManager is used in a test, since Open brings up the menus. The
    // screen is set directly, without the key presses that lead there.
    CharacterMenu& Wheel()
    {
        MenuManager& menus = Open(MENU_GAME);
        menus.SetScreen(MENU_CHARACTER);
        return menus.Character;
    }
    // Types keys into the open seed entry, one a frame.
    void Type(std::initializer_list<int> keys)
    {
        for (int key : keys)
            Press(key);
    }
};

TEST_F(CharacterMenuTest, FreshSlotHasTwelveSlotsWithTheFirstCharacterInFront)
{
    CharacterMenu& wheel = Wheel();
    EXPECT_EQ(wheel.SlotCount, 12);
    // 2 + 0.01 x (12 - 10)^2, and the stretch that follows from it.
    EXPECT_FLOAT_EQ(wheel.DepthScale, 2.04f);
    EXPECT_NEAR(wheel.WheelWidth, 1.6425f, 0.001f);
    EXPECT_EQ(wheel.Selected, 1);
    // WheelPos turns against the slot order, so the slot in front is the count minus the position.
    // The remainder folds position 0, which would give slot 12, back to slot 0.
    EXPECT_EQ(CharacterMenu::SlotEntry((wheel.SlotCount - wheel.WheelPos) % wheel.SlotCount), 1);
    // The slots glide to their places, so they get time to settle before their positions are
    // compared.
    Frames(200);
    EXPECT_NEAR(wheel.SlotPositions[1].X, 240.0f, 0.01f) << "the selected slot stands at the front";
    EXPECT_NEAR(wheel.SlotPositions[1].Y, 113.0f, 0.01f);
    EXPECT_NEAR(wheel.SlotScales[1], 1.0f, 0.001f);
}

TEST_F(CharacterMenuTest, MovesSkipHiddenEntriesAndPlayTheirSounds)
{
    CharacterMenu& wheel = Wheel();
    wheel.Selected = 4;
    Press(GLFW_KEY_RIGHT);
    EXPECT_EQ(wheel.Selected, 6) << "entry 5 is hidden while achievement 32 is locked";
    EXPECT_TRUE(Played(195));
    // Going left from entry 0 wraps to the end of the wheel. That is 14 here, and 15 once the
    // achievements below are unlocked.
    wheel.Selected = 0;
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(wheel.Selected, 14) << "from the random entry to the last shown character";
    EXPECT_TRUE(Played(194));
    wheel.Selected = 7;
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(wheel.Selected, 6);
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(wheel.Selected, 4) << "entry 5 is skipped going left too";

    // From here entries 5 and 15 are shown, so the same moves stop on them instead of passing
    // over.
    Unlock({32, 390});
    wheel.Selected = 4;
    Press(GLFW_KEY_RIGHT);
    EXPECT_EQ(wheel.Selected, 5);
    wheel.Selected = 0;
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(wheel.Selected, 15);
    wheel.Selected = 6;
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(wheel.Selected, 5);
}

TEST_F(CharacterMenuTest, DifficultyCyclesThroughHardWaveOnlyOnceEarned)
{
    CharacterMenu& wheel = Wheel();
    // From 0, down gives 1 and 2 and wraps to 0 as long as difficulty 3 is not earned.
    const int withoutAchievement[] = {1, 2, 0};
    for (int expected : withoutAchievement)
    {
        Press(GLFW_KEY_DOWN);
        EXPECT_EQ(wheel.Difficulty, expected);
    }
    // Up from 0 wraps to the highest difficulty available, which is 2 at this point.
    Press(GLFW_KEY_UP);
    EXPECT_EQ(wheel.Difficulty, 2);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetRecord().Settings, 2u) << "the slot keeps the difficulty";
    Unlock({341});
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(wheel.Difficulty, 3);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(wheel.Difficulty, 0);
    const int upwards[] = {3, 2, 1, 0};
    for (int expected : upwards)
    {
        Press(GLFW_KEY_UP);
        EXPECT_EQ(wheel.Difficulty, expected) << "up steps back one";
    }
}

TEST_F(CharacterMenuTest, LockedEntryRefusesAndStartableEntryRequestsTheRunAfterTheFade)
{
    CharacterMenu& wheel = Wheel();
    // Entry 2 is locked in a fresh slot; confirming it plays the refusal sound and leaves the
    // state alone.
    wheel.Selected = 2;
    Frames(2);
    Press(GLFW_KEY_ENTER);
    EXPECT_TRUE(Played(187));
    EXPECT_EQ(wheel.State, CharacterMenu::STATE_CHOOSING);

    wheel.Selected = 1;
    Frames(1);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(wheel.State, CharacterMenu::STATE_STARTING);
    // The request is made only after the fade. The loop allows up to 60 frames for it, so the
    // exact length of the fade is not fixed here.
    for (int frame = 0; frame < 60 && !m_manager->GetRunStartRequest().pending; ++frame)
        Frames(1);
    ASSERT_TRUE(m_manager->GetRunStartRequest().pending);
    // The wheel's entry number is not the player type: entry 1 asks for type 0.
    EXPECT_EQ(m_manager->GetRunStartRequest().playerType, 0);
    EXPECT_EQ(m_manager->GetRunStartRequest().challenge, 0);
    EXPECT_NE(m_manager->GetRunStartRequest().seeds.GetStartSeed(), 0u);
}

TEST_F(CharacterMenuTest, TypedSeedIsUpperCasedSpacedAndCutAtNineCharacters)
{
    CharacterMenu& wheel = Wheel();
    Press(GLFW_KEY_TAB);
    ASSERT_EQ(wheel.State, CharacterMenu::STATE_SEED_ENTRY);
    EXPECT_EQ(g_MenuManager->GetScreenPosition(MENU_CHARACTER).X, -480.0f) << "the entry page is one page right";
    Type({GLFW_KEY_A, GLFW_KEY_B, GLFW_KEY_C, GLFW_KEY_D});
    EXPECT_EQ(wheel.SeedText, "ABCD");
    // The fifth character brings the space with it, and the keypad digit counts like the one on
    // the main row.
    Type({GLFW_KEY_KP_7});
    EXPECT_EQ(wheel.SeedText, "ABCD 7");
    // "ABCD 7" grows by 1, 0 and W to nine characters, which leaves no room for the E.
    Type({GLFW_KEY_U, GLFW_KEY_I, GLFW_KEY_O, GLFW_KEY_V, GLFW_KEY_E});
    EXPECT_EQ(wheel.SeedText, "ABCD 710W") << "U is refused; I, O and V enter 1, 0 and W; the tenth is ignored";
    Type({GLFW_KEY_BACKSPACE, GLFW_KEY_BACKSPACE, GLFW_KEY_BACKSPACE});
    EXPECT_EQ(wheel.SeedText, "ABCD 7");
    // Removing the fifth character leaves the space behind, so "ABCD " is a state the next
    // backspace has to handle.
    Type({GLFW_KEY_BACKSPACE});
    EXPECT_EQ(wheel.SeedText, "ABCD ");
    Type({GLFW_KEY_BACKSPACE});
    EXPECT_EQ(wheel.SeedText, "ABC") << "the space goes with the fourth character";
}

TEST_F(CharacterMenuTest, ConfirmedSeedTextStartsACustomRunAndABadOneIsRefused)
{
    CharacterMenu& wheel = Wheel();
    MenuManager& menus = *g_MenuManager;
    const std::string valid = Seeds::Seed2String(123456789u);
    Press(GLFW_KEY_TAB);
    const uint32_t randomSeed = menus.NextRunSeeds.GetStartSeed();
    wheel.SeedText.clear();
    // The text already contains its space, which typing inserts by itself as well; the result must
    // still hold just one.
    for (char c : valid)
        wheel.TypeSeedChar(c);
    ASSERT_EQ(wheel.SeedText, valid);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(wheel.State, CharacterMenu::STATE_CHOOSING);
    EXPECT_EQ(menus.NextRunSeeds.GetStartSeed(), 123456789u);
    EXPECT_TRUE(menus.NextRunSeeds.IsCustomRun());
    EXPECT_EQ(wheel.SeedText, valid) << "the seed stays shown on the wheel page";
    EXPECT_TRUE(Played(8));
    EXPECT_NE(randomSeed, 0u);

    Press(GLFW_KEY_TAB);
    // Read after the entry has opened, because opening it sets the seed that a refused text must
    // leave in place.
    const uint32_t drawn = menus.NextRunSeeds.GetStartSeed();
    // Makes sure that the text has the right shape and fails only in its check. "AAAA AACN", by
    // contrast, is a valid seed.
    ASSERT_EQ(Seeds::String2Seed("AAAA AAAA"), 0u);
    wheel.SeedText = "AAAA AAAA";
    Press(GLFW_KEY_ENTER);
    EXPECT_TRUE(Played(187));
    EXPECT_TRUE(wheel.SeedText.empty());
    EXPECT_FALSE(menus.NextRunSeeds.IsCustomRun());
    EXPECT_EQ(menus.NextRunSeeds.GetStartSeed(), drawn) << "the random seed of the opened entry stays";
}

TEST_F(CharacterMenuTest, SpecialSeedCodeUnlocksFirstAndEnablesAfter)
{
    CharacterMenu& wheel = Wheel();
    MenuManager& menus = *g_MenuManager;
    for (const char* expected : {"Special seed unlocked", "Special seed enabled"})
    {
        Press(GLFW_KEY_TAB);
        // Assigned whole, so the letter substitutions of typing play no part.
        wheel.SeedText = "ALL ROCKS";
        Press(GLFW_KEY_ENTER);
        EXPECT_EQ(wheel.PaperTitle, expected);
        EXPECT_NE(wheel.Paper, CharacterMenu::PAPER_CLOSED);
        EXPECT_TRUE(wheel.SeedText.empty());
    }
    // Both rounds leave their mark: the first in the slot's record, the second in the seeds of the
    // next run. An effect alone does not make it a custom run.
    EXPECT_EQ(m_manager->GetPersistentGameData().GetRecord().SpecialSeeds[2], 1);
    EXPECT_TRUE(menus.NextRunSeeds.HasSeedEffect(2));
    EXPECT_FALSE(menus.NextRunSeeds.IsCustomRun());
}

// The seed choice shows once the slot has a special seed: eggs and their count for the chosen
// seeds, and the mark of a seed that keeps the run from counting (seed 11 is one, seed 2 is not).
TEST_F(CharacterMenuTest, TheSeedChoiceShowsOnceASeedIsUnlockedWithTheChosenCount)
{
    Wheel();
    MenuManager& menus = *g_MenuManager;
    // Runs a frame, so that the menu takes in the changed seeds, and then records one rendering.
    // The log is detached before it goes out of scope, as it would otherwise stay attached after
    // its end.
    const auto drawn = [&] {
        Frames(1);
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    };
    EXPECT_EQ(drawn().find("seed selection"), std::string::npos) << "no special seed unlocked";
    m_manager->GetPersistentGameData().EditRecord().SpecialSeeds[2] = 1;
    EXPECT_NE(drawn().find("seed selection eggs 0 count 0 flagged 0 glyph 0"), std::string::npos);
    menus.NextRunSeeds.AddSeedEffect(2);
    EXPECT_NE(drawn().find("seed selection eggs 1 count 1 flagged 0 glyph 0"), std::string::npos);
    // The egg mark stays at 1 with two seeds; only the count goes to 2.
    menus.NextRunSeeds.AddSeedEffect(11);
    EXPECT_NE(drawn().find("seed selection eggs 1 count 2 flagged 1 glyph 0"), std::string::npos);
}

TEST_F(CharacterMenuTest, BackFromTheEntryKeepsTheRandomSeedAndLeavingClosesThePaper)
{
    CharacterMenu& wheel = Wheel();
    MenuManager& menus = *g_MenuManager;
    Press(GLFW_KEY_TAB);
    Type({GLFW_KEY_A, GLFW_KEY_B});
    const uint32_t seed = menus.NextRunSeeds.GetStartSeed();
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(wheel.State, CharacterMenu::STATE_CHOOSING);
    EXPECT_TRUE(wheel.SeedText.empty());
    EXPECT_EQ(menus.NextRunSeeds.GetStartSeed(), seed);
    EXPECT_EQ(menus.GetScreen(), MENU_CHARACTER);
    // Opened by hand, to show that leaving the screen closes it without waiting for its timer.
    wheel.Paper = CharacterMenu::PAPER_SHOWN;
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.GetScreen(), MENU_GAME);
    EXPECT_EQ(wheel.Paper, CharacterMenu::PAPER_CLOSED);
}

// The unlock paper's timer rises on every second frame, and the paper leaves once it passes 60.
TEST_F(CharacterMenuTest, TheSeedPaperCountsEverySecondFrameAndLeavesPastSixty)
{
    CharacterMenu& wheel = Wheel();
    wheel.Paper = CharacterMenu::PAPER_SHOWN;
    wheel.PaperTimer = 0;
    std::vector<int> timers;
    for (int frame = 0; frame < 8; ++frame)
    {
        Frames(1);
        timers.push_back(wheel.PaperTimer);
    }
    // Compares frames two apart, so it does not matter whether the first frame was a counting one.
    // Adding 2 on the left avoids subtracting from an unsigned size.
    for (size_t frame = 0; frame + 2 < timers.size(); ++frame)
        EXPECT_EQ(timers[frame + 2], timers[frame] + 1) << "frame " << frame;

    struct Case
    {
        int Timer;
        bool Shown;
    };
    // Two frames hold exactly one count: 59 becomes 60 and the paper stays, 60 becomes 61 and it
    // leaves.
    const Case cases[] = {{59, true}, {60, false}};
    for (const Case& c : cases)
    {
        wheel.Paper = CharacterMenu::PAPER_SHOWN;
        wheel.PaperTimer = c.Timer;
        Frames(2);
        EXPECT_EQ(wheel.Paper == CharacterMenu::PAPER_SHOWN, c.Shown) << "timer " << c.Timer;
    }
}

} // namespace
