/*
 * Drives a yes/no prompt through key presses and checks its answers, its animations and the rows
 * its text is drawn on, then checks which font each language code picks. The fixture sends keys to
 * the global input manager, updates the menu manager so that they register, and then updates the
 * prompt. A prompt has to reach its "Idle" animation before it takes an answer, so tests that
 * answer or draw go through Open() first.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "MenuFixture.h"
#include "ui/GenericPopup.h"
#include "ui/YesNoPrompt.h"

namespace {

// A prompt loaded from the built sprites, given keys one frame at a time as the run gives it.
class YesNoPromptTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns here and not out of the test, so it has to be
        // checked before the prompt loads its sprites.
        MenuTest::SetUp();
        if (IsSkipped())
            return;
        m_prompt.Load(false);
        ASSERT_TRUE(m_prompt.Sprite.Loaded);
    }
    // One frame with the keys down, then one with them up.
    void Frame(std::initializer_list<int> keys)
    {
        for (int key : keys)
            ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_PRESS);
        // The manager goes first so that the prompt sees this frame's keys. The second pair of
        // updates lets the release register, so that the same key counts as a new press next time.
        m_manager->Update();
        m_prompt.Update(true);
        for (int key : keys)
            ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_RELEASE);
        m_manager->Update();
        m_prompt.Update(true);
    }
    // Until the prompt takes answers.
    void Open()
    {
        m_prompt.Show();
        // The bound turns a prompt that never gets to "Idle" into a failed assertion instead of an
        // endless loop. Each Frame is two updates, so this allows sixty.
        for (int frame = 0; frame < 30 && !m_prompt.Sprite.IsPlaying("Idle"); ++frame)
            Frame({});
        ASSERT_TRUE(m_prompt.Sprite.IsPlaying("Idle"));
    }
    // The text rows of one drawing, relative to the first.
    std::vector<int> TextRows()
    {
        PromptDrawLog log;
        PromptDrawLog::Attach(&log);
        m_prompt.Render();
        // The log is a local, so it is detached before it goes out of scope.
        PromptDrawLog::Attach(nullptr);
        std::vector<int> rows;
        std::istringstream lines(log.Text);
        for (std::string line; std::getline(lines, line);)
        {
            int y = 0;
            if (std::sscanf(line.c_str(), "prompt line at %d", &y) == 1)
                rows.push_back(y);
        }
        // Runs from the last row to the first because the first becomes 0 when it is subtracted
        // from itself; going upwards would leave the others absolute. An empty list skips the
        // loop.
        for (size_t i = rows.size(); i-- > 0;)
            rows[i] -= rows.front();
        return rows;
    }

    YesNoPrompt m_prompt;
};

TEST_F(YesNoPromptTest, AnswersFollowTheHighlightAndNoIsTheDefault)
{
    struct Case
    {
        const char* Name;
        std::vector<std::vector<int>> Frames;
        int32_t Answer;
    };
    // Left and right both toggle between the two answers: one move from the default gives yes, two
    // give no again.
    const Case cases[] = {
        {"confirmed at once", {{GLFW_KEY_ENTER}}, YesNoPrompt::kAnswerNo},
        {"moved once", {{GLFW_KEY_RIGHT}, {GLFW_KEY_ENTER}}, YesNoPrompt::kAnswerYes},
        {"moved there and back", {{GLFW_KEY_LEFT}, {GLFW_KEY_RIGHT}, {GLFW_KEY_ENTER}}, YesNoPrompt::kAnswerNo},
        {"both ways in one frame move once", {{GLFW_KEY_LEFT, GLFW_KEY_RIGHT}, {GLFW_KEY_ENTER}},
         YesNoPrompt::kAnswerYes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Open();
        EXPECT_EQ(m_prompt.Selection, 0);
        // Same steps as Frame(), written out because a vector cannot be passed as an
        // initializer_list.
        for (const std::vector<int>& keys : c.Frames)
        {
            for (int key : keys)
                ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_PRESS);
            m_manager->Update();
            m_prompt.Update(true);
            for (int key : keys)
                ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_RELEASE);
            m_manager->Update();
            m_prompt.Update(true);
        }
        EXPECT_EQ(m_prompt.Answer, c.Answer);
        EXPECT_TRUE(m_prompt.Sprite.IsPlaying("Dissappear"));
        for (int frame = 0; frame < 30 && m_prompt.IsVisible(); ++frame)
            Frame({});
        EXPECT_FALSE(m_prompt.IsVisible());
        EXPECT_FALSE(m_prompt.Showing) << "the owner's hold ends once it has closed";
        EXPECT_EQ(m_prompt.Answer, c.Answer) << "kept for the owner to read";
    }
}

TEST_F(YesNoPromptTest, ConfirmWhileAppearingIsIgnored)
{
    m_prompt.Show();
    EXPECT_TRUE(m_prompt.Showing);
    EXPECT_TRUE(m_prompt.Sprite.IsPlaying("Appear"));
    // Sent straight after Show(), while "Appear" still plays.
    Frame({GLFW_KEY_ENTER});
    EXPECT_EQ(m_prompt.Answer, YesNoPrompt::kAnswerNone);
    EXPECT_FALSE(m_prompt.Sprite.IsPlaying("Dissappear"));
}

TEST_F(YesNoPromptTest, AbsentLinesTakeNoRoomButTheGapBelowTheTitlesStays)
{
    struct Case
    {
        const char* Name;
        const char* Texts[5];
        std::vector<int> Rows;
    };
    const Case cases[] = {
        {"two titles and three lines", {"A", "B", "c", "d", "e"}, {0, 17, 46, 59, 72}},
        {"a first title and two lines", {"A", nullptr, "c", nullptr, "e"}, {0, 29, 42}},
        {"a title alone", {"A", nullptr, nullptr, nullptr, nullptr}, {0}},
        {"lines without a title", {nullptr, nullptr, "c", "d", nullptr}, {0, 13}},
    };
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        m_prompt.SetTexts(c.Texts[0], c.Texts[1], c.Texts[2], c.Texts[3], c.Texts[4]);
        EXPECT_EQ(TextRows(), c.Rows);
    }
    m_prompt.SetTexts("A", nullptr, "c", nullptr, nullptr);
    EXPECT_EQ(m_prompt.GetTitle(1), nullptr);
    EXPECT_EQ(std::u16string(m_prompt.GetLine(0)), u"c");
    m_prompt.SetVictoryRunPicture();
    EXPECT_EQ(m_prompt.GetLine(0), nullptr) << "the picture takes the body lines' place";
    EXPECT_EQ(std::u16string(m_prompt.GetTitle(0)), u"A");
}

TEST(GenericPopupTest, EachLanguageHasItsFont)
{
    struct Case
    {
        const char* Language;
        const char* Font;
    };
    // "krx" gets the default font, so a code has to match whole and not just by its first letters.
    const Case cases[] = {{"", "font/KettlebyFont12.fnt"},
                          {"jp", "font/MPlus_12b.fnt"},
                          {"kr", "font/KR_Font14.fnt"},
                          {"krx", "font/KettlebyFont12.fnt"},
                          {"de", "font/KettlebyFont12.fnt"}};
    for (const Case& c : cases)
        EXPECT_STREQ(GenericPopup::FontPath(c.Language), c.Font) << c.Language;
}

} // namespace
