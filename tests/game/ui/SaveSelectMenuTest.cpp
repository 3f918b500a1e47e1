/*
 * Plays through the save slot screen with real slot files in a temporary save folder: moving the
 * cursor, deleting a slot, repairing a damaged one and importing progress from the first edition.
 * Keys go in through the menu fixture, and results are read from the menu's state, from the log,
 * and by loading the slots again through the manager. The manager counts slots from 1 and the menu
 * from 0, so slot 1 on disk is drawing 0. Prompts need some frames to appear before they take a
 * key, which is why the tests wait between opening and answering one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MenuFixture.h"
#include "Platform/RemoteStorage.h"
#include "TestDataDir.h"
#include "app/SaveDataPaths.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"

namespace {

// Adds the first edition's folder layout and the walk to the import's outcome, which several
// import tests share.
class SaveSelectMenuTest : public MenuTest
{
protected:
    // The save folder moves under the current edition's folder name, beside the first
    // edition's, which holds the first edition's slot 1.
    void UseEditionFolders()
    {
        // Folder names are appended without a separator, so the path has to end in one already.
        const std::string root = m_fixture.m_save.Path();
        std::filesystem::create_directories(root + "Ballads of Vemor Harrowdeep+");
        std::filesystem::create_directories(root + "Ballads of Vemor");
        std::filesystem::copy_file(TestDataDir() + "/save/firstedition-v6.dat",
                                   root + "Ballads of Vemor/persistentgamedata1.dat");
        // Slot files are looked up through this global path, so the folders have to be set up
        // before the menu opens and loads its slots. The trailing slash is needed because file
        // names are appended to it.
        std::snprintf(SaveDataPath, sizeof(SaveDataPath), "%sBallads of Vemor Harrowdeep+/", root.c_str());
    }
    // From slot 1 down to Import, yes on the offer, and the offer's outcome on screen.
    MenuManager& ImportFromTheMenu()
    {
        MenuManager& menus = Open(MENU_SAVE);
        // Two steps right lead from slot 1 to slot 3, the one with Import below it.
        Press(GLFW_KEY_RIGHT);
        Press(GLFW_KEY_RIGHT);
        Press(GLFW_KEY_DOWN);
        // The checks here are EXPECT_ because gtest's ASSERT_ macros return without a value, which
        // a function returning a reference cannot do.
        EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_IMPORT);
        Press(GLFW_KEY_ENTER);
        EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_IMPORT);
        // Gives the offer time to appear; then left moves the highlight from no (1) to yes (0).
        Frames(20);
        Press(GLFW_KEY_LEFT);
        EXPECT_EQ(menus.SaveSelect.GetChoice(), 0);
        // Taken after opening the menu has loaded the slots and just before the confirm, so that
        // any later rise comes from the import itself.
        m_loadsBeforeImport = Count("Loading PersistentData 2 from");
        Press(GLFW_KEY_ENTER);
        EXPECT_TRUE(menus.SaveSelect.GetImportPrompt().IsPlaying("ShowBlank"));
        return menus;
    }
    int Count(const std::string& text) const
    {
        const std::string log = m_fixture.log.Text();
        int count = 0;
        // Searches on from one character past the start of each match until none is left.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    int m_loadsBeforeImport = 0;
};

// The progress put into a slot and the drawing expected for it. Achievements are ids to unlock,
// counters are pairs of index and value, and an invalid slot stands for a file that could not be
// read.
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
    // Rows run from the strongest claim to the weakest, and several also hold progress for a
    // weaker drawing to prove the order. Damaged data beats achievement 339, and the skull beats
    // the photo although counter 11 is 7 in both of those rows. Hearts beat achievement 4, which
    // alone gives the stage six picture. The number of hearts is capped: 3 gives 3 but 20 gives
    // 11.
    const DrawingCase cases[] = {
        {"damaged data wins", {339, 4}, {}, false, "CorruptData.png", "", 0},
        {"all done", {339, 235}, {}, true, "Achievement339.png", "", 0},
        {"counter 26", {41}, {{26, 1}}, true, "16_KillVaduViruz.png", "", 0},
        {"skull before the photo", {155}, {{11, 7}}, true, "13_Ending6Skull.png", "", 0},
        {"photo outline and a negative", {}, {{13, 2}}, true, "12_PhotoOutline.png", "11_Negative2Pieces.png", 0},
        {"full photo", {32}, {{11, 7}}, true, "08_PhotoFull.png", "", 0},
        {"many hearts", {4}, {{1, 20}}, true, "03_Heart.png", "", 11},
        {"three hearts", {}, {{1, 3}}, true, "03_Heart.png", "", 3},
        {"stage six boss", {4}, {}, true, "02_Stage6BossKill.png", "", 0},
        {"nothing yet", {}, {}, true, "01_Backdrop01.png", "", 0},
    };
    for (const DrawingCase& c : cases)
    {
        // A fresh record for each row, so that no progress carries over from the row before.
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

// The first argument is the number of complete slots, the second the slot being drawn. With three
// complete, each slot shows its own part of the picture, numbered one above its index: slot 2 gets
// Complete3.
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
    // Steps fall on the first frame, after fifty and after sixty, so 61 frames hold three of them:
    // 0 to 2, 2 to 1, 1 to 0.
    Hold(GLFW_KEY_LEFT, 61);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 0) << "three steps left from slot 1 wrap back to it";
    // Fifty frames end just before the first repeat, so the cursor goes from 0 to 2 and stays.
    Hold(GLFW_KEY_LEFT, 50);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 2) << "one step only";
}

TEST_F(SaveSelectMenuTest, DownAndUpReachTheDeleteButtonAndBack)
{
    MenuManager& menus = Open(MENU_SAVE);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_DELETE);
    // The cursor came from slot 0, so up does not return to where it started but goes to a fixed
    // slot.
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 1) << "up from Delete reaches the middle slot";
}

TEST_F(SaveSelectMenuTest, ThreeConfirmsFromDeleteEraseTheFirstSlot)
{
    MenuManager& menus = Open(MENU_SAVE);
    // Gives slot 1 some progress on disk, so that the erase has something to remove. Achievement 4
    // also changes the drawing, which makes the slot's state visible in the menu.
    m_manager->LoadPersistentGameData(1);
    m_manager->GetPersistentGameData().EditRecord().Achievements[4] = 1;
    m_manager->GetPersistentGameData().Dirty = true;
    m_manager->GetPersistentGameData().Save(false);
    m_manager->LoadPersistentGameData(0);
    // The menu was opened before the progress was saved, so it has to read the slots again to draw
    // it.
    menus.SaveSelect.Reset();
    EXPECT_EQ(menus.SaveSelect.GetDrawingPicture(0), "02_Stage6BossKill.png");

    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_PICK_DELETE);
    // The pick starts on the first slot, so this confirm chooses it without moving.
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CONFIRM_DELETE);
    EXPECT_EQ(menus.SaveSelect.GetChoice(), 0) << "yes is highlighted first";
    // A confirm sent while the prompt is still appearing would not count as the answer.
    Frames(20);
    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(menus.SaveSelect.GetDrawingPicture(0), "01_Backdrop01.png");
    // Loads the slot again so that the check covers the stored file and not just the drawing.
    m_manager->LoadPersistentGameData(1);
    EXPECT_FALSE(m_manager->GetPersistentGameData().IsAchievementUnlocked(4));
}

TEST_F(SaveSelectMenuTest, BackFromPickingADeleteReturnsToChoosing)
{
    MenuManager& menus = Open(MENU_SAVE);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    // Back undoes one step: it ends the picking and stays on the save screen.
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
    EXPECT_EQ(menus.GetScreen(), MENU_SAVE);
}

// A slot whose file cannot be read asks what to do: with a dated copy beside it yes restores
// the copy, without one yes starts the slot over; Back closes the prompt and leaves the file.
TEST_F(SaveSelectMenuTest, ADamagedSlotOffersItsNewestCopyOrAFreshStart)
{
    // Backup says whether a dated copy is made, BackupLine is the prompt's first body line, and
    // the last two fields describe slot 1 once it is loaded again.
    struct Case
    {
        const char* Name;
        bool Backup;
        bool AnswerYes;
        const char16_t* BackupLine;
        bool ValidAfter;
        bool ProgressAfter;
    };
    // Achievement 4 tells a restored slot from a new one, since both are valid: with the copy it
    // is still unlocked, after a fresh start it is not. Backing out leaves the slot damaged.
    const Case cases[] = {
        {"a copy, yes", true, true, u"There is a backup from 03/05/2024.", true, true},
        {"no copy, yes", false, true, u"There is no backup for this slot.", true, false},
        {"a copy, back", true, false, u"There is a backup from 03/05/2024.", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The copy's name is the date as year, month and day, then a dot and the slot's file name.
        // The prompt writes 20240305 as 03/05/2024, month first.
        const std::string path = ::Manager::GetSlotFileName(::Manager::SlotFile::PersistentData, 1, false);
        const std::filesystem::path copy =
            std::filesystem::path(path).parent_path() / ("20240305." + std::filesystem::path(path).filename().string());
        // Saves good progress first; the copy is made from this file before it is damaged.
        m_manager->LoadPersistentGameData(1);
        m_manager->GetPersistentGameData().EditRecord().Achievements[4] = 1;
        m_manager->GetPersistentGameData().Dirty = true;
        m_manager->GetPersistentGameData().Save(false);
        m_manager->LoadPersistentGameData(0);
        // No dated copy from an earlier case stays behind.
        for (const auto& entry : std::filesystem::directory_iterator(copy.parent_path()))
        {
            const std::string name = entry.path().filename().string();
            // The date and its dot take nine characters, so the rest has to equal the slot's file
            // name. The length is checked first because substr throws when its start lies past the
            // end.
            if (name.size() > 9 && name.substr(9) == std::filesystem::path(path).filename().string())
                std::filesystem::remove(entry.path());
        }
        // Has to come before the next step overwrites the file, or the copy would be damaged too.
        if (c.Backup)
            std::filesystem::copy_file(path, copy);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the menu reads the slot.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a save slot";

        MenuManager& menus = Open(MENU_SAVE);
        Press(GLFW_KEY_ENTER);
        // An assertion, because the steps below send keys meant for the prompt.
        ASSERT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_DAMAGED);
        EXPECT_EQ(menus.GetScreen(), MENU_SAVE) << "a damaged slot never reaches the game screen";
        const YesNoPrompt& prompt = menus.SaveSelect.GetDamagedPrompt();
        // Building a string from a null pointer is undefined, so a prompt without this line has to
        // stop the test here.
        ASSERT_NE(prompt.GetLine(0), nullptr);
        EXPECT_EQ(std::u16string(prompt.GetLine(0)), c.BackupLine);
        EXPECT_EQ(prompt.Selection, 0) << "no is highlighted first";
        Frames(30);
        if (c.AnswerYes)
        {
            // The highlight starts on no, so one step reaches yes.
            Press(GLFW_KEY_RIGHT);
            Press(GLFW_KEY_ENTER);
        }
        else
            Press(GLFW_KEY_ESCAPE);
        // Lets the prompt play its closing animation, after which the menu is back to choosing.
        Frames(30);
        EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
        EXPECT_EQ(menus.GetScreen(), MENU_SAVE);
        // Reads the file again to see what the answer did on disk.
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

// Down from the third slot reaches Import, up from it the third slot again; sideways goes from
// one button to the other.
TEST_F(SaveSelectMenuTest, ImportSitsUnderTheThirdSlotBesideDelete)
{
    MenuManager& menus = Open(MENU_SAVE);
    // Left from slot 1 wraps round to the third slot, which has Import below it.
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_IMPORT);
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_DELETE);
    Press(GLFW_KEY_LEFT);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_IMPORT) << "left and right both toggle";
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.SaveSelect.GetCursor(), 2);
}

// The offer opens with no highlighted; no, and Back, close it without touching a slot.
TEST_F(SaveSelectMenuTest, TheImportOfferOpensOnNoAndClosesWithoutAnImport)
{
    UseEditionFolders();
    MenuManager& menus = Open(MENU_SAVE);
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_DOWN);
    // Both turns use the same open menu. The cursor is back on Import after the first one closes,
    // so the second can confirm at once.
    for (const bool back : {false, true})
    {
        SCOPED_TRACE(back ? "back" : "no");
        Press(GLFW_KEY_ENTER);
        ASSERT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_IMPORT);
        EXPECT_EQ(menus.SaveSelect.GetChoice(), 1) << "no is highlighted first";
        Frames(20);
        EXPECT_TRUE(menus.SaveSelect.GetImportPrompt().IsPlaying("Idle"));
        Press(back ? GLFW_KEY_ESCAPE : GLFW_KEY_ENTER);
        Frames(20);
        EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
        EXPECT_EQ(menus.SaveSelect.GetCursor(), SaveSelectMenu::CURSOR_IMPORT);
        EXPECT_EQ(menus.GetScreen(), MENU_SAVE);
    }
    // Two signs that nothing was imported: the log has no load of first edition progress, and
    // counter 41 is still 0, where a successful import gives 370.
    EXPECT_FALSE(m_fixture.log.Contains("Loading FirstEditionProgress"));
    m_manager->LoadPersistentGameData(1);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(41), 0u);
}

// Yes takes the first edition's slot 1 over into slot 1; the slots it has no file for fail.
// The outcome is written on the blank note once it shows its text, and a confirm closes it.
TEST_F(SaveSelectMenuTest, YesImportsTheFirstEditionsSlotsFromItsFolder)
{
    UseEditionFolders();
    // With cloud saves off, the import looks in the first edition's folder, where a file for slot
    // 1 alone was placed.
    m_manager->GetOptions().CloudSaves = 0;
    MenuManager& menus = ImportFromTheMenu();
    EXPECT_EQ(menus.SaveSelect.GetImportMessage(0), "Save #1: Imported successfully!\n");
    EXPECT_EQ(menus.SaveSelect.GetImportMessage(1), "Save #2: Failed to import!\n");
    EXPECT_EQ(menus.SaveSelect.GetImportMessage(2), "Save #3: Failed to import!\n");
    EXPECT_NE(menus.SaveSelect.GetDrawingPicture(0), "01_Backdrop01.png") << "slot 1 is drawn anew";
    EXPECT_EQ(menus.SaveSelect.GetDrawingPicture(1), "01_Backdrop01.png");

    // The drawing log shows when the text appears: nothing on the first rendering, then all lines
    // after twenty more frames.
    MenuDrawLog draws;
    MenuDrawLog::Attach(&draws);
    menus.SaveSelect.Render();
    EXPECT_EQ(draws.Text.find("import line"), std::string::npos) << "nothing before the note shows its text";
    Frames(20);
    // Cleared so that the search below sees one rendering and not both.
    draws.Text.clear();
    menus.SaveSelect.Render();
    // Detached before the checks, since the log is a local and must not stay attached after the
    // test ends.
    MenuDrawLog::Attach(nullptr);
    // The drawn line lacks the message's line break. Slot 1 is at row 90 and slot 3 at 150, and
    // alpha 1.00 means the text is fully shown.
    EXPECT_NE(draws.Text.find("import line 'Save #1: Imported successfully!' at 90 alpha 1.00"), std::string::npos)
        << draws.Text;
    EXPECT_NE(draws.Text.find("import line 'Save #3: Failed to import!' at 150 alpha 1.00"), std::string::npos);

    // The outcome stays until it is confirmed; the note then needs some frames to go before the
    // menu takes choices again.
    Press(GLFW_KEY_ENTER);
    EXPECT_TRUE(menus.SaveSelect.GetImportPrompt().IsPlaying("DisappearBlank"));
    Frames(30);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
    m_manager->LoadPersistentGameData(1);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(41), 370u) << "old counter 37";
    // Slot 2 had no file to import, so its counter stays as it was.
    m_manager->LoadPersistentGameData(2);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(41), 0u);
}

// A save folder that is not the current edition's has no first edition beside it: every slot
// fails, and the drawings are not made again.
TEST_F(SaveSelectMenuTest, AnImportFromAnotherFolderFailsEverySlotAndRedrawsNothing)
{
    // UseEditionFolders() is left out on purpose here, so the save folder keeps the name the
    // fixture gave it.
    m_manager->GetOptions().CloudSaves = 0;
    ImportFromTheMenu();
    for (int slot = 0; slot < SaveSelectMenu::kSlotCount; ++slot)
        EXPECT_EQ(g_MenuManager->SaveSelect.GetImportMessage(slot),
                  "Save #" + std::to_string(slot + 1) + ": Failed to import!\n");
    EXPECT_FALSE(m_fixture.log.Contains("Loading FirstEditionProgress"));
    // Making the drawings again would load slot 2 once more and raise the count by two.
    EXPECT_EQ(Count("Loading PersistentData 2 from"), m_loadsBeforeImport + 1) << "the import's own load only";
}

// Saves in the cloud take the first edition's cloud file of the same slot.
TEST_F(SaveSelectMenuTest, WithCloudSavesTheImportReadsTheCloudsFile)
{
    // The cloud storage keeps its files in the test's own save folder, so nothing outside it is
    // touched.
    ASSERT_TRUE(ZIRK::Platform::g_RemoteStorage.Init(m_fixture.m_save.Path().c_str()));
    m_manager->GetOptions().CloudSaves = 1;
    std::ifstream in(TestDataDir() + "/save/firstedition-v6.dat", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stored as slot 2 alone, so the outcome also shows that each slot looks for its own number:
    // slot 1 fails and slot 2 succeeds.
    ASSERT_TRUE(ZIRK::Platform::g_RemoteStorage.FileWrite("persistentgamedata2.dat", bytes.data(),
                                                         static_cast<int32_t>(bytes.size())));
    MenuManager& menus = ImportFromTheMenu();
    EXPECT_EQ(menus.SaveSelect.GetImportMessage(0), "Save #1: Failed to import!\n");
    EXPECT_EQ(menus.SaveSelect.GetImportMessage(1), "Save #2: Imported successfully!\n");
    m_manager->LoadPersistentGameData(2);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(41), 370u);
    // The current edition's cloud file has the prefix "hdp_", so it lies beside the first
    // edition's file and does not replace it.
    EXPECT_TRUE(ZIRK::Platform::g_RemoteStorage.FileExists("hdp_persistentgamedata2.dat"));
    // The storage is a global, so it is shut down to keep it from reaching into later tests.
    ZIRK::Platform::g_RemoteStorage.Shutdown();
}

// The offer opens by itself while the import is still wanted, which only a start without any
// slot of its own leaves so: a slot that loads clears the wish.
TEST_F(SaveSelectMenuTest, AWantedImportOpensTheOfferWhileNoSlotLoads)
{
    m_manager->GetOptions().CloudSaves = 0;
    // With a slot file present a slot would load and clear the wish, and the offer would not open.
    for (int slot = 1; slot <= SaveSelectMenu::kSlotCount; ++slot)
        std::filesystem::remove(::Manager::GetSlotFileName(::Manager::SlotFile::PersistentData, slot, false));
    // Set before the menu opens, because that is when it decides whether to show the offer.
    m_manager->GetOptions().TryImportSave = 1;
    MenuManager& menus = Open(MENU_SAVE);
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_IMPORT);
    EXPECT_EQ(menus.SaveSelect.GetChoice(), 1) << "no is highlighted first";
    // The slots now exist and load.
    m_manager->GetOptions().TryImportSave = 1;
    // Reads the slots again with the wish set once more. This time they load, so the wish goes
    // back to 0 and no offer opens.
    menus.SaveSelect.Reset();
    EXPECT_EQ(menus.SaveSelect.GetState(), SaveSelectMenu::STATE_CHOOSING);
    EXPECT_EQ(m_manager->GetOptions().TryImportSave, 0);
}

// The slot number given here counts from 1, as it is shown. French uses the English line. Korean
// has a line for each outcome with the number in it, compared here without spelling the text out.
TEST(SaveSelectImportTest, EachLanguageHasItsOutcomeLines)
{
    EXPECT_EQ(SaveSelectMenu::ImportMessage(2, true, ""), "Save #2: Imported successfully!\n");
    EXPECT_EQ(SaveSelectMenu::ImportMessage(3, false, "fr"), "Save #3: Failed to import!\n");
    EXPECT_NE(SaveSelectMenu::ImportMessage(1, true, "kr"), SaveSelectMenu::ImportMessage(1, false, "kr"));
    EXPECT_EQ(SaveSelectMenu::ImportMessage(1, true, "jp"), SaveSelectMenu::ImportMessage(1, false, "jp"))
        << "one Japanese line for both outcomes";
    EXPECT_NE(SaveSelectMenu::ImportMessage(1, true, "kr").find("#1"), std::string::npos);
}

} // namespace
