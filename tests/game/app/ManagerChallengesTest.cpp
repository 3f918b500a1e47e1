/*
 * Checks how challenges.xml becomes the manager's table of challenges and how the rest of the game
 * uses it. The table has fixed places for ids 0 to 35, filled with defaults where the file says
 * nothing, and appended mod records follow from 36 on. Most tests write the file first and then
 * start the manager, which reads it. The rest look at the end stage and par time of a run, and at
 * the achievements that open a challenge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "cutscene/SceneRunFacts.h"

namespace {

class ManagerChallengesTest : public ::testing::Test
{
protected:
    // The file has to be in place before the start, which is when the table is read.
    Manager& StartWith(const std::string& challenges)
    {
        m_fixture.WriteResource("resources/challenges.xml", challenges);
        return m_fixture.Start();
    }

    ManagerFixture m_fixture;
};

TEST_F(ManagerChallengesTest, RecordsAreReadIntoTheirNumbersWithDefaultsElsewhere)
{
    Manager& manager = StartWith(
        "<challenges version=\"1\">\n"
        "<challenge id=\"3\" name=\"Three\" startingitems=\"12\" startingtrinkets=\"7\"/>\n"
        "<challenge id=\"3\" name=\"Three again\" startingitems=\"1\"/>\n"
        "<challenge id=\"36\" name=\"Too far\"/>\n"
        "<challenge name=\"No id\"/>\n"
        "</challenges>\n");
    // Always the 36 fixed places, although the file fills just one of them: id 36 is out of range
    // and the last record has no id.
    ASSERT_EQ(manager.GetChallengeCount(), 36);
    const Challenge& three = manager.GetChallenge(3);
    EXPECT_EQ(three.name, "Three again") << "the later record of an id wins";
    EXPECT_EQ(three.startingitems, std::vector<int32_t>({1}));
    // The later record replaces the earlier one as a whole. The first had trinket 7 and the second
    // names none, so none is left.
    EXPECT_TRUE(three.startingtrinkets.empty());

    const Challenge& plain = manager.GetChallenge(0);
    EXPECT_EQ(plain.startingpill, -1);
    EXPECT_EQ(plain.endstage, 13);
    EXPECT_TRUE(plain.canshoot);
    EXPECT_EQ(manager.GetChallenge(36).name, "") << "ids outside 0..35 are not stored";
    // A number outside the table gives a record of defaults instead of an error.
    EXPECT_EQ(manager.GetChallenge(-1).endstage, 13);
    EXPECT_TRUE(m_fixture.log.Contains("Challenge id 36"));
}

TEST_F(ManagerChallengesTest, TheFloorBarEndsAtTheChallengesOrTheDailysLastStageAndTimesTheRunByItsParTime)
{
    StartWith("<challenges version=\"1\">\n"
              "<challenge id=\"3\" name=\"Three\" endstage=\"8\"/>\n"
              "<challenge id=\"4\" name=\"Four\" endstage=\"6\"/>\n"
              "<challenge id=\"5\" name=\"Five\"/>\n"
              "</challenges>\n");
    ASSERT_NE(g_Game, nullptr);
    struct Row
    {
        int32_t Challenge;
        bool Daily;
        int32_t EndStage;
    };
    // A challenge wins over a daily run; the daily of 2026-12-17 ends at stage 6.
    const Row rows[] = {{0, false, 0}, {3, false, 8}, {4, false, 6}, {5, false, 13},
                        {0, true, 6},  {3, true, 8}};
    for (const Row& row : rows)
    {
        g_Game->Challenge = row.Challenge;
        // Reset first, so a daily generated for one row does not carry over into the next. The
        // numbers are set on the game directly, without a run being started.
        g_Game->GetDailyChallenge().Reset();
        if (row.Daily)
            g_Game->GetDailyChallenge().Generate(20261217);
        // Challenge 5 names no end stage and gets the default 13, while 0 without a daily gives 0.
        // In the last row both are set, and challenge 3's stage 8 beats the daily's 6.
        EXPECT_EQ(Run::RunEndStage(), row.EndStage) << row.Challenge << " " << row.Daily;
    }
    EXPECT_EQ(Run::RunParTime(), 36000);
    // The game's own par time decides as soon as it is set: 12000 in place of 36000.
    g_Game->BossRushParTime = 12000;
    EXPECT_EQ(Run::RunParTime(), 12000);
}

TEST_F(ManagerChallengesTest, AttributeTextsAreReadAsTheirKinds)
{
    Manager& manager = StartWith(
        "<challenges version=\"1\">\n"
        "<challenge id=\"1\" startingitems=\"12,,5\" roomfilter=\"4,2,4\" endstage=\"9x\" adddamage=\"1.5\""
        " minfirerate=\"-2.25\" getcurse=\"abc\" achievements=\"89,90\" achievements=\"91\" colour=\"red\"/>\n"
        "</challenges>\n");
    const Challenge& one = manager.GetChallenge(1);
    // The empty entry between the two commas is skipped and not read as item 0.
    EXPECT_EQ(one.startingitems, std::vector<int32_t>({12, 5}));
    // A set, so the repeated 4 collapses and the order in the text is lost.
    EXPECT_EQ(one.roomfilter, std::set<int32_t>({2, 4}));
    // Reading stops at the first character that is not a digit: "9x" gives 9, and "abc" below
    // gives 0 instead of leaving a default.
    EXPECT_EQ(one.endstage, 9);
    EXPECT_FLOAT_EQ(one.adddamage, 1.5f);
    EXPECT_FLOAT_EQ(one.minfirerate, -2.25f);
    EXPECT_EQ(one.getcurse, 0);
    EXPECT_EQ(one.achievements, std::vector<int32_t>({89, 90, 91})) << "a repeated list appends";
    EXPECT_TRUE(m_fixture.log.Contains("Got invald parameter colour when reading challenges!\n"));
}

TEST_F(ManagerChallengesTest, BooleanTexts)
{
    // True are "true", "True" and a number other than 0; other words, "TRUE" among them, are
    // false. A challenge can shoot by default, so a false there shows that the text was read, even
    // the empty one.
    const std::pair<const char*, bool> cases[] = {
        {"0", false}, {"True", true}, {"true", true}, {"yes", false}, {"", false}, {"2", true}, {"TRUE", false},
    };
    for (const auto& [text, expected] : cases)
    {
        // A fresh fixture for each text, since the file is read at the start. The member fixture
        // stays unused here.
        ManagerFixture fixture;
        fixture.WriteResource("resources/challenges.xml", std::string("<challenges version=\"1\"><challenge id=\"2\" canshoot=\"") +
                                                              text + "\" altfinalboss=\"" + text + "\"/></challenges>");
        Manager& manager = fixture.Start();
        EXPECT_EQ(manager.GetChallenge(2).canshoot, expected) << text;
        EXPECT_EQ(manager.GetChallenge(2).altfinalboss, expected) << text;
    }
}

TEST_F(ManagerChallengesTest, ModFilesAppendInDocumentOrderWhateverTheirIds)
{
    Manager& manager = StartWith("<challenges version=\"1\"><challenge id=\"4\" name=\"Base\"/></challenges>");
    m_fixture.WriteResource("mod/challenges.xml", "<challenges version=\"2\">"
                                                  "<challenge id=\"4\" name=\"First\"/><challenge name=\"Second\"/>"
                                                  "</challenges>");
    // Appending ignores the ids: the two records land at 36 and 37, making 38, and the base record
    // 4 is untouched. The wrong version is logged but does not stop the load.
    EXPECT_TRUE(manager.LoadChallenges("mod/challenges.xml", true));
    EXPECT_TRUE(m_fixture.log.Contains("Invalid version 2 for mod/challenges.xml\n"));
    ASSERT_EQ(manager.GetChallengeCount(), 38);
    EXPECT_EQ(manager.GetChallenge(4).name, "Base");
    EXPECT_EQ(manager.GetChallenge(36).name, "First");
    EXPECT_EQ(manager.GetChallenge(37).name, "Second");

    // The file cannot be opened, so the call fails before the table is cleared, even without
    // append.
    EXPECT_FALSE(manager.LoadChallenges("mod/missing.xml", false));
    EXPECT_EQ(manager.GetChallengeCount(), 38) << "a missing file leaves the table";

    m_fixture.WriteResource("mod/rootless.xml", "<trials/>");
    // This file opens and parses, so the call succeeds, yet without the expected root it supplies
    // no records. The table has been rebuilt by then: the appended records are gone and id 4 is
    // back to defaults.
    EXPECT_TRUE(manager.LoadChallenges("mod/rootless.xml", false));
    EXPECT_TRUE(m_fixture.log.Contains("Could not find root node 'challenges' in mod/rootless.xml\n"));
    EXPECT_EQ(manager.GetChallengeCount(), 36);
    EXPECT_EQ(manager.GetChallenge(4).name, "") << "without append the table is rebuilt";
}

TEST_F(ManagerChallengesTest, PrerequisitesUnlockTheChallengesAchievement)
{
    Manager& manager = StartWith("<challenges version=\"1\">"
                                 "<challenge id=\"4\" achievements=\"89,90\"/>"
                                 "<challenge id=\"5\" achievements=\"403\"/>"
                                 "</challenges>");
    PersistentGameData& data = manager.GetPersistentGameData();
    EXPECT_FALSE(manager.ChallengePrerequisitesMet(4, data));
    EXPECT_TRUE(manager.ChallengePrerequisitesMet(6, data)) << "an empty list is met";
    // Outside the table the answer is no, unlike the existing challenge 6, whose empty list is
    // met.
    EXPECT_FALSE(manager.ChallengePrerequisitesMet(36, data));

    // One of two prerequisites is not enough. The second one completes the list, and the
    // challenge's own achievement follows without the test unlocking it. In the three cases
    // checked below its number is the challenge's plus 153: 4 gives 157, 5 gives 158 and 7 gives
    // 160.
    data.UnlockAchievement(89);
    EXPECT_FALSE(data.IsAchievementUnlocked(157));
    data.UnlockAchievement(90);
    EXPECT_TRUE(manager.ChallengePrerequisitesMet(4, data));
    EXPECT_TRUE(data.IsAchievementUnlocked(157)) << "challenge 4's unlock";
    EXPECT_FALSE(data.IsAchievementUnlocked(158)) << "challenge 5 still waits for 403";
    EXPECT_TRUE(data.IsAchievementUnlocked(160)) << "challenge 7 asks for nothing";
}

} // namespace
