#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MenuFixture.h"
#include "save/PersistentGameData.h"

namespace {

class SaveSelectMenuTest : public MenuTest
{
};

struct DrawingCase
{
    const char* what;
    std::vector<int> achievements;
    std::vector<std::pair<int, uint32_t>> counters;
    bool valid;
    const char* main;
    const char* negative;
    int hearts;
};

TEST_F(SaveSelectMenuTest, DrawingFollowsTheFurthestProgress)
{
    const DrawingCase cases[] = {
        {"damaged data wins", {339, 4}, {}, false, "CorruptData.png", "", 0},
        {"all done", {339, 235}, {}, true, "Achievement339.png", "", 0},
        {"counter 26", {41}, {{26, 1}}, true, "16_KillVaduViruz.png", "", 0},
        {"photo outline and a negative", {}, {{13, 2}}, true, "12_PhotoOutline.png", "11_Negative2Pieces.png", 0},
        {"full photo", {32}, {{11, 7}}, true, "08_PhotoFull.png", "", 0},
        {"many hearts", {4}, {{1, 20}}, true, "03_Heart.png", "", 11},
        {"three hearts", {}, {{1, 3}}, true, "03_Heart.png", "", 3},
        {"stage six boss", {4}, {}, true, "02_Stage6BossKill.png", "", 0},
        {"nothing yet", {}, {}, true, "01_Backdrop01.png", "", 0},
    };
    for (const DrawingCase& c : cases)
    {
        PersistentGameData data;
        data.IsValid = c.valid;
        for (int id : c.achievements)
            data.EditRecord().Achievements[id] = 1;
        for (const auto& [counter, value] : c.counters)
            data.EditRecord().Counters[counter] = value;
        const SaveSelectMenu::DrawingChoice choice = SaveSelectMenu::ChooseDrawing(data);
        EXPECT_EQ(choice.Main, c.main) << c.what;
        EXPECT_EQ(choice.Negative, c.negative) << c.what;
        EXPECT_EQ(choice.Hearts, c.hearts) << c.what;
    }
}

TEST_F(SaveSelectMenuTest, CompleteSlotsCountDownToOnePictureAcrossThree)
{
    EXPECT_EQ(SaveSelectMenu::CompletionPicture(1, 2), "2SaveFilesToGo.png");
    EXPECT_EQ(SaveSelectMenu::CompletionPicture(2, 0), "Achievement339.png");
    EXPECT_EQ(SaveSelectMenu::CompletionPicture(3, 0), "Complete1.png");
    EXPECT_EQ(SaveSelectMenu::CompletionPicture(3, 2), "Complete3.png");
    EXPECT_EQ(SaveSelectMenu::CompletionPicture(0, 1), "");
}

TEST_F(SaveSelectMenuTest, HeldLeftMovesAtOnceThenAfterFiftyAndSixty)
{
    MenuManager& menus = Open(MENU_SAVE);
    ASSERT_EQ(menus.SaveSelect.GetCursor(), 0);
    Hold(GLFW_KEY_LEFT, 61);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 0) << "three steps left from slot 1 wrap back to it";
    Hold(GLFW_KEY_LEFT, 50);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 2) << "one step only";
}

TEST_F(SaveSelectMenuTest, DownAndUpReachTheDeleteButtonAndBack)
{
    MenuManager& menus = Open(MENU_SAVE);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_DELETE);
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 1) << "up from Delete reaches the middle slot";
}

TEST_F(SaveSelectMenuTest, ThreeConfirmsFromDeleteEraseTheFirstSlot)
{
    MenuManager& menus = Open(MENU_SAVE);
    m_manager->LoadPersistentGameData(1);
    m_manager->GetPersistentGameData().EditRecord().Achievements[4] = 1;
    m_manager->GetPersistentGameData().Dirty = true;
    m_manager->GetPersistentGameData().Save(false);
    m_manager->LoadPersistentGameData(0);
    menus.SaveSelect.Reset();
    EXPECT_EQ(menus.SaveSelect.GetDrawingPicture(0), "02_Stage6BossKill.png");

    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_PICK_DELETE);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CONFIRM_DELETE);
    EXPECT_EQ(menus.SaveSelect.GetChoice(), 0) << "yes is highlighted first";
    Frames(20);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.SaveSelect.GetDrawingPicture(0), "01_Backdrop01.png");
    m_manager->LoadPersistentGameData(1);
    EXPECT_FALSE(m_manager->GetPersistentGameData().IsAchievementUnlocked(4));
}

TEST_F(SaveSelectMenuTest, BackFromPickingADeleteReturnsToChoosing)
{
    MenuManager& menus = Open(MENU_SAVE);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
    EXPECT_EQ(menus.GetScreen(), MENU_SAVE);
}

// A slot whose file cannot be read asks what to do: with a dated copy beside it yes restores
// the copy, without one yes starts the slot over; Back closes the prompt and leaves the file.
TEST_F(SaveSelectMenuTest, ADamagedSlotOffersItsNewestCopyOrAFreshStart)
{
    struct Case
    {
        const char* Name;
        bool Backup;
        bool AnswerYes;
        const char16_t* BackupLine;
        bool ValidAfter;
        bool ProgressAfter;
    };
    const Case cases[] = {
        {"a copy, yes", true, true, u"There is a backup from 03/05/2024.", true, true},
        {"no copy, yes", false, true, u"There is no backup for this slot.", true, false},
        {"a copy, back", true, false, u"There is a backup from 03/05/2024.", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::string path = ::Manager::GetSlotFileName(::Manager::SlotFile::PersistentData, 1, false);
        const std::filesystem::path copy =
            std::filesystem::path(path).parent_path() / ("20240305." + std::filesystem::path(path).filename().string());
        m_manager->LoadPersistentGameData(1);
        m_manager->GetPersistentGameData().EditRecord().Achievements[4] = 1;
        m_manager->GetPersistentGameData().Dirty = true;
        m_manager->GetPersistentGameData().Save(false);
        m_manager->LoadPersistentGameData(0);
        // No dated copy from an earlier case stays behind.
        for (const auto& entry : std::filesystem::directory_iterator(copy.parent_path()))
        {
            const std::string name = entry.path().filename().string();
            if (name.size() > 9 && name.substr(9) == std::filesystem::path(path).filename().string())
                std::filesystem::remove(entry.path());
        }
        if (c.Backup)
            std::filesystem::copy_file(path, copy);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a save slot";

        MenuManager& menus = Open(MENU_SAVE);
        Press(GLFW_KEY_ENTER);
        ASSERT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_DAMAGED);
        EXPECT_EQ(menus.GetScreen(), MENU_SAVE) << "a damaged slot never reaches the game screen";
        const YesNoPrompt& prompt = menus.SaveSelect.GetDamagedPrompt();
        ASSERT_NE(prompt.GetLine(0), nullptr);
        EXPECT_EQ(std::u16string(prompt.GetLine(0)), c.BackupLine);
        EXPECT_EQ(prompt.Selection, 0) << "no is highlighted first";
        Frames(30);
        if (c.AnswerYes)
        {
            Press(GLFW_KEY_RIGHT);
            Press(GLFW_KEY_ENTER);
        }
        else
            Press(GLFW_KEY_ESCAPE);
        Frames(30);
        EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
        EXPECT_EQ(menus.GetScreen(), MENU_SAVE);
        m_manager->LoadPersistentGameData(1);
        EXPECT_EQ(m_manager->GetPersistentGameData().IsValid, c.ValidAfter);
        EXPECT_EQ(m_manager->GetPersistentGameData().IsAchievementUnlocked(4), c.ProgressAfter);
        if (!c.ValidAfter)
        {
            EXPECT_EQ(menus.SaveSelect.GetDrawingPicture(0), "CorruptData.png");
        }
        m_manager->LoadPersistentGameData(0);
    }
}

} // namespace
